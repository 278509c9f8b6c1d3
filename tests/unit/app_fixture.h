// Shared set-up of the application tests: the fake platform reset, the test volume installed
// (with article 47 standing in as a copy of article 5, so the wrap-around has both ends), and a
// main window opened with the reader's own handlers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/main_window.h"
#include "platform/fake/fake.h"
#include "platform/records.h"
#include "settings/app_state.h"
#include "settings/bookmarks.h"
#include "view/render.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {
extern const RecordTable kVolumeRecords;
}

namespace tavrel::testing {

inline std::vector<std::uint8_t> RecordCopy(std::uint16_t id) {
    RecordBytes r = FindRecord(id);
    return std::vector<std::uint8_t>(r.data, r.data + r.size);
}

inline void ResetPlatform() {
    fake::Reset();
    ResetWheelRemainder();
}

class AppTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 400, kHeight = 300;

    void SetUp() override {
        ResetPlatform();
        ClearAppState();
        fake::SetRecords(kVolumeRecords);
        fake::PutRecord(1047, RecordCopy(1005));
        g_app.SurroundingGutter = 10;
        g_app.Flags = kDefaultFlags | kFlagChosenArticle;
        g_app.font.FontAsciiBase = 1488;
        const char16_t face[] = u"David";
        std::memcpy(g_app.font.FontName, face, sizeof face);
    }

    void TearDown() override {
        if (window_ && !fake::IsWindowDestroyed(window_)) DestroyWindow(window_);
        if (g_app.view) DestroyTextView(g_app.view, true);
        g_app.view = nullptr;
        FreeBookmarks();
        ResetPlatform();
    }

    // Opens the main window on `lesson` at `row` the way the platform does: created, then the
    // first size and the first paint.
    WindowHandle Open(std::uint16_t lesson, std::uint16_t row = 0, int width = kWidth,
                      int height = kHeight) {
        g_app.Lesson = lesson;
        g_app.LastPosition = row;
        fake::SetNextClientSize(width, height);
        window_ = OpenMainWindow(RegisterMainClass());
        if (window_ == nullptr) return nullptr;
        fake::ResizeClient(window_, width, height);
        return window_;
    }

    TextView* View() const { return g_app.view; }
    std::uint16_t Top() const { return g_app.view ? g_app.view->topRow : 0xFFFF; }
    // The user's input to the main window; Press and Choose give what the handler answered.
    bool Press(Key key, Modifiers modifiers = Modifiers::None) {
        return fake::Press(window_, key, modifiers);
    }
    bool Choose(Command command) { return fake::Choose(window_, command); }
    void Click(int x, int y) { fake::Click(window_, x, y); }
    // Scrolls the main view straight to `row`, as a test's starting point.
    void SetTop(std::uint16_t row) {
        g_app.view->topRow = row;
        RenderView(g_app.view, true);
    }

    WindowHandle window_ = nullptr;
};

}  // namespace tavrel::testing
