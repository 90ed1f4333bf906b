// A disk that loses power. Linked into a test binary, it stands between the program and the C
// library's file calls (open, write, fsync, rename, unlink, mkdir, ...: every process-local
// definition of those names wins over the library's) and keeps, for every file and folder below
// one root, what the disk is sure to hold: a file's bytes as of its last fsync, a folder's
// entries as of its last fsync. At the chosen file operation the power goes: the disk's image is
// written to another folder as it would come back, every write since the last fsync dropped,
// torn into sectors or kept, every entry change since the folder's last fsync lost or kept (in
// their order, as a journalling file system keeps them), and the process ends at once.
#pragma once

namespace omra::testing {

// From the next file operation on, counts the operations below `root` that change or sync
// something (the first is 1); before operation `cutAt` it writes the image to `image`, a line
// "cut N" (and a line "missed ..." for every difference between what it saw and what the real
// folder holds, that is a call it did not see) to `image`.info, and ends the process with
// status 86. `seed` picks what of each unsynced write survives. With `cutAt` 0 nothing is cut.
// Either way the real disk is not made to sync: the model is the disk that must keep the data.
void armPowerCut(const char *root, long cutAt, unsigned seed, const char *image);

constexpr int kPowerCutStatus = 86;

} // namespace omra::testing
