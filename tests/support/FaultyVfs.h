#pragma once
// A file system for SQLite that fails as a full disk or a read-only folder does, while the object lives:
// tests run as root, for whom chmod makes nothing read-only. It wraps the default file system and is the
// default while it lives; one at a time, and every store opened while it lives is closed before it goes.
#include <sqlite3.h>

#include <cstdlib>
#include <functional>

namespace test {

class FaultyVfs {
public:
    FaultyVfs() {
        if (current_) std::abort();
        current_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        vfs_.xOpen = open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        current_ = nullptr;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every file write answers this code (SQLITE_FULL for a full disk); SQLITE_OK writes again.
    void failWrites(int code) { writeError_ = code; }
    // Files opened from now on are opened for reading only, as in a read-only folder: a file that does
    // not exist cannot be made. Files already open keep their access.
    void readOnly(bool on) { readOnly_ = on; }
    // Runs before every file write, failing or not.
    std::function<void()> beforeWrite;
    int failedWrites() const { return failed_; }

private:
    // The kinds of file seen (database, journal, ...): their own methods and the copy that can fail.
    struct Kind {
        const sqlite3_io_methods* real;
        sqlite3_io_methods faulty;
    };

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        FaultyVfs& self = *current_;
        if (self.beforeWrite) self.beforeWrite();
        if (self.writeError_ != SQLITE_OK) {
            ++self.failed_;
            return self.writeError_;
        }
        return self.realOf(file)->xWrite(file, data, amount, offset);
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = *current_;
        if (self.readOnly_ && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = self.real_->xOpen(self.real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        int i = 0;
        while (i < self.kindCount_ && self.kinds_[i].real != file->pMethods) ++i;
        if (i == self.kindCount_) {
            if (self.kindCount_ == kMaxKinds) std::abort();
            self.kinds_[i] = {file->pMethods, *file->pMethods};
            self.kinds_[i].faulty.xWrite = write;
            ++self.kindCount_;
        }
        file->pMethods = &self.kinds_[i].faulty;
        return rc;
    }

    const sqlite3_io_methods* realOf(sqlite3_file* file) const {
        for (int i = 0; i < kindCount_; ++i)
            if (file->pMethods == &kinds_[i].faulty) return kinds_[i].real;
        std::abort();
    }

    static constexpr int kMaxKinds = 8;
    inline static FaultyVfs* current_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Kind kinds_[kMaxKinds]{};
    int kindCount_ = 0;
    int writeError_ = SQLITE_OK;
    bool readOnly_ = false;
    int failed_ = 0;
};

}  // namespace test
