/*
 * Checks the helpers that read and write single registry values: conversion by type, defaults,
 * stored byte shapes and buffer ownership. Reads start from raw bytes placed in the fake registry,
 * and writes are read back through the fake, so no helper is verified by its own counterpart. A
 * successful buffer read hands over memory that the caller frees with RtFree, while a failed one
 * returns the caller's fallback pointer or null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "settings/app_state.h"
#include "settings/settings_store.h"

namespace tavrel {
namespace {

class SettingsHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearAppState();
        fake::ResetRegistry();
        fake::ResetAllocations();
        fake::ResetMessageBoxes();
        fake::ResetMessageLoop();
    }
    // No test here calls LoadSettings, so g_app owns nothing that would have to be released.
    void TearDown() override {
        fake::ResetRegistry();
        fake::ResetAllocations();
    }
};

TEST_F(SettingsHelpersTest, ReadsNumbersFromDwordsAndText) {
    // Text is converted as total * 10 + unit - 48 with no check for digits, so "1A" gives 10 + 65
    // - 48 = 27. In the three-byte value the lone last byte counts as a unit with a zero high
    // byte, giving 59. A number shorter than four bytes is padded with zeros, and a longer one is
    // rejected in favour of the default.
    struct Row {
        const char* name;
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
        std::uint32_t expected;
    } rows[] = {
        {"dword", kRegDword, {0x40, 0x00, 0x14, 0xD1}, 0xD1140040},
        {"text 42", kRegSz, {'4', 0, '2', 0, 0, 0}, 42},
        {"empty text", kRegSz, {0, 0}, 0},
        {"zero-size text", kRegSz, {}, 0},
        {"unterminated text", kRegSz, {'7', 0, '1', 0}, 71},
        {"odd-sized text reads its whole units", kRegSz, {'5', 0, '9'}, 5 * 10 + '9' - 48},
        {"no digit check", kRegSz, {'1', 0, 'A', 0, 0, 0}, 10 + 'A' - 48},
        {"binary counts as text", kRegBinary, {'3', 0, 0, 0}, 3},
        {"short dword zero-extends", kRegDword, {0x34, 0x12}, 0x1234},
        {"long dword gives the default", kRegDword, {1, 2, 3, 4, 5}, 99},
    };
    for (const Row& r : rows) {
        fake::SetRegistryValue(kMainKey, u"Value", r.type, r.bytes);
        EXPECT_EQ(ReadSettingDword(u"Value", 99), r.expected) << r.name;
    }
}

TEST_F(SettingsHelpersTest, MissingKeyOrValueGivesTheDefault) {
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 10u);
    fake::CreateRegistryKey(kMakerKey);
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 10u);
    // The third case is a key that exists and holds 4 but cannot be opened; it must look like a
    // missing one.
    fake::FailRegistryOpens(true);
    fake::SetRegistryDword(kMakerKey, u"SurroundingGutter", 4);
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"SurroundingGutter", 10), 10u);
}

TEST_F(SettingsHelpersTest, KeyPathsAndNamesIgnoreCase) {
    fake::SetRegistryDword(u"SOFTWARE\\korvane", u"israel", 1);
    EXPECT_EQ(ReadKeyDword(kMakerKey, u"Israel", 0), 1u);
    fake::SetRegistryDword(u"software\\korvane\\tavrel - 33", u"flags", 7);
    EXPECT_EQ(ReadSettingDword(u"Flags", 0), 7u);
}

// SearchString is 8-bit text, so it is stored as binary with its zero byte, whereas FontName
// becomes a 16-bit string with a terminator. Raw bytes get nothing appended, and numbers are
// stored low byte first.
TEST_F(SettingsHelpersTest, WritesHaveTheStoredShapes) {
    EXPECT_TRUE(WriteSettingDword(u"Lesson", 0x01020304));
    EXPECT_TRUE(WriteSettingString(u"FontName", u"Ab"));
    EXPECT_TRUE(WriteSettingText(u"SearchString", "xy"));
    const std::uint8_t raw[] = {9, 8, 7};
    EXPECT_TRUE(WriteSettingBytes(u"Raw", raw, 3));
    struct Row {
        const char16_t* name;
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {u"Lesson", kRegDword, {4, 3, 2, 1}},
        {u"FontName", kRegSz, {'A', 0, 'b', 0, 0, 0}},
        {u"SearchString", kRegBinary, {'x', 'y', 0}},
        {u"Raw", kRegBinary, {9, 8, 7}},
    };
    for (const Row& r : rows) {
        fake::RegistryValue v;
        ASSERT_TRUE(fake::GetRegistryValue(kMainKey, r.name, &v));
        EXPECT_EQ(v.type, r.type);
        EXPECT_EQ(v.bytes, r.bytes);
    }
}

TEST_F(SettingsHelpersTest, StringAndByteReadsStayInsideTheValue) {
    // Three bytes are one and a half characters. The read completes the last one with a zero byte
    // and still terminates the string.
    fake::SetRegistryValue(kMainKey, u"Odd", kRegSz, {'a', 0, 'b'});
    char16_t* s = ReadSettingString(u"Odd");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s), std::u16string(u"a") + char16_t('b'));
    RtFree(s);
    EXPECT_EQ(ReadSettingString(u"Missing"), nullptr);

    fake::SetRegistryBinary(kMainKey, u"Bytes", {1, 2, 3});
    std::uint32_t size = 77;
    auto* b = static_cast<std::uint8_t*>(ReadSettingBytesSized(u"Bytes", nullptr, &size));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(b, b + 3), (std::vector<std::uint8_t>{1, 2, 3}));
    RtFree(b);

    int fallback = 0;
    // 77 is a marker: a read that finds no value must leave the size untouched, so a caller cannot
    // rely on it being zeroed.
    size = 77;
    EXPECT_EQ(ReadSettingBytesSized(u"Missing", &fallback, &size), &fallback);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(ReadSettingBlock(u"Missing", &fallback, &size), &fallback);
    EXPECT_EQ(size, 77u);
}

TEST_F(SettingsHelpersTest, BlockFailureIsQuietButBufferFailureShutsDown) {
    fake::SetRegistryBinary(kMainKey, u"DevMode", {1, 2, 3, 4});
    int fallback = 0;
    // Both reads below fail until the reset. The quiet one runs first, so the empty message list
    // can be checked before the other adds its message.
    fake::FailAllocations(0, -1);
    EXPECT_EQ(ReadSettingBlock(u"DevMode", &fallback, nullptr), &fallback);
    EXPECT_TRUE(fake::ShownMessages().empty());
    EXPECT_EQ(ReadSettingBytes(u"DevMode"), nullptr);
    fake::ResetAllocations();
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_EQ(fake::ShownMessages()[0].text, "There is not enough memory, aborting");
}

}  // namespace
}  // namespace tavrel
