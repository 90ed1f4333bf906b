// The copy of the journal alone into ZALOHA/YYYYMMDD-uN, taken before the journal is reordered
// or renumbered, so that the lines as they were can be copied back by hand.
#pragma once

#include "platform/ui/ui_port.h"
#include "store/program_folder.h"

#include <QDate>
#include <QString>

namespace omra::store {

// The folder ZALOHA/YYYYMMDD-uN for the smallest N whose folder does not hold a file named
// `journalFileName` (letter case ignored); it may exist already (then it is used again).
QString journalBackupFolder(const ProgramFolder &folder, const QString &journalFileName, const QDate &today);

// Copies the journal table file (committed state) into that folder, with the two status texts.
// Returns the folder. Throws dbf::Error when the copy fails.
QString journalOnlyBackup(const ProgramFolder &folder, const QString &journalPath, ui::UiPort &ui,
                      const QDate &today = QDate::currentDate());

} // namespace omra::store
