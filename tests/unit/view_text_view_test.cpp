// TextView: creation, the font cache and its sizes, resizing, font changes and ScrollToOffset.
#include "view_fixture.h"

namespace tavrel {
namespace {

using testing::Item;
using testing::ViewTest;

using TextViewTest = ViewTest;

// The font the view selects for a request, as the fake made it.
fake::FontInfo Selected(TextView* v, std::uint16_t request) {
    // SelectViewFont returns the font selected before it, so the new font is read back while it is
    // current and the old one is then restored. That leaves no cached font in v->dc when the
    // caller destroys the view.
    FontHandle old = SelectViewFont(v, request);
    fake::FontInfo info = fake::FontInfoOf(CurrentFont(v->dc));
    SelectFont(v->dc, old);
    return info;
}

// Heights are points * dpi / 72, rounded and negated: 20 points at 96 dpi is 26.67, hence -27, and
// 8 points at 600 dpi is 66.67, hence -67. Key bit 0x04 asks for 5/4 of fontSize and 0x02 for 3/4,
// cut to whole points, so 10 gives 12 and 7.
TEST_F(TextViewTest, FontSizesFromFontSizeKeyAndDpi) {
    struct Row {
        const char* name;
        std::int32_t fontSize, dpi;
        std::uint16_t key;
        std::int32_t height, weight;
    } rows[] = {
        {"FontSize 0 regular: the face's default", 0, 96, 0x01, 0, 400},
        {"FontSize 0 large: 20 points", 0, 96, 0x0C, -27, 700},
        {"FontSize 0 small: 14 points", 0, 96, 0x02, -19, 400},
        {"FontSize 16 regular", 16, 96, 0x11, -21, 400},
        {"FontSize 16 large: 20 points", 16, 96, 0x04, -27, 400},
        {"FontSize 16 small: 12 points", 16, 96, 0x12, -16, 400},
        {"FontSize 10 large: 12 points", 10, 96, 0x04, -16, 400},
        {"FontSize 10 small: 7 points", 10, 96, 0x02, -9, 400},
        {"large wins over small", 10, 96, 0x06, -16, 400},
        {"8-point key whatever FontSize", 30, 96, 0x1000, -11, 400},
        {"8-point key on a 600 DPI printer", 12, 600, 0x1010, -67, 400},
        {"small wins over the 8-point key", 16, 96, 0x1002, -16, 400},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A surface and view per row keep a font cached for one size or dpi from answering for
        // another.
        SurfaceHandle surface = fake::CreateSurface(r.dpi);
        FontSpec fontSpec{u"David CLM", r.fontSize, 1488};
        TextView* v = CreateTextView(surface, nullptr, fontSpec, 0);
        fake::FontInfo info = Selected(v, r.key);
        EXPECT_EQ(info.height, r.height);
        EXPECT_EQ(info.weight, r.weight);
        EXPECT_EQ(info.face, u"David CLM");
        DestroyTextView(v, true);
        fake::DestroySurface(surface);
    }
}

TEST_F(TextViewTest, FontCacheSharesKeys) {
    MakeView(100, 100);
    // Counted after MakeView, so only the requests below enter the difference. Five requests make
    // 3 fonts: one for 0x11 and 0xB1, one for 0x01, one for 0x1000 with or without the colour bit.
    const int before = fake::FontsCreated();
    FontHandle oldFont = CurrentFont(dc);
    SelectViewFont(view, 0x11);
    FontHandle f11 = CurrentFont(dc);
    SelectViewFont(view, 0xB1);
    EXPECT_EQ(CurrentFont(dc), f11) << "0xB1 and 0x11 share key 0x11";
    SelectViewFont(view, 0x01);
    EXPECT_NE(CurrentFont(dc), f11) << "0x01 is a font of its own";
    SelectViewFont(view, 0x1000);
    FontHandle f8 = CurrentFont(dc);
    SelectViewFont(view, 0x1000 | kFontKeySetColour);
    EXPECT_EQ(CurrentFont(dc), f8) << "found in the cache on the second request";
    EXPECT_EQ(fake::FontsCreated() - before, 3);
    EXPECT_EQ(SelectViewFont(nullptr, 1), nullptr);
    SelectFont(dc, oldFont);
}

// Bits 0x04 and 0x08 together give blue, with 0x02 or without it, while 0x04 without 0x08 stays
// black. 0x02 without 0x04 gives navy. The odd colour set before a request keeps the previous
// row's result from passing for this one's.
TEST_F(TextViewTest, ColourRequests) {
    MakeView(100, 100);
    struct Row {
        std::uint16_t request;
        ColorRef colour;
    } rows[] = {{0x10C, kColourBlue}, {0x104, kColourBlack}, {0x10E, kColourBlue},
                {0x102, kColourNavy}, {0x11A, kColourNavy},  {0x101, kColourBlack}};
    for (const Row& r : rows) {
        SetTextColor(dc, Rgb(9, 9, 9));
        FontHandle old = SelectViewFont(view, r.request);
        EXPECT_EQ(GetTextColor(dc), r.colour) << std::hex << r.request;
        SelectFont(dc, old);
    }
    SetTextColor(dc, Rgb(9, 9, 9));
    FontHandle old = SelectViewFont(view, 0x0C);
    EXPECT_EQ(GetTextColor(dc), Rgb(9, 9, 9)) << "without bit 8 the colour stays";
    SelectFont(dc, old);
}

TEST_F(TextViewTest, CreateAndDestroy) {
    EXPECT_EQ(CreateTextView(nullptr, nullptr, g_app.font, 100), nullptr);
    MakeView(300, 200, 10, 20, 100);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->left, 10);
    EXPECT_EQ(view->top, 20);
    EXPECT_EQ(view->width, 300);
    EXPECT_EQ(view->height, 200);
    EXPECT_EQ(view->lineCapacity, 100);
    EXPECT_EQ(view->lines[0].attr, 0);

    // Without memory for the table the view comes without one, and the layout makes one.
    DestroyTextView(view, true);
    // A table for 100 lines takes 101 records, one more than lineCapacity. The limit sits at
    // exactly that size, so the smaller allocations still succeed.
    fake::FailAllocationsOfAtLeast(101 * sizeof(LineRecord));
    MakeView(300, 200, 0, 0, 100);
    fake::ResetAllocations();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lines, nullptr);
    ASSERT_EQ(Layout({{0x01, 0, "a"}}), 0);
    EXPECT_EQ(view->lineCapacity, 128);

    // A view kept after destruction (print view) has nothing left and can be destroyed again.
    SelectFont(dc, SelectViewFont(view, 0x0C));
    // With false the TextView itself is kept, which is why its fields can be read below. The 0x0C
    // request just before puts a font in the cache that the live count must lose.
    DestroyTextView(view, false);
    EXPECT_EQ(view->text, nullptr);
    EXPECT_EQ(view->lines, nullptr);
    EXPECT_EQ(view->fontCache, nullptr);
    EXPECT_EQ(fake::LiveFontCount(), 0);
}

// Eleven characters need two lines in 56 pixels and one in 400. A refused size has to return
// before anything is touched, so width, lines and highlight are compared with the state set up
// here.
TEST_F(TextViewTest, ResizeLaysOutAgainOrRefusesTheSize) {
    MakeView(7 * 8, 200);
    ASSERT_EQ(Layout({{0x01, 0, "abc defghij"}}), 0);
    ASSERT_EQ(view->lineCount, 2);
    view->markStart = 3;
    view->markEnd = 5;
    view->topRow = 1;
    for (auto [w, h] : {std::pair{0, 100}, {100, 0}, {-1, 100}}) {
        EXPECT_EQ(ResizeTextView(view, w, h), -5);
        EXPECT_EQ(view->width, 56);
        EXPECT_EQ(view->lineCount, 2) << "lines untouched";
        EXPECT_EQ(view->markEnd, 5);
    }
    EXPECT_EQ(ResizeTextView(view, 400, 100), 0);
    EXPECT_EQ(view->lineCount, 1);
    EXPECT_EQ(view->markEnd, 0) << "a layout clears the highlight";
    EXPECT_EQ(view->topRow, 1);
    EXPECT_EQ(ResizeTextView(nullptr, 400, 100), -1);
}

TEST_F(TextViewTest, SetViewFontRebuildsFontsAndRedraws) {
    MakeView(400, 200);
    ASSERT_EQ(Layout({{0x01, 0, "abc"}, {0x04, 0, "large"}}), 0);
    EXPECT_EQ(view->lines[0].height, 16);
    EXPECT_EQ(SetViewFont(view, nullptr), 0);
    EXPECT_EQ(fake::LiveFontCount(), 0);

    FontSpec bigger{u"Other", 24, 1488};
    // Forgets earlier drawing, so the texts and the fill found below must come from SetViewFont
    // itself.
    fake::ClearDrawCalls(dc);
    EXPECT_EQ(SetViewFont(view, &bigger), 0);
    // 24 points at 96 dpi are 24 * 96 / 72 = 32 pixels; the large line's 30 points come to 40.
    EXPECT_EQ(view->lines[0].height, 32);
    EXPECT_EQ(view->lines[1].height, 40) << "24 * 5 / 4 = 30 points";
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(fake::FontInfoOf(texts[0].font).face, u"Other");
    EXPECT_FALSE(Calls(fake::DrawKind::Fill).empty()) << "rendered with erasing";

    EXPECT_EQ(SetViewFont(nullptr, &bigger), -1);
    LayoutText(view, nullptr, true);
    EXPECT_EQ(SetViewFont(view, &bigger), 1) << "nothing to lay out";
}

// Seven 16-pixel lines and the gap make 8 rows; 64 pixels show 4, so maxTopRow is 4. Offset 12 is
// "ef" in row 3, behind the gap; 22 is "ij" in row 5 and is held at 4. Offset 4, the NUL after
// "ab", still belongs to that line, while 5 is the next item's first byte and finds nothing.
TEST_F(TextViewTest, ScrollToOffset) {
    MakeView(200, 64);
    // Lines of two characters at text offsets 2, 7, 12, ...; a gap row after the second.
    ASSERT_EQ(Layout({{0x01, 0, "ab"},
                      {0x81, 0, "cd"},
                      {0x01, 0, "ef"},
                      {0x01, 0, "gh"},
                      {0x01, 0, "ij"},
                      {0x01, 0, "kl"},
                      {0x01, 0, "mn"}}),
              0);
    ASSERT_EQ(view->maxTopRow, 4);
    struct Row {
        std::uint16_t offset;
        int result;
        std::uint16_t topRow;
    } rows[] = {{2, 1, 0},  {4, 1, 0},  {5, 0, 9},  {7, 1, 1},
                {12, 1, 3}, {22, 1, 4}, {32, 1, 4}, {200, 0, 9}};
    for (const Row& r : rows) {
        // Row 9 lies past maxTopRow, so finding it again after a failed call shows that topRow was
        // not written.
        view->topRow = 9;
        EXPECT_EQ(ScrollToOffset(view, r.offset), r.result) << r.offset;
        EXPECT_EQ(view->topRow, r.topRow) << r.offset;
    }
    EXPECT_EQ(ScrollToOffset(nullptr, 2), 0);
}

}  // namespace
}  // namespace tavrel
