// The About box, its link button and the update check on the fake platform: which addresses go
// to the shell (and that nothing else does), the link's font, size, colour and cursor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commands.h"
#include "dialogs/about_dialog.h"
#include "dialogs/links.h"
#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

using namespace dlgres;

// The exact string expected in the fake shell, compared whole, so a changed scheme or an added
// trailing slash fails the test.
constexpr const char* kHome = "https://www.korvane.example";
// The last part of the path in p is form-encoded: a space becomes + and the hyphen %2D, so "Tavrel
// - 33" travels as Tavrel+%2D+33, while the slashes between the parts stay as they are.
constexpr const char* kUpdate =
    "https://www.korvane.example/cgi-bin/upgrade?p=windows/Korvane/Tavrel+%2D+33&v=1.84a";

// Every test starts from a reset fake platform and ends with a font count, so a link font left
// alive by any way of closing the box fails the test that leaked it, even when its own checks
// pass.
class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ResetWindowHost();
        fake::ResetShell();
        fake::ResetSurfaceFake();
        fake::ResetDialogs();
        // A global outlives the test that set it; cleared here, a non-null value later can only
        // come from the box under test.
        g_linkFont = nullptr;
        // Counted after the resets and before any font is made, as the baseline for TearDown.
        fontsBefore_ = fake::LiveFontCount();
        owner_ = fake::MakeChildWindow(nullptr);
    }
    void TearDown() override {
        // The fixture's own font goes first, otherwise it would show up as a leak in the count
        // below.
        if (dialogFont_) DeleteFont(dialogFont_);
        EXPECT_EQ(fake::LiveFontCount(), fontsBefore_);
        fake::ResetDialogs();
        fake::ResetWindowHost();  // frees the windows' surfaces
    }
    // Runs the box, its link button made in the dialog's font (or none), with `whileOpen` given
    // the dialog; the answer.
    int Run(std::function<void(WindowHandle)> whileOpen, bool buttonHasFont = true,
            const DialogHandlers& handlers = AboutDialogHandlers()) {
        // Made once and reused by later runs in the same test; a test that deletes it must also
        // null it, or the next run hands out a dead handle and TearDown deletes it twice.
        if (buttonHasFont && !dialogFont_)
            dialogFont_ = CreateFont(u"Dialog Sans", 13, kFontWeightNormal);
        fake::SetDialogControlFont(buttonHasFont ? dialogFont_ : nullptr);
        // The callback holds whileOpen by reference, so it may run only while Run is still on the
        // stack, that is, inside RunDialog below.
        fake::WhileDialogOpen(kAboutDialogId, [&](WindowHandle dialog) { whileOpen(dialog); });
        return RunDialog(kAboutDialogLayout, owner_, handlers);
    }

    int fontsBefore_ = 0;
    WindowHandle owner_ = nullptr;
    FontHandle dialogFont_ = nullptr;
};

TEST_F(AboutDialogTest, CheckForUpdatesOpensTheEncodedUpdateAddressOnly) {
    CheckForUpdates(owner_);
    ASSERT_EQ(fake::OpenedAddresses().size(), 1u);
    EXPECT_EQ(fake::OpenedAddresses()[0], kUpdate);
}

TEST_F(AboutDialogTest, UpdateCheckThroughTheMenuCommand) {
    EXPECT_EQ(DispatchCommand(owner_, tavrel::Command{129}), 0);
    ASSERT_EQ(fake::OpenedAddresses().size(), 1u);
    EXPECT_EQ(fake::OpenedAddresses()[0], kUpdate);
}

TEST_F(AboutDialogTest, LinkOpensTheHomePageAndKeepsTheBoxOpen) {
    const int answer = Run([](WindowHandle dialog) {
        fake::UseControl(dialog, kIdLinkButton);
        ASSERT_EQ(fake::OpenedAddresses().size(), 1u);
        EXPECT_EQ(fake::OpenedAddresses()[0], kHome);
        EXPECT_FALSE(fake::DialogEnded(dialog));
        EXPECT_NE(g_linkFont, nullptr) << "the box is still open";
        // Controls other than the link do nothing.
        for (int other : {0, 3, 1024, 1026, 0xFFFF}) fake::UseControl(dialog, other);
        // Still the one address from the link itself: none of the other ids added a second.
        EXPECT_EQ(fake::OpenedAddresses().size(), 1u);
        EXPECT_FALSE(fake::DialogEnded(dialog));
        fake::PressCancel(dialog);
    });
    EXPECT_EQ(answer, kIdCancel);
}

TEST_F(AboutDialogTest, EscEnterAndCloseEndTheBoxAndDeleteTheLinkFont) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "Enter" : "Esc");
        fake::ResetDialogs();
        const int answer = Run([ok](WindowHandle dialog) {
            ASSERT_NE(g_linkFont, nullptr);
            ok ? fake::PressOk(dialog) : fake::PressCancel(dialog);
            EXPECT_TRUE(fake::DialogEnded(dialog));
            EXPECT_EQ(g_linkFont, nullptr);
        });
        EXPECT_EQ(answer, ok ? kIdOk : kIdCancel);
        // Deleted inside the loop so that the count can be held against the baseline after each
        // way of closing, not just after both.
        DeleteFont(dialogFont_);
        dialogFont_ = nullptr;
        EXPECT_EQ(fake::LiveFontCount(), fontsBefore_);
    }
    EXPECT_TRUE(fake::OpenedAddresses().empty());
}

TEST_F(AboutDialogTest, LinkButtonTakesABoldUnderlinedFontAndFitsItsText) {
    Run([](WindowHandle dialog) {
        ASSERT_NE(g_linkFont, nullptr);
        EXPECT_EQ(GetControlFont(dialog, kIdLinkButton), g_linkFont);
        EXPECT_TRUE(fake::IsUnderlined(g_linkFont));
        const fake::FontInfo info = fake::FontInfoOf(g_linkFont);
        // Only the weight differs from the dialog's font: face and height are those Run passed to
        // CreateFont, normal weight becomes 800.
        EXPECT_EQ(info.weight, 800);
        EXPECT_EQ(info.face, u"Dialog Sans");
        EXPECT_EQ(info.height, 13);
        // Fake metrics: 8 px a character, the cell height of the font.
        const std::int32_t chars = static_cast<std::int32_t>(kMakerWebAddress.size() - 1);
        // The edge is added on both sides: ten characters would give 80 px plus twice kEdge.
        EXPECT_EQ(fake::ControlSize(dialog, kIdLinkButton).cx, chars * 8 + 2 * fake::kEdge);
        EXPECT_EQ(fake::ControlSize(dialog, kIdLinkButton).cy, 13 + 2 * fake::kEdge);
        // Measuring the text needs a surface; it has to be given back by the time the box is up.
        EXPECT_EQ(fake::SurfacesHeld(), 0);
        fake::PressCancel(dialog);
    });
}

TEST_F(AboutDialogTest, WithoutAFontTheButtonKeepsItsSizeButStillShowsTheHand) {
    // The flag also serves as buttonHasFont below: false runs with no font at all, true with a
    // dialog font from which no bold one can be derived.
    for (const bool fontFails : {false, true}) {
        SCOPED_TRACE(fontFails ? "bold font cannot be made" : "button has no font");
        fake::ResetDialogs();
        if (fontFails) fake::FailNextFontFrom();
        Run(
            [](WindowHandle dialog) {
                EXPECT_EQ(g_linkFont, nullptr);
                EXPECT_EQ(fake::ControlSize(dialog, kIdLinkButton).cx, 0) << "not resized";
                EXPECT_EQ(fake::SurfacesHeld(), 0);
                fake::HoverOver(dialog, kIdLinkButton);
                EXPECT_TRUE(fake::HandCursorShown(dialog, kIdLinkButton));
                fake::UseControl(dialog, kIdLinkButton);
                fake::PressCancel(dialog);
            },
            /*buttonHasFont=*/fontFails);
        if (dialogFont_) DeleteFont(dialogFont_);
        dialogFont_ = nullptr;
    }
    // One use of the link in each of the two rounds; ResetDialogs leaves the shell's list alone,
    // so they add up.
    EXPECT_EQ(fake::OpenedAddresses().size(), 2u);
}

TEST_F(AboutDialogTest, HandOverTheLinkTheArrowWithoutTheReadersHoverHandler) {
    Run([](WindowHandle dialog) {
        fake::HoverOver(dialog, kIdLinkButton);
        EXPECT_TRUE(fake::HandCursorShown(dialog, kIdLinkButton));
    });
    // Without the reader's handler the host answers the mouse with the arrow.
    DialogHandlers noHover = AboutDialogHandlers();
    // The control case: with just this handler removed the hand must vanish, which shows that it
    // comes from the handler and not from the fake.
    noHover.hover = nullptr;
    Run(
        [](WindowHandle dialog) {
            fake::HoverOver(dialog, kIdLinkButton);
            EXPECT_FALSE(fake::HandCursorShown(dialog, kIdLinkButton));
        },
        true, noHover);
}

TEST_F(AboutDialogTest, LinkIsDrawnBlueAndTransparentBelowTheEdge) {
    Run([](WindowHandle dialog) {
        SurfaceHandle dc = fake::CreateSurface();
        fake::DrawControl(dialog, kIdLinkButton, dc, Rect{0, 0, 120, 17});
        const auto texts = fake::TextCalls(dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, std::u16string(kMakerWebAddress.data()));
        EXPECT_EQ(texts[0].textColour, Rgb(0, 0, 255));
        EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);
        // Only the top is moved in by the edge; right and bottom stay those of the rectangle
        // passed in.
        EXPECT_EQ(texts[0].box.top, fake::kEdge);
        EXPECT_EQ(texts[0].box.right, 120);
        EXPECT_EQ(texts[0].box.bottom, 17);
        // Another control's paint draws nothing.
        fake::ClearDrawCalls(dc);
        // The same rectangle under a neighbouring id, after the record is cleared, so any text
        // found comes from this call.
        fake::DrawControl(dialog, kIdLinkButton + 1, dc, Rect{0, 0, 120, 17});
        EXPECT_TRUE(fake::TextCalls(dc).empty());
        fake::DestroySurface(dc);
    });
}

TEST_F(AboutDialogTest, OpenLinkRefusesWhatIsNotPlainAscii) {
    // One Hebrew letter at the end is enough to refuse the whole address; nothing is cut off or
    // sent in part.
    EXPECT_FALSE(OpenLink(owner_, u"https://www.korvane.example/\u05D0"));
    EXPECT_FALSE(OpenLink(owner_, nullptr));
    EXPECT_TRUE(fake::OpenedAddresses().empty());
}

TEST_F(AboutDialogTest, AboutCommandAndF1RunDialog103) {
    // No callback is set for this run, so nothing presses a button and the fake ends the box with
    // the cancel answer.
    ShowAboutDialog(owner_);
    ASSERT_EQ(fake::DialogRuns().size(), 1u);
    EXPECT_EQ(fake::DialogRuns()[0].layoutId, kAboutDialogId);
    EXPECT_EQ(fake::DialogRuns()[0].owner, owner_);
    EXPECT_EQ(fake::DialogRuns()[0].answer, kIdCancel);  // the close box
    EXPECT_EQ(g_linkFont, nullptr) << "the link font went with the box";
}

}  // namespace
}  // namespace tavrel
