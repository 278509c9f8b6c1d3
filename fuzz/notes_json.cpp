// libFuzzer target: the notes file reader (JSON import).
//
// Any bytes are a notes file. A file it accepts must hold only notes within the form's ranges, and
// writing those notes and reading them back must give the same notes; a file it refuses must
// leave no note behind and give a reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "notes/notes_json.h"

namespace {

void CheckAt(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_notes_json: check on line %d failed\n", line);
    std::abort();
}
#define Check(ok) CheckAt((ok), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<tavrel::NoteRecord> notes;
    std::string reason;
    if (!tavrel::NotesFromJson(text, &notes, &reason)) {
        Check(notes.empty());
        Check(!reason.empty());
        return 0;
    }
    for (const tavrel::NoteRecord& n : notes) {
        Check(n.article >= 1 && n.article <= 47);
        Check(n.startItem < n.endItem ||
              (n.startItem == n.endItem && n.startOffset <= n.endOffset));
        Check(n.created >= 0 && n.modified >= 0);
    }
    std::vector<tavrel::NoteRecord> again;
    Check(tavrel::NotesFromJson(tavrel::NotesToJson(notes), &again, &reason));
    Check(again.size() == notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Check(tavrel::SameNote(again[i], notes[i]));
        Check(again[i].modified == notes[i].modified);
    }
    return 0;
}
