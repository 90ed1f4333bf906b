/*
 * Turns a year or a relative name into a path that matches the letter case found on disk. The year
 * paths all pass through path(), which picks a base folder and resolves the name one component at
 * a time. The file-name functions only format text and never look at the disk.
 */
#include "store/program_folder.h"
#include "platform/core/files.h"
#include "platform/core/shipped_files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

// Made absolute once, so a later change of the working directory does not move the folder.
ProgramFolder::ProgramFolder(QString root) : m_root(QDir(root).absolutePath()) {}

QString ProgramFolder::path(const QString &relative) const
{
    QString rel = relative;
    rel.replace(u'\\', u'/');
    // Resolve component by component, so that a new file under a folder spelt in another case
    // ("dbf" for "DBF") lands in that folder.
    QString current = baseFolderOf(m_root, rel);
    for (const QString &part : rel.split(u'/', Qt::SkipEmptyParts))
        current = resolveCase(current + u'/' + part);
    return current;
}

QString ProgramFolder::journalPath(int year) const
{
    // The year is padded to four digits: 999 would give omra0999.dbf.
    return year == kSampleYear ? path(u"omra1111.DBF"_s) : path(u"DBF/omra%1.dbf"_s.arg(year, 4, 10, QChar(u'0')));
}

QString ProgramFolder::registersPath(int year) const
{
    return year == kSampleYear ? path(u"ucpok1111.DBF"_s) : path(u"DBF/ucpok%1.dbf"_s.arg(year, 4, 10, QChar(u'0')));
}

QString ProgramFolder::codesPath(int year) const
{
    return year == kSampleYear ? path(u"nast1111.DBF"_s) : path(u"DBF/nast%1.dbf"_s.arg(year, 4, 10, QChar(u'0')));
}

QString ProgramFolder::shippedRoot() const
{
    const QString shipped = shippedFilesDir();
    return shipped.isEmpty() ? m_root : shipped;
}

QString ProgramFolder::backupRoot() const { return path(u"zaloha"_s); }

QString ProgramFolder::journalFileName(int year) { return u"omra%1.dbf"_s.arg(year, 4, 10, QChar(u'0')); }
QString ProgramFolder::registersFileName(int year) { return u"ucpok%1.dbf"_s.arg(year, 4, 10, QChar(u'0')); }
QString ProgramFolder::codesFileName(int year) { return u"nast%1.dbf"_s.arg(year, 4, 10, QChar(u'0')); }

bool ProgramFolder::yearExists(int year) const { return QFileInfo::exists(journalPath(year)); }

} // namespace omra::store
