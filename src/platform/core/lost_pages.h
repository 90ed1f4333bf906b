// Mapped file pages that may vanish: when another program cuts a mapped file short, a read of a
// page the file no longer backs gets a page of zero bytes instead of ending the process with a
// bus error, and the mapping's owner can ask afterwards whether that happened.
#pragma once

#include <atomic>
#include <cstddef>

namespace omra::pages {

// Guards `length` bytes of a mapping from `start` on; returns its slot, or -1 when no slot is
// free or the bus error handler cannot be installed (the caller then reads the file instead).
int guard(void *start, size_t length);
// Ends the guard of a slot before the mapping is removed.
void unguard(int slot);
// Set once a page of the guarded mapping was found gone since guard(); read it as often as
// needed (a plain load).
const std::atomic<bool> *lostFlag(int slot);

} // namespace omra::pages
