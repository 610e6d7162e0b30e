#include "platform/storage/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/FileWrite.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;

// The journal files a store file may have beside it; they go where it goes.
const std::vector<std::string> kCompanions = {"-wal", "-shm", "-journal"};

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

bool isDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs a statement to its end, giving each row to `row`; answers the last step's result and, on a
// failure, SQLite's message. The statement is left ready for its next use.
template <class Bind, class Row>
int runStatement(sqlite3_stmt* stmt, Bind&& bind, Row&& row, std::string& error) {
    ResetOnExit reset{stmt};
    bind(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(sqlite3_db_handle(stmt));
    return rc;
}

void bindValue(sqlite3_stmt* stmt, std::string_view key, int kind, const Prefs::Value& value) {
    bindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, kind);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, 3, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

// Why a connection could not be made. Damage means the file must be set aside; anything else (read-only,
// full, locked, no folder) says nothing about what the file holds, and it is left alone.
struct OpenFailure {
    enum Kind { Damaged, Unusable, EmptyReadOnly } kind;
    std::string why;
};

OpenFailure failureOf(int rc, std::string why) {
    return {isDamage(rc) ? OpenFailure::Damaged : OpenFailure::Unusable, std::move(why)};
}

using Rows = std::vector<std::vector<std::string>>;

// The rows of a one-off statement as text; throws OpenFailure.
Rows query(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) throw failureOf(rc, sqlite3_errmsg(db));
    Rows rows;
    std::string error;
    rc = runStatement(
        stmt, [](sqlite3_stmt*) {},
        [&](sqlite3_stmt* s) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(s); ++c) row.push_back(columnText(s, c));
        },
        error);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw failureOf(rc, error);
    return rows;
}

// "20261223-211500"
std::string stamp(LocalTime t) {
    const std::string iso = formatIso8601(t);  // 2026-12-23T21:15:00
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "-" + iso.substr(11, 2) +
           iso.substr(14, 2) + iso.substr(17, 2);
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// A file name as a URI path: the characters a URI gives a meaning are escaped.
std::string uriPath(const std::string& name) {
    std::string out = "file:";
    for (char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3f";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

}  // namespace

// One open database with the store's statements.
struct Prefs::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* all = nullptr;
    bool readOnly = false;
    // A damaged file is closed as it is: no checkpoint copies the journal into it.
    bool damaged = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* s : {select, upsert, remove, has, all}) sqlite3_finalize(s);
        if (damaged) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }

    // Nothing is written into the file before it is known to be a sound store of ours, so that a damaged
    // one is set aside with its bytes as they were. Throws OpenFailure.
    static std::unique_ptr<Connection> open(const std::string& name, int flags, bool inMemory) {
        auto c = std::make_unique<Connection>();
        int rc = sqlite3_open_v2(name.c_str(), &c->db, flags, nullptr);
        if (rc != SQLITE_OK) throw failureOf(rc, c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc));
        sqlite3_busy_timeout(c->db, 2000);
        bool empty = false;
        try {
            empty = c->checkSound();
        } catch (const OpenFailure& f) {
            c->damaged = f.kind == OpenFailure::Damaged;
            throw;
        }
        c->readOnly = sqlite3_db_readonly(c->db, "main") == 1;
        if (c->readOnly && empty)
            throw OpenFailure{OpenFailure::EmptyReadOnly, "no store, and none can be made"};
        if (!c->readOnly) {
            if (!inMemory) {
                // Write-ahead journal: a commit is one append to the journal, so a kill at any point leaves
                // the last committed value. FULL syncs the journal at every commit, so a commit also
                // outlives a power cut. A file system without shared memory refuses WAL; the rollback
                // journal keeps the same guarantee.
                if (c->journalMode("PRAGMA journal_mode=WAL") != "wal")
                    c->journalMode("PRAGMA journal_mode=DELETE");
                c->exec("PRAGMA synchronous=FULL");
            }
            if (empty)
                c->exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        }
        c->select = c->prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = ?2");
        c->upsert = c->prepare(
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        c->remove = c->prepare("DELETE FROM prefs WHERE key = ?1");
        c->has = c->prepare("SELECT 1 FROM prefs WHERE key = ?1");
        c->all = c->prepare("SELECT key, kind, value FROM prefs ORDER BY key");
        return c;
    }

    // Every page sound, and nothing in the file but the store's table with values of the three kinds.
    // Answers whether the file holds no table at all (a new or empty file).
    bool checkSound() {
        const Rows check = query(db, "PRAGMA quick_check(1)");
        if (check != Rows{{"ok"}})
            throw OpenFailure{OpenFailure::Damaged, check.empty() ? "no check" : check[0].at(0)};
        const Rows schema = query(db, "SELECT type, name FROM sqlite_schema");
        if (schema.empty()) return true;
        for (const auto& row : schema)
            if (row != std::vector<std::string>{"table", "prefs"} &&
                row != std::vector<std::string>{"index", "sqlite_autoindex_prefs_1"})
                throw OpenFailure{OpenFailure::Damaged,
                                  "not a preference store: it holds " + row.at(0) + " " + row.at(1)};
        const Rows columns = {
            {"key", "TEXT", "1", "1"}, {"kind", "INTEGER", "1", "0"}, {"value", "", "0", "0"}};
        if (schema.size() != 2 ||
            query(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid") !=
                columns)
            throw OpenFailure{OpenFailure::Damaged, "not a preference store: its table has other columns"};
        if (!query(db, "SELECT kind FROM prefs WHERE kind NOT IN (0, 1, 2) LIMIT 1").empty())
            throw OpenFailure{OpenFailure::Damaged, "not a preference store: values of an unknown kind"};
        return false;
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) throw failureOf(rc, sqlite3_errmsg(db));
        return stmt;
    }

    void exec(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string why = message ? message : sqlite3_errmsg(db);
            sqlite3_free(message);
            throw failureOf(rc, why);
        }
    }

    std::string journalMode(const char* pragma) {
        try {
            const Rows rows = query(db, pragma);
            return rows.empty() ? std::string() : rows[0].at(0);
        } catch (const OpenFailure&) {
            return {};
        }
    }

    int put(std::string_view key, int kind, const Value& value, std::string& error) {
        return runStatement(
            upsert, [&](sqlite3_stmt* s) { bindValue(s, key, kind, value); }, [](sqlite3_stmt*) {}, error);
    }

    // Every row, typed by its kind; answers the last step's result.
    int list(std::vector<Entry>& out, std::string& error) {
        return runStatement(
            all, [](sqlite3_stmt*) {},
            [&](sqlite3_stmt* s) {
                Entry e{columnText(s, 0), {}};
                switch (sqlite3_column_int(s, 1)) {
                    case kInt:
                        e.value = static_cast<std::int64_t>(sqlite3_column_int64(s, 2));
                        break;
                    case kFloat:
                        e.value = sqlite3_column_double(s, 2);
                        break;
                    default:
                        e.value = columnText(s, 2);
                }
                out.push_back(std::move(e));
            },
            error);
    }

    // Writes the entries and removes the keys in one transaction: all of them or none.
    bool putAll(const std::vector<Entry>& entries, const std::vector<std::string>& removed = {}) {
        // A value's alternative is its kind.
        static_assert(std::is_same_v<std::variant_alternative_t<kInt, Value>, std::int64_t> &&
                      std::is_same_v<std::variant_alternative_t<kFloat, Value>, double> &&
                      std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>);
        std::string error;
        try {
            exec("BEGIN IMMEDIATE");
            for (const Entry& e : entries)
                if (put(e.key, static_cast<int>(e.value.index()), e.value, error) != SQLITE_DONE)
                    throw OpenFailure{OpenFailure::Unusable, error};
            for (const std::string& key : removed)
                if (runStatement(
                        remove, [&](sqlite3_stmt* s) { bindKey(s, key); }, [](sqlite3_stmt*) {}, error) !=
                    SQLITE_DONE)
                    throw OpenFailure{OpenFailure::Unusable, error};
            exec("COMMIT");
            return true;
        } catch (const OpenFailure&) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
};

std::unique_ptr<Prefs> Prefs::openFile(const fs::path& file, Log* log, Recovery recovery) {
    if (!recovery.now) recovery.now = realLocalNow;
    std::unique_ptr<Prefs> prefs(new Prefs(file, log, std::move(recovery)));
    prefs->connect();
    return prefs;
}

std::unique_ptr<Prefs> Prefs::openInMemory(Log* log) {
    std::unique_ptr<Prefs> prefs(new Prefs({}, log, {}));
    prefs->connection_ = Connection::open(":memory:", kReadWrite, true);
    prefs->access_ = Access::Memory;
    return prefs;
}

Prefs::Prefs(fs::path file, Log* log, Recovery recovery)
    : file_(std::move(file)), log_(log), recovery_(std::move(recovery)) {}

Prefs::~Prefs() = default;

void Prefs::connect() const {
    const std::string name = file_.string();
    // Nothing to lose when there is no file, or when it turns out to hold no store.
    bool nothingToLose = !present(file_);
    std::optional<OpenFailure> failure;
    const auto attempt = [&](const std::string& uri, int flags) {
        try {
            connection_ = Connection::open(uri, flags, false);
            access_ = connection_->readOnly ? Access::ReadOnly : Access::Writable;
            failure.reset();
        } catch (const OpenFailure& f) {
            failure = f;
            if (f.kind == OpenFailure::EmptyReadOnly) nothingToLose = true;
        }
    };

    std::error_code ec;
    // SQLite would take a file of no bytes for a new store and write into it; it may be what is left of
    // one, so it is set aside like any other damage.
    const bool zeroBytes = fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0;
    if (fs::is_directory(file_, ec))
        failure = OpenFailure{OpenFailure::Damaged, "a folder is in its place"};
    else if (zeroBytes)
        failure = OpenFailure{OpenFailure::Damaged, "an empty file of zero bytes"};
    else
        attempt(name, kReadWrite);
    if (failure && failure->kind != OpenFailure::Damaged) {
        // It cannot be written: read it as it is. A store in WAL mode in a read-only folder has no shared
        // memory file to read through; "immutable" reads the file alone, which a clean close left whole.
        if (log_) log_->warning("preference store " + name + " cannot be written: " + failure->why);
        for (const char* mode : {"?mode=ro", "?immutable=1"}) {
            attempt(uriPath(name) + mode, kReadOnly);
            if (!failure || failure->kind == OpenFailure::Damaged) break;
        }
    }
    std::optional<fs::path> kept;
    if (failure && failure->kind == OpenFailure::Damaged) {
        if (log_) log_->error("preference store " + name + " is damaged: " + failure->why);
        kept = setAside();
        if (kept) {
            nothingToLose = true;
            attempt(name, kReadWrite);
        } else if (zeroBytes) {
            nothingToLose = true;
        }
    }
    if (failure)
        detach(nothingToLose, failure->why);
    else if (access_ == Access::ReadOnly)
        holdInMemory("it is opened for reading only");
    // Told once the store can be used again, so that whoever is told may read and write it.
    if (kept && recovery_.onSetAside) recovery_.onSetAside(*kept);
}

void Prefs::detach(bool adoptable, const std::string& why) const {
    connection_ = Connection::open(":memory:", kReadWrite, true);
    access_ = Access::Detached;
    adoptable_ = adoptable;
    unsaved_.clear();
    if (log_)
        log_->warning("preference store " + file_.string() + " cannot be used (" + why +
                      "): this run's preferences are kept in memory only");
}

std::optional<fs::path> Prefs::setAside() const {
    const std::string name = file_.string();
    std::string error;
    const auto kept = moveAside(file_, name + ".damaged-" + stamp(recovery_.now()), kCompanions, error);
    if (!kept) {
        if (log_) log_->error("preference store " + name + " cannot be set aside, left as it is: " + error);
        return std::nullopt;
    }
    if (!error.empty() && log_) log_->error("preference store: a companion cannot be set aside: " + error);
    if (log_)
        log_->warning("preference store " + name + " set aside as " + kept->string() + "; a new one starts");
    return kept;
}

void Prefs::recover() const {
    if (log_) log_->error("preference store " + file_.string() + " is damaged");
    connection_->damaged = true;
    connection_.reset();
    const auto kept = setAside();
    if (!kept) {
        detach(false, "a damaged file that cannot be set aside");
        return;
    }
    connect();
    if (recovery_.onSetAside) recovery_.onSetAside(*kept);
}

void Prefs::holdInMemory(const std::string& why) const {
    std::vector<Entry> there;
    std::string error;
    if (connection_->list(there, error) != SQLITE_DONE) {
        detach(false, "its values cannot be read: " + error);
        return;
    }
    auto memory = Connection::open(":memory:", kReadWrite, true);
    memory->putAll(there);
    connection_ = std::move(memory);
    access_ = Access::ReadOnly;
    unsaved_.clear();
    if (log_)
        log_->warning("preference store " + file_.string() + " cannot be written (" + why +
                      "): its values are read as they are and this run's changes are kept in memory "
                      "until it can be");
}

void Prefs::retryWritable() {
    if (access_ != Access::ReadOnly && !(access_ == Access::Detached && adoptable_)) return;
    std::unique_ptr<Connection> c;
    try {
        c = Connection::open(file_.string(), kReadWrite, false);
    } catch (const OpenFailure&) {
        return;
    }
    if (c->readOnly) return;
    if (access_ == Access::Detached) {
        // What this run wrote goes to the new file, which must still hold nothing.
        std::vector<Entry> kept;
        std::string error;
        std::vector<Entry> there;
        if (c->list(there, error) != SQLITE_DONE || !there.empty()) return;
        if (connection_->list(kept, error) != SQLITE_DONE || !c->putAll(kept)) return;
        adoptable_ = false;
    } else {
        // Only the keys this run changed: every other key keeps what the file holds.
        std::vector<Entry> changed;
        std::vector<std::string> removed;
        std::vector<Entry> all;
        std::string error;
        if (connection_->list(all, error) != SQLITE_DONE) return;
        for (const std::string& key : unsaved_) {
            const auto e = std::find_if(all.begin(), all.end(), [&](const Entry& x) { return x.key == key; });
            if (e == all.end())
                removed.push_back(key);
            else
                changed.push_back(*e);
        }
        if (!c->putAll(changed, removed)) return;
        unsaved_.clear();
    }
    connection_ = std::move(c);
    access_ = Access::Writable;
    if (log_) log_->info("preference store " + file_.string() + " can be written again");
}

void Prefs::settle(int rc, std::string_view what, const std::string& error) const {
    if (rc == SQLITE_DONE) return;
    if (log_) log_->error("preference store: " + std::string(what) + ": " + error);
    if (isDamage(rc) && (access_ == Access::Writable || access_ == Access::ReadOnly)) recover();
}

namespace {

// A read of one row: the value taken from it, or none.
template <class T, class Take>
std::optional<T> readOne(sqlite3_stmt* stmt, std::string_view key, int kind, Take take, int& rc,
                         std::string& error) {
    std::optional<T> out;
    rc = runStatement(
        stmt,
        [&](sqlite3_stmt* s) {
            bindKey(s, key);
            sqlite3_bind_int(s, 2, kind);
        },
        [&](sqlite3_stmt* s) { out = take(s); }, error);
    return out;
}

}  // namespace

std::int64_t Prefs::getInt(std::string_view key, std::int64_t fallback) const {
    int rc;
    std::string error;
    auto v = readOne<std::int64_t>(
        connection_->select, key, kInt, [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 0); }, rc,
        error);
    settle(rc, "read " + std::string(key), error);
    return rc == SQLITE_DONE && v ? *v : fallback;
}

double Prefs::getFloat(std::string_view key, double fallback) const {
    int rc;
    std::string error;
    auto v = readOne<double>(
        connection_->select, key, kFloat, [](sqlite3_stmt* s) { return sqlite3_column_double(s, 0); }, rc,
        error);
    settle(rc, "read " + std::string(key), error);
    return rc == SQLITE_DONE && v ? *v : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    int rc;
    std::string error;
    auto v = readOne<std::string>(
        connection_->select, key, kString, [](sqlite3_stmt* s) { return columnText(s, 0); }, rc, error);
    settle(rc, "read " + std::string(key), error);
    return rc == SQLITE_DONE && v ? *v : std::string(fallback);
}

bool Prefs::held(int rc, const std::string& error) const {
    if (rc == SQLITE_DONE || isDamage(rc) || access_ != Access::Writable) return false;
    holdInMemory(error);
    return true;
}

bool Prefs::saved(int rc, std::string_view key) const {
    if (rc == SQLITE_DONE && access_ == Access::ReadOnly) unsaved_.insert(std::string(key));
    return rc == SQLITE_DONE && (access_ == Access::Writable || access_ == Access::Memory);
}

bool Prefs::write(std::string_view key, Kind kind, const Value& value) {
    retryWritable();
    std::string error;
    int rc = connection_->put(key, kind, value, error);
    settle(rc, "write " + std::string(key), error);
    // Damage moved the store to a new file, a file that cannot be written to memory: the write is made there.
    if (isDamage(rc) || held(rc, error)) rc = connection_->put(key, kind, value, error);
    return saved(rc, key);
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
bool Prefs::setAll(const std::vector<Entry>& entries) {
    retryWritable();
    bool done = connection_->putAll(entries);
    if (!done && log_) log_->error("preference store: a write of several keys failed; none was changed");
    if (!done && held(SQLITE_ERROR, "a write of several keys failed")) done = connection_->putAll(entries);
    bool all = done;
    for (const Entry& e : entries) all = saved(done ? SQLITE_DONE : SQLITE_ERROR, e.key) && all;
    return all;
}

bool Prefs::hasKey(std::string_view key) const {
    bool found = false;
    std::string error;
    int rc = runStatement(
        connection_->has, [&](sqlite3_stmt* s) { bindKey(s, key); }, [&](sqlite3_stmt*) { found = true; },
        error);
    settle(rc, "read " + std::string(key), error);
    return rc == SQLITE_DONE && found;
}

bool Prefs::deleteKey(std::string_view key) {
    retryWritable();
    const auto remove = [&](std::string& error) {
        return runStatement(
            connection_->remove, [&](sqlite3_stmt* s) { bindKey(s, key); }, [](sqlite3_stmt*) {}, error);
    };
    std::string error;
    int rc = remove(error);
    settle(rc, "delete " + std::string(key), error);
    if (isDamage(rc) || held(rc, error)) rc = remove(error);
    return saved(rc, key);
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    std::string error;
    int rc = connection_->list(out, error);
    settle(rc, "list keys", error);
    if (rc != SQLITE_DONE) out.clear();
    return out;
}

}  // namespace eng
