#include "KillingVfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

namespace {

sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;
// The file kinds seen so far (database, journal, ...): their own methods and the copy that kills.
struct Kind {
    const sqlite3_io_methods* real;
    sqlite3_io_methods killing;
};
Kind gKinds[8];
int gKindCount = 0;
int gWritesLeft = 0;

int killingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (--gWritesLeft == 0) kill(getpid(), SIGKILL);
    for (int i = 0; i < gKindCount; ++i)
        if (file->pMethods == &gKinds[i].killing) return gKinds[i].real->xWrite(file, data, amount, offset);
    std::abort();
}

int killingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    int rc = gReal->xOpen(gReal, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    int i = 0;
    while (i < gKindCount && gKinds[i].real != file->pMethods) ++i;
    if (i == gKindCount) {
        if (gKindCount == 8) std::abort();
        gKinds[i] = {file->pMethods, *file->pMethods};
        gKinds[i].killing.xWrite = killingWrite;
        ++gKindCount;
    }
    file->pMethods = &gKinds[i].killing;
    return rc;
}

}  // namespace

void killBeforeWrite(int n) {
    gWritesLeft = n;
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = *gReal;
    gVfs.zName = "killing";
    gVfs.xOpen = killingOpen;
    sqlite3_vfs_register(&gVfs, 1);
}
