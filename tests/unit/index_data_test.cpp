// Index data: the bookmark section, the merge, LoadIndexData and the bounded walker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/index_data.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "settings/app_state.h"
#include "volc/volc.h"

namespace tavrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds index data by hand and compares it byte for byte with what the loader, the section
// builder and the merge return. An entry is a 16-bit id, low byte first, then a kind, a level and
// a NUL-terminated title; five zero bytes close a list. The fixture puts such a list into the fake
// record store, and a test points g_app at its bookmarks before it loads. Expected data comes from
// the same helpers, so a wrong order, kind or title shows as a byte difference. The last test
// needs no fixture and walks raw arrays with an explicit size.
void PutEntry(Bytes& out, std::uint16_t id, std::uint8_t kind, std::uint8_t level,
              const std::string& title) {
    out.push_back(static_cast<std::uint8_t>(id & 0xFF));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    out.push_back(kind);
    out.push_back(level);
    out.insert(out.end(), title.begin(), title.end());
    out.push_back(0);
}

// A distinct LetterCode title for article n, 3 to 9 bytes long.
std::string Title(int n) {
    // Articles 27 apart share both letters, so the length has to tell them apart: it follows n %
    // 7, and 27 is no multiple of 7. Title(5) is 'f' with six 'z', Title(32) is 'f' with five.
    std::string t(1, static_cast<char>('a' + n % 27));
    t += ' ';
    t += std::string(1 + n % 7, static_cast<char>('a' + (n * 5) % 27));
    return t;
}

// The index entries (without the end marker) in the shape of the shipped record: articles 1..32
// visible at level 1, the collapsed group heading 0xBFDE, articles 33..47 hidden at level 2.
// `skip` leaves one article out.
Bytes IndexEntries(int skip = 0) {
    Bytes d;
    for (int n = 1; n <= 32; ++n) {
        // Articles start at 1, so the default skip of 0 leaves none out.
        if (n != skip) PutEntry(d, static_cast<std::uint16_t>(0x4000 | n), 0x8C, 1, Title(n));
    }
    PutEntry(d, 0xBFDE, 0x8C, 1, "ezd mtdmxz");
    for (int n = 33; n <= 47; ++n) {
        // With nothing skipped the total is 32 + 1 + 15 = 48 entries, the number the merge test
        // counts on.
        if (n != skip) PutEntry(d, static_cast<std::uint16_t>(0x4000 | n), 0x01, 2, Title(n));
    }
    return d;
}

Bytes WithEnd(Bytes d) {
    // Five zeros have the shape of an entry with id 0, kind 0, level 0 and an empty title.
    d.insert(d.end(), 5, 0);
    return d;
}

// Nine bytes: id 0x8877 with its low byte first, kind 0xC1, level 1, four title bytes and the NUL.
// The first bookmark entry therefore starts at offset 9.
const Bytes kHeading = {0x77, 0x88, 0xC1, 0x01, 0x6A, 0x69, 0x79, 0x75, 0x00};

class IndexDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        fake::ClearRecords();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        InstallIndex(WithEnd(IndexEntries()));
    }
    void TearDown() override {
        fake::ClearRecords();
        fake::ResetAllocations();
        ClearAppState();
    }
    static void InstallIndex(const Bytes& data) {
        std::string reason;
        Bytes record = volc::BuildRecord(1, 255, data, reason);
        // A fatal assertion returns from this helper but not from the test that called it, which
        // then runs on with the record it had before.
        ASSERT_FALSE(record.empty()) << reason;
        fake::PutRecord(32767, record);
    }
    void SetBookmarks(std::vector<std::uint16_t> list) {
        bookmarks_ = std::move(list);
        // g_app borrows the vector's storage, so the terminator goes in before the pointer is
        // taken; a later push_back could move the data. The count leaves the terminator out: {5,
        // 40} is stored as 5, 40, 0 with count 2.
        bookmarks_.push_back(0);
        g_app.bookmarks = bookmarks_.data();
        g_app.bookmarkCount = static_cast<std::uint16_t>(bookmarks_.size() - 1);
    }
    // LoadIndexData's result up to and including its end marker; "null" gives an empty vector.
    static Bytes Load(bool* isNull = nullptr) {
        std::uint8_t* data = LoadIndexData();
        if (isNull) *isNull = data == nullptr;
        if (data == nullptr) return {};
        // The measured size stops short of the end marker, hence 5 more bytes. The caller owns the
        // loaded buffer, so it is copied first and then freed.
        const std::size_t n = MeasureIndexEntries(data) + 5;
        Bytes out(data, data + n);
        RtFree(data);
        return out;
    }
    std::vector<std::uint16_t> bookmarks_;
};

TEST_F(IndexDataTest, SectionHeadingAndEndMarker) {
    const std::uint16_t none[] = {0};
    std::uint8_t* section = BuildBookmarkSection(none, nullptr);
    ASSERT_NE(section, nullptr);
    Bytes expected = WithEnd(kHeading);
    // 14 is the 9 bytes of the heading plus the 5 of the end marker.
    EXPECT_EQ(Bytes(section, section + 14), expected);
    RtFree(section);
}

TEST_F(IndexDataTest, BookmarksMergeInListOrderBeforeTheIndex) {
    SetBookmarks({5, 40});
    Bytes expected = kHeading;
    // A bookmark entry has kind 0x81 and level 2 whatever the index says: there article 5 is 0x8C
    // at level 1 and article 40 is 0x01 at level 2. Id and title are those of the index entry.
    PutEntry(expected, 0x4005, 0x81, 2, Title(5));
    PutEntry(expected, 0x4028, 0x81, 2, Title(40));
    const Bytes index = IndexEntries();
    expected.insert(expected.end(), index.begin(), index.end());
    // One end marker closes the whole. If the section kept its own, a reader would stop there and
    // miss the index.
    EXPECT_EQ(Load(), WithEnd(expected));

    // 48 index entries follow the three of the section, unchanged.
    bool isNull = false;
    const Bytes data = Load(&isNull);
    std::size_t pos = 0, count = 0;
    IndexEntry e;
    while (NextIndexEntry(data.data(), pos, e)) ++count;
    EXPECT_EQ(count, 3u + 48u);
}

TEST_F(IndexDataTest, BookmarkListCases) {
    struct Row {
        const char* name;
        std::vector<std::uint16_t> list;
        int skip;                     // article missing from the index
        std::vector<int> sectionFor;  // articles that get a bookmark entry, in order
    } rows[] = {
        {"duplicated bookmark gives two identical entries", {5, 5}, 0, {5, 5}},
        {"article without an index entry contributes nothing", {7, 5}, 7, {5}},
        {"number beyond the volume contributes nothing", {48}, 0, {}},
        {"order is the list's, not the index's", {40, 1, 33}, 0, {40, 1, 33}},
    };
    for (const Row& r : rows) {
        // Bookmarks are looked up in the record of the same row: with article 7 left out of it,
        // the list {7, 5} gives an entry for 5 alone.
        InstallIndex(WithEnd(IndexEntries(r.skip)));
        SetBookmarks(r.list);
        Bytes expected = kHeading;
        for (int n : r.sectionFor) {
            PutEntry(expected, static_cast<std::uint16_t>(0x4000 | n), 0x81, 2, Title(n));
        }
        const Bytes index = IndexEntries(r.skip);
        expected.insert(expected.end(), index.begin(), index.end());
        EXPECT_EQ(Load(), WithEnd(expected)) << r.name;
    }
}

TEST_F(IndexDataTest, EmptyListLeavesTheRecordAsDecompressed) {
    const Bytes plain = WithEnd(IndexEntries());
    EXPECT_EQ(Load(), plain) << "no list";
    // Pointer and bookmark are both present here, so the zero count by itself must suppress the
    // section.
    SetBookmarks({5});
    g_app.bookmarkCount = 0;
    EXPECT_EQ(Load(), plain) << "count 0";
}

TEST_F(IndexDataTest, ArticleEntryIsTheBookmarkEntryWhenBookmarked) {
    // The pass without bookmarks has to come first, because the list set for the second stays in
    // g_app.
    for (bool bookmarked : {false, true}) {
        if (bookmarked) SetBookmarks({40});
        std::uint8_t* data = LoadIndexData();
        ASSERT_NE(data, nullptr);
        IndexEntry e;
        ASSERT_TRUE(FindArticleEntry(data, 40, e));
        EXPECT_EQ(e.id, 0x4028);
        EXPECT_EQ(e.level, 2);
        EXPECT_EQ(e.kind, bookmarked ? 0x81 : 0x01);
        // The bookmark entry is the second of the data; the group entry comes after 33 others.
        EXPECT_EQ(
            e.offset, bookmarked ? kHeading.size() : IndexEntries().size() - [] {
                std::size_t tail = 0;
                // Articles 40 to 47 are the last eight entries, each taking its title plus 5 bytes
                // for id, kind, level and NUL. That is 50 title bytes + 40 = 90, so article 40
                // starts 90 bytes before the end marker.
                for (int n = 40; n <= 47; ++n) tail += Title(n).size() + 5;
                return tail;
            }());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.title), e.titleLength), Title(40));
        RtFree(data);
    }
}

TEST_F(IndexDataTest, MissingIndexRecord) {
    fake::ClearRecords();
    bool isNull = false;
    EXPECT_TRUE(Load(&isNull).empty());
    EXPECT_TRUE(isNull) << "without bookmarks there is no index data";
    SetBookmarks({5, 40});
    EXPECT_EQ(Load(&isNull), WithEnd(kHeading)) << "with bookmarks the heading alone";
}

TEST_F(IndexDataTest, NoMemoryShowsTheIndexWithoutTheSection) {
    SetBookmarks({5});
    const Bytes plain = WithEnd(IndexEntries());
    // Allocations: the decompressed record, the section, the merged buffer.
    fake::FailAllocations(1, 1);
    // One allocation passes and the next fails, so the decompressed record already exists and can
    // be returned as it is.
    EXPECT_EQ(Load(), plain) << "section";
    fake::FailAllocations(2, 1);
    EXPECT_EQ(Load(), plain) << "merge";
    EXPECT_TRUE(fake::ShownMessages().empty());
}

TEST_F(IndexDataTest, MergeWithOneInputMissingReturnsTheOther) {
    // Five zero bytes make an empty list. The merge must hand back this very pointer, neither
    // copied nor freed, so that the one RtFree below is right.
    auto* a = static_cast<std::uint8_t*>(RtCalloc(5, 1));
    EXPECT_EQ(MergeIndexData(a, nullptr), a);
    EXPECT_EQ(MergeIndexData(nullptr, a), a);
    EXPECT_EQ(MergeIndexData(nullptr, nullptr), nullptr);
    RtFree(a);
}

TEST(IndexWalkTest, BoundedWalkerStopsAtTheSize) {
    struct Row {
        const char* name;
        Bytes data;
        std::vector<IndexStep> steps;
    } rows[] = {
        {"empty", {}, {IndexStep::kTruncated}},
        {"two bytes", {0, 0}, {IndexStep::kTruncated}},
        {"end marker's third byte is enough", {0, 0, 0}, {IndexStep::kEnd}},
        {"fields without a title byte", {1, 0x40, 0x80, 1}, {IndexStep::kTruncated}},
        {"title without its NUL", {1, 0x40, 0x80, 1, 'a', 'b'}, {IndexStep::kTruncated}},
        {"entry then nothing",
         {1, 0x40, 0x80, 1, 'a', 0},
         {IndexStep::kEntry, IndexStep::kTruncated}},
        {"entry, empty title, end",
         {1, 0x40, 0x80, 1, 0, 0, 0, 0},
         {IndexStep::kEntry, IndexStep::kEnd}},
    };
    for (const Row& r : rows) {
        std::size_t pos = 0;
        IndexEntry e;
        std::vector<IndexStep> got;
        for (;;) {
            // For the row with an entry and an end, the first call takes five bytes and leaves pos
            // at 5; the second finds the three zeros at 5 to 7 and reports kEnd.
            const IndexStep s = NextIndexEntryIn(r.data.data(), r.data.size(), pos, e);
            got.push_back(s);
            // An entry is the one step that continues, so the walker must advance pos with it or
            // this loop would not finish.
            if (s != IndexStep::kEntry) break;
            EXPECT_LE(pos, r.data.size()) << r.name;
        }
        EXPECT_EQ(got, r.steps) << r.name;
    }
}

}  // namespace
}  // namespace tavrel
