// Replacing several tables of a year as one change: each new table is written in full beside the
// old one ("staged"), a small redo file then names them, and only then are they moved over the
// old tables. A crash before the redo file leaves the old tables (the staged files are dropped at
// the next opening); a crash after it is completed at the next opening. Tables must be closed
// while the staged files are moved into place.
#pragma once

#include "store/program_folder.h"

#include <QStringList>

namespace omra::store {

// Where the new content of a table is written before it replaces the table.
QString stagedPath(const QString &tablePath);

// Records that the staged copies of `tablePaths` (all of `year`) are complete.
void commitStaged(const ProgramFolder &folder, int year, const QStringList &tablePaths);

// Moves committed staged copies into place, or removes staged copies that were never committed.
// Call it with the tables closed.
void finishStagedTables(const ProgramFolder &folder, int year);

} // namespace omra::store
