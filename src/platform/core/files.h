// File names as the program uses them: paths relative to the program folder, looked up without
// regard to letter case (the data folders were made on systems where case does not count).
#pragma once

#include <QString>

#include <functional>

namespace omra {

// The existing file or folder whose path matches `path` when letter case is ignored in every
// component below `base` (or `path` itself when nothing matches; then it names a new file).
QString resolveCase(const QString &path);

// Writes `data` to `path` through a temporary file that is flushed and renamed over the
// target, then flushes the folder: a crash leaves the old file or the new one. A device or
// pipe is written to directly. Returns an empty text when every byte was written and the file
// closed without error, else a Slovak error message.
QString writeFileAtomically(const QString &path, const QByteArray &data);

// Whether `path` names something that is neither a file nor a folder (a device such as
// /dev/null, a pipe): an output there is written to as it is, never replaced.
bool isSpecialFile(const QString &path);

// Copies `from` to `to` as writeFileAtomically writes. Returns an empty text on success, else a
// Slovak error message naming the file and the reason.
QString copyFileAtomically(const QString &from, const QString &to);

// Told the bytes copied so far and the bytes of the whole; false asks to stop the copy.
using CopyReport = std::function<bool(qint64 copied, qint64 whole)>;

// As copyFileAtomically, telling `report` of the bytes copied every few MiB and once more when
// all are copied, before the copy takes its name. When `report` asks to stop, the temporary copy
// is removed, `to` stays as it was, `*stopped` is set and the result is empty. Without a report
// (or to a device) it is the copy above.
QString copyFileAtomically(const QString &from, const QString &to, const CopyReport &report, bool *stopped);

// Removes the temporary files (".omra2026.dbf.tmp1234") that a process of the program left in
// `dir` when it was ended before it could remove them: those whose process no longer runs.
// Returns how many it removed.
int removeTemporariesOfEndedProcesses(const QString &dir);

// Flushes a folder's entries (after a rename into it).
void syncDirectory(const QString &dir);

} // namespace omra
