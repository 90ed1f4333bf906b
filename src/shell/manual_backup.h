// The menu entry "Zálohovanie dát": every table closed, the manual backup of the data directory,
// then the current year opened again (which may be another year than the one that was open).
#pragma once

namespace omra { struct Session; }

namespace omra::shell {

// Returns false when the backup failed (its error was shown); the current year is open anyway,
// or, when it cannot be opened, the year that was open before.
bool backUpData(Session &s);

} // namespace omra::shell
