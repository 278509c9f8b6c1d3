// The About box, its link button and the update check on the fake platform: which addresses go
// to the shell (and that nothing else does), the link's font, size, colour and cursor.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "dialogs/about_dialog.h"
#include "dialogs/links.h"
#include "platform/fake/fake.h"
#include "resources/dialog_layout.h"

namespace tavrel {
namespace {

using namespace dlgres;

constexpr const char* kHome = "https://www.korvane.example";
constexpr const char* kUpdate =
    "https://www.korvane.example/cgi-bin/upgrade?p=windows/Korvane/Tavrel+%2D+33&v=1.84a";

class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ResetWindowHost();
        fake::ResetShell();
        fake::ResetSurfaceFake();
        fake::ResetDialogControls();
        g_linkFont = nullptr;
        fontsBefore_ = fake::LiveFontCount();
        owner_ = fake::MakeChildWindow(nullptr);
        dialog_ = fake::MakeChildWindow(owner_);
    }
    void TearDown() override {
        if (dialogFont_) DeleteFont(dialogFont_);
        EXPECT_EQ(fake::LiveFontCount(), fontsBefore_);
        fake::ResetDialogControls();
        fake::ResetWindowHost();  // frees the windows' surfaces
    }
    // The dialog manager makes the link button in the dialog's font, then sends WM_INITDIALOG.
    WindowHandle Open(bool buttonHasFont = true) {
        if (buttonHasFont) dialogFont_ = CreateFont(u"Dialog Sans", 13, kFontWeightNormal);
        WindowHandle b = fake::OpenAboutControls(dialog_, kIdLinkButton, kMakerWebAddress.data(),
                                                 buttonHasFont ? dialogFont_ : nullptr);
        EXPECT_EQ(AboutDialogProc(dialog_, kWmInitDialog, 0, 0), 0);
        return b;
    }
    std::intptr_t Command(unsigned id) {
        return AboutDialogProc(dialog_, kWmCommand, MakeWParam(id, 0), 0);
    }

    int fontsBefore_ = 0;
    WindowHandle owner_ = nullptr, dialog_ = nullptr;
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
    Open();
    EXPECT_EQ(Command(kIdLinkButton), 0);
    ASSERT_EQ(fake::OpenedAddresses().size(), 1u);
    EXPECT_EQ(fake::OpenedAddresses()[0], kHome);
    EXPECT_NE(g_linkFont, nullptr) << "the box is still open";
    // Commands other than the link, OK and Cancel do nothing.
    for (unsigned other : {0u, 3u, 1024u, 1026u, 0xFFFFu}) EXPECT_EQ(Command(other), 0);
    EXPECT_EQ(fake::OpenedAddresses().size(), 1u);
    Command(2);
}

TEST_F(AboutDialogTest, EscEnterAndCloseEndTheBoxAndDeleteTheLinkFont) {
    for (unsigned id : {1u, 2u}) {
        SCOPED_TRACE(id);
        fake::ResetDialogControls();
        Open();
        ASSERT_NE(g_linkFont, nullptr);
        EXPECT_EQ(Command(id), 1);
        EXPECT_EQ(g_linkFont, nullptr);
        DeleteFont(dialogFont_);
        dialogFont_ = nullptr;
        EXPECT_EQ(fake::LiveFontCount(), fontsBefore_);
    }
    EXPECT_TRUE(fake::OpenedAddresses().empty());
}

TEST_F(AboutDialogTest, LinkButtonTakesABoldUnderlinedFontAndFitsItsText) {
    WindowHandle button = Open();
    ASSERT_NE(g_linkFont, nullptr);
    EXPECT_EQ(fake::ButtonFont(button), g_linkFont);
    EXPECT_TRUE(fake::IsUnderlined(g_linkFont));
    const fake::FontInfo info = fake::FontInfoOf(g_linkFont);
    EXPECT_EQ(info.weight, 800);
    EXPECT_EQ(info.face, u"Dialog Sans");
    EXPECT_EQ(info.height, 13);
    // Fake metrics: 8 px a character, the cell height of the font.
    const std::int32_t chars = static_cast<std::int32_t>(kMakerWebAddress.size() - 1);
    EXPECT_EQ(fake::ControlSize(button).cx, chars * 8 + 2 * fake::kEdge);
    EXPECT_EQ(fake::ControlSize(button).cy, 13 + 2 * fake::kEdge);
    EXPECT_EQ(fake::SurfacesHeld(), 0);
    Command(2);
}

TEST_F(AboutDialogTest, WithoutAFontTheButtonKeepsItsSizeButStillShowsTheHand) {
    for (const bool fontFails : {false, true}) {
        SCOPED_TRACE(fontFails ? "bold font cannot be made" : "button has no font");
        fake::ResetDialogControls();
        if (fontFails) fake::FailNextFontFrom();
        WindowHandle button = Open(/*buttonHasFont=*/fontFails);
        EXPECT_EQ(g_linkFont, nullptr);
        EXPECT_EQ(fake::ControlSize(button).cx, 0) << "not resized";
        EXPECT_EQ(fake::SurfacesHeld(), 0);
        fake::HoverOver(button);
        EXPECT_TRUE(fake::HandCursorShown(button));
        EXPECT_EQ(Command(kIdLinkButton), 0);
        Command(2);
        if (dialogFont_) DeleteFont(dialogFont_);
        dialogFont_ = nullptr;
    }
    EXPECT_EQ(fake::OpenedAddresses().size(), 2u);
}

TEST_F(AboutDialogTest, HandOverTheLinkTheArrowWithoutTheReadersHoverFunction) {
    WindowHandle button = fake::OpenAboutControls(dialog_, kIdLinkButton, u"x", nullptr);
    EXPECT_EQ(fake::ButtonEvents(button).hover, nullptr);
    AboutDialogProc(dialog_, kWmInitDialog, 0, 0);
    EXPECT_EQ(fake::ButtonEvents(button).hover, &LinkButtonHover);
    fake::HoverOver(button);
    EXPECT_TRUE(fake::HandCursorShown(button));
    // Without the reader's function the host answers the mouse with the arrow.
    SetLinkButtonEvents(button, {});
    fake::HoverOver(button);
    EXPECT_FALSE(fake::HandCursorShown(button));
    Command(2);
}

TEST_F(AboutDialogTest, LinkIsDrawnBlueAndTransparentBelowTheEdge) {
    Open();
    SurfaceHandle dc = fake::CreateSurface();
    const AboutDrawItem item{kIdLinkButton, AboutControl(dialog_, kIdLinkButton), dc,
                             Rect{0, 0, 120, 17}};
    EXPECT_EQ(AboutDialogProc(dialog_, kWmDrawItem, kIdLinkButton, reinterpret_cast<LParam>(&item)),
              0);
    const auto texts = fake::TextCalls(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::u16string(kMakerWebAddress.data()));
    EXPECT_EQ(texts[0].textColour, Rgb(0, 0, 255));
    EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);
    EXPECT_EQ(texts[0].box.top, fake::kEdge);
    EXPECT_EQ(texts[0].box.right, 120);
    EXPECT_EQ(texts[0].box.bottom, 17);
    fake::DestroySurface(dc);
    Command(2);
}

TEST_F(AboutDialogTest, OpenLinkRefusesWhatIsNotPlainAscii) {
    EXPECT_FALSE(OpenLink(owner_, u"https://www.korvane.example/\u05D0"));
    EXPECT_FALSE(OpenLink(owner_, nullptr));
    EXPECT_TRUE(fake::OpenedAddresses().empty());
}

TEST_F(AboutDialogTest, AboutCommandAndF1RunDialog103) {
    ShowAboutDialog(owner_);
    ASSERT_EQ(fake::DialogCalls().size(), 1u);
    EXPECT_EQ(fake::DialogCalls()[0].dialogId, kAboutDialogId);
    EXPECT_EQ(fake::DialogCalls()[0].owner, owner_);
    EXPECT_EQ(fake::DialogCalls()[0].proc, &AboutDialogProc);
}

}  // namespace
}  // namespace tavrel
