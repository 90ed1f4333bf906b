// The menu entry "Zálohovanie dát": every table closed, the manual backup of the data directory,
// then the current year opened again (which may be another year than the one that was open).
#pragma once

#include <QString>

namespace omra { struct Session; }

namespace omra::shell {

// Returns false when the backup failed (its error was shown); the current year is open anyway,
// or, when it cannot be opened, the year that was open before.
bool backUpData(Session &s);

// The same around the backup to the external folder `target` (with `passphrase`, empty for
// none) and around putting back the backup at `path` (the whole, or `table`): the tables closed
// for the copy, the current year opened again after it, the result or the error shown.
bool backUpExternally(Session &s, const QString &target, const QString &passphrase);
bool restoreFromBackup(Session &s, const QString &path, const QString &table, const QString &passphrase);

} // namespace omra::shell
