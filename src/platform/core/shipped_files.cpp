/*
 * Resolves a path below a program folder to either that folder or one shared folder of shipped
 * files. The path's text alone gives its class, and the disk is asked only where an own copy takes
 * precedence. The shared folder has to be set before the lookups that depend on it. Nothing is
 * cached, so a later change affects every following call.
 */
#include "platform/core/shipped_files.h"

#include "platform/core/files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra {

namespace {
QString &shippedDir()
{
    static QString dir;
    return dir;
}
} // namespace

void setShippedFilesDir(const QString &dir) { shippedDir() = dir.isEmpty() ? QString() : QDir(dir).absolutePath(); }

QString shippedFilesDir() { return shippedDir(); }

FileOrigin originOf(const QString &relative)
{
    // Lower case and forward slashes let one set of literals match all spellings: ".\TLAC0\A.TXT"
    // becomes "tlac0/a.txt", whose first part "tlac0" is Shipped.
    QString rel = relative.toLower();
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u"./"_s))
        rel.remove(0, 2);
    const qsizetype slash = rel.indexOf(u'/');
    const QString first = slash < 0 ? rel : rel.left(slash);
    if (slash >= 0) {
        if (first == u"dbf0"_s || first == u"tlac0"_s || first == u"layouts"_s || first.startsWith(u"omrahelp"_s))
            return FileOrigin::Shipped;
        return first == u"obr"_s ? FileOrigin::OwnFirst : FileOrigin::Own;
    }
    if (rel == u"adresy.ini"_s)
        return FileOrigin::OwnFirst;
    if (rel.endsWith(u".db0"_s) || rel.startsWith(u"omrahelp"_s) || rel == u"verzia.dbf"_s || rel == u"verzia.fpt"_s
        || rel == u"dbf0"_s || rel == u"tlac0"_s || rel == u"layouts"_s)
        return FileOrigin::Shipped;
    return FileOrigin::Own;
}

QString baseFolderOf(const QString &programDir, const QString &relative)
{
    const QString shipped = shippedDir();
    if (shipped.isEmpty())
        return programDir;
    switch (originOf(relative)) {
    case FileOrigin::Own:
        return programDir;
    case FileOrigin::Shipped:
        return shipped;
    case FileOrigin::OwnFirst:
        // The disk is asked on each call, so an own file added during the run wins from the next
        // lookup.
        return QFileInfo::exists(resolveCase(QDir(programDir).filePath(relative))) ? programDir : shipped;
    }
    return programDir;
}

QString programFilePath(const QString &programDir, const QString &relative)
{
    return resolveCase(QDir(baseFolderOf(programDir, relative)).filePath(relative));
}

} // namespace omra
