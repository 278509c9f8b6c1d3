/*
 * Checks how the bytes of an article run become UTF-16 text: letters are shifted to a font base,
 * and the run can be turned round with its brackets mirrored. ConvertRun writes into the shared
 * g_convBuffer, which grows on demand and is kept between calls, so the fixture frees it after
 * each test. Scripted allocation failures cover the paths where the buffer or the scratch space of
 * ReverseRun cannot be had.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/article_format.h"
#include "platform/fake/fake.h"
#include "settings/app_state.h"

namespace tavrel {
namespace {

class ConvertRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        g_app.font.FontAsciiBase = 1488;
    }
    // The tests on growth and on failed storage expect to start without a buffer, and a scripted
    // failure must not reach the next test.
    void TearDown() override {
        FreeConvBuffer();
        fake::ResetAllocations();
    }
    // Copies the result up to its terminating NUL before a later call can overwrite the shared
    // buffer, and turns a null result into a text that can be compared.
    static std::u16string Convert(const char* bytes, std::int32_t base, std::int32_t count,
                                  bool reverse = false) {
        char16_t* out = ConvertRun(reinterpret_cast<const std::uint8_t*>(bytes), nullptr,
                                   &g_convBuffer, count, base, reverse);
        return out ? std::u16string(out) : u"<null>";
    }
};

// A letter becomes base plus its distance from 'a': at 1488 the brace is 26 places on and gives
// U+05EA. As that uses up the brace, the tilde stands for it. At 97 the sum is the byte itself,
// and reversing is off too.
TEST_F(ConvertRunTest, MapsLettersThroughTheBase) {
    struct Row {
        const char* name;
        const char* bytes;
        std::int32_t base;
        bool reverse;
        std::u16string expected;
    } rows[] = {
        {"letters at 1488", "a {", 1488, false, u"\u05D0 \u05EA"},
        {"no mapping at 97", "a {", 97, false, u"a {"},
        {"tilde shows as brace", "~", 1488, false, u"{"},
        {"capital stays", "Ab", 1488, false, u"A\u05D1"},
        {"reverse maps, turns and mirrors", "(ab", 1488, true, u"\u05D1\u05D0)"},
        {"reverse ignored at 97", "(ab", 97, true, u"(ab"},
        {"base 224", "a", 224, false, u"\u00E0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(
            Convert(r.bytes, r.base,
                    static_cast<std::int32_t>(std::char_traits<char>::length(r.bytes)), r.reverse),
            r.expected)
            << r.name;
    }
}

// The count says 4, but only two characters are produced. Turning all four would bring the NUL
// towards the front and cut the text short.
TEST_F(ConvertRunTest, StopsAtNulAndReversesOnlyWhatItProduced) {
    const char bytes[] = {'a', 'b', 0, 'c'};
    char16_t* out = ConvertRun(reinterpret_cast<const std::uint8_t*>(bytes), nullptr, &g_convBuffer,
                               4, 1488, true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out), u"\u05D1\u05D0");
}

TEST_F(ConvertRunTest, BufferGrowsAndIsReused) {
    Convert("abc", 1488, 3);
    char16_t* first = g_convBuffer.characters;
    EXPECT_EQ(g_convBuffer.capacity, 3);
    Convert("ab", 1488, 2);
    // A shorter run keeps the same block. The pointer is not compared after the growth below,
    // since the block may have moved.
    EXPECT_EQ(g_convBuffer.characters, first);
    Convert("abcdef", 1488, 6);
    EXPECT_EQ(g_convBuffer.capacity, 6);
}

TEST_F(ConvertRunTest, NoStorageGivesNullAndKeepsTheBuffer) {
    fake::FailAllocations(0, 1);
    EXPECT_EQ(Convert("abc", 1488, 3), u"<null>");
    EXPECT_EQ(g_convBuffer.characters, nullptr);
}

// On failure the result is 1 and the text is untouched, so a caller can still show it unturned.
// With storage, "ab(" is turned to "(ba" and its bracket mirrored, giving ")ba".
TEST(ReverseRunTest, ScratchFailureLeavesCharactersUnchanged) {
    char16_t chars[] = u"ab(";
    fake::FailAllocations(0, 1);
    EXPECT_EQ(ReverseRun(chars, 3), 1);
    EXPECT_EQ(std::u16string(chars), u"ab(");
    // There is no fixture here to lift the scripted failure, so the test does it before the second
    // try.
    fake::ResetAllocations();
    EXPECT_EQ(ReverseRun(chars, 3), 0);
    EXPECT_EQ(std::u16string(chars), u")ba");
}

}  // namespace
}  // namespace tavrel
