// volc: the compressor against the reader's decoder, markup to bytes, error reports, and the
// dump / build round trip of the test volume through the built volc binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "content/records.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "volc/volc.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using volc::Bytes;

bool Exists(int n, const void*) {
    // The volume these tests pretend to have holds articles 1 to 3, so a link to 2 compiles and
    // one to 9 is refused.
    return n >= 1 && n <= 3;
}

Bytes Str(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Decodes volc's token stream with the reader's Decompress.
Bytes ReaderDecode(const Bytes& tokens, std::size_t t) {
    // Both sizes are cut to 16 bits for the descriptor, so tokens and t must stay within 65535.
    // The decoder writes a NUL after the t bytes, and its buffer is released here once copied. A
    // failed decode comes back as text, so it shows up as a mismatch.
    std::uint32_t err = 0;
    std::uint8_t* out =
        Decompress(RecordDescriptor{tokens.data(), static_cast<std::uint16_t>(tokens.size()),
                                    static_cast<std::uint16_t>(t)},
                   &err);
    if (out == nullptr) return Str("<null>");
    Bytes b(out, out + t);
    EXPECT_EQ(out[t], 0);
    RtFree(out);
    return b;
}

TEST(VolcCompressTest, RandomAndTextLikeInputsDecodeToThemselves) {
    std::mt19937 rng(33);
    const std::string words[] = {"a", "bc", "def", "ghij", "klmno", "xyz", "uvw", "ab"};
    for (int round = 0; round < 300; ++round) {
        // 280 rounds take 1 to 3000 bytes, then 20 take 60000 to 65534, just under the 16-bit
        // limit. The fixed seed repeats the same inputs on each run, so a reported round can be
        // reproduced.
        const std::size_t n = round < 280 ? 1 + rng() % 3000 : 60000 + rng() % 5535;
        Bytes text;
        // Large inputs are text-like: 60 KB of random bytes does not fit a record's 16-bit P.
        const int shape = round < 280 ? round % 4 : 2 + round % 2;
        while (text.size() < n) {
            if (shape == 0) {  // any byte, escapes included
                text.push_back(static_cast<std::uint8_t>(rng()));
            } else if (shape == 1) {  // few symbols: long overlapping repeats
                text.push_back(static_cast<std::uint8_t>("ab\x01\x80"[rng() % 4]));
            } else {  // words, spaces, NULs and item bytes as articles have them
                const std::string& w = words[rng() % 8];
                text.insert(text.end(), w.begin(), w.end());
                const unsigned r = rng() % 10;
                text.push_back(r == 0 ? 0 : r == 1 ? 0xB1 : ' ');
            }
        }
        text.resize(n);
        const Bytes tokens = volc::Compress(text.data(), text.size());
        ASSERT_LE(tokens.size(), 0xFFFFu);
        ASSERT_EQ(ReaderDecode(tokens, text.size()), text) << "round " << round << " size " << n;
        // The ratio is asked only of word text from 500 bytes up: shorter input has little behind
        // it to refer back to, and random bytes need not shrink.
        if (shape >= 2 && n >= 500) {
            EXPECT_LT(tokens.size(), text.size() * 2 / 3) << "round " << round;
        }
    }
}

TEST(VolcCompressTest, UsesEveryTokenKind) {
    // Repeats, a space before a letter, bytes that need a literal run, plain bytes.
    const Bytes text = Str("abcabcabcabc x\x01\x02\xF0.");
    const Bytes tokens = volc::Compress(text.data(), text.size());
    bool pair = false, space = false, run = false;
    // Walks the stream token by token. 0x80 to 0xBF opens a two-byte token, 0xC0 and up is one
    // byte for a space and a letter, and 1 to 8 announces that many literal bytes. Operand bytes
    // must be skipped, or the literal 0xF0 would be counted as a space token.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::uint8_t b = tokens[i];
        if (b >= 0x80 && b < 0xC0)
            pair = true, ++i;
        else if (b >= 0xC0)
            space = true;
        else if (b >= 1 && b <= 8)
            run = true, i += b;
    }
    EXPECT_TRUE(pair && space && run);
    EXPECT_EQ(ReaderDecode(tokens, text.size()), text);
}

TEST(VolcRecordTest, HeaderAndLimits) {
    std::string reason;
    const Bytes text = Str("hello hello hello");
    const Bytes r = volc::BuildRecord(40, 40, text, reason);
    ASSERT_FALSE(r.empty()) << reason;
    // Numbers are 16-bit, high byte first. p is the size of the tokens, which start at byte 10 and
    // are followed by four zeros. The first number counts what comes after it up to the end of the
    // tokens: 8 header bytes plus p. Bytes 8 and 9 hold the unpacked size, so 65535 bytes of text
    // fit and 65536 do not.
    const std::size_t p = (r[6] << 8) | r[7];
    EXPECT_EQ((r[0] << 8) | r[1], static_cast<int>(p + 8));
    EXPECT_EQ(r[3], 40);
    EXPECT_EQ(r[5], 40);
    EXPECT_EQ((r[8] << 8) | r[9], static_cast<int>(text.size()));
    EXPECT_EQ(r.size(), 10 + p + 4);
    EXPECT_EQ(Bytes(r.end() - 4, r.end()), Bytes(4, 0));
    EXPECT_EQ(volc::BuildRecord(1, 1, Bytes(65536, 'a'), reason), Bytes());
    EXPECT_NE(reason.find("65,535"), std::string::npos);
    EXPECT_FALSE(volc::BuildRecord(1, 1, Bytes(65535, 'a'), reason).empty());
}

// Letters run from alef as 'a' to tav as '{'. The line is reversed and brackets are mirrored,
// while digits and Latin words keep their own order, so 12 stays 12 in the second row. As '{' is
// taken by tav, a real '{' is stored as '~'.
TEST(VolcMarkupTest, HebrewRunsInVisualOrder) {
    struct Row {
        const char* logical;
        const char* stored;
    } rows[] = {
        {"אב", "ba"},   {"(פרק 12)", "(12 xyu)"}, {"רש״י מאמר־המשך ח׳", "'h kzoe-yoao j\"zy"},
        {"{א}", "~a}"}, {"ספר ABC", "ABC yur"},   {"ת", "{"},
    };
    for (const Row& r : rows) {
        std::u32string chars;
        volc::Diagnostics diag;
        Bytes out;
        ASSERT_TRUE(volc::DecodeUtf8(r.logical, {"t", 1, 1}, chars, diag));
        ASSERT_TRUE(volc::HebrewToBytes(chars, {"t", 1, 1}, out, diag)) << diag.Joined();
        EXPECT_EQ(std::string(out.begin(), out.end()), r.stored) << r.logical;
        // The way back is compared on bytes, not on Unicode text: decoding the stored bytes and
        // encoding the result must give them again. chars is used a second time, so DecodeUtf8 has
        // to replace its contents, not append.
        std::string back;
        ASSERT_TRUE(volc::HebrewFromBytes(out.data(), out.size(), back)) << r.logical;
        Bytes again;
        ASSERT_TRUE(volc::DecodeUtf8(back, {"t", 1, 1}, chars, diag));
        ASSERT_TRUE(volc::HebrewToBytes(chars, {"t", 1, 1}, again, diag));
        EXPECT_EQ(again, out) << r.logical;
    }
}

TEST(VolcMarkupTest, ArticleItems) {
    const std::string source =
        "# comment\n"
        "@title אב\n"
        "\n"
        "  גד  \n"
        "@back\n"
        "@link 2 אב\n"
        "@rule 100\n"
        "@rule 24\n"
        "@latin Ab ~c\n"
        "@item B1 40 א\n"
        "@item C7 A0\n";
    Bytes text;
    volc::Diagnostics diag;
    ASSERT_TRUE(volc::CompileArticle("01.txt", source, Exists, nullptr, text, diag))
        << diag.Joined();
    // An item is two bytes, its content and a NUL; comment and blank lines add none. A rule's
    // second byte is 0xA0 plus half the width: 100 gives 0xA0 + 50 = 0xD2, and 24 gives 0xAC.
    // Hebrew is stored reversed, while the Latin item keeps its order and its '~'.
    const Bytes expected = {0xDC, 0x00, 'b',  'a',  0,                   // title
                            0xB1, 0x00, 'd',  'c',  0,                   // body, trimmed
                            0xC7, 0xA0, 0xFF, 0xFF, '<',  '<',  '<', 0,  // back link
                            0xD7, 0xA0, 0x02, ' ',  'b',  'a',  0,       // article link
                            0xC7, 0xD2, 0,    0xC7, 0xAC, 0,             // rules
                            0x41, 0x00, 'A',  'b',  ' ',  '~',  'c', 0,  // Latin
                            0xB1, 0x40, 'a',  0,    0xC7, 0xA0, 0,  // marker level 1, pixel rule
                            0,    0,    0};                         // end mark and two zeros
    EXPECT_EQ(text, expected);
}

TEST(VolcMarkupTest, IndexEntries) {
    Bytes data;
    volc::Diagnostics diag;
    ASSERT_TRUE(volc::CompileIndex("index.txt", "@article 3 8C 1 אב\n@group 3FDE 01 2 ג\n", Exists,
                                   nullptr, data, diag))
        << diag.Joined();
    // An entry starts with a number, low byte first, whose high bits tell the kind: article 3
    // becomes 0x4003, and group 3FDE becomes 0x3FDE + 0x8000 = 0xBFDE. Two more bytes and the text
    // with its NUL follow, and five further zeros close the data.
    const Bytes expected = {0x03, 0x40, 0x8C, 1, 'b', 'a', 0, 0xDE, 0xBF,
                            0x01, 2,    'c',  0, 0,   0,   0, 0,    0};
    EXPECT_EQ(data, expected);
}

// Columns count characters from 1, not bytes: the tilde after "@title " and one Hebrew letter is
// column 9, though that letter takes two bytes. Leading spaces count as well, so the indented
// @bold is at column 3. Only the start of the first message is compared, so a row may leave out
// its end.
TEST(VolcMarkupTest, BadInputsNameFileLineAndColumn) {
    struct Row {
        const char* name;
        const char* source;
        const char* message;
    } rows[] = {
        {"niqqud", "@title אב\nשָׁלום\n",
         "x.txt:2:2: niqqud or cantillation mark in a Hebrew item (U+05"},
        {"lower-case letter in a Hebrew item", "@title אב\n@note אבc\n",
         "x.txt:2:9: lower-case Latin letter in a Hebrew item (U+0063 'c')"},
        {"link to a missing article", "@title אב\n@link 9 אב\n",
         "x.txt:2:7: link to article 9, which the volume lacks"},
        {"unknown directive", "@title אב\n  @bold אב\n", "x.txt:2:3: unknown directive '@bold'"},
        {"Hebrew in a Latin item", "@title אב\n@latin Abא\n",
         "x.txt:2:10: Hebrew in a Latin item (U+05D0 'א')"},
        {"tilde in a Hebrew item", "@title א~\n", "x.txt:1:9: '~' in a Hebrew item"},
        {"control character", "@title א\tב\n", "x.txt:1:9: control character (U+0009)"},
        {"no title first", "אב\n", "x.txt:1:1: an article starts with @title"},
        {"odd rule width", "@title א\n@rule 33\n", "x.txt:2:7: rule width"},
        {"text after a rule", "@title א\n@rule 24 א\n", "x.txt:2:10: unexpected text"},
        {"text after a back link", "@title א\n@back x\n", "x.txt:2:7: unexpected text"},
        {"empty article", "# nothing\n", "x.txt:1:1: article has no items"},
        {"malformed UTF-8", "@title א\xFF\n", "x.txt:1:9: malformed UTF-8"},
    };
    for (const Row& r : rows) {
        Bytes text;
        volc::Diagnostics diag;
        EXPECT_FALSE(volc::CompileArticle("x.txt", r.source, Exists, nullptr, text, diag))
            << r.name;
        ASSERT_FALSE(diag.empty()) << r.name;
        EXPECT_EQ(diag.lines[0].rfind(r.message, 0), 0u) << r.name << ": " << diag.lines[0];
    }
}

TEST(VolcMarkupTest, TextBeyond65535BytesIsAnError) {
    std::string source = "@title א\n";
    // A line becomes 2 + 100 + 1 = 103 bytes, so 700 of them make 72,100. Capitals are used
    // because a Hebrew item refuses lower-case Latin letters. The overflow must be reported once,
    // not per line.
    for (int i = 0; i < 700; ++i) source += std::string(100, 'A') + "\n";
    Bytes text;
    volc::Diagnostics diag;
    EXPECT_FALSE(volc::CompileArticle("x.txt", source, Exists, nullptr, text, diag));
    ASSERT_EQ(diag.lines.size(), 1u);
    EXPECT_NE(diag.lines[0].find("65,535"), std::string::npos) << diag.lines[0];
}

// ---- the volc binary ----------------------------------------------------------------------------

struct VolcRun {
    // The exit code, or -1 when the command did not exit normally, a value no exit code can have.
    int status;
    std::string err;
};

VolcRun Volc(const std::string& args) {
    // Tests run as parallel processes, and other builds may run them at the same time: each run
    // gets its own stderr file.
    static int runs = 0;
    const std::string errFile =
        (fs::temp_directory_path() /
         ("volc_test_stderr_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".txt"))
            .string();
    // The command goes through the shell, so args splits at spaces and the paths in it must
    // contain none. Only stderr is captured.
    const std::string cmd = std::string(TAVREL_VOLC) + " " + args + " 2>" + errFile;
    const int rc = std::system(cmd.c_str());
    std::string err;
    volc::ReadFile(errFile, err);
    fs::remove(errFile);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, err};
}

class VolcBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in the buffer itself, so the string must be writable and dir_
        // can be set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "volc_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

std::map<std::string, std::string> FilesOf(const std::string& dir) {
    // The map orders by file name, so two directories compare equal whatever order the iterator
    // lists them in.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        volc::ReadFile(e.path().string(), files[e.path().filename().string()]);
    }
    return files;
}

// Goes from volume to records, on to dumped sources, and to records again. The records are
// compared, not the sources, since comments and blank lines in the markup do not reach the
// records.
TEST_F(VolcBinaryTest, DumpThenBuildGivesIdenticalRecords) {
    const std::string volume = std::string(TAVREL_SOURCE_DIR) + "/tests/volume";
    ASSERT_EQ(Volc("records " + volume + " " + Path("rec")).status, 0);
    const VolcRun dump = Volc("dump " + Path("rec") + " " + Path("src"));
    ASSERT_EQ(dump.status, 0) << dump.err;
    ASSERT_EQ(Volc("records " + Path("src") + " " + Path("again")).status, 0);
    const auto first = FilesOf(Path("rec"));
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first.count("1006.rec"), 1u);
    EXPECT_EQ(first.count("32767.rec"), 1u);
    EXPECT_EQ(FilesOf(Path("again")), first);
}

TEST_F(VolcBinaryTest, BuildIsDeterministicAndNamesItsSource) {
    const std::string volume = std::string(TAVREL_SOURCE_DIR) + "/tests/volume";
    ASSERT_EQ(Volc("build " + volume + " " + Path("a.cpp")).status, 0);
    ASSERT_EQ(Volc("build " + volume + " " + Path("b.cpp")).status, 0);
    std::string a, b;
    ASSERT_TRUE(volc::ReadFile(Path("a.cpp"), a));
    ASSERT_TRUE(volc::ReadFile(Path("b.cpp"), b));
    // Only the output name in the command line differs.
    EXPECT_EQ(a.substr(a.find('\n', a.find("Command:"))),
              b.substr(b.find('\n', b.find("Command:"))));
    EXPECT_NE(a.find("from the volume sources in tests/volume/"), std::string::npos);
    // The paths are shortened, so the output does not depend on where the source tree lies.
    EXPECT_NE(a.find("volc build tests/volume a.cpp"), std::string::npos);
    EXPECT_EQ(a.find(TAVREL_SOURCE_DIR), std::string::npos) << "no absolute path";
    EXPECT_NE(a.find("const RecordTable kVolumeRecords = {kEntries, 7};"), std::string::npos);
}

TEST_F(VolcBinaryTest, BadInputFailsWithoutOutput) {
    fs::create_directories(Path("vol"));
    {
        std::FILE* f = std::fopen(Path("vol/01.txt").c_str(), "w");
        std::fputs("@title אב\n@link 2 גד\n@frame x\n", f);
        std::fclose(f);
    }
    // One run must report both mistakes, so compiling goes on after the first. Article 2 is
    // missing because the folder holds only 01.txt. Bad input exits with 1 and leaves neither file
    // nor folder behind; an unknown command exits with 2.
    const VolcRun r = Volc("build " + Path("vol") + " " + Path("out.cpp"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("01.txt:2:7: link to article 2, which the volume lacks"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("01.txt:3:1: unknown directive '@frame'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.cpp")));
    EXPECT_EQ(Volc("records " + Path("vol") + " " + Path("rec")).status, 1);
    EXPECT_FALSE(fs::exists(Path("rec")));
    EXPECT_EQ(Volc("frobnicate a b").status, 2);
}

}  // namespace
}  // namespace tavrel
