#include "store/backup.h"
#include "store/change_history.h"

#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "platform/core/system.h"
#include "platform/dbf/table.h"
#include "store/staged_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

bool folderHolds(const QString &dir, const QString &fileName)
{
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The folder of the given name under ZALOHA, in whatever letter case exists.
QString backupFolder(const ProgramFolder &folder, const QString &name)
{
    return resolveCase(folder.backupRoot() + u'/' + name);
}

// The first counted folder whose folder does not hold `marker`.
QString firstFree(const ProgramFolder &folder, const std::function<QString(int)> &nameOf, const QString &marker)
{
    for (int n = 1;; ++n) {
        const QString dir = backupFolder(folder, nameOf(n));
        if (!QFileInfo(dir).isDir() || !folderHolds(dir, marker))
            return dir;
    }
}

void makeFolder(const QString &dir)
{
    if (QDir().mkpath(dir))
        return;
    // The reason, from the folder itself: a file in its place, or what mkdir says.
    int e = EEXIST;
    if (!QFileInfo::exists(dir))
        e = makeDirectory(dir);
    if (e == 0)
        return;
    throw dbf::Error(u"Adresár %1 sa nedá vytvoriť: %2"_s.arg(QDir::toNativeSeparators(dir), systemReason(e)));
}

void copyOne(const QString &from, const QString &to)
{
    const QString err = copyFileAtomically(from, to);
    if (!err.isEmpty())
        throw dbf::Error(err);
}

// Copies every file of DBF into `dir`. The identification table, whose presence marks the
// folder as holding a backup, is copied last, so that an interrupted copy leaves the folder
// not taken and the next backup of its kind completes it.
void copyDataDirectory(const ProgramFolder &folder, const QString &dir, ui::UiPort &ui)
{
    const QDir data(folder.dataDir());
    QStringList files = data.entryList(QDir::Files, QDir::Name);
    QStringList last;
    for (const QString &f : files)
        if (f.compare(u"udaje.dbf"_s, Qt::CaseInsensitive) == 0)
            last.append(f);
    for (const QString &f : last)
        files.removeAll(f);
    files += last;
    ui::Progress progress(ui, u"Zálohujú sa údaje do priečinka %1"_s.arg(QDir::toNativeSeparators(dir)), int(files.size()));
    int done = 0;
    for (const QString &f : files) {
        progress.step(done++);
        // A name written over by case ("OMRA2026.DBF" over "omra2026.dbf") stays one file.
        const QString target = resolveCase(dir + u'/' + f);
        copyOne(data.filePath(f), target);
    }
    syncDirectory(dir);
}

// The installation key and the password table from the program folder, readable by their owner
// only as in the program folder: a lost or replaced key is restored from a backup.
void copyAccessFiles(const ProgramFolder &folder, const QString &dir)
{
    for (const QString &name : {u"pristup.kluc"_s, u"PASSW.dbo"_s}) {
        const QString from = folder.path(name);
        if (!QFileInfo(from).isFile())
            continue;
        const QString to = resolveCase(dir + u'/' + QFileInfo(from).fileName());
        copyOne(from, to);
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Copies one table (and its memo file) into `dir` under its own file name.
void copyTable(const QString &tablePath, const QString &dir)
{
    const QString memo = dbf::Table::memoPathFor(tablePath);
    if (!memo.isEmpty())
        copyOne(memo, resolveCase(dir + u'/' + QFileInfo(memo).fileName()));
    copyOne(tablePath, resolveCase(dir + u'/' + QFileInfo(tablePath).fileName()));
}

const QString kIdentification = u"udaje.dbf"_s;

// Makes the backup folder `dir`, fills it by `copy` and returns it; the status line names the
// folder in `before` (when given) and in `after`.
QString fillBackup(const QString &dir, ui::UiPort &ui, const QString &before, const QString &after,
                   const std::function<void()> &copy)
{
    makeFolder(dir);
    const QString shown = QDir::toNativeSeparators(dir);
    if (!before.isEmpty())
        ui.status(before + shown);
    copy();
    ui.status(after + shown);
    return dir;
}

} // namespace

QString backupDisplayName(const ProgramFolder &folder, const QString &folderName)
{
    return QDir::toNativeSeparators(backupFolder(folder, folderName));
}

QString dailyBackupName(const QDate &day) { return day.toString(u"yyyyMMdd"_s); }
QString manualBackupName(const QDate &day, int n) { return day.toString(u"yyyyMMdd"_s) + u'-' + QString::number(n); }
QString journalBackupName(const QDate &day, int n) { return day.toString(u"yyyyMMdd"_s) + u"-u"_s + QString::number(n); }
QString upgradeBackupName(const QDate &day, int n) { return day.toString(u"yyMMdd"_s) + u'0' + QString::number(n); }
QString setAsideBackupName(const QDate &day, int n) { return day.toString(u"yyyyMMdd"_s) + u"-r"_s + QString::number(n); }

void removeBackupLeftovers(const ProgramFolder &folder)
{
    const QDir root(folder.backupRoot());
    if (!root.exists())
        return;
    for (const QString &d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        removeTemporariesOfEndedProcesses(root.filePath(d));
}

QString dailyBackup(const ProgramFolder &folder, ui::UiPort &ui, const QDate &today)
{
    removeBackupLeftovers(folder);
    const QString dir = backupFolder(folder, dailyBackupName(today));
    if (QFileInfo(dir).isDir() && folderHolds(dir, kIdentification))
        return {};
    return fillBackup(dir, ui, u"Prebieha automatické zálohovanie dát do adresára  "_s,
                      u"Prebehlo automatické zálohovanie dát. Databázy boli skopírované do adresára  "_s, [&] {
                          copyAccessFiles(folder, dir);
                          copyDataDirectory(folder, dir, ui);
                      });
}

QString manualBackup(const ProgramFolder &folder, ui::UiPort &ui, const QDate &today)
{
    removeBackupLeftovers(folder);
    const QString dir = firstFree(folder, [&](int n) { return manualBackupName(today, n); }, kIdentification);
    return fillBackup(dir, ui, u"Prebieha zálohovanie dát do adresára  "_s, u"Databázy boli skopírované do adresára  "_s, [&] {
        copyAccessFiles(folder, dir);
        copyDataDirectory(folder, dir, ui);
    });
}

QString backupJournal(const ProgramFolder &folder, const QString &journalPath, ui::UiPort &ui, const QDate &today,
                      const CopyReport &progress)
{
    removeBackupLeftovers(folder);
    const QString name = QFileInfo(journalPath).fileName();
    const QString dir = firstFree(folder, [&](int n) { return journalBackupName(today, n); }, name);
    if (!progress)
        return fillBackup(dir, ui, u"Prebieha zálohovanie dát do adresára  "_s,
                          u"Neupravená databáza bola skopírovaná do adresára  "_s, [&] {
                              copyTable(journalPath, dir);
                              syncDirectory(dir);
                          });
    makeFolder(dir);
    const QString shown = QDir::toNativeSeparators(dir);
    ui.status(u"Prebieha zálohovanie dát do adresára  "_s + shown);
    // The memo first: the journal's file is what marks the folder as taken.
    const QString memo = dbf::Table::memoPathFor(journalPath);
    const QString memoCopy = memo.isEmpty() ? QString() : resolveCase(dir + u'/' + QFileInfo(memo).fileName());
    const qint64 memoBytes = memo.isEmpty() ? 0 : QFileInfo(memo).size();
    const qint64 whole = memoBytes + QFileInfo(journalPath).size();
    const auto after = [&](qint64 before) -> CopyReport {
        return [&progress, before, whole](qint64 copied, qint64) { return progress(before + copied, std::max(whole, before + copied)); };
    };
    bool stopped = false;
    const auto copy = [&](const QString &from, const QString &to, qint64 before) {
        const QString err = copyFileAtomically(from, to, after(before), &stopped);
        if (!err.isEmpty())
            throw dbf::Error(err);
    };
    if (!memo.isEmpty())
        copy(memo, memoCopy, 0);
    if (!stopped)
        copy(journalPath, resolveCase(dir + u'/' + name), memoBytes);
    if (stopped) {
        // The folder is not taken; what the copy left in it belongs to no backup.
        if (!memoCopy.isEmpty())
            QFile::remove(memoCopy);
        QDir().rmdir(dir);   // only when nothing else is in it
        return {};
    }
    syncDirectory(dir);
    ui.status(u"Neupravená databáza bola skopírovaná do adresára  "_s + shown);
    return dir;
}

QString backupBeforeCodeUpgrade(const ProgramFolder &folder, const QString &journalPath, const QString &codesPath,
                                ui::UiPort &ui, const QDate &today, const CopiesChange &change)
{
    removeBackupLeftovers(folder);
    const QString name = QFileInfo(journalPath).fileName();
    const QString dir = firstFree(folder, [&](int n) { return upgradeBackupName(today, n); }, name);
    return fillBackup(dir, ui, {}, u"Neupravené databázy boli skopírované do adresára  "_s, [&] {
        // The code table first: the journal's file is what marks the folder as taken.
        copyTable(codesPath, dir);
        if (!change) {
            copyTable(journalPath, dir);
        } else {
            // The journal's copy is changed under another name and takes its own once complete.
            const QString journalCopy = resolveCase(dir + u'/' + name);
            const QString pending = stagedPath(journalCopy);
            const QString memo = dbf::Table::memoPathFor(journalPath);
            if (!memo.isEmpty())
                copyOne(memo, resolveCase(dir + u'/' + QFileInfo(memo).fileName()));
            copyOne(journalPath, pending);
            change(resolveCase(dir + u'/' + QFileInfo(codesPath).fileName()), pending);
            if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(journalCopy).constData()) != 0)
                throw dbf::Error(fileFailure(journalCopy, u"sa nedá premenovať"_s, errno));
        }
        syncDirectory(dir);
    });
}

QString keepTableAsItIs(const ProgramFolder &folder, const QString &tablePath, const QDate &today)
{
    const QString name = QFileInfo(tablePath).fileName();
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray now = bytesOf(tablePath);
    // Kept already on an earlier opening: the same bytes in a folder of this kind.
    const QDir backups(resolveCase(folder.path(u"zaloha"_s)));
    for (const QString &d : backups.entryList({u"*-r*"_s}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString copy = resolveCase(backups.filePath(d) + u'/' + name);
        if (QFileInfo(copy).isFile() && QFileInfo(copy).size() == now.size() && bytesOf(copy) == now)
            return backups.filePath(d);
    }
    QString dir;
    for (int n = 1; dir.isEmpty(); ++n) {
        const QString candidate = backupFolder(folder, setAsideBackupName(today, n));
        if (!(QFileInfo(candidate).isDir() && folderHolds(candidate, name)))
            dir = candidate;
    }
    makeFolder(dir);
    const QString memo = dbf::Table::memoPathFor(tablePath);
    if (!memo.isEmpty())
        copyOne(memo, resolveCase(dir + u'/' + QFileInfo(memo).fileName()));
    copyOne(tablePath, resolveCase(dir + u'/' + name));
    syncDirectory(dir);
    return dir;
}

QString setAsideYearFiles(const ProgramFolder &folder, int year, const QDate &today, QStringList *moved)
{
    const QSet<QString> bases{ProgramFolder::journalFileName(year).section(u'.', 0, 0),
                              ProgramFolder::registersFileName(year).section(u'.', 0, 0),
                              ProgramFolder::codesFileName(year).section(u'.', 0, 0),
                              QFileInfo(ChangeHistory::pathFor(folder, year)).completeBaseName().toLower()};
    const QDir data(folder.dataDir());
    QStringList files;
    for (const QString &f : data.entryList(QDir::Files, QDir::Name))
        if (bases.contains(QFileInfo(f).completeBaseName().toLower()))
            files.append(f);
    // The anchor of the year's history goes with it: a history made anew starts from none.
    const QString anchor = ChangeHistory::anchorPathFor(folder, year);
    const bool anchored = QFileInfo::exists(anchor);
    if (files.isEmpty() && !anchored)
        return {};
    // The first folder that holds none of these files, so that nothing set aside earlier is
    // written over.
    QString dir;
    for (int n = 1; dir.isEmpty(); ++n) {
        const QString candidate = backupFolder(folder, setAsideBackupName(today, n));
        bool holds = anchored && QFileInfo::exists(candidate + u'/' + QFileInfo(anchor).fileName());
        for (const QString &f : files)
            holds = holds || (QFileInfo(candidate).isDir() && folderHolds(candidate, f));
        if (!holds)
            dir = candidate;
    }
    makeFolder(dir);
    if (anchored) {
        const QString to = dir + u'/' + QFileInfo(anchor).fileName();
        if (renameFile(anchor, to) != 0) {
            copyOne(anchor, to);
            if (!QFile::remove(anchor))
                throw dbf::Error(fileFailure(anchor, u"sa nedá odstrániť"_s, errno));
        }
        syncDirectory(folder.root());
    }
    for (const QString &f : files) {
        const QString from = data.filePath(f);
        const QString to = resolveCase(dir + u'/' + f);
        if (renameFile(from, to) != 0) {
            // Another disk: a copy, then the original goes.
            copyOne(from, to);
            if (!QFile::remove(from))
                throw dbf::Error(fileFailure(from, u"sa nedá odstrániť"_s, errno));
        }
    }
    syncDirectory(dir);
    syncDirectory(data.path());
    if (moved) {
        *moved = files;
        if (anchored)
            moved->append(QFileInfo(anchor).fileName());
    }
    return dir;
}

} // namespace omra::store
