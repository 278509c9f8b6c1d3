// Clipboard family: what the reader does with the system clipboard. It puts one kind of data on
// it (replacing whatever it held), empties it, or reads back the data of one kind it holds.
//
// Two kinds: Unicode text (UTF-16 units in memory order) and RTF (an 8-bit document, offered to
// other programs under the RTF types they look for). Every call is complete in itself: there is
// no session to open or close and no block to allocate or lock; a clipboard that another program
// holds answers "busy" and is left as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

enum class ClipKind : std::uint8_t {
    Text,  // UTF-16 units
    Rtf,   // the bytes of an RTF document
};

enum class ClipAccess : std::uint8_t {
    Done,    // read or written
    Absent,  // read: the clipboard holds no data of this kind
    Busy,    // the clipboard cannot be had now; nothing changed
};

// Replaces the clipboard's whole content by `size` bytes of `kind` (Text: whole UTF-16 units,
// no terminator needed). Busy leaves the old content.
ClipAccess PutClipboard(ClipKind kind, const void* bytes, std::size_t size);
// One kind of data of a put that offers several at once.
struct ClipData {
    ClipKind kind;
    const void* bytes;
    std::size_t size;
};
// Replaces the clipboard's whole content by `count` kinds at once (each kind at most once), the
// same content in different forms: a program that pastes takes the form it prefers. Busy leaves
// the old content.
ClipAccess PutClipboardKinds(const ClipData* data, int count);
// Empties the clipboard.
ClipAccess ClearClipboard();
// The bytes the clipboard holds of `kind` into `out` (Text: UTF-16 units, two bytes each),
// exactly as another program gave them: a terminator or trailing bytes may be there or not.
// `out` is emptied first.
ClipAccess ReadClipboard(ClipKind kind, std::vector<std::uint8_t>* out);

}  // namespace tavrel
