// Fake result-list family: each dialog's list and summary as a record the tests read and drive.
#include <map>

#include "platform/fake/fake.h"
#include "platform/result_list_controls.h"

namespace tavrel {
namespace {

// Keeps one record per dialog, which the program's calls fill and the tests read through
// ResultListOf. The setters create the record on first use, while the readers and PickResultRow
// leave an unknown dialog without one. A selection is a row index, with -1 for none, and heading
// rows cannot be selected.
std::map<WindowHandle, fake::ResultListRecord>& Lists() {
    static std::map<WindowHandle, fake::ResultListRecord> lists;
    return lists;
}

}  // namespace

void SetResultRows(WindowHandle dialog, int id, const std::vector<ResultRow>& rows) {
    fake::ResultListRecord& r = Lists()[dialog];
    r.listId = id;
    r.rows = rows;
    // The old index belonged to the old rows, so new rows start unselected.
    r.selected = -1;
}

void SetResultListFont(WindowHandle dialog, int, const char16_t* face, int cellHeight) {
    fake::ResultListRecord& r = Lists()[dialog];
    r.fontFace = face ? face : u"";
    r.fontHeight = cellHeight;
}

void SelectResultRow(WindowHandle dialog, int, int row) {
    fake::ResultListRecord& r = Lists()[dialog];
    // A refused row leaves the earlier selection and focus alone.
    if (row < 0 || row >= static_cast<int>(r.rows.size()) || r.rows[row].heading) return;
    r.selected = row;
    r.focused = true;
}

int SelectedResultRow(WindowHandle dialog, int) {
    auto it = Lists().find(dialog);
    return it == Lists().end() ? -1 : it->second.selected;
}

void SetResultSummary(WindowHandle dialog, int, const std::u16string& text) {
    Lists()[dialog].summary = text;
}

namespace fake {

const ResultListRecord* ResultListOf(WindowHandle dialog) {
    auto it = Lists().find(dialog);
    return it == Lists().end() ? nullptr : &it->second;
}

bool PickResultRow(WindowHandle dialog, int row) {
    auto it = Lists().find(dialog);
    if (it == Lists().end() || row < 0 || row >= static_cast<int>(it->second.rows.size()) ||
        it->second.rows[row].heading)
        return false;
    // Unlike SelectResultRow, this leaves `focused` as it was.
    it->second.selected = row;
    return true;
}

void ResetResultLists() {
    // Records are keyed by window pointers, and a later window may get the address of a freed one.
    Lists().clear();
}

}  // namespace fake
}  // namespace tavrel
