// Replacing several tables of a year as one change: each new table is written in full beside the
// old one ("staged"), a small redo file then names them, and only then are they moved over the
// old tables. A crash before the redo file leaves the old tables (the staged files are dropped at
// the next opening); a crash after it is completed at the next opening. Tables must be closed
// while the staged files are moved into place.
#pragma once

#include "store/program_folder.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

namespace omra::store {

// Where the new content of a table is written before it replaces the table.
QString stagedPath(const QString &tablePath);

// Records that the staged copies of `tablePaths` (all of `year`) are complete.
void commitStaged(const ProgramFolder &folder, int year, const QStringList &tablePaths);

// Moves committed staged copies into place, or removes staged copies that were never committed.
// Call it with the tables closed.
void finishStagedTables(const ProgramFolder &folder, int year);

// Putting files of DBF back from a backup as one change, the same way: each file's new content
// is written beside it first (restoreStagedPath), then a redo file names the files to put in
// place, the files to remove and the small files of the program folder to write or remove; only
// then is it carried out. A crash before the redo file leaves DBF as it was; a crash after it is
// completed by finishRestore at the next start. Tables must be closed.
struct RestoreChange
{
    QStringList put;                         // file names in DBF whose staged copy goes in place
    QStringList remove;                      // file names in DBF that go
    QList<QPair<QString, QByteArray>> write; // files of the program folder (plain names) and their content
    QStringList drop;                        // files of the program folder (plain names) that go
};
QString restoreStagedPath(const ProgramFolder &folder, const QString &fileName);
// Records the change (the staged copies must be complete) and carries it out.
void commitRestore(const ProgramFolder &folder, const RestoreChange &change);
// Completes a recorded change, or removes staged copies of one never recorded.
void finishRestore(const ProgramFolder &folder);

} // namespace omra::store
