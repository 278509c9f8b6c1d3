// Notes in the main window: anchoring, Add Note, the mark and its note, the list, export and
// import, and what the session does with a file it cannot use.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "notes/notes.h"
#include "notes/notes_json.h"
#include "resources/dialog_layout.h"
#include "resources/menu.h"
#include "view/link_focus.h"
#include "view/selection.h"
#include "view_fixture.h"

namespace tavrel::testing {
namespace {

// Drives the notes of the main window through the fake platform and a store file on disk.
// NotesTest gives each test its own temporary folder; OpenTwoItems shows a known article and
// starts the notes, and AddNote and Click then act as a user would. Results are read from the
// store's records, from the view's marks and draw calls, and from the message boxes. The last two
// tests need no window and pass text through NotesToJson and NotesFromJson. The value is the width
// of one character in pixels, which At uses to aim the mouse.
constexpr std::int32_t kChar = 8;

class NotesTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        std::string pattern = ::testing::TempDir() + "tavrel-notes-XXXXXX";
        // mkdtemp writes the final name over the X's in place, so it gets the string's own buffer,
        // and path_ can be built only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The folders between dir_ and the file are not made here, so keeping the first note has
        // to make them as well as the file.
        path_ = dir_ + "/Korvane/tavrel-33/notes.sqlite";
        fake::SetNotesFilePath(path_);
        ClearSelection();
        g_app.font.FontAsciiBase = 224;
    }
    void TearDown() override {
        // The notes stop first, while the window still exists and before the folder that holds the
        // store is removed.
        StopNotes();
        ClearSelection();
        AppTest::TearDown();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // Article 6's window showing two items (as in the selection tests), notes started.
    void OpenTwoItems() {
        ASSERT_NE(Open(6, 0, 9 * kChar + 20), nullptr);
        ASSERT_EQ(SwitchArticle(6, Article({{0x01, 0, "abcd efgh ijkl"}, {0x31, 0, "ihg fed cba"}}),
                                0, false),
                  0);
        StartNotes(window_);
        RenderView(View(), true);
    }
    // Gives the window point b characters from the left end of a shown line, halfway down its
    // height. At(0, 5) lies 5 * 8 = 40 px into the first line, just before "efgh". An index past
    // the last shown line throws from at().
    std::pair<int, int> At(int index, int b) const {
        const std::vector<ShownLine> shown = ShownLines(View(), Top());
        const ShownLine& s = shown.at(static_cast<std::size_t>(index));
        return {s.line->x + b * kChar, s.y + s.line->height / 2};
    }
    // Add Note with the text the user types (empty: Cancel).
    void AddNote(const std::u16string& text) {
        // The step is registered before the command is chosen, because the dialog opens and closes
        // inside Choose; registered later it would come too late.
        fake::WhileDialogOpen(kNoteDialogId, [text](WindowHandle d) {
            if (text.empty()) return fake::PressCancel(d);
            fake::EnterText(d, dlgres::kIdNoteText, text);
            fake::PressOk(d);
        });
        EXPECT_TRUE(Choose(kCmdAddNote));
    }
    // Reads the store again on each call, so a test sees what was really written. Without a
    // readable store the list is empty, the same as for a store that holds no notes.
    std::vector<NoteRecord> Stored() {
        std::vector<NoteRecord> notes;
        if (ReadableNotes()) ListNotes(ReadableNotes(), 0, &notes);
        return notes;
    }
    std::string dir_, path_;
};

TEST_F(NotesTest, AnchorsAreItemsAndOffsetsAndFollowTheirPassage) {
    const std::vector<std::uint8_t> text =
        ArticleBytes({{0x01, 0, "one two"}, {0x87, 160, ""}, {0x31, 0, "cba fed"}});
    // "two" in the first item; "abc" read first in the Hebrew third item (text at 15).
    NoteRecord note;
    // Each item is two bytes, its text and a closing zero. "one two" has its text at 2, so
    // position 6 is offset 4 in item 0. The rule takes bytes 10 to 12, the third item's text
    // starts at 15, and position 17 is offset 2 in item 2.
    ASSERT_TRUE(AnchorOf(text.data(), {6, 17}, &note));
    EXPECT_EQ(note.startItem, 0);
    EXPECT_EQ(note.startOffset, 4);
    EXPECT_EQ(note.endItem, 2);
    EXPECT_EQ(note.endOffset, 2);
    EXPECT_FALSE(AnchorOf(text.data(), {12, 13}, &note)) << "a rule holds no point";

    NoteRecord kept;
    ASSERT_TRUE(AnchorOf(text.data(), {15, 18}, &kept));
    // The passage is stored beside the four numbers because RangeOf falls back on it when the
    // numbers no longer lead to the same words.
    kept.passage = ToUtf8(PassageText(text.data(), {15, 18}));
    ReadingRange r;
    ASSERT_TRUE(RangeOf(text.data(), kept, &r));
    EXPECT_EQ(r.start, 15);
    EXPECT_EQ(r.end, 18);
    // Another volume where the passage moved: found again by its text, once in one item.
    const std::vector<std::uint8_t> moved =
        ArticleBytes({{0x01, 0, "new words"}, {0x31, 0, "ihg cba fed"}});
    // The anchor names item 2, but this text has only items 0 and 1, so the numbers alone cannot
    // give a range.
    ASSERT_TRUE(RangeOf(moved.data(), kept, &r));
    EXPECT_EQ(PassageText(moved.data(), r), PassageText(text.data(), {15, 18}));
    // Gone, or there twice: detached, not guessed.
    EXPECT_FALSE(RangeOf(ArticleBytes({{0x01, 0, "nothing"}}).data(), kept, &r));
    EXPECT_FALSE(RangeOf(ArticleBytes({{0x31, 0, "cba cba"}}).data(), kept, &r));
}

TEST_F(NotesTest, AddNoteStoresTheSelectionOrTheTopParagraphAndMarksIt) {
    OpenTwoItems();
    EXPECT_EQ(CurrentNotesState(), NotesState::kAbsent);
    AddNote(u"");  // cancelled: nothing is made, not even the file
    EXPECT_TRUE(Stored().empty());
    // access gives 0 for a file that exists, so any other result means that cancelling left no
    // store behind.
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);

    fake::Drag(window_, At(0, 5).first, At(0, 5).second, At(1, 2).first, At(1, 2).second);
    AddNote(u"\u05D0\u05D1 my note");
    std::vector<NoteRecord> notes = Stored();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].article, 6);
    EXPECT_EQ(notes[0].passage, "efgh ij");
    EXPECT_EQ(notes[0].body, "\xD7\x90\xD7\x91 my note");
    EXPECT_FALSE(HasSelection()) << "the selection became the note";
    ASSERT_EQ(PassageMarks().size(), 1u);

    // Without a selection: the paragraph at the top of the view, whole.
    AddNote(u"on the whole");
    notes = Stored();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].passage, "abcd efgh ijkl");
    EXPECT_EQ(PassageMarks().size(), 2u);

    // The noted passages are drawn on their light background (the two overlap: once), with one
    // mark beside the first line they share.
    fake::ClearDrawCalls(View()->dc);
    RenderView(View(), true);
    std::vector<std::u16string> lit;
    for (const fake::DrawCall& c : fake::TextCalls(View()->dc))
        if (c.bkColour == kNotedBack) lit.push_back(c.text);
    // The second note covers the whole paragraph and the first lies inside it. Each line must
    // still come out as one run; split at the inner note, "abcd " and "efgh" would be two entries.
    EXPECT_EQ(lit, (std::vector<std::u16string>{u"abcd efgh", u"ijkl"}));
    int marks = 0;
    for (const fake::DrawCall& c : fake::DrawCalls(View()->dc))
        marks += c.kind == fake::DrawKind::Fill && c.brushColour == kNoteMarkColour ? 1 : 0;
    EXPECT_EQ(marks, 1);
}

TEST_F(NotesTest, AClickOnTheMarkOpensTheNoteToEditOrDelete) {
    OpenTwoItems();
    fake::Drag(window_, At(2, 0).first, At(2, 0).second, At(2, 3).first, At(2, 3).second);
    AddNote(u"first words");
    ASSERT_EQ(PassageMarks().size(), 1u);
    const std::int64_t id = PassageMarks()[0].id;
    // The mark stands in the right gutter beside the passage's first line.
    const int markX = View()->left + View()->width + 2 + kNoteMarkSize / 2;
    const int markY = At(2, 0).second;
    // Checked before any click, since a point that missed the mark would make the clicks below act
    // on something else.
    ASSERT_EQ(HitTestPassageMark(View(), markX, markY), id);

    std::u16string shown;
    // shown may be captured by reference because the step runs inside Click, while the variable is
    // still in scope.
    fake::WhileDialogOpen(kNoteDialogId, [&shown](WindowHandle d) {
        shown = fake::ControlText(d, dlgres::kIdNoteText);
        fake::EnterText(d, dlgres::kIdNoteText, u"better words");
        fake::PressOk(d);
    });
    const std::uint16_t top = Top();
    Click(markX, markY);
    EXPECT_EQ(shown, u"first words");
    EXPECT_EQ(Top(), top) << "a click on a mark is not a paging click";
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].body, "better words");

    // Delete asks first: No keeps the note, Yes deletes it.
    fake::QueueMessageBoxAnswers({kIdNo});
    fake::WhileDialogOpen(kNoteDialogId, [](WindowHandle d) {
        fake::UseControl(d, dlgres::kIdNoteDelete);
        fake::PressCancel(d);
    });
    Click(markX, markY);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(fake::ShownMessages().back().text, "Delete this note?");
    fake::QueueMessageBoxAnswers({kIdYes});
    fake::WhileDialogOpen(kNoteDialogId,
                          [](WindowHandle d) { fake::UseControl(d, dlgres::kIdNoteDelete); });
    Click(markX, markY);
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(PassageMarks().empty());
}

TEST_F(NotesTest, TheListShowsEveryNoteAndShowBringsItsPassage) {
    OpenTwoItems();
    fake::Drag(window_, At(1, 0).first, At(1, 0).second, At(1, 2).first, At(1, 2).second);
    AddNote(u"about ij");
    std::vector<std::u16string> entries;
    fake::WhileDialogOpen(kNotesListDialogId, [&entries](WindowHandle d) {
        entries = fake::ListEntries(d, dlgres::kIdNotesList);
        // Choosing an entry and pressing OK is what Show means in this dialog.
        fake::ClickListEntry(d, dlgres::kIdNotesList, 0);
        fake::PressOk(d);
    });
    EXPECT_TRUE(Choose(kCmdNotes));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find(u"\u201Cij\u201D"), std::u16string::npos);
    EXPECT_NE(entries[0].find(u"about ij"), std::u16string::npos);
    // The expected date is made from the stored creation time, so the test does not depend on the
    // clock or the day it runs.
    EXPECT_NE(entries[0].find(FromUtf8(NoteDate(Stored()[0].created))), std::u16string::npos);
    // Adding the note had cleared the selection, so the one found here comes from the list.
    ASSERT_TRUE(HasSelection()) << "Show selects the passage";
    EXPECT_EQ(PassageText(View()->text, SelectedRange()), u"ij");
}

TEST_F(NotesTest, ExportAndImportMoveNotesAndABadFileChangesNothing) {
    OpenTwoItems();
    AddNote(u"one");
    const std::string json = dir_ + "/notes.json", markdown = dir_ + "/notes.md";
    ASSERT_TRUE(ExportNotesJson(json));
    ASSERT_TRUE(ExportNotesMarkdown(markdown));
    std::stringstream md;
    md << std::ifstream(markdown).rdbuf();
    EXPECT_NE(md.str().find("\n> abcd efgh ijkl\n\none\n"), std::string::npos) << md.str();

    // The same file again: every note is already there.
    int added = -1, skipped = -1;
    std::string reason;
    ASSERT_TRUE(ImportNotesJson(window_, json, &added, &skipped, &reason)) << reason;
    EXPECT_EQ(added, 0);
    EXPECT_EQ(skipped, 1);
    // Into an empty store (another machine): the note arrives whole.
    StopNotes();
    fake::SetNotesFilePath(dir_ + "/other/notes.sqlite");
    StartNotes(window_);
    ASSERT_TRUE(ImportNotesJson(window_, json, &added, &skipped, &reason)) << reason;
    EXPECT_EQ(added, 1);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].body, "one");

    // A bad file: a clear reason, and nothing stored.
    std::ofstream(dir_ + "/bad.json") << "{\"format\": \"tavrel-33 notes\", \"version\": 1, "
                                         "\"notes\": [{\"article\": 99}]}";
    EXPECT_FALSE(ImportNotesJson(window_, dir_ + "/bad.json", &added, &skipped, &reason));
    // The note also lacks its other members, yet the article's range is what gets reported: a
    // value is checked as it is read, before the note is checked for completeness.
    EXPECT_EQ(reason, "an article must be 1 to 47");
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(NotesTest, AFileThatCannotBeUsedIsRefusedOnceAndNotesAreOff) {
    ::system(("mkdir -p '" + dir_ + "/Korvane/tavrel-33'").c_str());
    // An output stream makes no folders, which is why the folder had to be made first.
    std::ofstream(path_) << "not a database";
    OpenTwoItems();
    ASSERT_EQ(fake::ShownMessages().size(), 1u);
    EXPECT_NE(fake::ShownMessages()[0].text.find("cannot be used: it is damaged"),
              std::string::npos);
    EXPECT_EQ(CurrentNotesState(), NotesState::kOff);
    // Choose still reports the command as handled; the user gets a message in place of a stored
    // note.
    AddNote(u"lost?");
    EXPECT_EQ(fake::ShownMessages().back().text, "Notes are off for this session.");
    std::stringstream s;
    s << std::ifstream(path_).rdbuf();
    // The refused file keeps its bytes, so whatever it held is still there for its owner.
    EXPECT_EQ(s.str(), "not a database");
}

// ---- the JSON form -----------------------------------------------------------------------------

TEST(NotesJsonTest, WhatIsWrittenReadsBackExactly) {
    NoteRecord n;
    // The end offset 0 is smaller than the start offset 2, which is valid because the end lies in
    // a later item. 65535 is the largest item number 16 bits can hold.
    n.article = 47, n.startItem = 1, n.startOffset = 2, n.endItem = 65535, n.endOffset = 0;
    // A quote, a backslash, a newline, a tab and a control byte cannot stand bare in a JSON
    // string, so each has to be escaped and restored.
    n.passage = "\xD7\x90 \"quoted\" \\ back\nline\t\x01";
    n.body = "\xF0\x9F\x93\x96 note";
    // 9007199254740992 is 2 to the 53rd, the end of the range in which a double holds every whole
    // number.
    n.created = 1, n.modified = 9007199254740992;
    std::vector<NoteRecord> back;
    std::string reason;
    ASSERT_TRUE(NotesFromJson(NotesToJson({n, n}), &back, &reason)) << reason;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(SameNote(back[1], n));
    // Compared by itself, so that the check does not rest on SameNote looking at this member.
    EXPECT_EQ(back[1].modified, n.modified);
    // back still holds two notes here, so reading an empty list has to clear it.
    ASSERT_TRUE(NotesFromJson(NotesToJson({}), &back, &reason));
    EXPECT_TRUE(back.empty());
}

TEST(NotesJsonTest, BadFilesAreRefusedWithAReason) {
    const std::string head = "{\"format\": \"tavrel-33 notes\", \"version\": 1, \"notes\": [";
    // Left without its closing brace, so a case can close the note or first append another member.
    // A repeated member is checked again: appending "start": [1, 0] to a note that ends at [0, 1]
    // gives a passage that ends before it starts.
    const std::string good =
        "{\"article\": 1, \"start\": [0, 0], \"end\": [0, 1], \"passage\": \"a\", \"note\": "
        "\"b\", \"created\": 0, \"modified\": 0";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "it is not a notes file"},
        {"[]", "it is not a notes file"},
        {"{\"format\": \"other\", \"version\": 1, \"notes\": []}", "it is not a notes file"},
        {"{\"format\": \"tavrel-33 notes\", \"version\": 2, \"notes\": []}",
         "it is of another version"},
        {head + good + "}] } x", "something follows the notes"},
        {head + good + "}", "the list of notes does not end"},
        {head + good + ", \"extra\": [[[[[[[[[[1]]]]]]]]]]}]}", "nested too deep"},
        {head + "{\"article\": 1}]}", "a note lacks one of its members"},
        {head + good + ", \"article\": 0}]}", "an article must be 1 to 47"},
        {head + good + ", \"start\": [0, 65536]}]}", "a number out of range"},
        {head + good + ", \"start\": [1, 0]}]}", "a passage ends before it starts"},
        {head + good + ", \"note\": \"\xC0\xAF\"}]}", "a text is not UTF-8"},
        {head + good + ", \"note\": \"\\ud800\"}]}", "a lone surrogate"},
        {head + good + ", \"created\": 1.5}]}", "a whole number was expected"},
        {head + good + ", \"note\": \"a\nb\"}]}", "a text holds a control byte"},
    };
    for (const auto& c : cases) {
        // The list starts with one note in it, so finding it empty afterwards shows that a refusal
        // clears it.
        std::vector<NoteRecord> notes = {NoteRecord{}};
        std::string reason;
        EXPECT_FALSE(NotesFromJson(c.text, &notes, &reason)) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
        EXPECT_TRUE(notes.empty());
    }
}

}  // namespace
}  // namespace tavrel::testing
