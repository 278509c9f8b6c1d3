// Article records: LoadRecord's codes, the PalmDoc decoder's edge cases and damaged data, and the
// records of the compiled test volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "content/palmdoc.h"
#include "content/records.h"
#include "platform/fake/fake.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/records.h"

namespace tavrel {

// Checks record loading at several depths: PalmDocDecode on bare tokens, Decompress on a
// descriptor, UnpackRecord on a payload, LoadRecord and KeptRecordText on whole records. Most
// inputs are built here with MakeRecord and either handed over directly or installed in the fake
// platform's record table, where article n has id 1000 + n and the index has id 32767. Results
// come back as an allocated text or null, plus an error code and, for damaged data, a recorded
// message box. The fake's tables and counters are shared between tests, so the fixture resets them
// around each one.
extern const RecordTable kVolumeRecords;  // the compiled test volume (tests/volume)

namespace {

using Bytes = std::vector<std::uint8_t>;
// Put into err before a call, so that a test can tell "no code was stored" from any code the
// loader does store.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Takes ints so that rows can mix characters with values above 0x7F, such as 0xE2, without a cast
// at each one; each value is cut to its low byte.
Bytes B(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}
// Keeps embedded NULs, but only if the string already has them: a plain literal converts up to its
// first NUL, so callers that need zeros build the string with an explicit length.
Bytes Str(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A record as volc writes it: payload length P + 8, tags, P, T, tokens, four zero bytes.
Bytes MakeRecord(const Bytes& tokens, std::uint16_t t) {
    // All lengths are big-endian. For "abc" p is 3, the stored payload length 11 and the whole
    // record 17 bytes: six of header, then P, T, three tokens and four zeros. Since t is written
    // as given, a test can claim more or less text than the tokens make.
    const std::size_t p = tokens.size();
    Bytes r(10 + p + 4, 0);
    r[0] = static_cast<std::uint8_t>((p + 8) >> 8);
    r[1] = static_cast<std::uint8_t>((p + 8) & 0xFF);
    r[3] = r[5] = 35;
    r[6] = static_cast<std::uint8_t>(p >> 8);
    r[7] = static_cast<std::uint8_t>(p & 0xFF);
    r[8] = static_cast<std::uint8_t>(t >> 8);
    r[9] = static_cast<std::uint8_t>(t & 0xFF);
    std::copy(tokens.begin(), tokens.end(), r.begin() + 10);
    return r;
}

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::ClearRecords();
        fake::ResetMessageBoxes();
        fake::ResetAllocations();
    }
    void TearDown() override {
        fake::ClearRecords();
        fake::ResetMessageBoxes();
        fake::ResetAllocations();
    }
    // Loads article 1 from the given record bytes; the text (without its NUL) or "<null>".
    static std::string Load(const Bytes& record, std::uint32_t& err) {
        // Replaces whatever article 1 held, so a test may call this repeatedly with different
        // bytes. The result is read as a C string and therefore ends at the first NUL in the text;
        // tests whose text holds NULs compare the buffer with memcmp instead.
        fake::PutRecord(1001, record);
        err = kUntouched;
        std::uint8_t* text = LoadRecord(1, &err);
        if (text == nullptr) return "<null>";
        std::string s(reinterpret_cast<char*>(text));
        RtFree(text);
        return s;
    }
    // Decodes the payload of the given record bytes as UnpackRecord does (no end-mark check).
    static std::string Unpack(const Bytes& record, std::uint32_t& err) {
        err = kUntouched;
        // The payload starts at byte 6, with P, and its length comes from the vector's size, so
        // the length stored in bytes 0 and 1 plays no part here.
        std::uint8_t* text =
            UnpackRecord(record.data() + 6, static_cast<std::uint16_t>(record.size() - 6), &err);
        if (text == nullptr) return "<null>";
        std::string s(reinterpret_cast<char*>(text));
        RtFree(text);
        return s;
    }
};

// Every row must return null; they differ in the code and in whether a message appears. The good
// record stays installed for numbers 0, -3 and 48, so those rows can fail only because of the
// number. An empty record that is installed and one that is absent must give different codes.
TEST_F(RecordsTest, LoadRecordCodes) {
    const Bytes good = MakeRecord(Str("abc"), 3);
    struct Row {
        const char* name;
        int number;
        bool install;
        Bytes record;
        std::uint32_t code;  // kUntouched: no code stored
    } rows[] = {
        {"number 0: no code", 0, true, good, kUntouched},
        {"negative number: no code", -3, true, good, kUntouched},
        {"number 48 does not exist", 48, true, good, kRecordMissing},
        {"record missing", 1, false, {}, kRecordMissing},
        {"record of size 0", 1, true, {}, kRecordUnloadable},
        {"record shorter than its header", 1, true, B({0, 9, 0}), kRecordBadHeader},
        {"payload length below 5", 1, true, B({0, 4, 0, 0, 0, 0, 0, 1, 0, 1, 'a'}),
         kRecordBadHeader},
        {"compressed length 0", 1, true, B({0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
         kRecordBadHeader},
        {"text length 0", 1, true, MakeRecord(Str("abc"), 0), kRecordNoText},
        {"stream ends early", 1, true, MakeRecord(Str("ab"), 5), kRecordBufferError},
    };
    for (const Row& r : rows) {
        fake::ClearRecords();
        fake::ResetMessageBoxes();
        if (r.install) fake::PutRecord(1001, r.record);
        std::uint32_t err = kUntouched;
        std::uint8_t* text = LoadRecord(r.number, &err);
        EXPECT_EQ(text, nullptr) << r.name;
        RtFree(text);
        EXPECT_EQ(err, r.code) << r.name;
        // Only the buffer error is shown to the user; the other failures are reported through the
        // code alone.
        EXPECT_EQ(fake::ShownMessages().size(), r.code == kRecordBufferError ? 1u : 0u) << r.name;
    }
}

// With no place for the code, a failure must still return null, and damaged data must still raise
// its message box.
TEST_F(RecordsTest, NullErrIsAllowed) {
    EXPECT_EQ(LoadRecord(48, nullptr), nullptr);
    fake::PutRecord(1001, MakeRecord(Str("ab"), 5));
    EXPECT_EQ(LoadRecord(1, nullptr), nullptr);
    EXPECT_EQ(fake::ShownMessages().size(), 1u);
}

TEST_F(RecordsTest, BufferErrorShowsTheMessageWithTheDefaultCaption) {
    std::uint32_t err;
    EXPECT_EQ(Load(MakeRecord(Str("ab"), 5), err), "<null>");
    EXPECT_EQ(err, kRecordBufferError);
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    const fake::ShownMessage& m = fake::ShownMessages()[0];
    EXPECT_EQ(m.owner, nullptr);
    EXPECT_EQ(m.text, "UnCompress() buffer error!");
    EXPECT_TRUE(m.defaultCaption);
    EXPECT_EQ(m.style, kMbOk);
}

// A pair of bytes from 0x80 to 0xBF is a back-reference: the low three bits plus 3 are the count,
// the eleven bits above them the distance. 0x80 0x0F gives distance 1 and count 10; 0x80 0x18
// gives distance 3 and count 3. A byte from 0xC0 up is a space and the byte with its top bit
// flipped, so 0xE2 makes " b". Tokens that would pass T are cut there, while a stream that cannot
// reach T is an error.
TEST_F(RecordsTest, TokenStreams) {
    struct Row {
        const char* name;
        Bytes tokens;
        std::uint16_t t;
        std::string expected;  // "<null>": the buffer error
    } rows[] = {
        {"plain bytes", Str("hello"), 5, "hello"},
        {"space pair", B({'a', 0xE2}), 3, "a b"},
        {"space pair with one byte left keeps the space", B({'a', 'b', 0xC1}), 3, "ab "},
        {"distance 1 count 10 repeats the last byte", B({'x', 0x80, 0x0F}), 11,
         std::string(11, 'x')},
        {"back-reference copies from distance 3", B({'a', 'b', 'c', 0x80, 0x18}), 6, "abcabc"},
        {"back-reference cut at T", B({'a', 0x80, 0x0F}), 4, "aaaa"},
        {"literal run", B({0x03, 0x80, 0xFF, 0x01}), 3, "\x80\xFF\x01"},
        {"literal run of 8 cut at T", B({0x08, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), 5,
         "abcde"},
        {"bytes left over are ignored", Str("abcdef"), 2, "ab"},
        {"stream ends early", Str("ab"), 5, "<null>"},
        {"literal run past P", B({0x05, 'a', 'b'}), 5, "<null>"},
        {"back-reference without its second byte", B({'a', 0x80}), 5, "<null>"},
        {"distance 0", B({'a', 0x80, 0x00}), 5, "<null>"},
        {"distance before the start of the output", B({'a', 0x80, 0x10}), 5, "<null>"},
    };
    for (const Row& r : rows) {
        fake::ResetMessageBoxes();
        std::uint32_t err;
        EXPECT_EQ(Unpack(MakeRecord(r.tokens, r.t), err), r.expected) << r.name;
        // A successful decode must leave err as it was; it does not store a success code.
        EXPECT_EQ(err, r.expected == "<null>" ? kRecordBufferError : kUntouched) << r.name;
    }
}

// The token format decoded one byte at a time with every bound checked, the way the table above
// reads it: what the decoder's block-copying loop must agree with, far from the ends as near them.
bool ByteByByte(const Bytes& in, std::size_t t, Bytes& out) {
    out.assign(t, 0);
    std::size_t i = 0, o = 0;
    // Stops as soon as t bytes are made, so leftover input is ignored. Running out of input
    // between tokens is not caught here but by the final comparison of o with t.
    while (o < t && i < in.size()) {
        const unsigned b = in[i++];
        if (b >= 1 && b <= 8) {
            // The o < t test comes before the input check, so a run cut at t succeeds even if its
            // remaining bytes are absent from the input.
            for (unsigned k = 0; k < b && o < t; ++k) {
                if (i >= in.size()) return false;
                out[o++] = in[i++];
            }
        } else if (b < 0x80) {
            // Zero lands here too: it is outside 1 to 8 and stands for itself.
            out[o++] = static_cast<std::uint8_t>(b);
        } else if (b < 0xC0) {
            if (i >= in.size()) return false;
            const unsigned v = (b << 8) | in[i++];
            const std::size_t d = (v >> 3) & 0x7FF;
            // A distance may reach back to the first output byte but no further: with one byte
            // made, distance 1 is valid and distance 2 is damage.
            if (d == 0 || d > o) return false;
            // Copying one byte at a time lets the source overlap bytes written by this same token,
            // so distance 1 repeats the last byte. A block copy of the whole count would read
            // output that is not there yet.
            for (unsigned k = 0; k < (v & 7) + 3 && o < t; ++k, ++o) out[o] = out[o - d];
        } else {
            out[o++] = ' ';
            if (o < t) out[o++] = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    return o == t;
}

TEST_F(RecordsTest, LongStreamsDecodeAsByteByByte) {
    // Random streams of every token kind: back-references at every distance from 1 (overlapping
    // copies) to a little past the output (damaged), literal runs near the end of the input, and
    // T at, below and above what the stream makes.
    std::mt19937 random(17);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        Bytes tokens;
        std::size_t made = 0;
        const unsigned n = 1 + pick(200);
        for (unsigned k = 0; k < n; ++k) {
            switch (pick(4)) {
                case 0:
                    // Plain bytes run from 0x09 to 0x7F; anything from 1 to 8 would be read as a
                    // run length and swallow the tokens after it.
                    tokens.push_back(static_cast<std::uint8_t>(0x09 + pick(0x77)));
                    made += 1;
                    break;
                case 1: {
                    const unsigned run = 1 + pick(8);
                    tokens.push_back(static_cast<std::uint8_t>(run));
                    for (unsigned j = 0; j < run; ++j)
                        tokens.push_back(static_cast<std::uint8_t>(pick(256)));
                    made += run;
                    break;
                }
                case 2: {
                    // A quarter of the distances are 1 to 12, where copies of up to ten bytes
                    // often overlap themselves. The rest range up to made + 3, so a few point
                    // before the start of the output and must be refused.
                    const unsigned d =
                        pick(4) == 0 ? 1 + pick(12) : 1 + pick(static_cast<unsigned>(made) + 3);
                    const unsigned c = pick(8);
                    // 0x8000 marks the pair as a back-reference, and the mask keeps the distance
                    // from spilling into the bits above it. The lead byte therefore stays within
                    // 0x80 to 0xBF.
                    const unsigned v = 0x8000 | ((d & 0x7FF) << 3) | c;
                    tokens.push_back(static_cast<std::uint8_t>(v >> 8));
                    tokens.push_back(static_cast<std::uint8_t>(v & 0xFF));
                    made += c + 3;
                    break;
                }
                default:
                    tokens.push_back(static_cast<std::uint8_t>(0xC0 + pick(0x40)));
                    made += 2;
            }
        }
        // One stream in eight loses between one byte and all of them, which can split the last
        // token. There is at least one token, so the size is not zero and the subtraction cannot
        // wrap; made still counts the lost output.
        if (pick(8) == 0)
            tokens.resize(tokens.size() - 1 - pick(static_cast<unsigned>(tokens.size())));
        // T falls from two below to two above the output counted in made, and is at least 1. The
        // arithmetic is signed because made + pick(5) can be less than 2, which would wrap as an
        // unsigned value.
        const auto t =
            static_cast<std::size_t>(std::max<long>(1, static_cast<long>(made + pick(5)) - 2));
        Bytes expected, got(t, 0);
        const bool ok = ByteByByte(tokens, t, expected);
        ASSERT_EQ(PalmDocDecode(tokens.data(), tokens.size(), got.data(), t), ok)
            << "round " << round;
        // After a failure only the verdict has to match, since the two decoders may have written
        // different amounts before giving up.
        if (ok) {
            ASSERT_EQ(got, expected) << "round " << round;
        }
    }
}

TEST_F(RecordsTest, KeptTextIsDecodedOnceAndFollowsAChangedRecord) {
    // The tokens of an article of one item (attribute 0xB1 as a literal run of one byte,
    // parameter, text, terminator), its end mark and two zeros.
    auto article = [](const std::string& word) {
        return Str(std::string("\x01\xB1\x00", 3) + word + std::string(4, '\0'));
    };
    // The item's text, or "<null>".
    auto text = [](const std::uint8_t* t) {
        return t ? std::string(reinterpret_cast<const char*>(t + 2)) : "<null>";
    };
    fake::PutRecord(1001, MakeRecord(article("abcde"), 11));
    std::size_t size = 0;
    EXPECT_EQ(text(KeptRecordText(1, nullptr, &size)), "abcde");
    EXPECT_EQ(size, 11u);  // T: the text with its end mark and zeros
    const int allocations = fake::AllocationCount();
    size = 0;
    EXPECT_EQ(text(KeptRecordText(1, nullptr, &size)), "abcde");
    EXPECT_EQ(fake::AllocationCount(), allocations) << "kept, not decoded again";
    EXPECT_EQ(size, 11u);

    fake::PutRecord(1001, MakeRecord(article("vwxyz"), 11));  // the same size, other bytes
    EXPECT_EQ(text(KeptRecordText(1, nullptr)), "vwxyz");

    // A damaged record is not kept: each call reports it again.
    fake::PutRecord(1001, MakeRecord(Str("ab"), 5));
    std::uint32_t err = kUntouched;
    EXPECT_EQ(KeptRecordText(1, &err), nullptr);
    EXPECT_EQ(KeptRecordText(1, &err), nullptr);
    EXPECT_EQ(err, kRecordBufferError);
    EXPECT_EQ(fake::ShownMessages().size(), 2u);

    fake::RemoveRecord(1001);
    err = kUntouched;
    EXPECT_EQ(KeptRecordText(1, &err), nullptr);
    EXPECT_EQ(err, kRecordMissing);
    err = kUntouched;
    EXPECT_EQ(KeptRecordText(48, &err), nullptr);
    EXPECT_EQ(err, kRecordMissing);
    ReleaseKeptRecords();
}

TEST_F(RecordsTest, BufferHoldsTheTextANulAndAZeroSpareByte) {
    // Decompress straight into a known size: T + 2 bytes, NUL at T, spare byte zeroed.
    const Bytes tokens = B({0x01, 0x00, 'x', 0x00});  // a literal NUL, x, NUL
    std::uint32_t err = kUntouched;
    // Four token bytes make three text bytes, as 0x01 0x00 is a run holding one NUL. The five
    // bytes compared are those three, the NUL at T and the spare one, so memcmp is needed to see
    // past the first byte.
    std::uint8_t* text = Decompress(RecordDescriptor{tokens.data(), 4, 3}, &err);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(0, std::memcmp(text, "\0x\0\0\0", 5));
    EXPECT_EQ(err, kUntouched);
    RtFree(text);
}

TEST_F(RecordsTest, DecompressWithoutSourceOrMemory) {
    std::uint32_t err = kUntouched;
    EXPECT_EQ(Decompress(RecordDescriptor{nullptr, 3, 3}, &err), nullptr);
    EXPECT_EQ(err, kRecordNoText);
    const Bytes tokens = Str("abc");
    fake::FailAllocations(0, 1);
    EXPECT_EQ(Decompress(RecordDescriptor{tokens.data(), 3, 3}, &err), nullptr);
    EXPECT_EQ(err, kRecordNoMemory) << "no memory is not a missing record";
    EXPECT_TRUE(fake::ShownMessages().empty());
}

TEST_F(RecordsTest, LengthsBeyondTheRecordAreNeverRead) {
    // P claims more than the payload holds: the buffer error, even though T could be met.
    Bytes r = MakeRecord(Str("abcdef"), 3);
    r[6] = 0x00, r[7] = 0x40;  // P = 64, payload length 14
    std::uint32_t err;
    EXPECT_EQ(Load(r, err), "<null>");
    EXPECT_EQ(err, kRecordBufferError);

    // A payload length larger than the record is cut to the bytes the record holds.
    fake::ResetMessageBoxes();
    // The text carries its terminator, end mark and two zeros, because LoadRecord refuses a text
    // without them. Only the stored payload length is then made too large.
    r = MakeRecord(Str(std::string("abc\0\0\0\0", 7)), 7);
    r[0] = 0x7F, r[1] = 0xFF;
    EXPECT_EQ(Load(r, err), "abc");
    // Sixteen bytes leave a payload of ten: four for P and T and six of the seven tokens that P
    // promises.
    r.resize(16);  // P = 7 but only six token bytes and no trailer are left
    EXPECT_EQ(Load(r, err), "<null>");
    EXPECT_EQ(err, kRecordBufferError);
}

TEST_F(RecordsTest, ATextWithoutItsEndMarkIsTheBufferError) {
    // Each text decodes cleanly; LoadRecord hands it out only when it ends in its end mark.
    const std::string article = std::string("\xB1\x00x\0", 4);  // one item and its terminator
    const std::string entry = std::string("\x01\x40\x81\x01t\0", 6);
    struct Row {
        const char* name;
        int number;
        std::string text;
        bool loads;
    } rows[] = {
        {"article with terminator, end mark and two zeros", 1, article + std::string(3, '\0'),
         true},
        {"bytes after the end mark are not walked", 1, article + std::string(3, '\0') + "\xB1",
         true},
        {"end mark and one zero", 1, article + std::string(2, '\0'), false},
        {"end mark only", 1, article + std::string(1, '\0'), false},
        {"ending in the last terminator", 1, article, false},
        {"ending inside an item", 1, "\xB1\x00x", false},
        {"ending in an item's param byte", 1, std::string("\xB1\x00", 2), false},
        {"ending in an ItemAttr", 1, "\xB1", false},
        {"index ending in the five-byte marker", kIndexRecordNumber, entry + std::string(5, '\0'),
         true},
        {"index marker of four bytes", kIndexRecordNumber, entry + std::string(4, '\0'), false},
        {"index ending in an entry", kIndexRecordNumber, entry, false},
        {"index ending inside a title", kIndexRecordNumber, entry.substr(0, 5), false},
        {"index marker with a byte set", kIndexRecordNumber, entry + std::string("\0\0\0\0\x01", 5),
         false},
    };
    for (const Row& r : rows) {
        fake::ClearRecords();
        fake::ResetMessageBoxes();
        Bytes tokens;  // each byte as a literal run of one
        // A bare 0xB1 or 0x01 would be read as a token of its own; behind a 0x01 it comes out
        // unchanged. Each text byte therefore costs two token bytes, while T stays the text's own
        // length.
        for (char c : r.text) tokens.insert(tokens.end(), {0x01, static_cast<std::uint8_t>(c)});
        const auto t = static_cast<std::uint16_t>(r.text.size());
        fake::PutRecord(r.number == kIndexRecordNumber ? 32767 : 1000 + r.number,
                        MakeRecord(tokens, t));
        std::uint32_t err = kUntouched;
        std::uint8_t* text = LoadRecord(r.number, &err);
        EXPECT_EQ(text != nullptr, r.loads) << r.name;
        EXPECT_EQ(err, r.loads ? kUntouched : kRecordBufferError) << r.name;
        EXPECT_EQ(fake::ShownMessages().size(), r.loads ? 0u : 1u) << r.name;
        if (text != nullptr) {
            EXPECT_EQ(0, std::memcmp(text, r.text.data(), t)) << r.name;
        }
        RtFree(text);
    }
}

TEST_F(RecordsTest, UnpackRecordReadsTheLengthsFromThePayload) {
    const Bytes payload = B({0, 3, 0, 3, 'a', 'b', 'c', 0, 0, 0, 0});
    std::uint32_t err = kUntouched;
    // "abc" has no end mark and is still returned, as that check belongs to LoadRecord. The second
    // call passes only four bytes, enough for P and T but for no token, and gets the header error.
    std::uint8_t* text = UnpackRecord(payload.data(), 11, &err);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "abc");
    RtFree(text);
    EXPECT_EQ(UnpackRecord(payload.data(), 4, &err), nullptr);
    EXPECT_EQ(err, kRecordBadHeader);
}

TEST_F(RecordsTest, EveryTestVolumeRecordDecodesToItsTextAndEndMarks) {
    fake::SetRecords(kVolumeRecords);
    ASSERT_GE(kVolumeRecords.count, 7u);
    int articles = 0;
    for (std::size_t i = 0; i < kVolumeRecords.count; ++i) {
        const RecordEntry& e = kVolumeRecords.entries[i];
        // T is read from the raw record, independently of the loader, and then used to find the
        // end of the decoded text.
        const std::size_t t = (e.data[8] << 8) | e.data[9];
        const int number = e.id == 32767 ? kIndexRecordNumber : e.id - 1000;
        std::uint32_t err = kUntouched;
        std::uint8_t* text = LoadRecord(number, &err);
        ASSERT_NE(text, nullptr) << e.id;
        EXPECT_EQ(err, kUntouched);
        EXPECT_EQ(text[t], 0) << e.id;
        if (e.id != 32767) {
            ++articles;
            // The last terminator, the end mark and two more zeros.
            EXPECT_EQ(0, std::memcmp(text + t - 4, "\0\0\0\0", 4)) << e.id;
            // Together with the check above this pins the tail to exactly four zeros, so the last
            // item has some text before its terminator.
            EXPECT_NE(text[t - 5], 0) << e.id;
            EXPECT_EQ(text[0], 0xDC) << e.id;  // every article opens with its title
        } else {
            EXPECT_EQ(0, std::memcmp(text + t - 5, "\0\0\0\0\0", 5));
        }
        RtFree(text);
    }
    EXPECT_EQ(articles, 6);
    EXPECT_TRUE(fake::ShownMessages().empty());
    std::uint32_t err = kUntouched;
    // Article 7 is one past the last of the six, so it must be reported as missing even with a
    // full volume installed.
    EXPECT_EQ(LoadRecord(7, &err), nullptr);
    EXPECT_EQ(err, kRecordMissing);
}

TEST_F(RecordsTest, TheLargeTestArticleIsAboutFiftyThousandBytes) {
    fake::SetRecords(kVolumeRecords);
    // Reads the size from the record's T field without decoding. The upper bound stays below
    // 65535, the most that two bytes can hold.
    const RecordBytes r = FindRecord(1006);
    ASSERT_NE(r.data, nullptr);
    const std::size_t t = (r.data[8] << 8) | r.data[9];
    EXPECT_GE(t, 48000u);
    EXPECT_LE(t, 60000u);
}

}  // namespace
}  // namespace tavrel
