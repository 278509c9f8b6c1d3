// File dialog: the desktop's dialog that names a file to save to or to open.
#pragma once

#include <string>

#include "platform/handles.h"

namespace tavrel {

enum class FileAsk { kSave, kOpen };

// Asks the user for a file, modally over `owner`: `caption` as the dialog's title, `filter` a
// description with its patterns ("Markdown (*.md)"), `suggested` the name offered first. The
// path chosen (UTF-8), or empty when the user cancelled. Saving over a file asks first.
std::string AskFileName(WindowHandle owner, FileAsk kind, const char16_t* caption,
                        const char16_t* filter, const std::string& suggested);

}  // namespace tavrel
