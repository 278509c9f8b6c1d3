// The index list on the fake surface (8 px a character): layout and title breaking, fonts and
// colours, icons, scrolling, groups, clicks, reveals and the expansion kept across a relayout.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "chooser/index_view.h"
#include "content/article_format.h"
#include "content/index_data.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "resources/chooser_images.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {

#include "resources/chooser_201.xbm"
#include "resources/chooser_202.xbm"
#include "resources/chooser_203.xbm"

using Bytes = std::vector<std::uint8_t>;

// Writes one entry in the stored format: id with the low byte first, kind, level, then the title
// with a closing zero. Id 0x4001 becomes 01 40.
void PutEntry(Bytes& out, std::uint16_t id, std::uint8_t kind, std::uint8_t level,
              const std::string& title) {
    out.push_back(static_cast<std::uint8_t>(id & 0xFF));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    out.push_back(kind);
    out.push_back(level);
    out.insert(out.end(), title.begin(), title.end());
    out.push_back(0);
}

std::string Title(int n) {
    // One to five letters, so at most 40 px and never wrapped in the default width. The 27
    // characters from 'a' on stand for the 27 Hebrew code points starting at U+05D0, final forms
    // included.
    return std::string(1 + n % 5, static_cast<char>('a' + n % 27));
}

// The shipped record's shape: articles 1..32 visible, large, bold, blue at level 1; the collapsed
// heading 0xBFDE in the same style; articles 33..47 hidden, normal, black at level 2.
Bytes ShippedShape(Bytes front = {}) {
    Bytes d = std::move(front);
    // 0x8C is the visible bit 0x80 plus font key 0x0C. The entries from 33 on have 0x01, without
    // that bit, and so start out hidden.
    for (int n = 1; n <= 32; ++n) PutEntry(d, std::uint16_t(0x4000 | n), 0x8C, 1, Title(n));
    PutEntry(d, 0xBFDE, 0x8C, 1, "ezd mtdmxz");
    for (int n = 33; n <= 47; ++n) PutEntry(d, std::uint16_t(0x4000 | n), 0x01, 2, Title(n));
    // Five zero bytes end the data, the size of an entry with zero id, kind and level and an empty
    // title.
    d.insert(d.end(), 5, 0);
    return d;
}

// Gives just the section, without the five closing zeros, because it is meant to stand in front of
// other entries.
Bytes BookmarkSection(std::vector<int> articles) {
    Bytes d;
    PutEntry(d, kBookmarkHeadingId, kBookmarkHeadingKind, 1, "jiyu");
    for (int n : articles) PutEntry(d, std::uint16_t(0x4000 | n), kBookmarkEntryKind, 2, Title(n));
    return d;
}

// The view frees the data it accepts, so the copy must come from RtAlloc and not from a vector.
std::uint8_t* Owned(const Bytes& d) {
    auto* p = static_cast<std::uint8_t*>(RtAlloc(d.size()));
    std::memcpy(p, d.data(), d.size());
    return p;
}

class IndexViewTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 400;

    void SetUp() override {
        ClearAppState();
        fake::ResetSurfaceFake();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        // 1488 is 0x05D0, the first Hebrew letter: a stored 'a' is drawn as that character and 'b'
        // as the next. The font below gets the same base.
        g_app.font.FontAsciiBase = 1488;
        for (int k = 0; k < 3; ++k) g_app.chooserImages[k] = LoadChooserImage(201 + k);
        font_ = FontSpec{u"David", 16, 1488};
        dc_ = fake::CreateSurface(96, 800, 2000);
    }
    void TearDown() override {
        // The view goes first, while the surface it draws on still exists.
        DestroyIndexView(view_, true);
        for (BitmapHandle& b : g_app.chooserImages) DeleteBitmap(b), b = nullptr;
        fake::DestroySurface(dc_);
        fake::ResetAllocations();
    }
    // Overwrites view_ without freeing the old one, so a test that opens a second list must
    // destroy the first itself.
    int Open(const Bytes& data, int width = kWidth, int height = 2000) {
        const Rect r{0, 0, width, height};
        view_ = CreateIndexView(dc_, &r, font_, 100);
        std::uint8_t* owned = Owned(data);
        const int result = LayoutIndex(view_, owned, false);
        // Data that the layout accepted now belongs to the view. Rejected data was not taken and
        // is freed here, so each copy is released exactly once.
        if (view_->text != owned) RtFree(owned);
        return result;
    }
    // A wrapped title or a repeated id gives several lines. The pointers lead into the view's
    // table: a toggle leaves them valid, but a new layout does not, so look the lines up again
    // after a resize.
    std::vector<const IndexLine*> Lines(std::uint16_t id) const {
        std::vector<const IndexLine*> out;
        for (const IndexLine* p = view_->lines; p->kind != 0; ++p)
            if (p->id == id) out.push_back(p);
        return out;
    }
    // Measured from the list's right edge, because titles are right-aligned and levels step in
    // from there.
    int Indent(const IndexLine& l) const { return view_->left + view_->width - l.x - l.width; }
    std::vector<fake::DrawCall> Calls(fake::DrawKind kind) const {
        std::vector<fake::DrawCall> out;
        for (const auto& c : fake::DrawCalls(dc_))
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // The y of a line's first pixel when the list is drawn from the top.
    int TopOf(const IndexLine* line) const {
        int y = view_->top, passed = 0;
        for (const IndexLine* p = view_->lines; p != line; ++p)
            if (p->kind & kIndexVisible) {
                // Visible lines above topLine are counted but add no height, so the line at
                // topLine starts at the view's top. Hidden lines are neither counted nor measured.
                if (passed++ >= view_->topLine) y += p->height;
            }
        return y;
    }
    // A click in the middle of a line's height, at x.
    std::int32_t Click(const IndexLine* line, int x) {
        return HitTestIndex(view_, x, TopOf(line) + line->height / 2);
    }

    SurfaceHandle dc_ = nullptr;
    FontSpec font_{};
    IndexView* view_ = nullptr;
};

TEST_F(IndexViewTest, ShippedShapeShowsThirtyThreeBlueBoldEntriesWithTheirIcons) {
    ASSERT_EQ(Open(ShippedShape()), 0);
    // 32 articles, the heading and 15 hidden articles; the hidden ones are laid out too.
    EXPECT_EQ(view_->lineCount, 48);
    EXPECT_EQ(view_->visibleCount, 33);
    RevealArticle(view_, 5);
    EXPECT_EQ(view_->visibleCount, 33) << "article 5 is visible already";
    ASSERT_EQ(PaintIndex(view_, true), 0);
    EXPECT_EQ(view_->linesShown, 33);

    const auto texts = Calls(fake::DrawKind::Text);
    ASSERT_EQ(texts.size(), 33u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.textColour, Rgb(0, 0, 255));
        EXPECT_EQ(fake::FontInfoOf(t.font).weight, 700);
        EXPECT_EQ(t.fontHeight, 20) << "16 x 5 / 4";
    }
    // Titles are right-aligned 13 px in, in Hebrew letters.
    const IndexLine& first = view_->lines[0];
    EXPECT_EQ(Indent(first), 13);
    // Article 1 has the title "bb", drawn as two letters U+05D1.
    EXPECT_EQ(texts[0].text, std::u16string(2, char16_t(0x05D0 + 1)));
    const auto icons = Calls(fake::DrawKind::Bitmap);
    ASSERT_EQ(icons.size(), 33u);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(icons[k].bitmap, g_app.chooserImages[2]) << k;
    EXPECT_EQ(icons[32].bitmap, g_app.chooserImages[0]) << "collapsed heading: plus box";
    // The icon stands 4 px right of the title, centred in the line, black on white.
    EXPECT_EQ(icons[0].box.left, first.x + first.width + 4);
    EXPECT_EQ(icons[0].box.top, (20 - 9) / 2);
    EXPECT_EQ(icons[0].box.right - icons[0].box.left, 9);
    // The titles are blue, so the icon needs its own text colour for its black pixels.
    EXPECT_EQ(icons[0].textColour, Rgb(0, 0, 0));
}

TEST_F(IndexViewTest, TitlesBreakFromTheirLastStoredByte) {
    // Stored (visual) order; reading order is the reverse. Level 1: 13 px of indent.
    struct Row {
        const char* name;
        std::string title;
        int chars;                       // characters that fit the width after the indent
        std::vector<std::string> lines;  // each line's stored bytes, first line first
    } rows[] = {
        {"fits whole", "bbb aaaa", 8, {"bbb aaaa"}},
        {"breaks at the last space that fits", "bbb aaaa", 6, {"aaaa", "bbb"}},
        {"a break keeps the space before the cut", "cc  bb  aa", 5, {" aa", " bb", "cc"}},
        {"a word wider than the list breaks inside", "abcdefghij", 4, {"ghij", "cdef", "ab"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes d;
        // Kind 0x81 is visible in font key 1, the plain size in which a character is 8 px wide.
        PutEntry(d, 0x4001, 0x81, 1, row.title);
        d.insert(d.end(), 5, 0);
        DestroyIndexView(view_, true);
        // Width for the 13 px indent and exactly the row's number of characters. In the second row
        // the last six bytes are "b aaaa", so the cut falls on the space, which is dropped, and
        // "bbb" is left for the next line. In the third, "b  aa" has two spaces: the cut takes the
        // first, and the other stays in front of "aa".
        ASSERT_EQ(Open(d, 13 + 8 * row.chars), 0);
        const auto lines = Lines(0x4001);
        ASSERT_EQ(lines.size(), row.lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string got(reinterpret_cast<const char*>(view_->text) + lines[k]->offset,
                                  lines[k]->length);
            EXPECT_EQ(got, row.lines[k]) << k;
            EXPECT_EQ(lines[k]->width, 8 * lines[k]->length);
            EXPECT_EQ(Indent(*lines[k]), 13);
        }
    }
}

TEST_F(IndexViewTest, IndentReachingTheWidthIsDropped) {
    Bytes d;
    PutEntry(d, 0x4001, 0x81, 4, "abc");  // 52 px of indent in a 50 px list
    d.insert(d.end(), 5, 0);
    ASSERT_EQ(Open(d, 50), 0);
    EXPECT_EQ(Indent(view_->lines[0]), 0);
    // Without the indent the three letters, 24 px wide, end exactly at the right edge.
    EXPECT_EQ(view_->lines[0].x, 50 - 24);
}

TEST_F(IndexViewTest, ListNarrowerThanOneLetterTakesOneLetterPerLine) {
    Bytes d;
    PutEntry(d, 0x4001, 0x81, 0, "abc");
    d.insert(d.end(), 5, 0);
    ASSERT_EQ(Open(d, 5), 0);
    // A line takes at least one letter even when none fits; otherwise the layout would make no
    // progress.
    EXPECT_EQ(view_->lineCount, 3);
}

TEST_F(IndexViewTest, LayoutResults) {
    const Rect r{0, 0, 100, 100};
    view_ = CreateIndexView(dc_, &r, font_, 100);
    EXPECT_EQ(LayoutIndex(nullptr, nullptr, false), -1);
    EXPECT_EQ(LayoutIndex(view_, nullptr, false), kIndexNoData);
    // One entry, id 0x4001, with an empty title, followed by the closing zeros. An empty first
    // title makes the whole data rejected, unlike an empty title further on.
    Bytes empty = {0x01, 0x40, 0x81, 0x01, 0x00, 0, 0, 0, 0, 0};
    // A vector's memory can be passed here because rejected data is not taken over; the view must
    // not free it later.
    EXPECT_EQ(LayoutIndex(view_, empty.data(), false), kIndexRejected);
    Bytes none(5, 0);
    EXPECT_EQ(LayoutIndex(view_, none.data(), false), kIndexRejected);
    EXPECT_EQ(PaintIndex(view_, true), -1) << "nothing laid out, nothing drawn";
    EXPECT_EQ(HitTestIndex(view_, 50, 5), 0);
    EXPECT_EQ(CreateIndexView(nullptr, &r, font_, 100), nullptr);

    // A later entry with an empty title gets no lines.
    Bytes d;
    PutEntry(d, 0x4001, 0x81, 0, "abc");
    PutEntry(d, 0x4002, 0x81, 0, "");
    PutEntry(d, 0x4003, 0x81, 0, "de");
    d.insert(d.end(), 5, 0);
    DestroyIndexView(view_, true);
    ASSERT_EQ(Open(d), 0);
    // "abc" and "de" get a line each, and the empty entry between them does not end the list.
    EXPECT_EQ(view_->lineCount, 2);
    EXPECT_TRUE(Lines(0x4002).empty());
}

TEST_F(IndexViewTest, FontsByKey) {
    const Rect r{0, 0, 100, 100};
    struct Row {
        std::uint16_t key;
        int size;
        int height, weight;
    } rows[] = {
        {0x01, 16, 16, 400}, {0x04, 16, 20, 400}, {0x04, 0, 20, 400},  {0x02, 16, 12, 400},
        {0x02, 0, 14, 400},  {0x06, 16, 20, 400}, {0x0C, 16, 20, 700}, {0x08, 0, 0, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        font_.FontSize = row.size;
        view_ = CreateIndexView(dc_, &r, font_, 100);
        SelectIndexFont(view_, row.key);
        const fake::FontInfo info = fake::FontInfoOf(CurrentFont(dc_));
        EXPECT_EQ(info.height, row.height);
        EXPECT_EQ(info.weight, row.weight);
        EXPECT_EQ(info.face, u"David");
        DestroyIndexView(view_, true);
        view_ = nullptr;
    }
    view_ = CreateIndexView(dc_, &r, font_, 100);
    const int before = fake::FontsCreated();
    SelectIndexFont(view_, 0x8C);
    SelectIndexFont(view_, 0x0C + kIndexFontSetColour);
    // 0x8C AND 0x1F is 0x0C, so the second call finds the font of the first and creates none.
    EXPECT_EQ(fake::FontsCreated(), before + 1) << "one font per key AND 0x1F";
    EXPECT_EQ(GetTextColor(dc_), Rgb(0, 0, 255));
    SelectIndexFont(view_, 0x08 + kIndexFontSetColour);
    // Key 0x0C is blue and 0x08 black, so being bold does not by itself give the colour.
    EXPECT_EQ(GetTextColor(dc_), Rgb(0, 0, 0));
}

TEST_F(IndexViewTest, ScrollingByVisibleLines) {
    ASSERT_EQ(Open(ShippedShape(), kWidth, 200), 0);  // ten 20 px lines fit
    EXPECT_EQ(view_->maxTopLine, 33 - 10);
    fake::ClearDrawCalls(dc_);
    // Returns 1 when the list could not move and 0 when it did.
    EXPECT_EQ(ScrollIndex(view_, -1, 1, true), 1);
    EXPECT_EQ(view_->topLine, 0);
    EXPECT_TRUE(fake::DrawCalls(dc_).empty()) << "no repaint at the top";
    EXPECT_EQ(ScrollIndex(view_, 100, 1, true), 0);
    // A request for 100 lines stops at 23, the last position that still fills the view.
    EXPECT_EQ(view_->topLine, view_->maxTopLine);
    PaintIndex(view_, true);
    EXPECT_EQ(view_->linesShown, 10);
    EXPECT_EQ(ScrollIndex(view_, -5, 1, true), 0);
    // Going up by 5 from 23 gives 18.
    EXPECT_EQ(view_->topLine, view_->maxTopLine - 5);
}

TEST_F(IndexViewTest, ClickingTheHeadingExpandsAndCollapsesTheGroup) {
    ASSERT_EQ(Open(ShippedShape()), 0);
    const IndexLine* heading = Lines(0xBFDE).front();
    // The result for a heading is its id without the top bit, negated: 0xBFDE becomes -0x3FDE. An
    // article gives its number instead, so the sign tells them apart. The box covers the 9 px that
    // begin 4 px right of the title, so 6 is on it.
    ASSERT_EQ(Click(heading, heading->x + heading->width + 6), -0x3FDE) << "on the plus box";
    // The 15 hidden articles join the 33 lines.
    EXPECT_EQ(view_->visibleCount, 48);
    EXPECT_TRUE(heading->kind & kIndexExpanded);
    for (int n = 33; n <= 47; ++n) {
        const IndexLine* l = Lines(std::uint16_t(0x4000 | n)).front();
        EXPECT_TRUE(l->kind & kIndexVisible) << n;
        // Level 2 is indented by twice 13 px.
        EXPECT_EQ(Indent(*l), 26) << n;
    }
    // The toggle repainted: the minus box, and the new entries black in the normal size.
    const auto icons = Calls(fake::DrawKind::Bitmap);
    EXPECT_EQ(icons[32].bitmap, g_app.chooserImages[1]);
    const auto texts = Calls(fake::DrawKind::Text);
    // The layout itself draws nothing, so these 48 titles are from the one paint that the toggle
    // made.
    ASSERT_EQ(texts.size(), 48u);
    EXPECT_EQ(texts[33].textColour, Rgb(0, 0, 0));
    EXPECT_EQ(texts[33].fontHeight, 16);
    EXPECT_EQ(fake::FontInfoOf(texts[33].font).weight, 400);

    ASSERT_EQ(Click(heading, heading->x + 1), -0x3FDE) << "on the title";
    EXPECT_EQ(view_->visibleCount, 33);
    // The click before this collapsed the group, so this call expands it again for the next step.
    ASSERT_EQ(ToggleGroup(view_, const_cast<IndexLine*>(heading)), -0x3FDE);

    // Scrolled far down, then collapsed: the paint falls back to maxTopLine.
    view_->height = 200;
    // The height was set directly and not through ResizeIndexView, so the limit must be worked out
    // by hand: 48 lines less the ten that fit is 38.
    ComputeMaxTopLine(view_);
    view_->topLine = 40;
    ASSERT_EQ(ToggleGroup(view_, const_cast<IndexLine*>(heading)), -0x3FDE);
    EXPECT_EQ(view_->visibleCount, 33);
    EXPECT_FALSE(heading->kind & kIndexExpanded);
    // 33 visible lines and ten that fit give 23; the old top line of 40 would be past the end of
    // the list.
    EXPECT_EQ(view_->topLine, view_->maxTopLine);
}

TEST_F(IndexViewTest, AHiddenLineOfFontKeyZeroDoesNotEndTheTable) {
    // Kinds 0xC0 and 0x80: visible (and expanded) in font key 0. Collapsing clears every bit
    // the data set; the lines after must still be there.
    Bytes d;
    PutEntry(d, 0x8001, 0xC0, 1, "abc");
    PutEntry(d, 0x4002, 0x80, 2, "de");
    PutEntry(d, 0x4003, 0x80, 1, "fg");
    d.insert(d.end(), 5, 0);
    ASSERT_EQ(Open(d), 0);
    ASSERT_EQ(ToggleGroup(view_, &view_->lines[0]), -1);
    EXPECT_EQ(view_->visibleCount, 2);
    fake::ClearDrawCalls(dc_);
    PaintIndex(view_, true);
    // "abc" and "fg". If the hidden line's kind had dropped to 0, it would read as the table's end
    // and "fg" would be missing.
    EXPECT_EQ(Calls(fake::DrawKind::Text).size(), 2u);
    const IndexLine* last = Lines(0x4003).front();
    EXPECT_EQ(Click(last, last->x + 1), 3);
    ExpansionPair* saved = SaveExpansion(view_);
    ASSERT_NE(saved, nullptr);
    // The hidden article 2 is left out of the saved pairs, so the entry after the heading is
    // article 3.
    EXPECT_EQ(saved[1].id, 0x4003);
    // The saved pairs belong to the caller and come from the runtime allocator.
    RtFree(saved);
}

TEST_F(IndexViewTest, ClickCases) {
    ASSERT_EQ(Open(ShippedShape()), 0);
    const IndexLine* a3 = Lines(0x4003).front();
    const IndexLine* heading = Lines(0xBFDE).front();
    struct Row {
        const char* name;
        const IndexLine* line;
        int dx;  // from the line's x
        std::int32_t result;
    } rows[] = {
        {"on the title", a3, 1, 3},
        {"on the icon", a3, a3->width + 8, 3},
        {"13 px past the title", a3, a3->width + 13, 3},
        {"left of the title", a3, -1, 0},
    };
    // An article's target runs from its title's left edge to 13 px past its right end, which is
    // the 4 px gap plus the 9 px icon.
    for (const Row& row : rows)
        EXPECT_EQ(Click(row.line, row.line->x + row.dx), row.result) << row.name;
    EXPECT_EQ(view_->visibleCount, 33) << "no toggle so far";
    EXPECT_EQ(Click(heading, heading->x + heading->width + 13), -0x3FDE)
        << "a heading's band toggles";
    EXPECT_EQ(view_->visibleCount, 48);

    // Deeper entries leave room right of the band: an article ignores it, a heading toggles.
    Bytes d;
    // Kind 0xC1 is visible and expanded in font key 1. Level 3 leaves 39 px to the right of the
    // title and level 4 leaves 52, so a click 14 px past the title is still inside the list, which
    // it would not be at level 1.
    PutEntry(d, 0x8001, 0xC1, 3, "abc");
    PutEntry(d, 0x4002, 0x81, 4, "de");
    d.insert(d.end(), 5, 0);
    DestroyIndexView(view_, true);
    ASSERT_EQ(Open(d), 0);
    const IndexLine* deepArticle = Lines(0x4002).front();
    EXPECT_EQ(Click(deepArticle, deepArticle->x + deepArticle->width + 14), 0);
    const IndexLine* deepHeading = Lines(0x8001).front();
    EXPECT_EQ(Click(deepHeading, deepHeading->x + deepHeading->width + 14), -1);
    EXPECT_EQ(view_->visibleCount, 1) << "collapsed: its article hidden";

    // Below the last line: a negative value, nothing toggled.
    DestroyIndexView(view_, true);
    ASSERT_EQ(Open(ShippedShape()), 0);
    const int below = TopOf(Lines(0xBFDE).front()) + 20 + 5;
    // Heading results are negated 15-bit numbers, so INT32_MIN cannot be mistaken for one.
    EXPECT_EQ(HitTestIndex(view_, kWidth - 20, below), INT32_MIN);
    EXPECT_EQ(view_->visibleCount, 33);
    EXPECT_EQ(HitTestIndex(view_, kWidth + 1, 5), 0) << "outside the list";
}

TEST_F(IndexViewTest, RevealingAHiddenArticleShowsItAndTheNextUnderTheCollapsedHeading) {
    ASSERT_EQ(Open(ShippedShape()), 0);
    RevealArticle(view_, 40);
    EXPECT_EQ(view_->visibleCount, 35);
    // Article 40 is 0x4028 and 41 is 0x4029. Their neighbours 39 and 42, checked below, stay
    // hidden, which accounts for 33 + 2 lines.
    EXPECT_TRUE(Lines(0x4028).front()->kind & kIndexVisible);
    EXPECT_TRUE(Lines(0x4029).front()->kind & kIndexVisible);
    EXPECT_FALSE(Lines(0x4027).front()->kind & kIndexVisible);
    EXPECT_FALSE(Lines(0x402A).front()->kind & kIndexVisible);
    EXPECT_FALSE(Lines(0xBFDE).front()->kind & kIndexExpanded) << "still the plus box";
}

TEST_F(IndexViewTest, BookmarksComeFirstAndTwinEntriesShareOneIcon) {
    ASSERT_EQ(Open(ShippedShape(BookmarkSection({5, 5, 40}))), 0);
    EXPECT_EQ(view_->lines[0].id, kBookmarkHeadingId);
    // The bookmark heading and three entries, one of them repeated, before the usual 33 lines.
    EXPECT_EQ(view_->visibleCount, 4 + 33);
    PaintIndex(view_, true);
    const auto icons = Calls(fake::DrawKind::Bitmap);
    const auto texts = Calls(fake::DrawKind::Text);
    ASSERT_EQ(texts.size(), 37u);
    // Two neighbouring lines with the same id get a single icon, on the first of them, so there is
    // one icon fewer than titles.
    ASSERT_EQ(icons.size(), 36u) << "the second of the twin bookmarks has no icon";
    EXPECT_EQ(icons[0].bitmap, g_app.chooserImages[1]) << "bookmark heading expanded";
    EXPECT_EQ(texts[0].textColour, Rgb(0, 0, 0));
    EXPECT_EQ(Indent(view_->lines[1]), 26);
    // The entry of article 40 is its bookmark entry: the hidden one in the group stays hidden.
    RevealArticle(view_, 40);
    EXPECT_EQ(view_->visibleCount, 37);
    const IndexLine* mark40 = Lines(0x4028).front();
    EXPECT_EQ(Click(mark40, mark40->x + 1), 40);
}

TEST_F(IndexViewTest, ExpansionSurvivesARelayout) {
    ASSERT_EQ(Open(ShippedShape(BookmarkSection({7}))), 0);
    IndexLine* group = const_cast<IndexLine*>(Lines(0xBFDE).front());
    IndexLine* marks = &view_->lines[0];
    ToggleGroup(view_, group);  // expand the group
    ToggleGroup(view_, marks);  // collapse the bookmarks
    // The collapsed bookmark section shows just its heading, and the other 48 lines are all
    // visible.
    ASSERT_EQ(view_->visibleCount, 1 + 48);

    // Must be saved before the resize, since the new layout takes each line's kind from the stored
    // data again.
    ExpansionPair* saved = SaveExpansion(view_);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(ResizeIndexView(view_, 300, 2000), 0);
    EXPECT_EQ(view_->visibleCount, 2 + 33) << "stored states after the layout";
    ASSERT_EQ(RestoreExpansion(view_, saved), 0);
    RtFree(saved);
    EXPECT_EQ(view_->visibleCount, 2 + 48);
    // Looked up again, because the resize rebuilt the table and the pointers taken before it no
    // longer count.
    EXPECT_TRUE(Lines(0xBFDE).front()->kind & kIndexExpanded);
    EXPECT_TRUE(Lines(0x402F).front()->kind & kIndexVisible);
    // Restoring only adds: the collapsed bookmark heading is expanded again, its entry shown.
    EXPECT_TRUE(view_->lines[0].kind & kIndexExpanded);
    EXPECT_TRUE(view_->lines[1].kind & kIndexVisible);
    // A null, which is what a failed save would hand over, is refused and not followed.
    EXPECT_EQ(RestoreExpansion(view_, nullptr), -1);
}

TEST_F(IndexViewTest, OutOfMemoryKeepsTheLinesMadeSoFar) {
    // 48 lines overflow a table of 8: the growth fails and the layout stops there.
    const Rect r{0, 0, kWidth, 2000};
    view_ = CreateIndexView(dc_, &r, font_, 8);
    std::uint8_t* data = Owned(ShippedShape());
    // Makes just large requests fail, at the size of a table grown by 100 lines. The table of 8
    // already exists by now, so the failure hits the growth and nothing before it.
    fake::FailAllocationsOfAtLeast(sizeof(IndexLine) * 100);
    EXPECT_EQ(LayoutIndex(view_, data, false), kIndexNoMemory);
    fake::FailAllocationsOfAtLeast(0);
    EXPECT_EQ(view_->lineCount, 8);
    // The closing line sits at index 8, so a table for 8 lines has room for one more. Without it,
    // the walks through the table would run past its end.
    EXPECT_EQ(view_->lines[8].kind, 0);
    // Unlike rejected data, data whose layout ran out of memory belongs to the view, so the test
    // must not free it; the teardown does so through the view.
    EXPECT_EQ(view_->text, data) << "the view took the data";
    EXPECT_EQ(PaintIndex(view_, true), 0);
    EXPECT_EQ(view_->linesShown, 8);
}

TEST(ChooserImages, XbmBitsMatchThePictures) {
    // Columns 1 to 9 from the left, rows from the top; # is black.
    struct Row {
        const unsigned char* bits;
        const char* picture[9];
    } rows[] = {
        {chooser_201_bits,
         {"#########", "#.......#", "#...#...#", "#...#...#", "#.#####.#", "#...#...#", "#...#...#",
          "#.......#", "#########"}},
        {chooser_202_bits,
         {"#########", "#.......#", "#.......#", "#.......#", "#.#####.#", "#.......#", "#.......#",
          "#.......#", "#########"}},
        {chooser_203_bits,
         {".#####...", ".#...##..", ".#.#.###.", ".#.....#.", ".#.###.#.", ".#.....#.", ".#.###.#.",
          ".#.....#.", ".#######."}},
    };
    for (const Row& row : rows)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // A row takes two bytes, and the lowest bit is the leftmost pixel. Column 9 has x
                // = 8, which is bit 0 of the second byte.
                const bool ink = (row.bits[y * 2 + x / 8] >> (x % 8)) & 1;
                EXPECT_EQ(ink, row.picture[y][x] == '#') << "row " << y + 1 << " column " << x + 1;
            }
    for (int id : {201, 202, 203}) {
        BitmapHandle b = LoadChooserImage(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(BitmapSize(b).cx, 9);
        DeleteBitmap(b);
    }
    // Ids outside the three pictures give no bitmap.
    EXPECT_EQ(LoadChooserImage(204), nullptr);
}

}  // namespace
}  // namespace tavrel
