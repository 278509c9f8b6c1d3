// The program's registry family on the real per-user file, driven through the settings store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

class RegistryFileSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        path_ = dir_.filePath("Korvane/registry.reg");
        ClearAppState();
    }
    void TearDown() override {
        FreeBookmarks();
        qputenv("XDG_CONFIG_HOME", saved_);
        // SaveSettings posted a quit; it must not end some later test's event loop.
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    }
    std::string ReadFile() const {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    void WriteFile(const std::string& text) const {
        QDir().mkpath(dir_.filePath("Korvane"));
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
    QTemporaryDir dir_;
    QByteArray saved_;
    QString path_;
};

TEST_F(RegistryFileSettingsTest, NoFileGivesTheDefaultsAndStartUpWritesNothing) {
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 10u);
    LoadSettings();
    EXPECT_EQ(g_app.Flags, 0xD1140040u);
    EXPECT_EQ(g_app.font.FontAsciiBase, 1488);
    EXPECT_FALSE(QFile::exists(path_));
    SaveSettings();
    EXPECT_EQ(ReadFile(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
              "\"FontAsciiBase\"=dword:000005d0\n"
              "\"Flags\"=dword:d1140040\n"
              "\"PreviousLesson\"=dword:00000000\n"
              "\"PreviousPosition\"=dword:00000000\n"
              "\"Bookmarks\"=hex:00,00\n");
}

TEST_F(RegistryFileSettingsTest, AHandWrittenFileKeepsEverythingTheReaderDidNotWrite) {
    const std::string hand =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; edited by hand\r\n"
        "[HKEY_CURRENT_USER\\software\\korvane\\TAVREL - 33]\r\n"
        "\"FontName\"=\"David \\\"CLM\\\"\"\r\n"
        "\"flags\"=dword:d1140844\r\n"
        "\"Bookmarks\"=hex:05,00,28,00,\\\r\n"
        "  00,00\r\n"
        "\"Lesson\"=\"12\"\r\n"
        "\"Note\"=hex(2):25,00,00,00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\software\\Korvane]\r\n"
        "\"SurroundingGutter\"=dword:00000004\r\n"
        "\"Israel\"=dword:00000001\r\n";
    WriteFile(hand);
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 4u);
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"Israel", 0), 1u);
    LoadSettings();
    EXPECT_EQ(std::u16string(g_app.font.FontName), u"David \"CLM\"");
    EXPECT_EQ(g_app.Flags, 0xD1140844u);
    EXPECT_EQ(g_app.Lesson, 12);
    EXPECT_EQ(g_app.bookmarkCount, 2);
    EXPECT_EQ(ReadFile(), hand) << "loading writes nothing";

    g_app.Lesson = 40;
    SaveSettings();
    EXPECT_EQ(ReadFile(),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "; edited by hand\r\n"
              "[HKEY_CURRENT_USER\\software\\korvane\\TAVREL - 33]\r\n"
              "\"FontName\"=\"David \\\"CLM\\\"\"\r\n"
              "\"flags\"=dword:d1140844\r\n"
              "\"Bookmarks\"=hex:05,00,28,00,\\\r\n"
              "  00,00\r\n"
              "\"Lesson\"=dword:00000028\r\n"
              "\"Note\"=hex(2):25,00,00,00\r\n"
              "\"FontAsciiBase\"=dword:000005d0\r\n"
              "\"PreviousLesson\"=dword:00000000\r\n"
              "\"PreviousPosition\"=dword:00000000\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\software\\Korvane]\r\n"
              "\"SurroundingGutter\"=dword:00000004\r\n"
              "\"Israel\"=dword:00000001\r\n");
}

}  // namespace
}  // namespace tavrel
