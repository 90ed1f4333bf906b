#include "store/year_catalogue.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

QList<int> yearCatalogue(const ProgramFolder &folder)
{
    // One listing of DBF instead of a thousand lookups; names compare without letter case.
    QSet<QString> names;
    for (const QString &f : QDir(folder.dataDir()).entryList(QDir::Files))
        names.insert(f.toLower());
    QList<int> years;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        if (names.contains(ProgramFolder::journalFileName(y)))
            years.append(y);
    return years;
}

bool yearInDataDirectory(const ProgramFolder &folder, int year)
{
    return QFileInfo::exists(folder.path(u"DBF/"_s + ProgramFolder::journalFileName(year)));
}

void createYearFromTemplates(const ProgramFolder &folder, int year)
{
    dbf::Table::createFrom(folder.path(u"ucpok.db0"_s), folder.registersPath(year), true);
    dbf::Table::createFrom(folder.path(u"nast.db0"_s), folder.codesPath(year), true);
    dbf::Table::createFrom(folder.path(u"omra.db0"_s), folder.journalPath(year), false);
}

} // namespace omra::store
