#include "store/staged_tables.h"

#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

const QString kPrefix = u".staged_"_s;

QString redoPath(const ProgramFolder &folder, int year)
{
    return folder.dataDir() + u"/.staged_"_s + QString::number(year) + u".redo"_s;
}

bool ofYear(const QString &fileName, int year)
{
    // Compared as a whole name, so copies of other years stay; the redo file, ending in .redo,
    // never matches.
    const QString low = fileName.toLower();
    const QString y = QString::number(year);
    for (const QString &base : {u"omra"_s, u"ucpok"_s, u"nast"_s})
        if (low == kPrefix + base + y + u".dbf"_s)
            return true;
    return false;
}

const QString kRestorePrefix = u".obnova_"_s;

QString restoreRedoPath(const ProgramFolder &folder) { return folder.dataDir() + u"/.obnova.redo"_s; }

// A name from the redo file that stays in its folder.
bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"."_s && name != u".."_s;
}

} // namespace

QString restoreStagedPath(const ProgramFolder &folder, const QString &fileName)
{
    return folder.dataDir() + u'/' + kRestorePrefix + fileName;
}

void commitRestore(const ProgramFolder &folder, const RestoreChange &change)
{
    QStringList lines;
    for (const QString &f : change.put)
        lines << u"put "_s + f;
    for (const QString &f : change.remove)
        lines << u"remove "_s + f;
    for (const auto &[name, content] : change.write)
        lines << u"write "_s + QString::fromLatin1(content.toHex()) + u' ' + name;
    for (const QString &f : change.drop)
        lines << u"drop "_s + f;
    syncDirectory(folder.dataDir());
    const QString failure = writeFileAtomically(restoreRedoPath(folder), (lines.join(u'\n') + u'\n').toUtf8());
    if (!failure.isEmpty())
        throw dbf::Error(failure);
    finishRestore(folder);
}

void finishRestore(const ProgramFolder &folder)
{
    const QString dir = folder.dataDir();
    QFile redo(restoreRedoPath(folder));
    if (redo.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(redo.readAll()).split(u'\n', Qt::SkipEmptyParts);
        redo.close();
        bool programFolder = false;
        for (const QString &line : lines) {
            const QString word = line.section(u' ', 0, 0);
            if (word == u"put"_s) {
                const QString name = line.section(u' ', 1);
                const QString staged = dir + u'/' + kRestorePrefix + name;
                if (!plainName(name) || !QFileInfo::exists(staged))
                    continue;   // already in place
                const QString target = dir + u'/' + name;
                // What the old table's journal holds is not for the table put back.
                QFile::remove(dbf::Table::journalPathFor(target));
                if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
                    throw dbf::Error(fileFailure(target, u"sa nedá nahradiť súborom zo zálohy"_s, errno));
            } else if (word == u"remove"_s) {
                const QString name = line.section(u' ', 1);
                if (plainName(name))
                    QFile::remove(dir + u'/' + name);
            } else if (word == u"write"_s) {
                const QString name = line.section(u' ', 2);
                if (!plainName(name))
                    continue;
                const QString failure = writeFileAtomically(folder.path(name), QByteArray::fromHex(line.section(u' ', 1, 1).toLatin1()));
                if (!failure.isEmpty())
                    throw dbf::Error(failure);
            } else if (word == u"drop"_s) {
                const QString name = line.section(u' ', 1);
                if (plainName(name))
                    programFolder |= QFile::remove(folder.path(name));
            }
        }
        syncDirectory(dir);
        if (programFolder)
            syncDirectory(folder.root());
        QFile::remove(redo.fileName());
        syncDirectory(dir);
    }
    // Copies never recorded are the remains of a restore that did not get that far.
    for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (f.startsWith(kRestorePrefix))
            QFile::remove(dir + u'/' + f);
}

QString stagedPath(const QString &tablePath)
{
    const QFileInfo fi(tablePath);
    return fi.path() + u'/' + kPrefix + fi.fileName();
}

void commitStaged(const ProgramFolder &folder, int year, const QStringList &tablePaths)
{
    QStringList names;
    for (const QString &p : tablePaths)
        names.append(QFileInfo(p).fileName());
    // The copies' directory entries are flushed before the redo file names them; otherwise a crash
    // could leave a name without its copy, which would pass for already moved.
    syncDirectory(folder.dataDir());
    const QString failure = writeFileAtomically(redoPath(folder, year), names.join(u'\n').toUtf8());
    if (!failure.isEmpty())
        throw dbf::Error(failure);
}

void finishStagedTables(const ProgramFolder &folder, int year)
{
    const QString dir = folder.dataDir();
    QFile redo(redoPath(folder, year));
    if (redo.open(QIODevice::ReadOnly)) {
        const QStringList names = QString::fromUtf8(redo.readAll()).split(u'\n', Qt::SkipEmptyParts);
        redo.close();
        for (const QString &name : names) {
            const QString target = resolveCase(dir + u'/' + name);
            const QString staged = stagedPath(target);
            if (!QFileInfo::exists(staged))
                continue;   // already moved
            QFile::remove(dbf::Table::journalPathFor(target));   // the old table's, not for the new one
            if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
                throw dbf::Error(fileFailure(target, u"sa nedá nahradiť upravenou tabuľkou"_s, errno));
        }
        syncDirectory(dir);
        QFile::remove(redo.fileName());
        syncDirectory(dir);
    }
    // Copies never committed are the remains of an upgrade that did not get that far.
    for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (ofYear(f, year))
            QFile::remove(dir + u'/' + f);
}

} // namespace omra::store
