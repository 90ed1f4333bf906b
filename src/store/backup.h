// Backups of the data: plain copies of files into dated folders under ZALOHA. Four kinds: the
// day's automatic copy of the whole data directory, a manual copy of it, a copy of the journal
// alone before it is reordered, and a copy of the journal and the code table before the code
// table is upgraded. A backup is never deleted and never written into a folder that already
// holds a backup of its kind ("taken"); a folder that exists but is not taken is used again.
#pragma once

#include "platform/core/files.h"
#include "platform/ui/ui_port.h"
#include "store/program_folder.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace omra::store {

// The backup folder `folderName` as the messages show it: its real path, with the system's
// separators ("/home/farar/Omra/zaloha/20260322-1").
QString backupDisplayName(const ProgramFolder &folder, const QString &folderName);

// Folder names of the kinds, for a given day and counter.
QString dailyBackupName(const QDate &day);                   // 20260322
QString manualBackupName(const QDate &day, int n);           // 20260322-1
QString journalBackupName(const QDate &day, int n);          // 20260322-u1
QString upgradeBackupName(const QDate &day, int n);          // 26032201
QString setAsideBackupName(const QDate &day, int n);         // 20260322-r1

// The day's automatic copy of every file of DBF into ZALOHA/YYYYMMDD, unless that folder already
// holds udaje.dbf. Tables must be closed. Returns the folder, or an empty text when the backup
// of the day was already there. Throws dbf::Error when a file cannot be copied; the folder is
// then not taken, so the next start makes the backup again. First removes from every backup
// folder the temporary copies that an ended process left there.
QString dailyBackup(const ProgramFolder &folder, ui::UiPort &ui, const QDate &today);

// A copy of every file of DBF into ZALOHA/YYYYMMDD-N, the first N not taken. Tables must be closed.
// Like every backup, it first removes the temporary copies that ended processes left.
QString manualBackup(const ProgramFolder &folder, ui::UiPort &ui, const QDate &today);

// A copy of the journal table into ZALOHA/YYYYMMDD-uN, the first N whose folder holds no file of
// the journal's name. The journal may be open; its committed state is copied. `progress`, when
// given, is told the bytes copied of the journal and its memo together; when it asks to stop, no
// copy of the journal takes the journal's name (the folder stays not taken, its memo copy is
// removed) and the result is empty.
QString backupJournal(const ProgramFolder &folder, const QString &journalPath, ui::UiPort &ui,
                      const QDate &today, const CopyReport &progress = {});

// Copies of the journal and the code table into ZALOHA/YYMMDD0N, the first N whose folder holds
// no file of the journal's name. `change`, when given, is called with the two copies (the code
// table's, then the journal's under a passing name) before the journal's copy is named: it brings
// them to a state the tables have in memory only.
using CopiesChange = std::function<void(const QString &codesCopy, const QString &journalCopy)>;
QString backupBeforeCodeUpgrade(const ProgramFolder &folder, const QString &journalPath,
                                const QString &codesPath, ui::UiPort &ui, const QDate &today,
                                const CopiesChange &change = {});

// The temporary copies that ended processes left in the backup folders.
void removeBackupLeftovers(const ProgramFolder &folder);

// Moves the files of `year`'s tables that are still in DBF (for example the cash-and-account
// and code tables of a year whose journal is gone, and its history with the history's anchor)
// into ZALOHA/YYYYMMDD-rN, the first N whose folder holds none of them, before the year is
// created anew over them. Returns the folder, or
// an empty text when there was nothing to move; `moved` receives the file names. Throws
// dbf::Error when a file cannot be moved.
QString setAsideYearFiles(const ProgramFolder &folder, int year, const QDate &today, QStringList *moved = nullptr);

// Copies the table at `tablePath` (and its memo file) as it is into ZALOHA/YYYYMMDD-rN, the
// first N whose folder holds no file of its name, so that the bytes of an interrupted append
// past its counted records are kept before the next append writes over them. A copy equal to
// the table made earlier serves again. Returns the folder; throws dbf::Error when a file
// cannot be copied.
QString keepTableAsItIs(const ProgramFolder &folder, const QString &tablePath, const QDate &today);

} // namespace omra::store
