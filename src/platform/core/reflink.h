// Copies that share the file system's blocks with their source (a reflink, FICLONE) where the
// file system can make them (Btrfs, XFS), so that the daily copies of unchanged tables take no
// further space.
#pragma once

#include <QString>

namespace omra {

// Makes `to` a reflink of `from` through a temporary file that is flushed and renamed over the
// target, then flushes the folder. False, with nothing left behind, when the file system cannot
// share blocks (the caller then copies the bytes).
bool cloneFileAtomically(const QString &from, const QString &to);

// Makes the open file `dst` share the blocks of the open file `src`; false when the file system
// cannot.
bool cloneInto(int dst, int src);

} // namespace omra
