// The notes store on real SQLite files: its rules (schema marks, WAL, each change committed, the
// passage kept), and a table of hostile files, each refused or opened read-only and left as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/notes_store.h"

namespace tavrel {
namespace {

// Runs the notes store against real files in a new temporary folder for each test, and looks at
// the results from outside the store. Open closes the previous store and keeps the new one in
// store_; Exec and Query use SQLite connections of their own, so they see just what has been
// committed, and Bytes shows whether the main file has changed. MakeOurs leaves a closed store
// with one note as the starting point for damage, locking and read-only tests. The last two tests
// fork, and the child reports through a pipe or its exit code.
class NotesStoreTest : public ::testing::Test {
  public:  // the table's rows build their files through these
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tavrel-notes-XXXXXX";
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
        // pattern then holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The data folder does not exist yet, so a store that creates the file must create the
        // folder as well.
        path_ = dir_ + "/data/notes.sqlite";
    }
    void TearDown() override {
        CloseNotesStore(store_);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    NotesStore* Open(bool create, NotesOpen* status) {
        CloseNotesStore(store_);
        store_ = OpenNotesStore(path_, create, status);
        return store_;
    }

    static NoteRecord Sample(std::uint16_t article, const char* body) {
        NoteRecord n;
        n.article = article;
        n.startItem = 3, n.startOffset = 4, n.endItem = 5, n.endOffset = 6;
        // The hex escapes are UTF-8 beyond ASCII, to show that such bytes come back from the store
        // unchanged.
        n.passage = "\xd7\x90\xd7\x91 passage";
        n.body = body;
        n.created = 1700000000, n.modified = 1700000001;
        return n;
    }

    // Runs SQL on the file with a connection of its own (the test's, not the store's).
    void Exec(const std::string& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        // In WAL mode the last connection to close moves the log into the main file, so Bytes
        // taken afterwards includes these changes.
        sqlite3_close(db);
    }
    std::string Query(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The column text belongs to the statement and dies with it, so it had to be copied into
        // out first.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    std::string Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& bytes) {
        ::mkdir((dir_ + "/data").c_str(), 0700);
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // A store of ours with one note, closed.
    void MakeOurs() {
        NotesOpen status;
        ASSERT_NE(Open(true, &status), nullptr);
        NoteRecord n = Sample(7, "kept");
        ASSERT_TRUE(AddNote(store_, &n));
        CloseNotesStore(store_);
        // Cleared so that the next Open or TearDown does not close the same store twice.
        store_ = nullptr;
    }

    std::string dir_, path_;
    NotesStore* store_ = nullptr;
};

TEST_F(NotesStoreTest, ANewFileIsMadeOnlyWhenAskedAndMarkedAsOurs) {
    NotesOpen status;
    EXPECT_EQ(Open(false, &status), nullptr);
    EXPECT_EQ(status, NotesOpen::kAbsent);
    struct stat st {};
    EXPECT_NE(::stat(path_.c_str(), &st), 0) << "looking made nothing";

    ASSERT_NE(Open(true, &status), nullptr);
    EXPECT_EQ(status, NotesOpen::kReadWrite);
    EXPECT_EQ(Query("PRAGMA application_id"), std::to_string(kNotesApplicationId));
    EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(kNotesSchemaVersion));
    EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
    ASSERT_EQ(::stat((dir_ + "/data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is the user's alone";
}

TEST_F(NotesStoreTest, EveryChangeIsCommittedAtOnceAndTheAnchorAndPassageStay) {
    NotesOpen status;
    ASSERT_NE(Open(true, &status), nullptr);
    NoteRecord a = Sample(7, "first"), b = Sample(2, "second");
    ASSERT_TRUE(AddNote(store_, &a));
    ASSERT_TRUE(AddNote(store_, &b));
    EXPECT_NE(a.id, b.id);
    // Another connection sees each change while the store is still open: nothing waits.
    EXPECT_EQ(Query("SELECT count(*) FROM notes"), "2");
    ASSERT_TRUE(UpdateNoteBody(store_, a.id, "first, edited", 1700000100));
    EXPECT_EQ(Query("SELECT body FROM notes WHERE id = " + std::to_string(a.id)), "first, edited");
    ASSERT_TRUE(DeleteNote(store_, b.id));
    EXPECT_FALSE(DeleteNote(store_, b.id)) << "a note deleted is gone";
    EXPECT_EQ(Query("SELECT count(*) FROM notes"), "1");

    ASSERT_NE(Open(false, &status), nullptr);
    std::vector<NoteRecord> all;
    // Article 0 asks for the notes of all articles; AddNotesIsAllOrNothing passes 2 and gets that
    // article's note alone.
    ASSERT_TRUE(ListNotes(store_, 0, &all));
    ASSERT_EQ(all.size(), 1u);
    const NoteRecord& n = all[0];
    EXPECT_EQ(n.article, 7);
    EXPECT_EQ(n.startItem, 3);
    EXPECT_EQ(n.startOffset, 4);
    EXPECT_EQ(n.endItem, 5);
    EXPECT_EQ(n.endOffset, 6);
    EXPECT_EQ(n.passage, "\xd7\x90\xd7\x91 passage");
    EXPECT_EQ(n.body, "first, edited");
    EXPECT_EQ(n.modified, 1700000100);
}

TEST_F(NotesStoreTest, AddNotesIsAllOrNothing) {
    NotesOpen status;
    ASSERT_NE(Open(true, &status), nullptr);
    std::vector<NoteRecord> batch = {Sample(1, "a"), Sample(2, "b")};
    ASSERT_TRUE(AddNotes(store_, &batch));
    EXPECT_NE(batch[1].id, 0);
    std::vector<NoteRecord> of2;
    ASSERT_TRUE(ListNotes(store_, 2, &of2));
    ASSERT_EQ(of2.size(), 1u);
    EXPECT_EQ(of2[0].body, "b");
    // A trigger refuses the second row: the first must not stay.
    Exec(path_,
         "CREATE TRIGGER refuse BEFORE INSERT ON notes WHEN NEW.body = 'bad'"
         " BEGIN SELECT RAISE(ABORT, 'no'); END");
    // ABORT undoes just the failing INSERT, not the rows inserted earlier in the same transaction,
    // so the first row goes away because AddNotes rolls back. The count stays at the two notes of
    // the first batch.
    std::vector<NoteRecord> bad = {Sample(3, "fine"), Sample(3, "bad")};
    EXPECT_FALSE(AddNotes(store_, &bad));
    EXPECT_EQ(Query("SELECT count(*) FROM notes"), "2");
}

// ---- hostile files -----------------------------------------------------------------------------

TEST_F(NotesStoreTest, HostileFilesAreRefusedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(NotesStoreTest&)> make;
        NotesOpen expected;
    };
    const Case cases[] = {
        {"a text file", [](NotesStoreTest& t) { t.Write("these are my notes\n"); },
         NotesOpen::kCorrupt},
        {"a database whose header is damaged",
         [](NotesStoreTest& t) {
             t.MakeOurs();
             std::string bytes = t.Bytes();
             // A SQLite file starts with the text SQLite format 3; swapping six bytes for six
             // leaves the length and everything else as it was.
             bytes.replace(0, 6, "SQLitX");
             t.Write(bytes);
         },
         NotesOpen::kCorrupt},
        {"a database whose pages are damaged",
         [](NotesStoreTest& t) {
             t.MakeOurs();
             std::string bytes = t.Bytes();
             ASSERT_GT(bytes.size(), 4096u + 200u);
             // SQLite's default page is 4096 bytes, so page one keeps its header, with the
             // application id and schema version, and the damage starts at page two. The marks
             // alone would pass; the pages must be read to notice.
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x5a';
             t.Write(bytes);
         },
         NotesOpen::kCorrupt},
        {"another program's database",
         [](NotesStoreTest& t) {
             // sqlite3_open can create a file but not a folder, so Write makes the folder first;
             // SQLite takes the empty file for a new database.
             t.Write("");
             t.Exec(t.path_, "CREATE TABLE recipes(name TEXT); INSERT INTO recipes VALUES('x')");
         },
         NotesOpen::kOtherSchema},
        {"our mark with a later schema version",
         [](NotesStoreTest& t) {
             t.MakeOurs();
             t.Exec(t.path_, "PRAGMA user_version = 2");
         },
         NotesOpen::kOtherSchema},
        {"our marks without the notes table",
         [](NotesStoreTest& t) {
             // Both marks are right here, so refusing depends on looking for the table itself.
             t.Write("");
             t.Exec(t.path_,
                    "CREATE TABLE other(x); PRAGMA user_version = 1; PRAGMA application_id = " +
                        std::to_string(kNotesApplicationId));
         },
         NotesOpen::kOtherSchema},
        {"another application id",
         [](NotesStoreTest& t) {
             t.MakeOurs();
             t.Exec(t.path_, "PRAGMA application_id = 1");
         },
         NotesOpen::kOtherSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each row a new folder, so no file from the row before is left in
        // the way.
        TearDown();
        SetUp();
        c.make(*this);
        const std::string before = Bytes();
        // No row expects kReadWrite, so an Open that forgets to set the status is noticed.
        NotesOpen status = NotesOpen::kReadWrite;
        EXPECT_EQ(Open(true, &status), nullptr);
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(Bytes(), before) << "the file was changed";
    }
}

TEST_F(NotesStoreTest, AFileLockedByAnotherProcessIsRefusedUntouched) {
    MakeOurs();
    const std::string before = Bytes();
    // The child writes to ready once it holds the lock, and the parent writes to release once it
    // has looked.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // SQLite's file locks belong to a process, so the holder has to be a process of its own.
    // MakeOurs has closed the store, so no open connection crosses the fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        // WAL keeps readers going beside a writer; exclusive locking mode shuts everyone out.
        const int rc = sqlite3_exec(db,
                                    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                    "INSERT INTO notes(article, start_item, start_offset, end_item,"
                                    " end_offset, passage, body, created, modified)"
                                    " VALUES(1, 0, 0, 0, 0, '', 'held', 0, 0)",
                                    nullptr, nullptr, nullptr);
        const char answer = rc == SQLITE_OK ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        // The INSERT is not committed and the child leaves without COMMIT, so the row 'held' is
        // dropped and the parent later finds one note. _exit also skips the fixture's TearDown,
        // which would delete the folder under the parent.
        char c;
        (void)!::read(release[0], &c, 1);  // until the parent has looked
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    NotesOpen status = NotesOpen::kReadWrite;
    EXPECT_EQ(Open(true, &status), nullptr);
    EXPECT_EQ(status, NotesOpen::kLocked);
    (void)!::write(release[1], "x", 1);
    int exitStatus = 0;
    ::waitpid(child, &exitStatus, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    EXPECT_EQ(Bytes(), before);
    // Once the other program is gone, the file is ours again and our note is still there.
    ASSERT_NE(Open(false, &status), nullptr);
    std::vector<NoteRecord> all;
    ASSERT_TRUE(ListNotes(store_, 0, &all));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].body, "kept");
}

TEST_F(NotesStoreTest, AReadOnlyFileIsReadButNeverWritten) {
    MakeOurs();
    // The folder stays writable (SQLite keeps its shared-memory index there); the file is not.
    ::chmod((dir_ + "/data").c_str(), 0777);
    ::chmod(dir_.c_str(), 0755);
    ::chmod(path_.c_str(), 0644);
    const std::string before = Bytes();
    // As root the mode bits do not bind: look as an ordinary user, in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The new user does not own the file, and 0644 lets others read it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        // An ordinary user owns the file, so mode 0444 is needed to stop that user from writing
        // too.
        if (::geteuid() != 0 && ::getuid() != 65534) ::chmod(path_.c_str(), 0444);
        NotesOpen status;
        NotesStore* store = OpenNotesStore(path_, true, &status);
        // A failed gtest check in the child would not reach the parent's result, so each step has
        // its own exit code; 14 means that NotesStoreWritable answered true.
        if (store == nullptr || status != NotesOpen::kReadOnly) ::_exit(11);
        std::vector<NoteRecord> all;
        if (!ListNotes(store, 0, &all) || all.size() != 1 || all[0].body != "kept") ::_exit(12);
        NoteRecord n = Sample(1, "new");
        if (AddNote(store, &n) || DeleteNote(store, all[0].id)) ::_exit(13);
        if (NotesStoreWritable(store)) ::_exit(14);
        CloseNotesStore(store);
        ::_exit(0);
    }
    int exitStatus = -1;
    ASSERT_EQ(::waitpid(child, &exitStatus, 0), child);
    ASSERT_TRUE(WIFEXITED(exitStatus));
    EXPECT_EQ(WEXITSTATUS(exitStatus), 0)
        << "10 no ordinary user, 11 not opened read-only, 12 not read, 13 written";
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace tavrel
