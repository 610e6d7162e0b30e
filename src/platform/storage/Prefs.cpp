#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace eng {

namespace {

// Leaves a cached statement ready for its next use, whatever way the caller leaves.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw StorageError(std::string("preference store: ") + sqlite3_errmsg(db));
    return stmt;
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StorageError("preference store: " + text);
    }
}

std::string journalMode(sqlite3* db, const char* pragma) {
    sqlite3_stmt* stmt = prepare(db, pragma);
    std::string mode;
    if (sqlite3_step(stmt) == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return mode;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::openFile(const std::filesystem::path& file, Log* log) {
    return open(file.string(), false, log);
}

std::unique_ptr<Prefs> Prefs::openInMemory(Log* log) {
    return open(":memory:", true, log);
}

std::unique_ptr<Prefs> Prefs::open(const std::string& name, bool inMemory, Log* log) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw StorageError("preference store " + name + ": " + text);
    }
    // From here the object owns the handle, so a throw below closes it.
    std::unique_ptr<Prefs> prefs(new Prefs(db, log));
    sqlite3_busy_timeout(db, 2000);
    if (!inMemory) {
        // Write-ahead journal: a commit is one append to the journal, so a kill at any point leaves the
        // last committed value. FULL syncs the journal at every commit, so a commit also outlives a power
        // cut. A file system without shared memory refuses WAL; the rollback journal keeps the same
        // guarantee.
        if (journalMode(db, "PRAGMA journal_mode=WAL") != "wal")
            journalMode(db, "PRAGMA journal_mode=DELETE");
        exec(db, "PRAGMA synchronous=FULL");
    }
    exec(db,
         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    prefs->selectStmt_ = prepare(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2");
    prefs->upsertStmt_ =
        prepare(db,
                "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    prefs->deleteStmt_ = prepare(db, "DELETE FROM prefs WHERE key = ?1");
    prefs->hasStmt_ = prepare(db, "SELECT 1 FROM prefs WHERE key = ?1");
    prefs->allStmt_ = prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key");
    return prefs;
}

Prefs::Prefs(sqlite3* db, Log* log) : db_(db), log_(log) {}

Prefs::~Prefs() {
    for (sqlite3_stmt* s : {selectStmt_, upsertStmt_, deleteStmt_, hasStmt_, allStmt_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

void Prefs::fail(std::string_view what) const {
    if (log_) log_->error(std::string("preference store: ") + std::string(what) + ": " + sqlite3_errmsg(db_));
}

sqlite3_stmt* Prefs::select(std::string_view key, Kind kind) const {
    bindKey(selectStmt_, key);
    sqlite3_bind_int(selectStmt_, 2, kind);
    int rc = sqlite3_step(selectStmt_);
    if (rc == SQLITE_ROW) return selectStmt_;
    if (rc != SQLITE_DONE) fail("read " + std::string(key));
    return nullptr;
}

std::int64_t Prefs::getInt(std::string_view key, std::int64_t fallback) const {
    ResetOnExit reset{selectStmt_};
    sqlite3_stmt* row = select(key, kInt);
    return row ? sqlite3_column_int64(row, 0) : fallback;
}

double Prefs::getFloat(std::string_view key, double fallback) const {
    ResetOnExit reset{selectStmt_};
    sqlite3_stmt* row = select(key, kFloat);
    return row ? sqlite3_column_double(row, 0) : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    ResetOnExit reset{selectStmt_};
    sqlite3_stmt* row = select(key, kString);
    if (!row) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

bool Prefs::write(std::string_view key, Kind kind, const Value& value) {
    ResetOnExit reset{upsertStmt_};
    bindKey(upsertStmt_, key);
    sqlite3_bind_int(upsertStmt_, 2, kind);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(upsertStmt_, 3, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(upsertStmt_, 3, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text64(upsertStmt_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Autocommit: the statement is its own transaction.
    if (sqlite3_step(upsertStmt_) == SQLITE_DONE) return true;
    fail("write " + std::string(key));
    return false;
}

bool Prefs::setInt(std::string_view key, std::int64_t value) {
    return write(key, kInt, value);
}
bool Prefs::setFloat(std::string_view key, double value) {
    return write(key, kFloat, value);
}
bool Prefs::setString(std::string_view key, std::string_view value) {
    return write(key, kString, std::string(value));
}

bool Prefs::hasKey(std::string_view key) const {
    ResetOnExit reset{hasStmt_};
    bindKey(hasStmt_, key);
    int rc = sqlite3_step(hasStmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("read " + std::string(key));
    return rc == SQLITE_ROW;
}

bool Prefs::deleteKey(std::string_view key) {
    ResetOnExit reset{deleteStmt_};
    bindKey(deleteStmt_, key);
    if (sqlite3_step(deleteStmt_) == SQLITE_DONE) return true;
    fail("delete " + std::string(key));
    return false;
}

std::vector<Prefs::Entry> Prefs::entries() const {
    ResetOnExit reset{allStmt_};
    std::vector<Entry> out;
    int rc;
    while ((rc = sqlite3_step(allStmt_)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(allStmt_, 0));
        Entry e{std::string(k, static_cast<std::size_t>(sqlite3_column_bytes(allStmt_, 0))), {}};
        switch (sqlite3_column_int(allStmt_, 1)) {
            case kInt:
                e.value = static_cast<std::int64_t>(sqlite3_column_int64(allStmt_, 2));
                break;
            case kFloat:
                e.value = sqlite3_column_double(allStmt_, 2);
                break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(allStmt_, 2));
                e.value =
                    std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(allStmt_, 2)));
            }
        }
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) fail("list keys");
    return out;
}

}  // namespace eng
