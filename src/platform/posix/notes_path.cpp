// Where the notes live: ${XDG_DATA_HOME:-$HOME/.local/share}/Korvane/tavrel-33/notes.sqlite.
#include <cstdlib>
#include <string>

#include "platform/notes_store.h"

namespace tavrel {

std::string NotesFilePath() {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/Korvane/tavrel-33/notes.sqlite";
}

}  // namespace tavrel
