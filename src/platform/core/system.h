// The calls of the operating system that the program makes outside the table engine and the
// file helpers of files.h, each behind a small function: a port to another system replaces
// their sources and nothing above the platform.
#pragma once

#include <QString>

namespace omra {

// Creates the folder `dir` (its parent exists). Returns 0, or the system's error number
// (EEXIST when something is in its place).
int makeDirectory(const QString &dir);

// Renames `from` to `to`, replacing it, on one disk. Returns 0, or the system's error number
// (EXDEV when they are on different disks).
int renameFile(const QString &from, const QString &to);

// Removes the file `path`. Returns 0, or the system's error number (ENOENT when it is gone).
int removeFile(const QString &path);

// Ends the process at once with `status`, after the C streams are flushed: nothing else runs.
[[noreturn]] void exitImmediately(int status);

// Takes the exclusive file lock of the lock file `path` without waiting, making the file when it
// is missing, and writes `text` into it in place of what it held. The file lock is what holds it:
// it ends with the process, so a file left by a process that ended is taken whatever it says.
// Returns the handle (>= 0) to give to releaseLockFile(), or minus the system's error number:
// -EWOULDBLOCK when a running process holds it, -EISDIR when a folder has its name, -ENOSPC
// when its text does not fit on the disk.
int takeLockFile(const QString &path, const QByteArray &text);

// Removes the lock file taken by takeLockFile() and lets its file lock go.
void releaseLockFile(const QString &path, int handle);

} // namespace omra
