// The XBM images are drawn by hand from the pictures they stand for; a set bit is black.
#include "resources/chooser_images.h"

#include "platform/surface.h"

namespace tavrel {
namespace {
#include "resources/chooser_201.xbm"
#include "resources/chooser_202.xbm"
#include "resources/chooser_203.xbm"
}  // namespace

BitmapHandle LoadChooserImage(int id) {
    switch (id) {
        case 201:
            return CreateMonoBitmap(chooser_201_width, chooser_201_height, chooser_201_bits);
        case 202:
            return CreateMonoBitmap(chooser_202_width, chooser_202_height, chooser_202_bits);
        case 203:
            return CreateMonoBitmap(chooser_203_width, chooser_203_height, chooser_203_bits);
        default:
            return nullptr;
    }
}

}  // namespace tavrel
