// Notes store on SQLite; see platform/notes_store.h.
//
// Sections: opening and checking - statements - notes.
#include "platform/notes_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace tavrel {

// The handle is owned here and goes with CloseNotesStore. `writable` is settled once, at opening,
// and each function that changes notes asks for it first.
struct NotesStore {
    sqlite3* db = nullptr;
    bool writable = false;
};

namespace {

// How long SQLite keeps retrying a lock held by another connection before it gives SQLITE_BUSY,
// which FromCode turns into kLocked.
constexpr int kBusyMilliseconds = 250;

// `id` as INTEGER PRIMARY KEY is SQLite's own rowid, which is why Insert can take it from
// sqlite3_last_insert_rowid.
constexpr const char* kCreateSchema =
    "CREATE TABLE notes(id INTEGER PRIMARY KEY, article INTEGER NOT NULL,"
    " start_item INTEGER NOT NULL, start_offset INTEGER NOT NULL,"
    " end_item INTEGER NOT NULL, end_offset INTEGER NOT NULL,"
    " passage TEXT NOT NULL, body TEXT NOT NULL,"
    " created INTEGER NOT NULL, modified INTEGER NOT NULL);"
    "CREATE INDEX notes_article ON notes(article);";

// The order is a contract with ReadRow, which reads these columns by position, 0 to 9.
// CheckDatabase uses the same list to probe a file's table.
constexpr const char* kColumns =
    "id, article, start_item, start_offset, end_item, end_offset, passage, body, created, modified";

// ---- opening and checking ----------------------------------------------------------------------

NotesOpen FromCode(int code) {
    // The low byte is the primary code, the bits above it the extended detail:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return NotesOpen::kLocked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return NotesOpen::kCorrupt;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return NotesOpen::kCannotOpen;
        default:
            return NotesOpen::kCorrupt;
    }
}

// One integer a statement yields; the statement's error code when it fails.
int QueryInt(sqlite3* db, const char* sql, std::int64_t* value) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A failed prepare leaves the statement null, so there is nothing to finalize on this way out.
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    // Only the first row counts, and no row at all reads as 0. Both step codes become SQLITE_OK,
    // so callers have one success value to test.
    if (rc == SQLITE_ROW) {
        *value = sqlite3_column_int64(st, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        *value = 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string* value) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    value->clear();
    if (rc == SQLITE_ROW) {
        // SQL NULL comes back as a null pointer and leaves the text empty. The copy has to be made
        // before the finalize below, which frees SQLite's buffer.
        if (const unsigned char* t = sqlite3_column_text(st, 0))
            *value = reinterpret_cast<const char*>(t);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// Makes every missing folder of `folder`, private to the user.
bool MakeFolders(const std::string& folder) {
    // Starting at 1 skips the root slash: "/a/b" makes "/a" at 2 and "/a/b" at 4, the end of the
    // string.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        // A part that is already there is passed over and keeps its own mode; 0700 goes to new
        // folders only.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The schema into an empty database, in one transaction.
bool CreateSchema(sqlite3* db) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                            "PRAGMA user_version = " + std::to_string(kNotesSchemaVersion) +
                            ";PRAGMA application_id = " + std::to_string(kNotesApplicationId) +
                            ";COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Whether the open database is ours, making the schema in an empty one when it may.
NotesOpen CheckDatabase(sqlite3* db, bool writable) {
    std::int64_t appId = 0, version = 0, objects = 0;
    int rc = QueryInt(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects);
    if (rc != SQLITE_OK) return FromCode(rc);
    // All three must be zero. Another program's database often has both ids at 0 but holds tables,
    // so it falls through to kOtherSchema and is not written to.
    if (appId == 0 && version == 0 && objects == 0) {
        // A database with nothing in it (a file just made, or an empty one): ours to set up.
        if (!writable) return NotesOpen::kCannotOpen;
        return CreateSchema(db) ? NotesOpen::kReadWrite : FromCode(sqlite3_errcode(db));
    }
    if (appId != kNotesApplicationId || version != kNotesSchemaVersion)
        return NotesOpen::kOtherSchema;
    sqlite3_stmt* st = nullptr;
    // Preparing alone makes SQLite resolve the table and every column name, so the statement is
    // never stepped. A missing one gives SQLITE_ERROR, which means another schema here, not
    // damage.
    const std::string probe = std::string("SELECT ") + kColumns + " FROM notes LIMIT 0";
    rc = sqlite3_prepare_v2(db, probe.c_str(), -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return rc == SQLITE_ERROR ? NotesOpen::kOtherSchema : FromCode(rc);
    std::string check;
    // A sound database yields the single row "ok"; otherwise the first row describes a problem,
    // and that is all QueryText needs to fetch.
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return FromCode(rc);
    if (check != "ok") return NotesOpen::kCorrupt;
    return writable ? NotesOpen::kReadWrite : NotesOpen::kReadOnly;
}

// WAL mode and full syncs for a store that writes: each commit is on disk when it returns.
NotesOpen UseWal(sqlite3* db) {
    std::string mode;
    int rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return FromCode(rc);
    if (mode != "wal") return NotesOpen::kLocked;
    // WAL mode is remembered in the file, but this setting belongs to the connection and has to be
    // made at each opening.
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? NotesOpen::kReadWrite : FromCode(rc);
}

// ---- statements --------------------------------------------------------------------------------

// A prepared statement, finalized when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        // After a failure st_ is null; callers test ok() before they bind.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return st_ != nullptr; }
    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(st_, i, v); }
    void Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not live until Step.
        // Parameters count from 1, result columns from 0.
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_MISUSE is neither SQLITE_ROW nor SQLITE_DONE, so callers see a statement that failed
    // to prepare as a failed step.
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
    void Reset() {
        // A stepped statement takes new bindings only after a reset, and a reset alone keeps the
        // old values.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    std::int64_t Int(int i) const { return sqlite3_column_int64(st_, i); }
    std::string Text(int i) const {
        // The text is asked for before its length: this call may convert the value, and the byte
        // count then fits the converted form.
        const unsigned char* t = sqlite3_column_text(st_, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(st_, i)))
                 : std::string();
    }

  private:
    sqlite3_stmt* st_ = nullptr;
};

// Valid only while the statement stands on a row, that is after Step gave SQLITE_ROW.
NoteRecord ReadRow(const Statement& st) {
    NoteRecord n;
    n.id = st.Int(0);
    n.article = static_cast<std::uint16_t>(st.Int(1));
    n.startItem = static_cast<std::uint16_t>(st.Int(2));
    n.startOffset = static_cast<std::uint16_t>(st.Int(3));
    n.endItem = static_cast<std::uint16_t>(st.Int(4));
    n.endOffset = static_cast<std::uint16_t>(st.Int(5));
    n.passage = st.Text(6);
    n.body = st.Text(7);
    n.created = st.Int(8);
    n.modified = st.Int(9);
    return n;
}

// Resets first, so one statement can serve a whole list. The note's id is set only on success; an
// id it already carried is not used.
bool Insert(Statement& st, sqlite3* db, NoteRecord* note) {
    st.Reset();
    st.Bind(1, note->article);
    st.Bind(2, note->startItem);
    st.Bind(3, note->startOffset);
    st.Bind(4, note->endItem);
    st.Bind(5, note->endOffset);
    st.Bind(6, note->passage);
    st.Bind(7, note->body);
    st.Bind(8, note->created);
    st.Bind(9, note->modified);
    if (st.Step() != SQLITE_DONE) return false;
    // Must be read before the connection inserts anything else, as SQLite remembers only the
    // latest rowid.
    note->id = sqlite3_last_insert_rowid(db);
    return true;
}

constexpr const char* kInsert =
    "INSERT INTO notes(article, start_item, start_offset, end_item, end_offset, passage, body,"
    " created, modified) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

}  // namespace

// Returns a store only for kReadWrite or kReadOnly, which the caller ends with CloseNotesStore;
// any other outcome gives null with the cause in *status.
NotesStore* OpenNotesStore(const std::string& path, bool create, NotesOpen* status) {
    NotesOpen ignored;
    if (status == nullptr) status = &ignored;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // errno still belongs to the stat above, so no call may come between them. Only ENOENT counts
    // as absent.
    if (!exists && errno == ENOENT && !create) {
        *status = NotesOpen::kAbsent;
        return nullptr;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        *status = NotesOpen::kCannotOpen;
        return nullptr;
    }
    if (!exists) {
        const std::size_t slash = path.rfind('/');
        // "notes.sqlite" has no folder part and "/notes.sqlite" only the root, so neither needs a
        // folder made.
        if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
            *status = NotesOpen::kCannotOpen;
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    // A file that exists is only opened: never made anew under another's name.
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        *status = FromCode(rc);
        // SQLite usually hands out a handle even when opening fails, and it must be closed all the
        // same.
        sqlite3_close(db);
        return nullptr;
    }
    // Set before the checks, whose queries may already meet another connection's lock.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    // Asking for read-write access can still end in a read-only connection, when the file is
    // write-protected, so the outcome is asked for here.
    const bool writable = sqlite3_db_readonly(db, "main") == 0;
    NotesOpen result = CheckDatabase(db, writable);
    // Switching the journal mode writes to the file, so a read-only store skips it.
    if (result == NotesOpen::kReadWrite) result = UseWal(db);
    *status = result;
    if (result != NotesOpen::kReadWrite && result != NotesOpen::kReadOnly) {
        sqlite3_close(db);
        return nullptr;
    }
    return new NotesStore{db, result == NotesOpen::kReadWrite};
}

void CloseNotesStore(NotesStore* store) {
    if (store == nullptr) return;
    // sqlite3_close refuses while statements are open; here each one ends within the function that
    // prepared it.
    sqlite3_close(store->db);
    delete store;
}

bool NotesStoreWritable(const NotesStore* store) {
    return store != nullptr && store->writable;
}

// ---- notes -------------------------------------------------------------------------------------

bool AddNote(NotesStore* store, NoteRecord* note) {
    if (!NotesStoreWritable(store)) return false;
    Statement st(store->db, kInsert);
    return st.ok() && Insert(st, store->db, note);
}

// All or nothing: one transaction around one reused statement. An empty list commits nothing and
// succeeds.
bool AddNotes(NotesStore* store, std::vector<NoteRecord>* notes) {
    if (!NotesStoreWritable(store)) return false;
    // IMMEDIATE takes the write lock now, so a wait for another writer comes before the first
    // insert.
    if (sqlite3_exec(store->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    Statement st(store->db, kInsert);
    bool ok = st.ok();
    for (NoteRecord& note : *notes) {
        if (!ok) break;
        ok = Insert(st, store->db, &note);
    }
    if (ok && sqlite3_exec(store->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlite3_exec(store->db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Insert has already given ids to the notes before the failure, and the rollback took those
    // rows away.
    for (NoteRecord& note : *notes) note.id = 0;
    return false;
}

bool UpdateNoteBody(NotesStore* store, std::int64_t id, const std::string& body,
                    std::int64_t modified) {
    if (!NotesStoreWritable(store)) return false;
    Statement st(store->db, "UPDATE notes SET body = ?1, modified = ?2 WHERE id = ?3");
    if (!st.ok()) return false;
    st.Bind(1, body);
    st.Bind(2, modified);
    st.Bind(3, id);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the count tells an unknown id
    // apart. It is read only after a successful step, as a failed one leaves an older count.
    return st.Step() == SQLITE_DONE && sqlite3_changes(store->db) == 1;
}

bool DeleteNote(NotesStore* store, std::int64_t id) {
    if (!NotesStoreWritable(store)) return false;
    Statement st(store->db, "DELETE FROM notes WHERE id = ?1");
    if (!st.ok()) return false;
    st.Bind(1, id);
    return st.Step() == SQLITE_DONE && sqlite3_changes(store->db) == 1;
}

// Article 0 lists the notes of all articles. When false comes back after a failed step, `out` may
// hold the rows read up to then.
bool ListNotes(const NotesStore* store, std::uint16_t article, std::vector<NoteRecord>* out) {
    out->clear();
    if (store == nullptr) return false;
    std::string sql = std::string("SELECT ") + kColumns + " FROM notes";
    if (article != 0) sql += " WHERE article = ?1";
    // The id settles the order of notes that start at the same place.
    sql += " ORDER BY article, start_item, start_offset, id";
    Statement st(store->db, sql);
    if (!st.ok()) return false;
    // The parameter exists only when the WHERE clause was added.
    if (article != 0) st.Bind(1, article);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) out->push_back(ReadRow(st));
    return rc == SQLITE_DONE;
}

// False covers a null store, a database error and an unknown id alike; `out` is written only when
// the note is found.
bool FindNote(const NotesStore* store, std::int64_t id, NoteRecord* out) {
    if (store == nullptr) return false;
    Statement st(store->db, std::string("SELECT ") + kColumns + " FROM notes WHERE id = ?1");
    if (!st.ok()) return false;
    st.Bind(1, id);
    if (st.Step() != SQLITE_ROW) return false;
    *out = ReadRow(st);
    return true;
}

}  // namespace tavrel
