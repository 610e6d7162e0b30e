#pragma once

// Makes SQLite's default file system kill the process (SIGKILL) just before its n-th file write, so that a
// test can stop a commit at every point of its writes. For a forked child only: the process dies.
void killBeforeWrite(int n);
