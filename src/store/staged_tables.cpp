/*
 * Lets one small file decide what happens to rewritten tables: with a redo file, the staged copies
 * are renamed over their tables; without one, they are deleted. A caller writes each copy at
 * stagedPath(), then calls commitStaged() and finishStagedTables(). The last can be repeated after
 * an interruption, because a name whose copy is gone is skipped.
 */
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

} // namespace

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
            if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
                throw dbf::Error(fileFailure(target, u"sa nedá nahradiť upravenou tabuľkou"_s, errno));
        }
        // The renames are flushed before the redo file goes; in the other order a crash could
        // leave unmoved copies to be deleted as uncommitted.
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
