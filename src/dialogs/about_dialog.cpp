// The About box, the update check and the links out of the reader.
#include "dialogs/about_dialog.h"

#include <cstdio>

#include "dialogs/links.h"
#include "platform/fonts.h"
#include "platform/shell.h"
#include "platform/surface.h"
#include "resources/dialog_layout.h"

namespace tavrel {

using namespace dlgres;

// Shows the About box and builds the addresses that leave the reader. The home page link and the
// update check both go through OpenLink, which narrows the address to bytes and hands it to the
// shell. When the box opens, PrepareLinkButton derives the link's font from the button's own and
// sizes the button to its text. That font stays in g_linkFont while the box is up, and AboutEnd
// deletes it whichever way the box is ended.
FontHandle g_linkFont = nullptr;

namespace {
// Shared by the measuring and the drawing code, so the button is sized for the same text that is
// later painted.
constexpr int kLinkTextLimit = 100;
constexpr char16_t kUpdatePath[] = u"/cgi-bin/upgrade?p=windows/";
constexpr char16_t kVersionSuffix[] = u"&v=";
}  // namespace

// ---- links -------------------------------------------------------------------------------------

bool OpenLink(WindowHandle, const char16_t* address) {
    if (address == nullptr) return false;
    // The shell's side takes a byte string; the addresses built here are plain ASCII (anything
    // else is percent-encoded), so narrowing loses nothing. A unit outside ASCII refuses the
    // address rather than open something other than what was asked.
    std::string bytes;
    for (const char16_t* p = address; *p != 0; ++p) {
        if (*p >= 0x80) return false;
        bytes.push_back(static_cast<char>(*p));
    }
    return OpenAddress(bytes.c_str());
}

namespace {
bool OpenHomePage(WindowHandle owner) {
    // OpenLink walks to a zero unit, so the constant must be NUL-terminated.
    return OpenLink(owner, kMakerWebAddress.data());
}

// The update address: base, the encoded product identifier, the version.
std::u16string UpdateAddress() {
    std::u16string address = kMakerWebAddress.data();
    address += kUpdatePath;
    // Letters, digits, '.' and '/' pass unchanged, a space becomes '+', and everything else is
    // percent-encoded: " - 33" comes out as "+%2D+33".
    for (const char16_t* p = kUpdateProductId; *p != 0; ++p) {
        const char16_t c = *p;
        if (c == u' ') {
            address += u'+';
        } else if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z') || c == u'.' || c == u'/') {
            address += c;
        } else {
            char hex[8];
            // A literal percent sign, then at least two upper-case hex digits: '-' (0x2D) gives
            // "%2D". Even a four-digit unit needs only six bytes with its NUL, so it fits.
            std::snprintf(hex, sizeof hex, "%%%.2X", static_cast<unsigned>(c));
            for (const char* h = hex; *h != 0; ++h) address += static_cast<char16_t>(*h);
        }
    }
    address += kVersionSuffix;
    address += kVersionText;
    // Keeps at most 199 units, leaving one for the terminator. The cut falls at the end, so the
    // version is lost first.
    if (address.size() >= kUpdateAddressUnits) address.resize(kUpdateAddressUnits - 1);
    return address;
}
}  // namespace

void CheckForUpdates(WindowHandle owner) {
    // The temporary string lives until OpenLink returns, so its pointer stays valid for the whole
    // call.
    OpenLink(owner, UpdateAddress().c_str());
}

// ---- link button -------------------------------------------------------------------------------

void LinkButtonHover(WindowHandle dialog, int id) {
    SetHandCursor(dialog, id);
}

namespace {
// Returns the new font, which the caller must delete, or null when a step fails, in which case the
// button keeps its font and size. Every path after the surface is obtained releases it.
FontHandle PrepareLinkButton(WindowHandle dialog) {
    SurfaceHandle dc = GetControlSurface(dialog, kIdLinkButton);
    if (dc == nullptr) return nullptr;

    FontDescription description;
    const FontHandle current = GetControlFont(dialog, kIdLinkButton);
    if (current == nullptr || !DescribeFont(current, &description)) {
        ReleaseControlSurface(dialog, dc);
        return nullptr;
    }
    description.underline = true;
    description.weight = 800;
    const FontHandle font = CreateFontFrom(description);
    if (font == nullptr) {
        ReleaseControlSurface(dialog, dc);
        return nullptr;
    }

    // The new font must be in the surface before MeasureText, or the extent would be that of the
    // old one. The old font goes back before the surface is released.
    const FontHandle old = SelectFont(dc, font);
    const std::u16string text = GetControlText(dialog, kIdLinkButton, kLinkTextLimit);
    SetControlFont(dialog, kIdLinkButton, font, true);
    Size extent{};
    MeasureText(dc, text.c_str(), static_cast<std::int32_t>(text.size()), &extent);
    // One edge is added on each side: with edges of 2, a text of 80 by 13 gives a button of 84 by
    // 17.
    ResizeControl(dialog, kIdLinkButton, extent.cx + 2 * EdgeWidth(), extent.cy + 2 * EdgeHeight());
    SelectFont(dc, old);
    ReleaseControlSurface(dialog, dc);
    return font;
}

void DrawLinkButton(WindowHandle dialog, int controlId, SurfaceHandle surface, Rect item) {
    if (surface == nullptr || controlId != kIdLinkButton) return;
    const std::u16string text = GetControlText(dialog, controlId, kLinkTextLimit);
    SetTextColor(surface, Rgb(0, 0, 0xFF));
    SetBkMode(surface, BkMode::Transparent);
    // Drawn from (0, edge height), clipped to the item; neither focus nor pressed state shows.
    const Rect box{0, EdgeHeight(), item.right, item.bottom};
    DrawText(surface, text.c_str(), static_cast<std::int32_t>(text.size()), box,
             kDtLeft | kDtSingleLine | kDtNoPrefix);
}
}  // namespace

// ---- dialog ------------------------------------------------------------------------------------

namespace {
bool AboutOpened(WindowHandle dialog, void*) {
    // May be null, which AboutEnd takes to mean there is nothing to delete.
    g_linkFont = PrepareLinkButton(dialog);
    return false;
}

// Enter and Esc both end the box; the link's font goes with it.
void AboutEnd(WindowHandle dialog, int answer) {
    CloseDialog(dialog, answer);
    if (g_linkFont != nullptr) {
        // The button lets go of the font before it is deleted, so it never refers to a dead
        // handle.
        SetControlFont(dialog, kIdLinkButton, nullptr, false);
        DeleteFont(g_linkFont);
        g_linkFont = nullptr;
    }
}
void AboutOk(WindowHandle dialog) {
    AboutEnd(dialog, kIdOk);
}
void AboutCancel(WindowHandle dialog) {
    AboutEnd(dialog, kIdCancel);
}

void AboutControlUsed(WindowHandle dialog, int id) {
    if (id == kIdLinkButton) OpenHomePage(dialog);
}
}  // namespace

const DialogHandlers& AboutDialogHandlers() {
    // Static, so the reference returned stays valid after the call.
    static constexpr DialogHandlers kHandlers = {.opened = AboutOpened,
                                                 .ok = AboutOk,
                                                 .cancel = AboutCancel,
                                                 .control = AboutControlUsed,
                                                 .draw = DrawLinkButton,
                                                 .hover = LinkButtonHover};
    return kHandlers;
}

void ShowAboutDialog(WindowHandle owner) {
    RunDialog(dlgres::kAboutDialogLayout, owner, AboutDialogHandlers());
}

}  // namespace tavrel
