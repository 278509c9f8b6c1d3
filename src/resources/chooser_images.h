// Bitmaps 201, 202 and 203: the index list's 9x9 icons (collapsed group, expanded group,
// article), kept as the XBM text images chooser_201.xbm ... chooser_203.xbm beside this file.
#pragma once

#include "platform/handles.h"

namespace tavrel {

// A new 1-bit bitmap of resource `id` (201 to 203), or null for any other id or when it cannot
// be made. Released with DeleteBitmap.
BitmapHandle LoadChooserImage(int id);

}  // namespace tavrel
