// DispatchCommand and the two menu check marks.
#include "app/commands.h"

#include "app/history.h"
#include "app/page_colours.h"
#include "app/zoom.h"
#include "export/clipboard.h"
#include "notes/notes.h"
#include "resources/menu.h"
#include "settings/bookmarks.h"
#include "view/colours.h"
#include "view/render.h"
#include "view/selection.h"
#include "view/text_view.h"
#include "view/viewport.h"

namespace tavrel {

// Runs one command to completion and reports whether the number was known: 0 for a listed command,
// 1 for anything else. The 0 says nothing about the outcome, since a cancelled chooser or font
// dialog returns it too. Most cases hand straight over to one function. Reverse and Bookmark also
// keep a menu check mark in step with the state behind it, through the two update functions below.
int DispatchCommand(WindowHandle mainWindow, Command command) {
    switch (command) {
        case kCmdChooseArticleTool:
        case kCmdChooseArticle: {
            // A result of 0 must be dropped here, because GoToArticle takes 0 as its argument for
            // kCmdThisWeek and would move the reader.
            std::uint16_t chosen = ChooseArticle(mainWindow, g_app.Lesson, g_app.font);
            // The article already shown stays as it is: no reload, no position reset.
            if (chosen != 0 && chosen != g_app.Lesson) GoToArticle(mainWindow, chosen, 0, false);
            return 0;
        }
        case kCmdThisWeek:
            GoToArticle(mainWindow, 0, 0, false);
            return 0;
        case kCmdNextArticle:
            NextArticle(mainWindow);
            return 0;
        case kCmdPreviousArticle:
            PreviousArticle(mainWindow);
            return 0;
        case kCmdBack:
            StepHistory(mainWindow, -1);
            return 0;
        case kCmdForward:
            StepHistory(mainWindow, 1);
            return 0;
        case kCmdSearch:
            ShowSearchDialog(mainWindow);
            return 0;
        case kCmdSearchAgain:
            SearchNext(mainWindow);
            return 0;
        case kCmdReverse:
            // Measuring ignores the option, so the layout stands; only the drawing changes.
            UpdateReverseCheck(mainWindow, kCheckToggle);
            // Drawn after the toggle, which is what writes the new kFlagReverse into g_app.Flags.
            RenderView(g_app.view, true);
            return 0;
        case kCmdBookmark:
            // The argument is the state before the change; the check mark is then set from a
            // second IsBookmarked call, so the order matters.
            ToggleBookmark(IsBookmarked() != 0);
            UpdateBookmarkCheck(mainWindow, kCheckSet);
            return 0;
        case kCmdCheckForUpdates:
            CheckForUpdates(mainWindow);
            return 0;
        case kCmdAbout:
            ShowAboutDialog(mainWindow);
            return 0;
        case kCmdExit:
            DestroyWindow(mainWindow);
            return 0;
        case kCmdFont:
            // Cancel leaves the view's fonts and layout as they were.
            if (ShowFontDialog(mainWindow, &g_app.font) == 1) {
                RememberNormalFontSize(g_app.font.FontSize);
                SetViewFont(g_app.view, &g_app.font);
            }
            return 0;
        case kCmdTextLarger:
            StepTextSize(mainWindow, 1);
            return 0;
        case kCmdTextSmaller:
            StepTextSize(mainWindow, -1);
            return 0;
        case kCmdTextNormal:
            ResetTextSize(mainWindow);
            return 0;
        case kCmdFullScreen:
            ToggleFullScreen(mainWindow);
            return 0;
        case kCmdPageFollowDesktop:
            ChoosePageColours(mainWindow, kPageFollowDesktop);
            return 0;
        case kCmdPageLight:
            ChoosePageColours(mainWindow, kPageLight);
            return 0;
        case kCmdPageDark:
            ChoosePageColours(mainWindow, kPageDark);
            return 0;
        case kCmdCopy:
        case kCmdAppend:
            // With a selection only the passage goes, in the same formats.
            if (HasSelection())
                CopyPassage(g_app.view, SelectedRange(), command == kCmdAppend);
            else
                CopyArticle(g_app.view, command == kCmdAppend);
            return 0;
        case kCmdPrint:
            PrintArticle(g_app.view);
            return 0;
        case kCmdAddNote:
            AddNoteCommand(mainWindow);
            return 0;
        case kCmdNotes:
            ShowNotesList(mainWindow);
            return 0;
        default:
            return 1;
    }
}

// Returns the new state as 1 or 0. In toggle mode an existing menu's own mark is flipped and
// wanted is ignored; without a menu, wanted is the current state and is flipped, so 1 gives 0. In
// the other mode any nonzero wanted means checked.
int SetMenuCheck(MenuHandle menu, CheckMode mode, Command command, int wanted) {
    bool checked;
    if (mode == kCheckToggle)
        checked = menu ? !IsMenuItemChecked(menu, command) : wanted == 0;
    else
        checked = wanted != 0;
    SetMenuItemChecked(menu, command, checked);
    return checked ? 1 : 0;
}

// The flag takes whatever state SetMenuCheck returns. With kCheckSet the flag keeps its value and
// the menu follows it; with kCheckToggle and a menu, the flag follows the flipped mark, even if
// the two had differed.
void UpdateReverseCheck(WindowHandle mainWindow, CheckMode mode) {
    int state =
        SetMenuCheck(GetMenu(mainWindow), mode, kCmdReverse, (g_app.Flags & kFlagReverse) != 0);
    if (state)
        g_app.Flags |= kFlagReverse;
    else
        g_app.Flags &= ~kFlagReverse;
}

// The mode is ignored: the mark always comes from IsBookmarked, so a toggle request cannot flip it
// away from the stored bookmarks.
void UpdateBookmarkCheck(WindowHandle mainWindow, CheckMode) {
    SetMenuCheck(GetMenu(mainWindow), kCheckSet, kCmdBookmark, IsBookmarked());
}

}  // namespace tavrel
