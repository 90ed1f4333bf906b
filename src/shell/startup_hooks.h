// The steps of start and end that belong to other parts of the program: the upgrade of the
// shared tables on a new version, the name-and-password check, and the session log's end time.
// Start-up and the end call them at their places.
#pragma once

namespace omra { struct Session; }

namespace omra::shell {

// Brings the shared tables to the program's layout when the data version is older; ends by
// storing the program version in udaje.verzia. Called with the current year open.
void upgradeSharedTables(Session &s);

// Asks for the name and password (at most two attempts). Returns false when the program must
// end because the check failed twice.
bool askLogin(Session &s);

// Writes the time the program ended into the last entry of the session log.
void logEndTime(Session &s);

} // namespace omra::shell
