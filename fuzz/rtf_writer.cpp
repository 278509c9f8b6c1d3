// Fuzz target: arbitrary bytes as article text through Copy and Append, both as Unicode text and
// as RTF, on the fake clipboard; then the same bytes as raw UTF-16 through the RTF body builder,
// whose length pass must never under-count what the writing pass writes.
//
// Input: 2 bytes of settings, then the text.
//   0  bit 0: Reverse   bits 1-2: letter base (224, 97, 1488, 1488)   bit 3: start with RTF on
//      the clipboard   bit 4: start with Unicode text on the clipboard
//   1  how many Appends follow the Copy (0-3)
// The article gets three zero bytes after it, as every article the view receives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/article_format.h"
#include "export/clipboard.h"
#include "export/rtf_writer.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "settings/app_state.h"
#include "view/text_view.h"

using namespace tavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t textSize = size - 2;
    if (textSize > 65535 - 3) textSize = 65535 - 3;  // texts are at most 65,535 bytes

    static const std::int32_t kBases[] = {224, 97, 1488, 1488};
    ClearAppState();
    g_app.font = {u"David", 12, kBases[(data[0] >> 1) & 3]};
    g_app.Flags = (data[0] & 1) ? kFlagReverse : 0;
    const std::uint32_t flags = g_app.Flags;
    fake::ResetClipboard();
    fake::ResetSurfaceFake();
    if (data[0] & 8) {
        std::vector<std::uint8_t> old(data + 2, data + 2 + textSize / 2);
        old.push_back(0);
        fake::SetClipboardBytes(ClipKind::Rtf, old);
    }
    if (data[0] & 0x10) fake::SetClipboardBytes(ClipKind::Text, {'o', 0, 'k', 0});

    SurfaceHandle dc = fake::CreateSurface(96);
    TextView* view = CreateTextView(dc, nullptr, g_app.font, 0);
    view->text = static_cast<std::uint8_t*>(RtAlloc(textSize + 3));
    std::memcpy(view->text, data + 2, textSize);
    std::memset(view->text + textSize, 0, 3);

    CopyArticle(view, false);
    for (int i = 0; i < (data[1] & 3); ++i) CopyArticle(view, true);
    if (g_app.Flags != flags) std::abort();

    // The same bytes as UTF-16 units, straight into the body builder.
    std::vector<char16_t> units(textSize / 2 + 1, 0);
    std::memcpy(units.data(), data + 2, (textSize / 2) * 2);
    const std::size_t need = FormatRtfBody(units.data(), nullptr);
    std::size_t written = 0;
    char* body = BuildRtfBody(units.data(), &written);
    if (body == nullptr || written > need) std::abort();
    RtFree(body);

    DestroyTextView(view, true);
    fake::DestroySurface(dc);
    fake::ResetClipboard();
    FreeConvBuffer();
    return 0;
}
