// The fake's notes file: none unless a test names one (notes are then off), so that no test
// reaches the real home.
#include <string>

#include "platform/fake/fake.h"
#include "platform/notes_store.h"

namespace tavrel {
namespace {
std::string& Path() {
    static std::string path;
    return path;
}
}  // namespace

std::string NotesFilePath() {
    return Path();
}

namespace fake {
void SetNotesFilePath(const std::string& path) {
    Path() = path;
}
}  // namespace fake
}  // namespace tavrel
