/*
 * Checks registry text handling at two levels. The first tests work in memory: text is parsed into
 * a RegistryDocument, edited or looked up, and the serialized bytes are compared with the expected
 * ones. The later tests use a fixture that gives each test its own temporary config folder, send
 * edits through ApplyRegistryEdits and inspect the resulting file, its mode, its links and its
 * neighbours in the folder. kHandFile feeds both levels, so a change to its text moves the
 * expectations of many tests at once.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/registry_file.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// Each int is cut to its low eight bits, so a test can list bytes as plain hex numbers such as
// 0xD1.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<std::uint8_t> v;
    for (int x : b) v.push_back(std::uint8_t(x));
    return v;
}

// Builds string data as the registry holds it: UTF-16, low byte first, with a two-byte terminator.
// "a" becomes 61 00 00 00, and an empty string becomes two zero bytes, not an empty vector.
std::vector<std::uint8_t> Sz(const std::u16string& s) {
    std::vector<std::uint8_t> v;
    for (char16_t c : s) v.push_back(std::uint8_t(c)), v.push_back(std::uint8_t(c >> 8));
    v.push_back(0), v.push_back(0);
    return v;
}

// A file as a person might have left it: a byte order mark, CRLF line ends, comments, blank
// lines, another hive, wrapped and unusual values, lines that do not parse.
const std::string kHandFile =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; set by hand\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Korvane\\Tavrel - 33]\r\n"
    "\"Flags\"=dword:00000001\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\r\n"
    "\"FontName\"=\"David \\\"CLM\\\" C:\\\\x\"\r\n"
    "\"Flags\"=dword:d1140040\r\n"
    "\"Path\"=hex(2):25,00,41,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,\\\r\n"
    "  00,00\r\n"
    "\"Bookmarks\"=hex:05,00,28,00,00,00\r\n"
    "\"Broken\"=dword:123456789\r\n"
    "\"Latin1\"=\"caf\xE9\"\r\n"
    "this line means nothing\r\n"
    "@=\"default\"\r\n"
    "\"lesson\"=dword:00000002\r\n"
    "\"LESSON\"=dword:00000003\r\n"
    "; trailing comment of the block\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\software\\korvane]\r\n"
    "\"Israel\"=dword:00000001\r\n"
    "[broken key line\r\n"
    "\"Orphan\"=dword:00000001\r\n";

// The path leaves out the hive name. kHandFile has this key under two hives, with Flags 1 under
// the local machine and d1140040 under the current user, so a lookup that picked the wrong hive
// would show up by its value.
constexpr const char* kMain = "Software\\Korvane\\Tavrel - 33";

// The round trip has to hold for any input, also text that is no registry file at all: an empty
// string, stray carriage returns, or a wrapped value whose continuation line is absent. What the
// parser cannot read must still be kept in the document.
TEST(RegistryFileTest, ParseThenSerializeGivesTheBytesBack) {
    for (const std::string& text :
         {kHandFile, std::string(), std::string("\n\n"), std::string("no newline"),
          std::string("[HKEY_CURRENT_USER\\a]\n\"x\"=hex:01,\\\n"), std::string("\r\r\n\r")}) {
        EXPECT_EQ(SerializeRegistry(ParseRegistryText(text)), text);
    }
}

TEST(RegistryFileTest, ReadsTheValuesOfCurrentUserKeys) {
    RegistryDocument doc = ParseRegistryText(kHandFile);
    // The type follows from how the line is written: quoted text gives 1, dword gives 4, plain hex
    // gives 3 and hex(n) gives n. A dword's data is little-endian, so dword:d1140040 is expected
    // as 40 00 14 D1.
    struct Row {
        const char* key;
        const char* name;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    } rows[] = {
        {kMain, "FontName", 1, Sz(u"David \"CLM\" C:\\x")},
        {kMain, "flags", 4, Bytes({0x40, 0x00, 0x14, 0xD1})},
        {kMain, "Path", 2, Bytes({0x25, 0, 0x41, 0, 0, 0})},
        {kMain, "Multi", 7, Bytes({0x61, 0, 0, 0, 0, 0})},
        {kMain, "Bookmarks", 3, Bytes({5, 0, 0x28, 0, 0, 0})},
        {kMain, "", 1, Sz(u"default")},
        {kMain, "Lesson", 4, Bytes({3, 0, 0, 0})},  // the last of the same name counts
        {"SOFTWARE\\Korvane", "israel", 4, Bytes({1, 0, 0, 0})},
    };
    for (const Row& r : rows) {
        // Several rows spell the key or the name in another case than the file does, such as
        // "flags" for "Flags", so these lookups pass only while matching ignores case.
        const RegistryEntry* e = FindRegistryValue(doc, r.key, r.name);
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->type, r.type) << r.name;
        EXPECT_EQ(e->data, r.data) << r.name;
    }
    // Each line fails for its own reason: "Broken" has nine hex digits where a dword has eight,
    // "Latin1" holds the lone byte E9, which is not valid UTF-8, and "Orphan" belongs to another
    // part of the file.
    for (const char* unread : {"Broken", "Latin1", "Orphan"})
        EXPECT_EQ(FindRegistryValue(doc, kMain, unread), nullptr) << unread;
    EXPECT_EQ(FindRegistryValue(doc, "software\\korvane", "Orphan"), nullptr)
        << "a bracket line that does not parse ends the block";
    // Software\Korvane does exist in the document, so a match on the parent path alone must not
    // count as finding the key.
    EXPECT_FALSE(HasRegistryKey(doc, "Software\\Korvane\\Other"));
}

// Covers the kinds of edit in one document: a value replaced in place, a value added to a block, a
// wrapped value given another type, and a key that has no block yet. The expected text is
// kHandFile with just those spots altered, so any other changed byte fails the test.
TEST(RegistryFileTest, EditsChangeOnlyTheirOwnLines) {
    RegistryDocument doc = ParseRegistryText(kHandFile);
    const auto flags = Bytes({0x44, 0x08, 0x14, 0xD1});
    const auto marks = Bytes({5, 0, 0x0C, 0, 0, 0});
    const auto pos = Bytes({7, 0, 0, 0});
    const auto gutter = Bytes({4, 0, 0, 0});
    // Key and name are given in another case on purpose. The expected line still reads "Flags", so
    // an edit keeps the spelling already in the file.
    ASSERT_TRUE(SetRegistryValueInDocument(&doc, "software\\KORVANE\\tavrel - 33", "FLAGS", 4,
                                           flags.data(), 4));
    ASSERT_TRUE(SetRegistryValueInDocument(&doc, kMain, "Bookmarks", 3, marks.data(), 6));
    // The block has no such name, so the line goes after "LESSON", the block's last value, and
    // before the comment that closes the block.
    ASSERT_TRUE(SetRegistryValueInDocument(&doc, kMain, "LastPosition", 4, pos.data(), 4));
    // Type 7 becomes type 3 and only the first two bytes of marks are passed, so the value that
    // was wrapped over two lines shrinks to the single line hex:05,00.
    ASSERT_TRUE(SetRegistryValueInDocument(&doc, kMain, "Multi", 3, marks.data(), 2));
    // No block has this key, so one is added at the end of the text after a blank line, with the
    // CRLF line ends the rest of the file uses.
    ASSERT_TRUE(SetRegistryValueInDocument(&doc, "Software\\Other", "Gutter", 4, gutter.data(), 4));

    std::string expected = kHandFile;
    // Replaces the first match only. A failed ASSERT leaves just this lambda, not the test; the
    // final comparison then fails as well.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // The Flags line under the local machine holds 00000001, so this search text cannot hit it,
    // and the comparison at the end proves it was left alone.
    replace("\"Flags\"=dword:d1140040\r\n", "\"Flags\"=dword:d1140844\r\n");
    replace("\"Bookmarks\"=hex:05,00,28,00,00,00\r\n", "\"Bookmarks\"=hex:05,00,0c,00,00,00\r\n");
    replace("\"Multi\"=hex(7):61,00,00,00,\\\r\n  00,00\r\n", "\"Multi\"=hex:05,00\r\n");
    replace("\"LESSON\"=dword:00000003\r\n",
            "\"LESSON\"=dword:00000003\r\n\"LastPosition\"=dword:00000007\r\n");
    expected += "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Gutter\"=dword:00000004\r\n";
    EXPECT_EQ(SerializeRegistry(doc), expected);
}

// Text that ends without a line end needs one before anything is appended, or the new line would
// be glued to the old one. An edit in place adds none, since it leaves the end of the file as it
// was.
TEST(RegistryFileTest, AddsAfterALastLineWithoutLineEnd) {
    struct Row {
        const char* name;
        std::string before, after;
    } rows[] = {
        {"new file", "",
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000001\n"},
        {"value in the last block", "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000002",
         "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000002\n\"v\"=dword:00000001\n"},
        {"in place keeps the missing line end", "[HKEY_CURRENT_USER\\K]\n\"V\"=dword:00000002",
         "[HKEY_CURRENT_USER\\K]\n\"V\"=dword:00000001"},
        {"new block after a comment", "; only a comment",
         "; only a comment\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=dword:00000001\n"},
        {"a cut-off wrapped value stays cut off", "[HKEY_CURRENT_USER\\J]\n\"w\"=hex:01,\\",
         "[HKEY_CURRENT_USER\\J]\n\"w\"=hex:01,\\\n;\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=dword:"
         "00000001\n"},
    };
    const auto one = Bytes({1, 0, 0, 0});
    for (const Row& r : rows) {
        // Every row gets the same edit, K\v = 1. In the last row the text ends in a continuation
        // backslash, and the expected ";" line stops the cut-off value from swallowing what is
        // appended after it.
        RegistryDocument doc = ParseRegistryText(r.before);
        ASSERT_TRUE(SetRegistryValueInDocument(&doc, "K", "v", 4, one.data(), 4)) << r.name;
        std::string text = SerializeRegistry(doc);
        EXPECT_EQ(text, r.after) << r.name;
        // Parsing the result again shows that the new value can be read, not merely that the text
        // looks right.
        RegistryDocument back = ParseRegistryText(text);
        const RegistryEntry* e = FindRegistryValue(back, "K", "v");
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->data, one) << r.name;
        // Matters for the cut-off row: "w" was unreadable before the edit and must not turn into a
        // valid value through it. The other rows have no key J.
        EXPECT_EQ(FindRegistryValue(back, "J", "w"), nullptr) << r.name;
    }
}

// Data takes the short form only if that form can give back the exact bytes. A string with a line
// break, no terminator, an odd size or a lone surrogate falls back to hex(1), and a dword that is
// not four bytes long to hex(4).
TEST(RegistryFileTest, FormatsEveryTypeSoThatItReadsBackTheSame) {
    struct Row {
        const char* name;
        std::string valueName;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
        std::string line;
    } rows[] = {
        {"string with escapes", "Font\"Name", 1, Sz(u"a\\b\"c \u05D0"),
         "\"Font\\\"Name\"=\"a\\\\b\\\"c \xD7\x90\""},
        {"empty string", "S", 1, Sz(u""), "\"S\"=\"\""},
        {"line break in a string", "S", 1, Sz(u"a\nb"), "\"S\"=hex(1):61,00,0a,00,62,00,00,00"},
        {"unterminated string", "S", 1, Bytes({0x61, 0}), "\"S\"=hex(1):61,00"},
        {"odd-sized string", "S", 1, Bytes({0x61, 0, 0}), "\"S\"=hex(1):61,00,00"},
        {"lone surrogate", "S", 1, Bytes({0x00, 0xD8, 0, 0}), "\"S\"=hex(1):00,d8,00,00"},
        {"dword", "Flags", 4, Bytes({0x40, 0, 0x14, 0xD1}), "\"Flags\"=dword:d1140040"},
        {"short dword", "D", 4, Bytes({1, 2}), "\"D\"=hex(4):01,02"},
        {"binary", "B", 3, Bytes({0, 0xFF}), "\"B\"=hex:00,ff"},
        {"empty binary", "B", 3, {}, "\"B\"=hex:"},
        {"other type", "M", 0xB, Bytes({1}), "\"M\"=hex(b):01"},
        {"unnamed value", "", 4, Bytes({0, 0, 0, 0}), "@=dword:00000000"},
    };
    for (const Row& r : rows) {
        // For the empty binary row the size is 0 and data() may be a null pointer, so the
        // formatter has to cope with that pair.
        std::string line = FormatRegistryValue(r.valueName, r.type, r.data.data(), r.data.size());
        EXPECT_EQ(line, r.line) << r.name;
        RegistryDocument doc = ParseRegistryText("[HKEY_CURRENT_USER\\K]\n" + line + "\n");
        const RegistryEntry* e = FindRegistryValue(doc, "K", r.valueName);
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->type, r.type) << r.name;
        EXPECT_EQ(e->data, r.data) << r.name;
    }
    // A line break in a name or key would split the line it is written on, so both edits are
    // refused. The document must stay empty, without even a header from a half-done edit.
    RegistryDocument doc;
    const auto one = Bytes({1, 0, 0, 0});
    EXPECT_FALSE(SetRegistryValueInDocument(&doc, "K", "a\nb", 4, one.data(), 4));
    EXPECT_FALSE(SetRegistryValueInDocument(&doc, "K\r", "a", 4, one.data(), 4));
    EXPECT_TRUE(doc.entries.empty());
}

// ---- the file store ---------------------------------------------------------------------------

class RegistryStoreTest : public ::testing::Test {
  protected:
    // mkdtemp fills in the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    void SetUp() override {
        char tmpl[] = "/tmp/registry_store_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        for (const char* v : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* old = std::getenv(v);
            // The value is copied into a string because the pointer from getenv may go stale once
            // setenv runs. nullopt marks a variable that was not set, which is different from one
            // set to an empty string.
            saved_.push_back({v, old ? std::optional<std::string>(old) : std::nullopt});
        }
        setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        // Has to come after the setenv above, since the path is derived from the variable.
        path_ = RegistryFilePath();
    }
    void TearDown() override {
        // Puts the environment back as SetUp found it. The tests share one process, so a HOME
        // changed or removed by one of them would otherwise reach the next.
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // remove_all deletes symbolic links themselves and does not follow them, so a test may
        // leave a link to something outside the folder.
        fs::remove_all(dir_);
    }
    // Reads in binary so that CRLF and zero bytes arrive unchanged. A file that cannot be opened
    // gives an empty string, not an error.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before the caller goes on. Text already there is replaced.
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string dir_, path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(RegistryStoreTest, ThePathFollowsTheConfigFolder) {
    EXPECT_EQ(path_, dir_ + "/config/Korvane/registry.reg");
    // A relative XDG_CONFIG_HOME is passed over as if it were unset, and the path falls back to
    // .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    setenv("HOME", dir_.c_str(), 1);
    EXPECT_EQ(RegistryFilePath(), dir_ + "/.config/Korvane/registry.reg");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFilePath(), dir_ + "/.config/Korvane/registry.reg");
    unsetenv("HOME");
    EXPECT_EQ(RegistryFilePath(), "");
    // With neither variable usable the path is empty, and a write to it must report failure
    // instead of creating a file somewhere.
    EXPECT_FALSE(ApplyRegistryEdits("", {{"K", "v", 4, Bytes({1, 0, 0, 0})}}));
}

TEST_F(RegistryStoreTest, FirstWriteCreatesPrivateFolderAndFile) {
    std::string text;
    EXPECT_EQ(ReadRegistryFile(path_, &text), RegistryFileStatus::kMissing);
    // Two edits of one key in a single call share one block, in the order given. A new file gets
    // plain \n line ends, as there is no existing style to follow.
    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Flags", 4, Bytes({0x40, 0, 0x14, 0xD1})},
                                           {kMain, "Lesson", 4, Bytes({9, 0, 0, 0})}}));
    EXPECT_EQ(Read(path_),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"
              "\"Flags\"=dword:d1140040\n\"Lesson\"=dword:00000009\n");
    struct stat st;
    // SetUp only names the config folder and does not create it, so both folder levels come from
    // the write and both must be closed to other users.
    ASSERT_EQ(stat((dir_ + "/config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((dir_ + "/config/Korvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_ + "/config/Korvane")) ++files, (void)e;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(RegistryStoreTest, AHandWrittenFileComesBackChangedOnlyInTheWrittenValues) {
    Write(path_, kHandFile);
    // Each edit carries the value the file already has. Lesson is 3, because of the two lines with
    // that name the last one, "LESSON", counts.
    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Flags", 4, Bytes({0x40, 0, 0x14, 0xD1})},
                                           {kMain, "Lesson", 4, Bytes({3, 0, 0, 0})},
                                           {kMain, "FontName", 1, Sz(u"David \"CLM\" C:\\x")}}));
    EXPECT_EQ(Read(path_), kHandFile) << "the same values: not a byte changes";
    struct stat before, after;
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Flags", 4, Bytes({0x40, 0, 0x14, 0xD1})}}));
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    // Replacing a file by renaming a new one over it would give the path another inode, so equal
    // numbers show that the write was skipped altogether.
    EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged file is not replaced";

    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "SearchString", 3, Bytes({'a', 0})}}));
    std::string expected = kHandFile;
    std::string anchor = "\"LESSON\"=dword:00000003\r\n";
    // The new line lands after the last value of the block and takes over the file's CRLF line
    // end.
    expected.insert(expected.find(anchor) + anchor.size(), "\"SearchString\"=hex:61,00\r\n");
    EXPECT_EQ(Read(path_), expected);
}

// A plain open of a fifo for reading blocks until a writer turns up, and reading /dev/zero has no
// end. Code that opened or read before looking at the file type would hang here instead of failing
// an expectation.
TEST_F(RegistryStoreTest, FilesThatAreNotRegularAreRefusedWithoutWaitingOnThem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. An ASSERT
        // in one of them leaves only that lambda.
        void (*make)(const std::string& path);
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"folder", [](const std::string& p) { fs::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since mkfifo and symlink both fail if the name is
        // already taken.
        fs::remove_all(dir_ + "/config");
        fs::create_directories(dir_ + "/config/Korvane");
        c.make(path_);
        std::string bytes, reason;
        EXPECT_EQ(ReadRegistryFile(path_, &bytes, &reason), RegistryFileStatus::kError);
        EXPECT_EQ(reason, "it is not a regular file");
        EXPECT_EQ(CheckRegistryFile(path_, &reason), RegistryFileAccess::kUnreadable);
        EXPECT_FALSE(ApplyRegistryEdits(path_, {{kMain, "Flags", 4, Bytes({1, 0, 0, 0})}}));
        struct stat st;
        // lstat looks at the entry itself without following a link, so a regular file put in place
        // of the link would be noticed.
        ASSERT_EQ(lstat(path_.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "nothing was put in its place";
    }
}

TEST_F(RegistryStoreTest, UnicodeFilesAreReadAndWrittenBackInTheirOwnEncoding) {
    // The hand file in UTF-16, as the registry editor exports, with a value whose text is a lone
    // surrogate (no UTF-8 string holds it) in the main key, and, big-endian, an odd last byte.
    std::string hand = kHandFile.substr(3);  // without the UTF-8 mark
    // The lone byte E9 in this line is not UTF-8, so it has no UTF-16 counterpart to export.
    hand.erase(hand.find("\"Latin1\""), std::string("\"Latin1\"=\"caf\xE9\"\r\n").size());
    const std::string flags = "\"Flags\"=dword:d1140040\r\n";
    // ED A0 80 is U+D800 written in three bytes. The search text matches only the Flags line of
    // the current user, so the value lands inside the kMain block.
    hand.insert(hand.find(flags) + flags.size(), "\"L\"=\"\xED\xA0\x80\"\r\n");
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "LE" : "BE");
        // U+FEFF first: it encodes as the byte order mark.
        std::string file =
            EncodeRegistryText({"\xEF\xBB\xBF" + hand,
                                le ? RegistryEncoding::kUtf16Le : RegistryEncoding::kUtf16Be, ""});
        // Both literals contain a zero byte, hence the explicit length of 4: the byte order mark
        // and then "W" as 57 00 or 00 57.
        ASSERT_EQ(file.substr(0, 4),
                  le ? std::string("\xFF\xFEW\0", 4) : std::string("\xFE\xFF\0W", 4));
        // One extra byte makes the length odd, so it cannot be half of a UTF-16 unit. It must
        // survive decoding and later writes.
        if (!le) file += "\x01";
        Write(path_, file);

        std::string bytes;
        ASSERT_EQ(ReadRegistryFile(path_, &bytes), RegistryFileStatus::kOk);
        RegistryText text = DecodeRegistryBytes(bytes);
        EXPECT_EQ(EncodeRegistryText(text), file) << "decoding and encoding give the bytes back";
        std::map<std::string, RegistryValueData> values;
        ASSERT_TRUE(CollectRegistryKeyValues(text.text, kMain, &values));
        // The map is keyed by lower-case names. operator[] adds an empty entry for a name that is
        // absent, so a miss shows up as differing data and not as a crash; count below adds
        // nothing.
        EXPECT_EQ(values["fontname"].data, Sz(u"David \"CLM\" C:\\x"));
        EXPECT_EQ(values["lesson"].data, Bytes({3, 0, 0, 0}));
        EXPECT_EQ(values.count("l"), 0u) << "the lone surrogate's line is not read";

        ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({3, 0, 0, 0})}}));
        EXPECT_EQ(Read(path_), file) << "the same values: not a byte changes";
        ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({9, 0, 0, 0})},
                                               {kMain, "SearchString", 3, Bytes({'a', 0})}}));
        RegistryText after = DecodeRegistryBytes(Read(path_));
        EXPECT_EQ(after.encoding, le ? RegistryEncoding::kUtf16Le : RegistryEncoding::kUtf16Be);
        std::string expected = DecodeRegistryBytes(file).text;
        const std::string old = "\"LESSON\"=dword:00000003\r\n";
        // One line is changed and one added straight after it, both in text form, so the
        // comparison does not depend on the byte order of the file.
        expected.replace(expected.find(old), old.size(),
                         "\"LESSON\"=dword:00000009\r\n\"SearchString\"=hex:61,00\r\n");
        EXPECT_EQ(after.text, expected) << "every other line kept";
        EXPECT_EQ(after.oddByte, le ? "" : "\x01");
    }
}

TEST_F(RegistryStoreTest, ALinkedFileIsWrittenThroughItsLinksInTheTargetsFolder) {
    const std::string dotfiles = dir_ + "/dotfiles", target = dotfiles + "/korvane.reg";
    Write(target, "Windows Registry Editor Version 5.00\n");
    fs::create_directories(dir_ + "/config/Korvane");
    // registry.reg -> hop (absolute) -> ../../dotfiles/korvane.reg (relative to the hop's folder)
    const std::string hop = dir_ + "/config/Korvane/hop";
    // A relative link counts from the folder of the link itself: from config/Korvane,
    // "../../dotfiles" leads to the dotfiles folder directly under dir_.
    ASSERT_EQ(symlink("../../dotfiles/korvane.reg", hop.c_str()), 0);
    ASSERT_EQ(symlink(hop.c_str(), path_.c_str()), 0);
    // 0640 differs from the 0600 that a newly created file gets, so the later check can tell a
    // kept mode from a default one.
    chmod(target.c_str(), 0640);
    // The result is the link text joined to the hop's folder, with the ".." parts still in it.
    EXPECT_EQ(RegistryWriteTarget(path_), dir_ + "/config/Korvane/../../dotfiles/korvane.reg");

    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({9, 0, 0, 0})}}));
    // Renaming a new file over path_ itself would turn the link into a regular file and leave the
    // target unchanged.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(hop));
    EXPECT_NE(Read(target).find("\"Lesson\"=dword:00000009"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the mode is kept";
    int files = 0;
    // Looks in the target's folder because rename works only within one file system, so that is
    // where a temporary would have to be.
    for (auto& e : fs::directory_iterator(dotfiles)) ++files, (void)e;
    EXPECT_EQ(files, 1) << "no temporary is left beside the target";

    // A dangling link: the write makes the file it names.
    fs::remove(target);
    ASSERT_TRUE(ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({4, 0, 0, 0})}}));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_NE(Read(target).find("\"Lesson\"=dword:00000004"), std::string::npos);
}

// Two ways for a write to fail, with the same demand: a reason is given and the old content stays
// complete. Renaming over a file needs rights on the folder only, so mode 0444 has to be honoured
// by a check of its own.
TEST_F(RegistryStoreTest, AWriteProtectedFileIsLockedAndAFailedWriteLeavesTheOldFile) {
    Write(path_, kHandFile);
    chmod(path_.c_str(), 0444);
    std::string reason;
    EXPECT_EQ(CheckRegistryFile(path_, &reason), RegistryFileAccess::kLocked);
    EXPECT_FALSE(ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({9, 0, 0, 0})}}, &reason));
    EXPECT_EQ(reason, "the file is read-only");
    EXPECT_EQ(Read(path_), kHandFile);

    // A write the disk refuses part way (here the file-size limit stands in for a full disk).
    chmod(path_.c_str(), 0600);
    EXPECT_EQ(CheckRegistryFile(path_, &reason), RegistryFileAccess::kOk);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // kHandFile is longer than 200 bytes, so rewriting it hits the limit part way. Only the soft
    // limit is lowered, which lets the old one be set again afterwards.
    small.rlim_cur = 200;
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, write fails with EFBIG instead, the error expected below.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = ApplyRegistryEdits(path_, {{kMain, "Lesson", 4, Bytes({9, 0, 0, 0})}}, &reason);
    // The limit covers every file the process writes, so it is lifted before any expectation can
    // print to a redirected log.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(Read(path_), kHandFile);
    int files = 0;
    for (auto& e : fs::directory_iterator(fs::path(path_).parent_path())) ++files, (void)e;
    EXPECT_EQ(files, 1) << "the temporary is gone";
}

// A temporary's name is a dot, the file's name, another dot and six letters or digits. "long000"
// has seven characters, "ab-12c" a dash, and "registry.reg.Ab12Cd" no leading dot, so these stay;
// so do a link, a file of another owner and a file whose lock is held.
TEST_F(RegistryStoreTest, OnlyStaleTemporariesOfOurOwnAreRemoved) {
    const std::string folder = dir_ + "/config/Korvane/";
    Write(path_, kHandFile);
    for (const char* name : {".registry.reg.Ab12Cd", ".registry.reg.zzzzzz", ".registry.reg.held00",
                             ".registry.reg.other0", ".registry.reg.long000", "registry.reg.Ab12Cd",
                             ".registry.reg.ab-12c"})
        Write(folder + name, "partial");
    ASSERT_EQ(symlink(path_.c_str(), (folder + ".registry.reg.link00").c_str()), 0);
    // Giving a file to another user takes root rights on Linux, so without them the test stops
    // here.
    ASSERT_EQ(chown((folder + ".registry.reg.other0").c_str(), 65534, 65534), 0);
    // Another writer is still at work on this one: it holds the lock.
    int held = open((folder + ".registry.reg.held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so opening the file again conflicts with
    // it even inside this same process. That is why no second process is needed.
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // The two are Ab12Cd and zzzzzz, which pass every condition.
    EXPECT_EQ(RemoveStaleRegistryTemporaries(path_), 2);
    close(held);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".registry.reg.ab-12c", ".registry.reg.held00",
                                              ".registry.reg.link00", ".registry.reg.long000",
                                              ".registry.reg.other0", "registry.reg",
                                              "registry.reg.Ab12Cd"}));
    EXPECT_EQ(Read(path_), kHandFile);
}

// Splits the number into four bytes, lowest first: 1 becomes 01 00 00 00. The key is the same path
// as kMain.
RegistryEdit DwordEdit(const std::string& name, std::uint32_t v) {
    return {"Software\\Korvane\\Tavrel - 33",
            name,
            4,
            {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

// Two readers that write at the same moment: each re-read and replace happens under the folder's
// lock, so neither replaces the file with a copy that lacks what the other just wrote.
TEST_F(RegistryStoreTest, WritersInTwoProcessesKeepEachOthersValues) {
    // Many lines to re-read, so that the writes are slow enough to overlap.
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Foreign]\n";
    for (int i = 0; i < 3000; ++i) text += "\"V" + std::to_string(i) + "\"=dword:00000001\n";
    Write(path_, text);
    constexpr int kWrites = 40;
    std::vector<pid_t> children;
    for (const char* who : {"A", "B"}) {
        // Separate processes are used so that the lock has to work between programs, not just
        // between calls in one.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // A failed expectation in the child would not reach the parent's results, so the child
        // reports through its exit code. The write comes before "&& ok", so an earlier failure
        // does not skip the remaining writes.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kWrites; ++i)
                ok = ApplyRegistryEdits(path_, {DwordEdit(who + std::to_string(i), 1)}) && ok;
            // _exit leaves at once, without returning into the test framework. Otherwise the child
            // would run TearDown and delete the folder while the other writer still needs it.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Both children must have ended before the file is read, or values still to come would be
        // counted as missing.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistryDocument doc = ParseRegistryText(Read(path_));
    int missing = 0;
    // Looks for A0 to A39 and B0 to B39. A lost update would drop a name, as the writers do not
    // share any.
    for (const char* who : {"A", "B"})
        for (int i = 0; i < kWrites; ++i)
            if (!FindRegistryValue(doc, "Software\\Korvane\\Tavrel - 33", who + std::to_string(i)))
                ++missing;
    EXPECT_EQ(missing, 0);
    // V2999 is the last of the foreign lines, so finding it shows that the rewrites did not cut
    // the block short.
    EXPECT_NE(FindRegistryValue(doc, "Foreign", "V2999"), nullptr);
}

}  // namespace
}  // namespace tavrel
