// A temporary program folder laid out from the program folder that the build produced (the
// binary's templates), with the shared tables in DBF and one year created from the templates.
// Tests of the logic open real tables in it; nothing of the real program folder is changed.
#pragma once

#include "platform/dbf/table.h"
#include "shell/session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace omra::testing {

// Copies every file of the built program folder (templates, layouts, icons; not DBF or backups).
inline void copyProgramFolder(const QString &to)
{
    const QString from = QStringLiteral(OMRA_PROGRAM_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        if (rel.startsWith(QLatin1String("DBF/"), Qt::CaseInsensitive) || rel.startsWith(QLatin1String("zaloha/"), Qt::CaseInsensitive)
            || rel == QLatin1String("omra"))
            continue;
        QDir().mkpath(QFileInfo(to + u'/' + rel).path());
        QFile::copy(src, to + u'/' + rel);
    }
}

class ProgramFixture
{
public:
    // Lays out the folder; with `year` > 0 also the shared tables and that year from templates.
    explicit ProgramFixture(int year = 2026)
    {
        copyProgramFolder(root());
        if (year <= 0)
            return;
        QDir(root()).mkpath(QStringLiteral("DBF"));
        using dbf::Table;
        Table::copyFile(path(QStringLiteral("udaje.db0")), path(QStringLiteral("DBF/udaje.dbf")));
        Table::copyFile(path(QStringLiteral("nast_zakl.db0")), path(QStringLiteral("DBF/nast_zakl.dbf")));
        Table::copyFile(path(QStringLiteral("nast_obr.db0")), path(QStringLiteral("DBF/nast_obr.dbf")));
        Table::copyFile(path(QStringLiteral("nast_tlac.db0")), path(QStringLiteral("DBF/nast_tlac.dbf")));
        Table::copyFile(path(QStringLiteral("nast.db0")), path(QStringLiteral("DBF/nast.dbf")));
        Table::createFrom(path(QStringLiteral("dbf0/vykaz.db0")), path(QStringLiteral("DBF/vykaz.dbf")), false);
        makeYear(year);
    }

    // Creates the three tables of `year` from the templates (an empty journal).
    void makeYear(int year)
    {
        using dbf::Table;
        const QString y = QString::number(year);
        Table::createFrom(path(QStringLiteral("omra.db0")), path(QStringLiteral("DBF/omra") + y + QStringLiteral(".dbf")), false);
        Table::createFrom(path(QStringLiteral("ucpok.db0")), path(QStringLiteral("DBF/ucpok") + y + QStringLiteral(".dbf")), true);
        Table::createFrom(path(QStringLiteral("nast.db0")), path(QStringLiteral("DBF/nast") + y + QStringLiteral(".dbf")), true);
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &rel) const { return m_dir.path() + u'/' + rel; }
    QString path(QStringView rel) const { return path(rel.toString()); }

private:
    QTemporaryDir m_dir;
};

} // namespace omra::testing
