// The Choose Section dialog through the main window's command, on the fake platform and the test
// volume (four visible articles, then a collapsed group holding articles 5 and 6). The fake runs
// the dialog's handlers while the dialog is "open": its opening, the test's input, then its end.
#include <functional>

#include "app/commands.h"
#include "app_fixture.h"
#include "chooser/choose_dialog.h"
#include "chooser/index_focus.h"
#include "content/index_data.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "resources/chooser_images.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"

namespace tavrel {
namespace {

using testing::AppTest;

class ChooserDialogTest : public AppTest {
  public:
    static constexpr int kDialogWidth = 300, kDialogHeight = 60;  // three 20 px lines

    void SetUp() override {
        AppTest::SetUp();
        for (int k = 0; k < 3; ++k) g_app.chooserImages[k] = LoadChooserImage(201 + k);
    }
    void TearDown() override {
        for (BitmapHandle& b : g_app.chooserImages) DeleteBitmap(b), b = nullptr;
        AppTest::TearDown();
    }

    // Runs the chooser command; `whileOpen` gets the dialog once it has opened.
    void Choose(std::function<void(WindowHandle)> whileOpen) {
        surfacesBefore_ = fake::SurfacesHeld();
        fake::SetNextDialogClientSize(kDialogWidth, kDialogHeight);
        fake::WhileDialogOpen(kChooseDialogId, [this, whileOpen](WindowHandle dialog) {
            ASSERT_EQ(fake::DialogRuns().back().owner, window_);
            dialog_ = dialog;
            if (whileOpen) whileOpen(dialog_);
        });
        fake::Choose(window_, kCmdChooseArticle);
        EXPECT_EQ(fake::SurfacesHeld(), surfacesBefore_) << "the list's surface given back";
        EXPECT_EQ(g_chooser.view, nullptr);
    }
    // True when the list took the key.
    bool Key(tavrel::Key key) { return fake::Press(dialog_, key); }
    void Bar(Scroll request, int position = 0) { fake::ScrollDialog(dialog_, request, position); }
    void Size(int width, int height) { fake::ResizeDialog(dialog_, width, height); }
    IndexView& View() const { return *g_chooser.view; }
    // The first line of the entry with `id` (visible and on screen), clicked on its title.
    void ClickEntry(std::uint16_t id) {
        int y = View().top, passed = 0;
        for (const IndexLine* p = View().lines; p->kind != 0; ++p) {
            if (!(p->kind & kIndexVisible)) continue;
            if (passed++ < View().topLine) continue;
            if (p->id == id) {
                fake::ClickAt(dialog_, {p->x + 1, y + p->height / 2});
                return;
            }
            y += p->height;
        }
        ADD_FAILURE() << "entry " << id << " not on screen";
    }
    const fake::ScrollBarState& ScrollBar() const { return fake::ScrollBarOf(dialog_); }

    WindowHandle dialog_ = nullptr;
    int surfacesBefore_ = 0;
};

TEST_F(ChooserDialogTest, OpensOverTheMainWindowSizedFromTheReferenceSize) {
    Open(2);
    // The expected size is three quarters of this reference: 800 gives 600 and 600 gives 450. The
    // position is the main window's corner plus an eighth of it: 100 + 100 = 200 and 50 + 75 =
    // 125. The window's own height of 650 does not enter; centring on it would give y = 150.
    g_app.chooserWidth = 800, g_app.chooserHeight = 600;
    const Rect outer{100, 50, 900, 700};
    fake::SetWindowPlacementState(window_, kSwShowNormal, outer, outer);
    Choose([&](WindowHandle dialog) {
        const auto moves = fake::WindowMoves(dialog);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].x, 200);
        EXPECT_EQ(moves[0].y, 125);
        EXPECT_EQ(moves[0].width, 600);
        EXPECT_EQ(moves[0].height, 450);
        EXPECT_FALSE(moves[0].repaint);
        // The list lies left of the scroll bar, 5 px narrower than the client left of it.
        EXPECT_EQ(View().width, kDialogWidth - fake::kScrollBarWidth - 5);
        EXPECT_EQ(View().height, kDialogHeight);
        EXPECT_EQ(ScrollBar().maximum, View().maxTopLine);
        // Five visible lines, of which three fit, leave two to scroll.
        EXPECT_EQ(View().maxTopLine, 2);
        EXPECT_EQ(View().topLine, 0) << "opens at the top";
    });
}

// From a tiny main window three quarters of the reference size was 22 x 1 px. The dialog keeps
// the proportions where they leave room, and is never smaller than its first line (a heading)
// with its icon, five lines and the scroll bar, about the same centre.
TEST_F(ChooserDialogTest, OverATinyMainWindowTheDialogStillHoldsTheHeadingAndFiveLines) {
    Open(2);
    g_app.chooserWidth = 30, g_app.chooserHeight = 2;
    const Rect outer{100, 50, 130, 52};
    fake::SetWindowPlacementState(window_, kSwShowNormal, outer, outer);
    Choose([&](WindowHandle dialog) {
        const auto moves = fake::WindowMoves(dialog);
        ASSERT_EQ(moves.size(), 1u);
        const IndexLine* heading = View().lines;
        ASSERT_NE(heading->kind, 0);
        int sixLines = 0, k = 0;
        for (const IndexLine* p = View().lines; p->kind != 0 && k < 6; ++p)
            if (p->kind & kIndexVisible) sixLines += p->height, ++k;
        const int headingRoom =
            heading->width + (View().left + View().width - heading->x - heading->width) + kIconSize;
        EXPECT_GE(moves[0].width, headingRoom + fake::kScrollBarWidth);
        EXPECT_GE(moves[0].height, sixLines);
        // Centred where the three-quarter rectangle was: (100 + 3 + 11, 50 + 0 + 0).
        EXPECT_NEAR(moves[0].x + moves[0].width / 2, 100 + 3 + 22 / 2, 1);
        EXPECT_NEAR(moves[0].y + moves[0].height / 2, 50 + 0 + 1 / 2, 1);
    });
}

TEST_F(ChooserDialogTest, EnterEscAndClicksDecideTheArticle) {
    struct Row {
        const char* name;
        std::function<void(ChooserDialogTest&)> act;
        std::uint16_t lesson;  // after the command
        bool moved;            // the view was reloaded (position reset)
        std::uint16_t choice;  // what the dialog returned
    } rows[] = {
        {"Enter keeps the current article", [](ChooserDialogTest& t) { fake::PressOk(t.dialog_); },
         2, false, 2},
        {"Esc cancels", [](ChooserDialogTest& t) { fake::PressCancel(t.dialog_); }, 2, false, 0},
        {"a click on another article chooses it",
         [](ChooserDialogTest& t) { t.ClickEntry(0x4003); }, 3, true, 3},
        {"a click on the current article's entry changes nothing",
         [](ChooserDialogTest& t) { t.ClickEntry(0x4002); }, 2, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(2, 3);
        std::uint16_t choice = 0xFFFF;
        Choose([&](WindowHandle) {
            row.act(*this);
            choice = g_chooser.choice;
        });
        EXPECT_EQ(g_app.Lesson, row.lesson);
        EXPECT_EQ(Top() == 0, row.moved);
        EXPECT_EQ(choice, row.choice);
        DestroyWindow(window_);
        DestroyTextView(g_app.view, true);
        g_app.view = nullptr;
    }
}

TEST_F(ChooserDialogTest, AGroupHeadingClickKeepsTheDialogOpenAndSurvivesAResize) {
    Open(2);
    Choose([&](WindowHandle) {
        ASSERT_EQ(View().visibleCount, 5);
        Key(Key::End);
        ASSERT_EQ(View().topLine, 2) << "the heading is the last line";
        const int updates = ScrollBar().updates;
        ClickEntry(0xBFDE);
        EXPECT_EQ(g_chooser.choice, 2) << "still open, nothing chosen";
        EXPECT_EQ(View().visibleCount, 7);
        EXPECT_EQ(ScrollBar().updates, updates + 1);
        EXPECT_EQ(ScrollBar().maximum, View().maxTopLine);
        EXPECT_GT(View().maxTopLine, 2);

        // A taller dialog: the group stays expanded, its entries visible.
        Size(kDialogWidth - fake::kScrollBarWidth, 400);
        EXPECT_EQ(View().visibleCount, 7);
        EXPECT_EQ(View().maxTopLine, 0);
        EXPECT_EQ(View().topLine, 0) << "everything fits: back to the top";
        // Narrower than a letter, then back: the list survives and keeps its state.
        Size(3, 3);
        Size(kDialogWidth - fake::kScrollBarWidth, 400);
        EXPECT_EQ(View().visibleCount, 7);
        ClickEntry(0x4006);
        EXPECT_EQ(g_chooser.choice, 6);
    });
    EXPECT_EQ(g_app.Lesson, 6);
}

TEST_F(ChooserDialogTest, KeysAndScrollBarRequests) {
    Open(2);
    Choose([&](WindowHandle dialog) {
        const SurfaceHandle dc = fake::SurfaceOf(dialog);
        fake::ClearDrawCalls(dc);
        EXPECT_TRUE(Key(Key::PageUp));
        EXPECT_TRUE(fake::DrawCalls(dc).empty()) << "Page Up at the top does not repaint";
        struct Row {
            const char* name;
            tavrel::Key key;  // a key, or None for the bar request below
            Scroll request;
            int position;
            int top;       // topLine after
            bool handled;  // the key was the list's
        } rows[] = {
            {"Down", Key::Down, {}, 0, 1, true},
            {"Page Down moves one line", Key::PageDown, {}, 0, 2, true},
            {"Up", Key::Up, {}, 0, 1, true},
            {"Home", Key::Home, {}, 0, 0, true},
            {"End", Key::End, {}, 0, 2, true},
            {"Left does nothing", Key::Left, {}, 0, 2, false},
            {"bar top", Key::None, Scroll::Top, 0, 0, false},
            {"bar bottom moves one line", Key::None, Scroll::Bottom, 0, 1, false},
            {"bar thumb", Key::None, Scroll::ThumbTrack, 2, 2, false},
            {"bar line up", Key::None, Scroll::LineUp, 0, 1, false},
            {"bar page up by the lines shown", Key::None, Scroll::PageUp, 0, 0, false},
            {"bar thumb past the end is clamped", Key::None, Scroll::ThumbPosition, 9, 2, false},
        };
        for (const Row& row : rows) {
            if (row.key != tavrel::Key::None)
                EXPECT_EQ(Key(row.key), row.handled) << row.name;
            else
                Bar(row.request, row.position);
            EXPECT_EQ(View().topLine, row.top) << row.name;
            EXPECT_EQ(ScrollBar().position, row.top) << row.name;
        }
    });
}

TEST_F(ChooserDialogTest, TabShiftTabAndSpaceMoveAShownFocusAndActOnIt) {
    Open(2);
    Choose([&](WindowHandle) {
        const auto focused = [&] { return FocusedIndexEntry(&View()); };
        const auto shown = [&] {
            const int f = focused();
            return f >= 0 && IndexEntryShown(&View(), VisibleIndexEntries(&View())[f]);
        };
        const std::vector<IndexEntryInfo> entries = VisibleIndexEntries(&View());
        ASSERT_EQ(entries.size(), 5u) << "four articles and the closed group";
        ASSERT_EQ(focused(), 1) << "opens on the current article";
        EXPECT_EQ(entries[1].first->id & kIndexNumberMask, 2);

        struct Row {
            const char* name;
            bool shift;
            int entry;  // focused after
            int top;    // topLine after
        } rows[] = {
            {"Tab", false, 2, 0},
            {"Tab scrolls to show the entry", false, 3, 1},
            {"Tab to the group", false, 4, 2},
            {"Tab wraps to the first", false, 0, 0},
            {"Shift+Tab wraps to the last", true, 4, 2},
            {"Shift+Tab", true, 3, 2},
        };
        for (const Row& row : rows) {
            EXPECT_TRUE(fake::Press(dialog_, tavrel::Key::Tab,
                                    row.shift ? Modifiers::Shift : Modifiers::None))
                << row.name;
            EXPECT_EQ(focused(), row.entry) << row.name;
            EXPECT_EQ(View().topLine, row.top) << row.name;
            EXPECT_TRUE(shown()) << row.name;
        }

        // The list's keys keep scrolling; a focus scrolled away goes to a shown entry.
        EXPECT_TRUE(Key(tavrel::Key::Home));
        EXPECT_EQ(View().topLine, 0);
        EXPECT_EQ(focused(), 2) << "the last shown, below which it was";
        EXPECT_TRUE(Key(tavrel::Key::End));
        EXPECT_EQ(focused(), 2) << "still shown: stays";
        EXPECT_TRUE(Key(tavrel::Key::Down));
        EXPECT_TRUE(shown());

        // Space on the group opens it and keeps the focus on its heading.
        Key(tavrel::Key::Tab);
        Key(tavrel::Key::Tab);
        ASSERT_EQ(focused(), 4);
        const int before = View().visibleCount;
        EXPECT_TRUE(Key(tavrel::Key::Space));
        EXPECT_GT(View().visibleCount, before) << "the group opened";
        EXPECT_EQ(focused(), 4);
        EXPECT_TRUE(Key(tavrel::Key::Space));
        EXPECT_EQ(View().visibleCount, before) << "and closed";

        // Space on an article chooses it.
        Key(tavrel::Key::Tab);
        ASSERT_EQ(focused(), 0);
        EXPECT_TRUE(Key(tavrel::Key::Space));
        EXPECT_EQ(g_chooser.choice, entries[0].first->id & kIndexNumberMask);
    });
}

TEST_F(ChooserDialogTest, ATallerDialogAtTheEndOfTheListPullsTheTopLineBack) {
    Open(2);
    Choose([&](WindowHandle) {
        ASSERT_EQ(View().visibleCount, 5);
        Key(Key::End);
        ASSERT_EQ(View().topLine, 2);
        struct Row {
            int height;  // four 20 px lines, then all five, then three again
            int maxTopLine;
            int topLine;
        } rows[] = {{80, 1, 1}, {100, 0, 0}, {kDialogHeight, 2, 0}};
        for (const Row& row : rows) {
            Size(kDialogWidth - fake::kScrollBarWidth, row.height);
            EXPECT_EQ(View().maxTopLine, row.maxTopLine) << row.height;
            EXPECT_EQ(View().topLine, row.topLine) << row.height;
            EXPECT_EQ(ScrollBar().position, row.topLine) << row.height;
            EXPECT_EQ(ScrollBar().maximum, row.maxTopLine) << row.height;
        }
    });
}

TEST_F(ChooserDialogTest, BookmarksFirstAndAHiddenCurrentArticleRevealed) {
    const std::uint16_t marks[] = {3, 0};
    g_app.bookmarks = static_cast<std::uint16_t*>(RtAlloc(sizeof marks));
    std::memcpy(g_app.bookmarks, marks, sizeof marks);
    g_app.bookmarkCount = 1;
    Open(5);
    Choose([&](WindowHandle) {
        EXPECT_EQ(View().lines[0].id, kBookmarkHeadingId);
        EXPECT_EQ(View().lines[1].id, 0x4003);
        // Article 5 sits in the collapsed group: it and article 6 are shown, the group stays
        // collapsed.
        int five = 0;
        for (const IndexLine* p = View().lines; p->kind != 0; ++p) {
            if (p->id == 0x4005 || p->id == 0x4006) {
                EXPECT_TRUE(p->kind & kIndexVisible);
            }
            if (p->id == 0xBFDE) {
                EXPECT_FALSE(p->kind & kIndexExpanded);
            }
            five += p->id == 0x4005;
        }
        EXPECT_EQ(five, 1);
        EXPECT_EQ(View().visibleCount, 2 + 5 + 2);
        fake::PressCancel(dialog_);
    });
    EXPECT_EQ(g_app.Lesson, 5);
}

}  // namespace
}  // namespace tavrel
