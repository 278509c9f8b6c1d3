// Fake search-dialog family: dialogs made by tests, their boxes as records.
#include <map>

#include "platform/fake/fake.h"

namespace tavrel {
namespace {

// Holds the search boxes that tests create with MakeSearchBox and records what the program does to
// them. One map leads from dialog to box, a second from box to record; calls for an unknown box
// are ignored. Base units and key states are plain settings that the program's queries return.
struct State {
    std::map<WindowHandle, WindowHandle> boxOfDialog;
    std::map<WindowHandle, fake::SearchBoxRecord> boxes;
    DialogBaseUnits units = fake::kDialogBaseUnits;
    bool scrollLock = false, shift = false;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

DialogBaseUnits GetSearchDialogBaseUnits(WindowHandle) {
    return S().units;
}

WindowHandle GetSearchBox(WindowHandle dialog) {
    auto it = S().boxOfDialog.find(dialog);
    return it == S().boxOfDialog.end() ? nullptr : it->second;
}

void SetSearchPicture(WindowHandle dialog, const SearchPicture& picture) {
    // A dialog without a box gives null here, which has no record, so the picture is dropped.
    auto it = S().boxes.find(GetSearchBox(dialog));
    if (it == S().boxes.end()) return;
    it->second.picture = picture;
}

void SetSearchBoxFont(WindowHandle box, const char16_t* face, int cellHeight) {
    auto it = S().boxes.find(box);
    if (it == S().boxes.end()) return;
    it->second.fontFace = face ? face : u"";
    it->second.fontHeight = cellHeight;
    // Counted so that a test can tell a repeated font setting from a single one.
    ++it->second.fontSets;
}

void ShowSearchBoxState(WindowHandle box, const char16_t* text, int length, int selStart,
                        int selEnd) {
    auto it = S().boxes.find(box);
    if (it == S().boxes.end()) return;
    // Takes exactly `length` units, so the text needs no terminator.
    it->second.text.assign(text, text + length);
    it->second.selStart = selStart;
    it->second.selEnd = selEnd;
    ++it->second.shows;
}

bool ScrollLockOn() {
    return S().scrollLock;
}
bool ShiftKeyDown() {
    return S().shift;
}

namespace fake {

WindowHandle MakeSearchBox(WindowHandle dialog) {
    WindowHandle box = MakeChildWindow(dialog);
    // A second box for the same dialog takes the place of the first here, while the first keeps
    // its record.
    S().boxOfDialog[dialog] = box;
    S().boxes[box] = SearchBoxRecord{};
    return box;
}

const SearchBoxRecord* SearchBoxRecordOf(WindowHandle box) {
    auto it = S().boxes.find(box);
    return it == S().boxes.end() ? nullptr : &it->second;
}

void SetSearchDialogBaseUnits(int bx, int by) {
    S().units = {bx, by};
}
void SetScrollLock(bool on) {
    S().scrollLock = on;
}
void SetShiftDown(bool down) {
    S().shift = down;
}

void ResetSearchDialogControls() {
    // Also brings back the default base units and releases both keys.
    S() = State{};
}

}  // namespace fake
}  // namespace tavrel
