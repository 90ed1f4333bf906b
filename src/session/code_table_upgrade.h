// The ladder of upgrades that brings an older year's code table to the current level while the
// year is opened. It runs on the open year (journal, code table and caption tables open) before
// the relations are set up again.
#pragma once

namespace omra {

struct Session;

// The current level of a year's code table (the number in `min` of its version record).
inline constexpr int kCodeTableLevel = 86;
// The level before the first step: where a table without a version record starts.
inline constexpr int kFirstCodeTableLevel = 71;

// Runs every upgrade step whose level the open year's code table has not reached yet.
void runCodeTableUpgrades(Session &session);

} // namespace omra
