#include "KillingVfs.h"

#include <signal.h>
#include <unistd.h>

#include "support/FaultyVfs.h"

void killBeforeWrite(int n) {
    // Never destroyed: the process dies with it.
    auto* vfs = new test::FaultyVfs;
    vfs->beforeWrite = [left = n]() mutable {
        if (--left == 0) kill(getpid(), SIGKILL);
    };
}
