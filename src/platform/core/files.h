// File names as the program uses them: paths relative to the program folder, looked up without
// regard to letter case (the data folders were made on systems where case does not count).
#pragma once

#include <QString>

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

// Removes the temporary files (".omra2026.dbf.tmp1234") that a process of the program left in
// `dir` when it was ended before it could remove them: those whose process no longer runs.
// Returns how many it removed.
int removeTemporariesOfEndedProcesses(const QString &dir);

// Flushes a folder's entries (after a rename into it).
void syncDirectory(const QString &dir);

} // namespace omra
