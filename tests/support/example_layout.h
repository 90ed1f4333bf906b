// The shipped example layout, and copies of it in a test's folder.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace omra::testing {

inline QString exampleLayout() { return QStringLiteral(OMRA_SOURCE_DIR) + QStringLiteral("/data/layouts/ukazka.xml"); }

// A writable copy of the example layout at `rel` under `dir`.
inline QString copyExample(const QTemporaryDir &dir, const QString &rel)
{
    const QString path = dir.filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(exampleLayout(), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

} // namespace omra::testing
