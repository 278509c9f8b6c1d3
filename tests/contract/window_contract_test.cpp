// The main window's contract, the same cases against the fake and the Qt window: which handler
// each input reaches, with what, in what order, and what the window's services answer. The
// handlers only record what they hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract_side.h"
#include "platform/window.h"

namespace tavrel {
namespace {

// Each handler turns its call into a short string and appends it to one list, and a test drives
// the window through `side_` and compares that list with the exact sequence it expects. The
// handlers are namespace-scope lambdas that capture nothing, so the list and the flag below are
// globals, shared by all cases and reset in `SetUp`. A test shows its window first, usually
// through `Show()`, which drops what opening recorded, so that the comparison starts with the
// test's own input.
std::vector<std::string> g_heard;
// What the `created` handler answers; false makes `OpenMainWindow` return null.
bool g_openAllowed = true;

std::string Name(Key key) {
    switch (key) {
        case Key::Right:
            return "Right";
        case Key::F1:
            return "F1";
        case Key::Q:
            return "Q";
        default:
            // A key without a name here is recorded as its number, so an unexpected key still
            // shows in a failed comparison.
            return std::to_string(static_cast<int>(key));
    }
}

// Modifiers are added in a fixed order, so Control and Shift with Q give "Q+Ctrl+Shift" however
// they were combined.
std::string Name(KeyPress press) {
    std::string s = Name(press.key);
    if (press.control()) s += "+Ctrl";
    if (press.shift()) s += "+Shift";
    if (press.alt()) s += "+Alt";
    return s;
}

void Hear(std::string what) {
    g_heard.push_back(std::move(what));
}

// Where a handler must answer, the comma operator records the call first and then yields the
// result.
constexpr MainWindowHandlers kRecorder = {
    .created = [](WindowHandle) { return Hear("created"), g_openAllowed; },
    .closing = [](WindowHandle) { Hear("closing"); },
    .destroyed = [](WindowHandle) { Hear("destroyed"); },
    .resized = [](WindowHandle, int w,
                  int h) { Hear("resized " + std::to_string(w) + "x" + std::to_string(h)); },
    .paint =
        [](WindowHandle window, SurfaceHandle surface) {
            // A surface other than the window's own gets a different string, so the expected
            // "paint" no longer matches.
            Hear(surface == WindowSurface(window) ? "paint" : "paint elsewhere");
        },
    .key = [](WindowHandle, KeyPress press) { return Hear("key " + Name(press)), true; },
    .wheel = [](WindowHandle, int delta, Modifiers) { Hear("wheel " + std::to_string(delta)); },
    .scroll = [](WindowHandle, Scroll action,
                 int) { Hear("scroll " + std::to_string(static_cast<int>(action))); },
    .click = [](WindowHandle, int x, int y,
                Modifiers) { Hear("click " + std::to_string(x) + "," + std::to_string(y)); },
    .drag = [](WindowHandle, int, int) { Hear("drag"); },
    .release = [](WindowHandle, int x,
                  int y) { Hear("release " + std::to_string(x) + "," + std::to_string(y)); },
    .command =
        [](WindowHandle, Command command) {
            return Hear("command " + std::to_string(CommandNumber(command))), true;
        },
    .help = [](WindowHandle) { Hear("help"); },
};

// The class is returned by value, but its handler pointer stays valid because `kRecorder` has
// static storage.
MainWindowClass RecorderClass() {
    return MainWindowClass{"contract", "contract", &kRecorder, 101, 102, true, false};
}

template <typename Side>
class WindowContract : public ::testing::Test {
  protected:
    void SetUp() override {
        side_.SetUp();
        g_heard.clear();
        g_openAllowed = true;
    }
    void TearDown() override {
        // Still set when a test stopped early at an ASSERT; a test that destroys the window itself
        // must null it first.
        if (window_) DestroyWindow(window_);
        side_.Settle();
        side_.TearDown();
    }
    // Shows the recorder's window and forgets what opening it said.
    WindowHandle Show() {
        window_ = side_.Show(RecorderClass());
        g_heard.clear();
        return window_;
    }
    Side side_;
    WindowHandle window_ = nullptr;
};

TYPED_TEST_SUITE(WindowContract, ::testing::Types<testing::ContractSide>);

TYPED_TEST(WindowContract, OpeningCallsCreatedFirstThenTheFirstShowSizesAndPaints) {
    g_openAllowed = false;
    EXPECT_EQ(OpenMainWindow(RecorderClass()), nullptr);
    EXPECT_EQ(g_heard, std::vector<std::string>{"created"}) << "a refused window never opened";

    g_heard.clear();
    g_openAllowed = true;
    // Calls the side directly, because the fixture's `Show()` would clear the strings checked
    // below.
    this->window_ = this->side_.Show(RecorderClass());
    ASSERT_NE(this->window_, nullptr);
    const Rect client = GetClientRect(this->window_);
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);
    // Guards the indexing below. Only the first two strings and the last are fixed, so others may
    // come between them.
    ASSERT_GE(g_heard.size(), 3u);
    EXPECT_EQ(g_heard[0], "created");
    // The size the reader hears is the client area's: no menu bar, no scroll bar.
    const std::string size =
        "resized " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
    EXPECT_EQ(g_heard[1], size);
    EXPECT_EQ(g_heard.back(), "paint");
    EXPECT_NE(WindowSurface(this->window_), nullptr);
}

TYPED_TEST(WindowContract, AResizeKeepsTheOneSurfaceSizesThenPaints) {
    ASSERT_NE(this->Show(), nullptr);
    const SurfaceHandle surface = WindowSurface(this->window_);
    this->side_.ResizeClient(this->window_, 320, 210);
    // The whole list is compared: a second size or paint for one resize would fail.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"resized 320x210", "paint"}));
    const Rect client = GetClientRect(this->window_);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 210);
    EXPECT_EQ(WindowSurface(this->window_), surface) << "fonts and colours selected into it stay";
}

TYPED_TEST(WindowContract, KeysReachTheKeyHandlerTypedAndAnAcceleratorTakesItsKeyFirst) {
    ASSERT_NE(this->Show(), nullptr);
    // Control+Q becomes command 40005 and leaves no key string. Adding Shift no longer matches the
    // entry, so that press goes to the key handler.
    const Accelerator table[] = {{{Key::Q, Modifiers::Control}, Command{40005}}};
    this->side_.Bind(this->window_, table, 1);
    this->side_.Press(this->window_, Key::Right, Modifiers::None);
    this->side_.Press(this->window_, Key::Q, Modifiers::Control);
    this->side_.Press(this->window_, Key::Q, Modifiers::Control | Modifiers::Shift);
    this->side_.Press(this->window_, Key::F1, Modifiers::None);
    // F1 gives two strings: help follows even though the key handler returned true.
    const std::vector<std::string> expected = {"key Right", "command 40005", "key Q+Ctrl+Shift",
                                               "key F1", "help"};
    EXPECT_EQ(g_heard, expected);
}

TYPED_TEST(WindowContract, WheelClickMenuAndScrollBarEachReachTheirOwnHandler) {
    ASSERT_NE(this->Show(), nullptr);
    // The position starts at 7, so a bar that moved itself on the line-down arrow would no longer
    // read 7 at the end.
    SetVerticalScrollInfo(this->window_, 0, 50, 7, true);
    this->side_.Wheel(this->window_, -240);
    this->side_.Click(this->window_, 30, 40);
    this->side_.ChooseMenu(this->window_, Command{109});
    this->side_.LineDownArrow(this->window_);
    // A turn of -240 arrives as one call, and a click gives press and release at the same point
    // with no drag between.
    const std::vector<std::string> expected = {
        "wheel -240", "click 30,40", "release 30,40", "command 109",
        "scroll " + std::to_string(static_cast<int>(Scroll::LineDown))};
    EXPECT_EQ(g_heard, expected);
    // The bar only asks: it stays where the reader last put it.
    EXPECT_EQ(this->side_.ScrollBarPosition(this->window_), 7);
}

TYPED_TEST(WindowContract, OnlyTheReaderChangesACheckMark) {
    ASSERT_NE(this->Show(), nullptr);
    MenuHandle menu = GetMenu(this->window_);
    ASSERT_NE(menu, nullptr);
    // Both states are tried: an item that toggled itself when chosen would end up unchecked here
    // and checked in the second round.
    SetMenuItemChecked(menu, Command{122}, true);
    this->side_.ChooseMenu(this->window_, Command{122});
    EXPECT_TRUE(IsMenuItemChecked(menu, Command{122}));
    SetMenuItemChecked(menu, Command{122}, false);
    this->side_.ChooseMenu(this->window_, Command{122});
    EXPECT_FALSE(IsMenuItemChecked(menu, Command{122}));
    EXPECT_EQ(g_heard, (std::vector<std::string>{"command 122", "command 122"}));
}

TYPED_TEST(WindowContract, TheCloseBoxOnlyAsksAndDestroyingEndsAllInput) {
    ASSERT_NE(this->Show(), nullptr);
    this->side_.CloseBox(this->window_);
    EXPECT_EQ(g_heard, std::vector<std::string>{"closing"});
    EXPECT_GT(GetClientRect(this->window_).right, 0)
        << "the window stands until the reader ends it";

    DestroyWindow(this->window_);
    // The handle is stale from here on; neither input may add a string, and "destroyed" may appear
    // only once.
    this->side_.Press(this->window_, Key::Right, Modifiers::None);
    this->side_.Wheel(this->window_, 120);
    DestroyWindow(this->window_);  // a second time: nothing
    EXPECT_EQ(g_heard, (std::vector<std::string>{"closing", "destroyed"}));
    // Keeps `TearDown` from destroying the window again.
    this->window_ = nullptr;
}

}  // namespace
}  // namespace tavrel
