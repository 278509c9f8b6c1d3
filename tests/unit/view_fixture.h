// Shared fixture of the view tests: a fake surface (8 px per character, 96 DPI), a view on it, and
// articles built from items.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/article_format.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "settings/app_state.h"
#include "view/layout.h"
#include "view/render.h"
#include "view/text_view.h"

namespace tavrel::testing {

struct Item {
    std::uint8_t attr;
    std::uint8_t param;
    std::string text;
};

// The bytes of an article: the items, then the end mark and two more zeros.
inline std::vector<std::uint8_t> ArticleBytes(std::initializer_list<Item> items) {
    std::vector<std::uint8_t> out;
    for (const Item& item : items) {
        out.push_back(item.attr);
        out.push_back(item.param);
        out.insert(out.end(), item.text.begin(), item.text.end());
        out.push_back(0);
    }
    out.insert(out.end(), {0, 0, 0});
    return out;
}

// The same in a run-time allocation, as LoadRecord hands it over (the view takes it with replace).
inline std::uint8_t* Article(std::initializer_list<Item> items) {
    std::vector<std::uint8_t> bytes = ArticleBytes(items);
    auto* text = static_cast<std::uint8_t*>(RtAlloc(bytes.size()));
    std::memcpy(text, bytes.data(), bytes.size());
    return text;
}

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        g_app.font = {u"David CLM", 12, 1488};
        fake::ResetAllocations();
        fake::ResetSurfaceFake();
        liveFonts_ = fake::LiveFontCount();
        dc = fake::CreateSurface();
    }
    void TearDown() override {
        DestroyTextView(view, true);
        view = nullptr;
        fake::DestroySurface(dc);
        fake::ResetAllocations();
        FreeConvBuffer();
        EXPECT_EQ(fake::LiveFontCount(), liveFonts_) << "fonts left behind";
    }

    // A view with its text area at (left, top), width by height, and the font of g_app.
    TextView* MakeView(std::int32_t width, std::int32_t height, std::int32_t left = 0,
                       std::int32_t top = 0, std::uint16_t capacity = 0) {
        Rect r{left, top, left + width, top + height};
        view = CreateTextView(dc, &r, g_app.font, capacity);
        return view;
    }
    int Layout(std::initializer_list<Item> items) { return LayoutText(view, Article(items), true); }

    std::vector<fake::DrawCall> Texts() const { return fake::TextCalls(dc); }
    std::vector<fake::DrawCall> Calls(fake::DrawKind kind) const {
        std::vector<fake::DrawCall> out;
        for (const fake::DrawCall& c : fake::DrawCalls(dc))
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    SurfaceHandle dc = nullptr;
    TextView* view = nullptr;

  private:
    int liveFonts_ = 0;
};

// Hebrew letters as display characters for base 1488 (LetterCode 'a' = U+05D0).
inline std::u16string Hebrew(const std::string& stored) {
    std::u16string out;
    for (char c : stored) {
        auto b = static_cast<unsigned char>(c);
        out.push_back(b >= 0x61 && b <= 0x7B ? static_cast<char16_t>(0x05D0 + (b - 0x61))
                                             : static_cast<char16_t>(b));
    }
    return out;
}

}  // namespace tavrel::testing
