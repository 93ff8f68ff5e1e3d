// A file system that ends the program at its Nth write, sync, truncate or delete, for the
// two-process tests of a commit.
//
// Installed in a child only: it stands between SQLite and the real files and kills the process
// (SIGKILL, as a crash would) at a chosen operation, so that a test can stop a commit part way:
// while a journal is written, between one file's commit and the next's, before the
// super-journal is deleted.
#pragma once

#include <sqlite3.h>

#include <csignal>

namespace zentu::engine::testing {

struct CrashFile {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_vfs* g_realVfs = nullptr;
inline int g_crashCountdown = 0; // 0: off

inline void maybeCrash() {
    if (g_crashCountdown > 0 && --g_crashCountdown == 0) {
        ::raise(SIGKILL);
    }
}

inline sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<CrashFile*>(f)->real;
}

inline int crashClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
inline int crashRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return realOf(f)->pMethods->xRead(realOf(f), p, n, at);
}
inline int crashWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    maybeCrash();
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, at);
}
inline int crashTruncate(sqlite3_file* f, sqlite3_int64 size) {
    maybeCrash();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
inline int crashSync(sqlite3_file* f, int flags) {
    maybeCrash();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
inline int crashFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
inline int crashLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
inline int crashUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
inline int crashCheckReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
inline int crashFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
inline int crashSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
inline int crashDevice(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

inline const sqlite3_io_methods kCrashMethods = {1,
                                                 crashClose,
                                                 crashRead,
                                                 crashWrite,
                                                 crashTruncate,
                                                 crashSync,
                                                 crashFileSize,
                                                 crashLock,
                                                 crashUnlock,
                                                 crashCheckReserved,
                                                 crashFileControl,
                                                 crashSectorSize,
                                                 crashDevice,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr};

inline int crashOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                     int* outFlags) {
    auto* file = reinterpret_cast<CrashFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_realVfs->xOpen(g_realVfs, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kCrashMethods : nullptr;
    return rc;
}
inline int crashDelete(sqlite3_vfs*, const char* name, int syncDir) {
    maybeCrash();
    return g_realVfs->xDelete(g_realVfs, name, syncDir);
}

// Makes the crashing file system the default of this process (a child's).
inline void installCrashVfs() {
    static sqlite3_vfs vfs;
    g_realVfs = sqlite3_vfs_find(nullptr);
    vfs = *g_realVfs;
    vfs.zName = "crash";
    vfs.szOsFile = static_cast<int>(sizeof(CrashFile)) + g_realVfs->szOsFile;
    vfs.xOpen = crashOpen;
    vfs.xDelete = crashDelete;
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace zentu::engine::testing
