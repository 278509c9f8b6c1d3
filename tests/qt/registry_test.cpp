// The program's registry family on the real per-user file, driven through the settings store.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

// Runs the settings store against a real registry text file in a temporary folder and compares
// what it loads and the exact bytes it saves. SetUp points XDG_CONFIG_HOME at that folder, so this
// must happen before the first registry call of a test. A test then puts a file, a link, a FIFO or
// nothing at path_, loads into the global g_app, changes a field and saves. The environment
// variable and g_app outlive a test, so SetUp clears the one and TearDown puts the other back.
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
        // The marker keeps an absent file distinct from an empty one when a test compares
        // contents.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    void WriteFile(const std::string& text) const {
        // QFile creates no folders, so the parent has to exist before the open.
        QDir().mkpath(dir_.filePath("Korvane"));
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }
    // Each test gets a new fixture object and with it an empty folder, which is removed when the
    // object is destroyed, after TearDown.
    QTemporaryDir dir_;
    QByteArray saved_;
    QString path_;
};

TEST_F(RegistryFileSettingsTest, NoFileGivesTheDefaultsAndStartUpWritesNothing) {
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 10u);
    LoadSettings();
    EXPECT_EQ(g_app.Flags, 0xD1140040u);
    EXPECT_EQ(g_app.font.FontAsciiBase, 1488);
    // Has to be checked before SaveSettings, which creates the file.
    EXPECT_FALSE(QFile::exists(path_));
    SaveSettings();
    // A file made from nothing uses bare line feeds. The base 1488 appears as hex 5d0, and an
    // empty bookmark list is still written, as a lone 16-bit zero.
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
    // Differs from the program's own output on purpose: other letter case in key and value names,
    // escaped quotes, hex data continued on a second line, a number stored as a string, and a
    // value type and comment that must survive a save.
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
    // The bytes join across the continuation into little-endian 16-bit words 5, 40 and 0; the zero
    // ends the list, leaving two bookmarks.
    EXPECT_EQ(g_app.bookmarkCount, 2);
    EXPECT_EQ(ReadFile(), hand) << "loading writes nothing";

    g_app.Lesson = 40;
    SaveSettings();
    // Lesson changes in its own place, from the string "12" to a dword (40 is hex 28). Unchanged
    // values keep their spelling and line breaks, and values the section lacked go after its last
    // one, before the blank line, with the file's CR LF endings.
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

// The registry editor's default export: UTF-16 LE with a byte order mark, reached through a
// link from a dotfiles folder. The load uses it; the exit writes it back in UTF-16, through the
// link, with the file's mode.
TEST_F(RegistryFileSettingsTest, AUtf16FileBehindALinkIsUsedAndKeptAsItIs) {
    const std::string hand =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\r\n"
        "\"FontName\"=\"\xD7\x93\xD7\x95\xD7\x93\"\r\n"  // Hebrew letters in the name
        "\"Flags\"=dword:d1140044\r\n"
        "\"Lesson\"=dword:00000007\r\n"
        "\"Bookmarks\"=hex:05,00,07,00,00,00\r\n";
    const QString dotfiles = dir_.filePath("dotfiles");
    QDir().mkpath(dotfiles);
    const QString target = dotfiles + "/korvane.reg";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString text = QString::fromUtf8(hand.data(), qsizetype(hand.size()));
        QByteArray le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        // The explicit length 2 takes the mark as raw bytes; the text follows as 16-bit units, two
        // bytes each.
        f.write(QByteArray("\xFF\xFE", 2) + le);
    }
    // Group read makes the mode recognisable, so a save that recreated the file with other
    // permissions would show up below.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QDir().mkpath(dir_.filePath("Korvane"));
    ASSERT_TRUE(QFile::link(target, path_));

    RegistryProblem problem;
    EXPECT_EQ(OpenRegistryStore(&problem), RegistryStoreState::kReady);
    LoadSettings();
    EXPECT_EQ(std::u16string(g_app.font.FontName), u"\u05D3\u05D5\u05D3");
    EXPECT_EQ(g_app.Lesson, 7);
    EXPECT_EQ(g_app.bookmarkCount, 2);

    g_app.Lesson = 12;
    SaveSettings();
    // Replacing path_ itself with a new file would turn the link into a plain file and leave the
    // target stale.
    EXPECT_TRUE(QFileInfo(path_).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // Skips the byte order mark: one unit past the start, and one fewer than half the byte count.
    QString back = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1,
                                      bytes.size() / 2 - 1);
    EXPECT_TRUE(back.contains("\"Lesson\"=dword:0000000c\r\n")) << back.toStdString();
    EXPECT_TRUE(back.contains("\"FontName\"=\"\u05D3\u05D5\u05D3\"\r\n")) << back.toStdString();
    // Qt also reports the current user's rights, so the User flags are expected although only
    // Owner and Group were set.
    EXPECT_EQ(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser | QFile::ReadGroup);
}

// A FIFO where the file should be: found at once, never waited on, and never written.
TEST_F(RegistryFileSettingsTest, AFifoIsRefusedAndNeverWritten) {
    QDir().mkpath(dir_.filePath("Korvane"));
    // A plain blocking open for reading would wait here for a writer and hang the test.
    ASSERT_EQ(mkfifo(path_.toLocal8Bit().constData(), 0600), 0);
    RegistryProblem problem;
    EXPECT_EQ(OpenRegistryStore(&problem), RegistryStoreState::kUnreadable);
    EXPECT_EQ(problem.store, path_.toStdString());
    EXPECT_EQ(problem.reason, "it is not a regular file");
    // After the refusal, opening a key gives null and a write reports failure, so callers fall
    // back without touching the FIFO.
    EXPECT_EQ(OpenRegistryKey(kMainKey), nullptr);
    EXPECT_FALSE(WriteSettingDword(u"Lesson", 3));
    EXPECT_TRUE(QFileInfo(path_).exists() && !QFileInfo(path_).isFile());

    // Once the file is a file again, the next session may write it.
    QFile::remove(path_);
    // Opening the store again looks at the path afresh; an absent file counts as ready, and the
    // earlier refusal no longer blocks writes.
    EXPECT_EQ(OpenRegistryStore(&problem), RegistryStoreState::kReady);
    EXPECT_TRUE(WriteSettingDword(u"Lesson", 3));
}

// A file of 100,000 foreign values takes a while to rewrite; what is handed over meanwhile waits
// and goes in one next write, with the newest value of each name. A write of the calling thread
// waits for the writer, so that neither undoes the other.
TEST_F(RegistryFileSettingsTest, BackgroundWritesWhileOneRunsAreFoldedIntoOne) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Foreign]\n";
    for (int i = 0; i < 100000; ++i) text += "\"V" + std::to_string(i) + "\"=dword:00000001\n";
    WriteFile(text);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir_.filePath("Korvane").toUtf8().constData(), IN_CREATE),
              0);
    for (std::uint32_t n = 1; n <= 20; ++n) {
        BeginRegistryBatch();
        WriteSettingDword(u"Lesson", n);
        if (n == 5) WriteSettingDword(u"Flags", 0x805);
        EndRegistryBatchInBackground();
    }
    WriteSettingDword(u"FontSize", 14);  // this thread's own write, after the writer's
    WaitForRegistryWriter();
    int replaced = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;
             p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            ++replaced;  // a temporary made: one replacement (each has a name of its own)
    ::close(watch);
    EXPECT_LE(replaced, 3)
        << "20 hand-overs while the first write runs: at most two writes, and ours";
    EXPECT_GE(replaced, 2);
    EXPECT_FALSE(TakeRegistryWriterFailure(nullptr));
    EXPECT_EQ(ReadSettingDword(u"Lesson", 0), 20u);
    EXPECT_EQ(ReadSettingDword(u"Flags", 0), 0x805u);
    EXPECT_EQ(ReadSettingDword(u"FontSize", 0), 14u);
    const std::string after = ReadFile();
    EXPECT_NE(after.find("\"V99999\"=dword:00000001\n"), std::string::npos);
}

// Without a settings folder the start-up notice once named a file that does not exist, with a
// blank line for its name. It says what is missing, in a sentence that reads whole.
TEST_F(RegistryFileSettingsTest, WithoutASettingsFolderTheNoticeNamesWhatIsMissing) {
    const QByteArray home = qgetenv("HOME");
    struct Case {
        const char* xdg;  // null: not set
        const char* home;
        std::string said;
    } cases[] = {
        {nullptr, nullptr, "neither XDG_CONFIG_HOME nor HOME is set"},
        {"", "", "neither XDG_CONFIG_HOME nor HOME is set"},
        {"config", nullptr, "XDG_CONFIG_HOME is the relative path \"config\" and HOME is not set"},
        {nullptr, "home/me",
         "XDG_CONFIG_HOME is not set and HOME is the relative path \"home/me\""},
        {"config", "home/me",
         "XDG_CONFIG_HOME and HOME are the relative paths \"config\" and \"home/me\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        auto put = [](const char* name, const char* value) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        };
        put("XDG_CONFIG_HOME", c.xdg);
        put("HOME", c.home);
        QString told;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            told = box->text();
            box->done(0);
        });
        ClearAppState();
        LoadSettings();
        qputenv("HOME", home);
        EXPECT_EQ(told.toStdString(),
                  "The reader has no folder for its settings: " + c.said +
                      ".\n\nIt starts with its default settings; the changes of this session "
                      "will not be kept.");
        EXPECT_EQ(g_app.Flags, 0xD1140040u) << "the defaults";
        SaveSettings();  // writes nothing here; releases what the load made
        // Its quit message would end the next case's box before it is read.
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    }
}

}  // namespace
}  // namespace tavrel
