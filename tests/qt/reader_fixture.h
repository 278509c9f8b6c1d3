// Shared set-up of the whole-window Qt tests: the settings file the reader starts from, and the
// reader started as its start-up does, its window shown and active.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "content/articles.h"
#include "content/records.h"
#include "platform/memory.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/window_placement.h"
#include "resources/menu.h"
#include "search/matcher.h"
#include "settings/app_state.h"

namespace tavrel::testing {

// What the settings file holds: the font chosen (so no first-run dialog), Flags, the article and
// a fixed outer rectangle at (32, 32).
struct ReaderSettings {
    int lesson = 1;
    std::uint32_t flags = kDefaultFlags | kFlagChosenArticle;
    const char* face = "David CLM";
    int fontSize = 0;                 // 0: none stored
    int asciiBase = 0;                // 0: none stored
    const char* bookmarks = nullptr;  // REG_BINARY bytes, "05,00,28,00,00,00"
    int width = 500, height = 400;
};

// The tests that walk the shipped volume: David CLM at 16 px in a 900 by 600 window.
inline ReaderSettings WalkSettings(int lesson) {
    return {.lesson = lesson, .fontSize = 16, .width = 900, .height = 600};
}

inline QString SettingsPath() {
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Korvane/registry.reg");
}

// Replaces the settings file with `s`.
inline void WriteSettings(const ReaderSettings& s) {
    const auto dword = [](const char* name, std::uint32_t value) {
        return QStringLiteral("\"%1\"=dword:%2\n")
            .arg(QLatin1String(name))
            .arg(value, 8, 16, QLatin1Char('0'));
    };
    QString text = QStringLiteral(
                       "Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n\"FontName\"=\"%1\"\n")
                       .arg(QString::fromUtf8(s.face));
    if (s.fontSize) text += dword("FontSize", static_cast<std::uint32_t>(s.fontSize));
    if (s.asciiBase) text += dword("FontAsciiBase", static_cast<std::uint32_t>(s.asciiBase));
    text += dword("Flags", s.flags) + dword("Lesson", static_cast<std::uint32_t>(s.lesson));
    if (s.bookmarks) text += QStringLiteral("\"Bookmarks\"=hex:%1\n").arg(s.bookmarks);
    text += dword("Left", 32) + dword("Top", 32);
    text += dword("Width", static_cast<std::uint32_t>(s.width));
    text += dword("Height", static_cast<std::uint32_t>(s.height));
    QDir().mkpath(QFileInfo(SettingsPath()).path());
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class ReaderWindowTest : public ::testing::Test {
  protected:
    // Writes `settings` and starts the reader as its start-up does (settings, the week's article
    // rule, the window, its placement), its accelerators bound as the event loop binds them; then
    // waits until the window is shown and active.
    void OpenReader(const ReaderSettings& settings) {
        WriteSettings(settings);
        ClearAppState();
        g_app.SurroundingGutter = 10;
        handle_ = CreateMainWindow(kSwShowNormal);
        ASSERT_NE(handle_, nullptr);
        window_ = qt::MainWindowOf(handle_);
        ASSERT_NE(window_, nullptr);
        window_->InstallAccelerators(kAccelerators, kAcceleratorCount);
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        ASSERT_NE(g_app.view, nullptr);
    }

    void TearDown() override {
        if (window_ && !window_->destroyed()) DestroyWindow(handle_);
        // SaveSettings posted a quit; run, it would end the next test's modal dialog at once.
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qt::StopListeningForOtherStarts();
    }

    WindowHandle handle_ = nullptr;
    QPointer<qt::MainWindow> window_;
};

// The articles of the shipped volume that hold `pattern` (LetterCode bytes in stored order), by
// the reader's own matcher. A test that searches for a word the volume no longer holds would
// otherwise wait on the "Not Found!" box; it checks its word with this first.
inline std::vector<int> ArticlesHolding(const std::string& pattern) {
    char kept[sizeof g_app.SearchString];
    std::memcpy(kept, g_app.SearchString, sizeof kept);
    std::memset(g_app.SearchString, 0, sizeof g_app.SearchString);
    std::memcpy(g_app.SearchString, pattern.data(),
                std::min(pattern.size(), sizeof g_app.SearchString - 1));
    std::vector<int> found;
    for (int lesson = 1; lesson <= kArticleCount; ++lesson) {
        std::uint8_t* text = LoadRecord(lesson, nullptr);
        if (text == nullptr) continue;
        std::uint16_t length = 0;
        if (FindPattern(text, 0, &length) != 0) found.push_back(lesson);
        RtFree(text);
    }
    std::memcpy(g_app.SearchString, kept, sizeof kept);
    return found;
}

}  // namespace tavrel::testing
