/*
 * Copies the journal file into a dated, numbered folder under the backup root and reports the
 * start and end of the copy. journalOnlyBackup gets the folder from journalBackupFolder, creates
 * it when needed, copies the file and returns the folder. A folder that already holds a file of
 * that name is passed over, so an earlier copy of the journal is kept.
 */
#include "store/backup_journal.h"

#include "platform/core/files.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

static bool folderHolds(const QString &dir, const QString &fileName)
{
    const QStringList entries = QDir(dir).entryList(QDir::Files);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

static QString backupRoot(const ProgramFolder &folder)
{
    // The folder is made as "zaloha" at the first start; any spelling that exists is used.
    const QString found = resolveCase(folder.root() + u"/ZALOHA"_s);
    if (QFileInfo(found).isDir())
        return found;
    return folder.root() + u"/zaloha"_s;
}

QString journalBackupFolder(const ProgramFolder &folder, const QString &journalFileName, const QDate &today)
{
    const QString root = backupRoot(folder);
    const QString stem = today.toString(u"yyyyMMdd"_s) + u"-u"_s;
    // With u1 holding the journal and u2 holding only other files, n stops at 2 and u2 is used
    // again.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        QString dir = resolveCase(root + u'/' + name);
        if (!QFileInfo(dir).isDir() || !folderHolds(dir, journalFileName))
            return dir;
    }
}

QString journalOnlyBackup(const ProgramFolder &folder, const QString &journalPath, ui::UiPort &ui, const QDate &today)
{
    const QString fileName = QFileInfo(journalPath).fileName();
    const QString dir = journalBackupFolder(folder, fileName, today);
    // mkpath also returns true for a folder that exists, which the reuse of a numbered folder
    // relies on.
    if (!QDir().mkpath(dir))
        throw dbf::Error(u"Adresár %1 sa nedá vytvoriť."_s.arg(QDir::toNativeSeparators(dir)));
    const QString shown = u"ZALOHA\\"_s + QFileInfo(dir).fileName();
    ui.status(u"Prebieha zálohovanie dát do adresára  "_s + shown, 1.0);
    dbf::Table::copyFile(journalPath, dir + u'/' + fileName);
    syncDirectory(dir);
    ui.status(u"Neupravená databáza bola skopírovaná do adresára  "_s + shown, 1.5);
    return dir;
}

} // namespace omra::store
