// The calls of the operating system that the program makes outside the table engine and the
// file helpers of files.h, each behind a small function: a port to another system replaces
// their sources and nothing above the platform.
#pragma once

#include <QString>
#include <functional>

namespace omra {

// Creates the folder `dir` (its parent exists). Returns 0, or the system's error number
// (EEXIST when something is in its place).
int makeDirectory(const QString &dir);

// Renames `from` to `to`, replacing it, on one disk. Returns 0, or the system's error number
// (EXDEV when they are on different disks).
int renameFile(const QString &from, const QString &to);

// Ends the process at once with `status`, after the C streams are flushed: nothing else runs.
[[noreturn]] void exitImmediately(int status);

// A lock file of QLockFile that no running process holds (its holder keeps a file lock on it)
// is removed when `stale()` says so, under that file lock. True when it was removed or is gone.
bool removeUnheldLockFile(const QString &path, const std::function<bool()> &stale);

} // namespace omra
