// Layout files of the program folder and the user's copies.
#include "print/layout_files.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include "platform/core/files.h"
#include "platform/core/shipped_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

static QString inProgram(const QString &programDir, const QString &rel)
{
    return programFilePath(programDir, rel);
}

QString standardLayoutPath(const QString &programDir, const QString &name)
{
    return inProgram(programDir, u"layouts/"_s + name + u".xml"_s);
}

QString customCopyPath(const QString &programDir, const QString &copyName)
{
    return inProgram(programDir, u"tlac/"_s + copyName + u".xml"_s);
}

QString factoryCopyPath(const QString &programDir, const QString &copyName)
{
    return inProgram(programDir, u"tlac0/"_s + copyName + u".xml"_s);
}

// The underscore links a layout to its copy: "doklad" looks for tlac/doklad_.xml first. A folder
// of that name does not count. The standard path is returned without checking that the file
// exists.
QString layoutToRun(const QString &programDir, const QString &name)
{
    const QString copy = customCopyPath(programDir, name + u'_');
    if (QFileInfo(copy).isFile())
        return copy;
    return standardLayoutPath(programDir, name);
}

CopyResult prepareCustomCopy(const QString &programDir, const QString &copyName)
{
    const QString copy = customCopyPath(programDir, copyName);
    // An existing copy ends the work here, so the user's changes survive and the factory file is
    // not even needed.
    if (QFileInfo(copy).isFile())
        return {copy, {}};
    const QString factory = factoryCopyPath(programDir, copyName);
    if (!QFileInfo(factory).isFile())
        return {{}, u"Chýba pôvodná predloha zostavy %1 (%2), vlastnú kópiu nemožno vytvoriť."_s
                        .arg(copyName, QDir(programDir).relativeFilePath(factory))};
    // The tlac folder may not exist yet; mkpath also succeeds when it is already there.
    const QString dir = QFileInfo(copy).absolutePath();
    if (!QDir().mkpath(dir))
        return {{}, u"Priečinok %1 nemožno vytvoriť, kópiu zostavy %2 nemožno uložiť."_s.arg(dir, copyName)};
    QFile in(factory);
    // errno is handed over right after the failed open, before another call can change it.
    if (!in.open(QIODevice::ReadOnly))
        return {{}, u"Predlohu zostavy %1 nemožno čítať: %2"_s.arg(factory, fileDeviceReason(in, errno))};
    // The write must be all or nothing: a half-written file in tlac would pass the check above
    // next time and would be chosen by layoutToRun().
    const QString err = writeFileAtomically(copy, in.readAll());
    if (!err.isEmpty())
        return {{}, err};
    return {copy, {}};
}

} // namespace omra::print
