// Which layout file a printout runs: the standard layouts shipped in layouts/, the factory copies
// of the customizable ones in tlac0/ and the user's customized copies in tlac/, which win.
#pragma once

#include <QString>

namespace omra::print {

// Layout files in the program folder. Names are looked up without regard to letter case.
QString standardLayoutPath(const QString &programDir, const QString &name);     // layouts/NAME.xml
QString customCopyPath(const QString &programDir, const QString &copyName);     // tlac/COPY.xml
QString factoryCopyPath(const QString &programDir, const QString &copyName);    // tlac0/COPY.xml

// The file a printout of layout `name` runs: the user's copy tlac/NAME_.xml when it exists,
// else the standard layout.
QString layoutToRun(const QString &programDir, const QString &name);

// Makes sure the user's copy `copyName` (e.g. "doklad_") exists in tlac, copying the factory
// copy from tlac0 when it is missing (an existing copy is never overwritten). Gives the copy's
// path, or an empty path and a Slovak message naming the layout when it cannot be made.
struct CopyResult
{
    QString path;
    QString error;
};
CopyResult prepareCustomCopy(const QString &programDir, const QString &copyName);

} // namespace omra::print
