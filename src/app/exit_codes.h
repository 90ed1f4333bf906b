// The exit status of every batch command: one table, shown by "omra help" and the manual page.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace omra::app {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;         // the message on standard error says why
inline constexpr int kExitUsage = 2;          // an unknown option, a missing or a wrong value
inline constexpr int kExitLocked = 3;         // another copy of the program works on the folder
inline constexpr int kExitLoginRefused = 4;   // the name or the password was not accepted

// The statuses with their meaning in Slovak, in order.
std::vector<std::pair<int, QString>> exitStatuses();

} // namespace omra::app
