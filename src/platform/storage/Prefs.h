#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/culture/LocalTime.h"

namespace eng {

class Log;

// The preference store: integers, floats and strings by key, on one SQLite table. Every write is its own
// transaction, journalled ahead and synced, so a process killed in the middle of a burst of writes leaves
// every key with either its old or its new value, and a written key survives a power cut.
// A read of a key stored with another kind answers the caller's default, as a missing key does.
//
// A store file is never lost to damage and never overwritten while it cannot be written:
// - a damaged file (not a database, corrupt, a database that is not ours, a folder in its place) is set
//   aside under a stamped name, `prefs.sqlite.damaged-20261223-211500` with its -wal, -shm and -journal
//   companions, and the store goes on with a new file; this happens at opening and whenever a later read
//   or write meets the damage (a write is then made again on the new file);
// - a file that cannot be written (read-only file or folder, full disk, no permission), found so at opening
//   or when a write fails, is read as it is into memory: reads see the run's writes over its values, but
//   a write answers false, as it was not saved. Each write first tries the file again and, once it can be
//   written, the keys the run changed go to it in one transaction, every other key keeping what it holds;
// - a file that cannot be opened at all leaves the store in memory for the run ("detached"): reads see
//   the run's writes, but a write answers false, as it was not saved. When there was nothing to lose (no
//   file, an empty one), each write first tries to create the file again and, once it can, copies what
//   the run wrote into it.
class Prefs {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    enum class Access {
        Writable,  // the file, for reading and writing
        ReadOnly,  // what the file held, in memory with the run's changes: the file cannot be written
        Detached,  // memory only: the file could not be opened
        Memory,    // a store made in memory on purpose (openInMemory)
    };

    struct Recovery {
        // The local time written into the name of a damaged file set aside; the real clock when empty.
        std::function<LocalTime()> now;
        // Told after a damaged file was set aside (the store goes on with a new one, or in memory when
        // no new file can be made).
        std::function<void(const std::filesystem::path& keptAs)> onSetAside;
    };

    // Opens (or creates) the store in that file, recovering as above; never fails.
    static std::unique_ptr<Prefs> openFile(const std::filesystem::path& file, Log* log = nullptr,
                                           Recovery recovery = {});
    // A store that lives only as long as the object (tests, tools).
    static std::unique_ptr<Prefs> openInMemory(Log* log = nullptr);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    Access access() const { return access_; }

    std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
    double getFloat(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    // Answers whether the value was saved. A failed write (disk full, read-only file) is logged, and the
    // store keeps the value for the run and answers false, as a detached one does.
    bool setInt(std::string_view key, std::int64_t value);
    bool setFloat(std::string_view key, double value);
    bool setString(std::string_view key, std::string_view value);
    // Writes every entry in one transaction: a kill or a failure leaves all of them old or all new.
    // Answers whether they were saved, as the single writes do.
    bool setAll(const std::vector<Entry>& entries);

    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);

    // Every key with its typed value, sorted by key.
    std::vector<Entry> entries() const;

private:
    enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
    struct Connection;

    Prefs(std::filesystem::path file, Log* log, Recovery recovery);

    // The reads and writes of a run meet damage too, so the helpers below move the store to a new file from
    // const reads as well: they are const and work on the mutable connection.

    // Opens the file as well as it can be, setting aside a damaged one.
    void connect() const;
    // Moves a damaged file and its companions aside; answers where, or none (nothing moved) when it cannot.
    std::optional<std::filesystem::path> setAside() const;
    // Goes on in memory; `adoptable` when the file held nothing to lose.
    void detach(bool adoptable, const std::string& why) const;
    // Drops a connection that met damage, sets its file aside and goes on with a new one.
    void recover() const;
    // Reads what the connection holds into memory, where the run's writes go from now on (ReadOnly).
    void holdInMemory(const std::string& why) const;
    // A read-only or detached store tries the file again before a write.
    void retryWritable();
    // After a write that failed with `rc`: moves a writable store to memory, answering whether it did.
    bool held(int rc, const std::string& error) const;
    // Whether a write that ended with `rc` was saved in the file; a key written while ReadOnly waits for it.
    bool saved(int rc, std::string_view key) const;
    // Logs a failed step; damage moves the store to a new file.
    void settle(int rc, std::string_view what, const std::string& error) const;
    bool write(std::string_view key, Kind kind, const Value& value);

    std::filesystem::path file_;
    Log* log_;
    Recovery recovery_;
    mutable std::unique_ptr<Connection> connection_;
    mutable Access access_ = Access::Memory;
    // A detached store whose file held nothing: its writes may go to a new file later.
    mutable bool adoptable_ = false;
    // ReadOnly: the keys written or deleted in memory that the file does not have yet.
    mutable std::set<std::string> unsaved_;
};

}  // namespace eng
