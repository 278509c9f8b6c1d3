// Test controls of the fake clipboard family: contents by format, scripted failures and a record
// of the calls made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace tavrel::fake {

// The bytes the clipboard holds for `format`, exactly as set (a UTF-16 text with its 0 unit).
void SetClipboardBytes(ClipFormat format, std::vector<std::uint8_t> bytes);
void SetClipboardText(const std::u16string& text);  // Unicode text, a 0 unit added
bool ClipboardHas(ClipFormat format);
std::vector<std::uint8_t> ClipboardBytes(ClipFormat format);  // empty when absent
// Unicode text up to its first 0 unit; the named format's bytes up to the first 0 byte.
std::u16string ClipboardText();
std::string ClipboardNamed(const char* name);
// The formats the clipboard holds, in the order they were set.
std::vector<ClipFormat> ClipboardFormats();

// The next `count` opens fail (< 0: all of them).
void FailClipboardOpens(int count);
// The next `skip` block allocations succeed, the following `count` fail (< 0: all).
void FailClipBlockAllocations(int skip, int count = 1);
void FailClipBlockLocks(int count);

// Calls in order: "open", "open failed", "empty", "get <n>", "set <n>", "close".
const std::vector<std::string>& ClipboardCalls();
bool ClipboardIsOpen();
int LiveClipBlocks();  // blocks allocated and neither freed nor taken by the clipboard

void ResetClipboard();

}  // namespace tavrel::fake
