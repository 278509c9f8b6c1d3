// The reader's dialog layouts as data: About (103), Choose Font (105), Search (115) and Choose
// Section (118), each a caption, a font, a size and its controls in tab order.
//
// Data only, inline so that either platform can build a dialog from it without linking the
// reader's core. Positions and sizes are dialog units (platform/dialog_units.h) of the layout's
// font; a layout without a font face takes the application's font. The reader's dialog
// handlers address the controls by these ids.
#pragma once

#include <cstdint>

#include "dialogs/links.h"
#include "platform/message_box.h"

namespace tavrel {

// The dialogs, by their layout's id.
inline constexpr int kAboutDialogId = 103;
inline constexpr int kFontDialogId = 105;
inline constexpr int kSearchDialogId = 115;
inline constexpr int kChooseDialogId = 118;
inline constexpr int kNoteDialogId = 140;       // Add Note, and a note opened from its mark
inline constexpr int kNotesListDialogId = 141;  // Notes...
inline constexpr int kFindAllDialogId = 142;    // Search Results, our own

namespace dlgres {

enum class ControlKind : std::uint8_t {
    ListBox,        // single selection; kSorted keeps the entries in case-blind order
    RadioButton,    // automatic: a click checks it and unchecks its group
    Edit,           // multi-line, right-aligned, vertical scroll, border
    PushButton,     // kDefault: Enter presses it
    OwnerButton,    // owner-drawn push button: the dialog's draw handler paints it
    StaticText,     // left-aligned (kCentred: centred), no mnemonic prefix
    StaticPicture,  // the bitmap resource named by `bitmapId`, at its own size
    SearchBox,      // the search box (platform/search_dialog_controls.h)
    TextBox,        // multi-line text as the desktop types it (input method), border, scroll bar;
                    // kReadOnly: shown and selectable, not editable (platform/text_box_controls.h)
    ResultList,     // the Search Results list (platform/result_list_controls.h)
};

inline constexpr std::uint32_t kSorted = 0x1, kDefault = 0x2, kTabStop = 0x4, kCentred = 0x8,
                               kReadOnly = 0x10;

struct ControlLayout {
    int id;  // -1: a static control without an id
    ControlKind kind;
    const char16_t* text;
    int x, y, width, height;  // a picture takes the bitmap's size
    std::uint32_t style;
    int bitmapId;
};

struct DialogLayout {
    int id;
    const char16_t* caption;
    const char16_t* fontFace;  // null: the application's font
    int fontPoints;
    int width, height;
    const ControlLayout* controls;  // in tab order
    int count;
};

template <int N>
constexpr DialogLayout MakeLayout(int id, const char16_t* caption, const char16_t* fontFace,
                                  int fontPoints, int width, int height,
                                  const ControlLayout (&controls)[N]) {
    return {id, caption, fontFace, fontPoints, width, height, controls, N};
}

// ---- dialog 105: Choose Font -------------------------------------------------------------------
inline constexpr int kIdFaceList = 1001, kIdPreview = 1002, kIdBase224 = 1004, kIdBase5D0 = 1005,
                     kIdSizeList = 1006;
using ::tavrel::kIdCancel;  // the OK and Cancel buttons carry the answers' ids
using ::tavrel::kIdOk;

inline constexpr ControlLayout kFontDialogControls[] = {
    // A list box's or an edit's caption is not drawn: it is the name a screen reader says.
    {kIdFaceList, ControlKind::ListBox, u"Font", 7, 7, 107, 94, kSorted | kTabStop, 0},
    {kIdSizeList, ControlKind::ListBox, u"Size", 120, 44, 25, 56, kTabStop, 0},
    {kIdBase224, ControlKind::RadioButton, u"224", 116, 19, 29, 10, kTabStop, 0},
    {kIdBase5D0, ControlKind::RadioButton, u"5D0", 116, 31, 29, 10, kTabStop, 0},
    {kIdPreview, ControlKind::Edit, u"Preview", 7, 106, 138, 50, kTabStop, 0},
    {kIdOk, ControlKind::PushButton, u"OK", 7, 156, 50, 14, kDefault | kTabStop, 0},
    {kIdCancel, ControlKind::PushButton, u"Cancel", 95, 156, 50, 14, kTabStop, 0},
};
inline constexpr DialogLayout kFontDialogLayout =
    MakeLayout(kFontDialogId, u"Choose Font", nullptr, 0, 152, 177, kFontDialogControls);

// ---- dialog 103: About -------------------------------------------------------------------------
inline constexpr int kIdLinkButton = 1025;
inline constexpr int kAboutBitmapId = 113;  // 65 x 72, one bit per pixel (resources/about113.xpm)

inline constexpr ControlLayout kAboutDialogControls[] = {
    {-1, ControlKind::StaticText, u"", 7, 7, 81, 8, 0, 0},
    {-1, ControlKind::StaticPicture, u"", 88, 7, 47, 20, 0, kAboutBitmapId},
    {-1, ControlKind::StaticText, u"Version " TAVREL_VERSION, 7, 24, 45, 8, 0, 0},
    {-1, ControlKind::StaticText, u"Freely given.", 7, 41, 80, 8, 0, 0},
    // The caption is the maker's web address; the dialog reads it back from the button.
    {kIdLinkButton, ControlKind::OwnerButton, kMakerWebAddress.data(), 7, 58, 100, 8, kTabStop, 0},
};
inline constexpr DialogLayout kAboutDialogLayout =
    MakeLayout(kAboutDialogId, u"Tavrel - 33", nullptr, 0, 140, 85, kAboutDialogControls);

// ---- dialog 115: Search ------------------------------------------------------------------------
// An extended dialog with caption and system menu and no buttons: Enter and Esc come to the ok
// and cancel handlers. The picture is bitmap 119 (resources/letter_picture.h).
inline constexpr int kIdSearchBox = 1013;
inline constexpr int kIdFindAll = 1014;
inline constexpr int kLetterPictureId = 119;

// Beside the picture, at the bottom right, our own "Find All" button (Alt+A); it leaves Enter to
// the search.
inline constexpr ControlLayout kSearchDialogControls[] = {
    {-1, ControlKind::StaticText, u"Search", 7, 7, 272, 8, kCentred, 0},
    {kIdSearchBox, ControlKind::SearchBox, u"", 7, 21, 272, 43, kTabStop, 0},
    {-1, ControlKind::StaticPicture, u"", 104, 71, 0, 0, 0, kLetterPictureId},
    {kIdFindAll, ControlKind::PushButton, u"Find &All", 222, 115, 57, 14, kTabStop, 0},
};
inline constexpr DialogLayout kSearchDialogLayout = MakeLayout(
    kSearchDialogId, u"Tavrel - 33", u"MS Sans Serif", 8, 286, 136, kSearchDialogControls);

// ---- dialog 118: Choose Section ----------------------------------------------------------------
// No controls: the whole client area is the owner-drawn index list (chooser/), with a vertical
// scroll bar. The chooser moves and sizes the dialog over the main window as it opens, so this is
// the size it has before that.
inline constexpr DialogLayout kChooseDialogLayout = {
    kChooseDialogId, u"Choose Section", u"MS Sans Serif", 8, 320, 320, nullptr, 0};

// ---- dialog 140: a note ------------------------------------------------------------------------
// The passage (read-only) above the note's text; OK keeps the text. The layout with Delete is
// the one of a note opened from its mark.
inline constexpr int kIdNotePassage = 1401, kIdNoteText = 1402, kIdNoteDelete = 1403;

inline constexpr ControlLayout kAddNoteControls[] = {
    {kIdNotePassage, ControlKind::TextBox, u"Passage", 7, 7, 236, 30, kReadOnly | kTabStop, 0},
    {kIdNoteText, ControlKind::TextBox, u"Note", 7, 42, 236, 80, kTabStop, 0},
    {kIdOk, ControlKind::PushButton, u"OK", 139, 128, 50, 14, kDefault | kTabStop, 0},
    {kIdCancel, ControlKind::PushButton, u"Cancel", 193, 128, 50, 14, kTabStop, 0},
};
inline constexpr DialogLayout kAddNoteLayout =
    MakeLayout(kNoteDialogId, u"Add Note", nullptr, 0, 250, 149, kAddNoteControls);

inline constexpr ControlLayout kEditNoteControls[] = {
    {kIdNotePassage, ControlKind::TextBox, u"Passage", 7, 7, 236, 30, kReadOnly | kTabStop, 0},
    {kIdNoteText, ControlKind::TextBox, u"Note", 7, 42, 236, 80, kTabStop, 0},
    {kIdNoteDelete, ControlKind::PushButton, u"&Delete", 7, 128, 50, 14, kTabStop, 0},
    {kIdOk, ControlKind::PushButton, u"OK", 139, 128, 50, 14, kDefault | kTabStop, 0},
    {kIdCancel, ControlKind::PushButton, u"Cancel", 193, 128, 50, 14, kTabStop, 0},
};
inline constexpr DialogLayout kEditNoteLayout =
    MakeLayout(kNoteDialogId, u"Note", nullptr, 0, 250, 149, kEditNoteControls);

// ---- dialog 141: Notes... ----------------------------------------------------------------------
// Every note, one entry each; Show (Enter, or a double click) shows the chosen note's passage.
inline constexpr int kIdNotesList = 1411, kIdNotesExportMarkdown = 1412, kIdNotesExportJson = 1413,
                     kIdNotesImport = 1414;

inline constexpr ControlLayout kNotesListControls[] = {
    {kIdNotesList, ControlKind::ListBox, u"Notes", 7, 7, 306, 150, kTabStop, 0},
    {kIdOk, ControlKind::PushButton, u"&Show", 7, 162, 50, 14, kDefault | kTabStop, 0},
    {kIdNotesExportMarkdown, ControlKind::PushButton, u"Export &Markdown...", 61, 162, 74, 14,
     kTabStop, 0},
    {kIdNotesExportJson, ControlKind::PushButton, u"Export &JSON...", 139, 162, 62, 14, kTabStop,
     0},
    {kIdNotesImport, ControlKind::PushButton, u"&Import...", 205, 162, 50, 14, kTabStop, 0},
    {kIdCancel, ControlKind::PushButton, u"Close", 263, 162, 50, 14, kTabStop, 0},
};
inline constexpr DialogLayout kNotesListLayout =
    MakeLayout(kNotesListDialogId, u"Notes", nullptr, 0, 320, 183, kNotesListControls);
// ---- dialog 140: Search Results ----------------------------------------------------------------
// Every match of the pattern (search/find_all.h): a summary line, then the list of matches
// grouped under their articles' titles. No buttons: Enter (or Space, or a double click) on a row
// chooses it, Esc closes.
inline constexpr int kIdFindAllSummary = 1101, kIdFindAllList = 1102;

inline constexpr ControlLayout kFindAllDialogControls[] = {
    {kIdFindAllSummary, ControlKind::StaticText, u"", 7, 7, 286, 8, 0, 0},
    {kIdFindAllList, ControlKind::ResultList, u"", 7, 19, 286, 174, kTabStop, 0},
};
inline constexpr DialogLayout kFindAllDialogLayout = MakeLayout(
    kFindAllDialogId, u"Search Results", u"MS Sans Serif", 8, 300, 200, kFindAllDialogControls);

}  // namespace dlgres
}  // namespace tavrel
