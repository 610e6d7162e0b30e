#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

// The store could not be opened (unwritable folder, not a database).
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The preference store: integers, floats and strings by key, on one SQLite table. Every write is its own
// transaction, journalled ahead and synced, so a process killed in the middle of a burst of writes leaves
// every key with either its old or its new value, and a written key survives a power cut.
// A read of a key stored with another kind answers the caller's default, as a missing key does.
class Prefs {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens (or creates) the store in that file; throws StorageError when it cannot.
    static std::unique_ptr<Prefs> openFile(const std::filesystem::path& file, Log* log = nullptr);
    // A store that lives only as long as the object (tests, tools).
    static std::unique_ptr<Prefs> openInMemory(Log* log = nullptr);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
    double getFloat(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    // A failed write (disk full, read-only file) is logged and answers false; the old value stays.
    bool setInt(std::string_view key, std::int64_t value);
    bool setFloat(std::string_view key, double value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);

    // Every key with its typed value, sorted by key.
    std::vector<Entry> entries() const;

private:
    enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

    Prefs(sqlite3* db, Log* log);
    static std::unique_ptr<Prefs> open(const std::string& uri, bool inMemory, Log* log);
    sqlite3_stmt* select(std::string_view key, Kind kind) const;
    bool write(std::string_view key, Kind kind, const Value& value);
    void fail(std::string_view what) const;

    sqlite3* db_;
    Log* log_;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* allStmt_ = nullptr;
};

}  // namespace eng
