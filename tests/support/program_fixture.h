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
        Table::copyFile(path(u"udaje.db0"), path(u"DBF/udaje.dbf"));
        Table::copyFile(path(u"nast_zakl.db0"), path(u"DBF/nast_zakl.dbf"));
        Table::copyFile(path(u"nast_obr.db0"), path(u"DBF/nast_obr.dbf"));
        Table::copyFile(path(u"nast_tlac.db0"), path(u"DBF/nast_tlac.dbf"));
        Table::copyFile(path(u"nast.db0"), path(u"DBF/nast.dbf"));
        Table::createFrom(path(u"dbf0/vykaz.db0"), path(u"DBF/vykaz.dbf"), false);
        makeYear(year);
    }

    // Creates the three tables of `year` from the templates (an empty journal).
    void makeYear(int year)
    {
        using dbf::Table;
        const QString y = QString::number(year);
        Table::createFrom(path(u"omra.db0"), path(u"DBF/omra" + y + u".dbf"), false);
        Table::createFrom(path(u"ucpok.db0"), path(u"DBF/ucpok" + y + u".dbf"), true);
        Table::createFrom(path(u"nast.db0"), path(u"DBF/nast" + y + u".dbf"), true);
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &rel) const { return m_dir.path() + u'/' + rel; }
    QString path(QStringView rel) const { return path(rel.toString()); }

private:
    QTemporaryDir m_dir;
};

} // namespace omra::testing
