#include "store/year_catalogue.h"

#include "platform/dbf/table.h"
#include "store/backup.h"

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
    // Counting upwards gives the order without a sort; 1111 is listed only if its journal lies in
    // DBF itself.
    for (int y = kFirstYear; y <= kLastYear; ++y)
        if (names.contains(ProgramFolder::journalFileName(y)))
            years.append(y);
    return years;
}

bool yearInDataDirectory(const ProgramFolder &folder, int year)
{
    // Built by hand because journalPath() would send 1111 to the program folder.
    return QFileInfo::exists(folder.path(u"DBF/"_s + ProgramFolder::journalFileName(year)));
}

CreatedYear createYearFromTemplates(const ProgramFolder &folder, int year, const QDate &today)
{
    CreatedYear created;
    created.setAsideFolder = setAsideYearFiles(folder, year, today, &created.setAsideFiles);
    dbf::Table::createFrom(folder.path(u"ucpok.db0"_s), folder.registersPath(year), true);
    dbf::Table::createFrom(folder.path(u"nast.db0"_s), folder.codesPath(year), true);
    dbf::Table::createFrom(folder.path(u"omra.db0"_s), folder.journalPath(year), false);
    return created;
}

QString yearCreatedMessage(int year, const CreatedYear &created)
{
    QString text = u"Bola vytvorená databáza roka %1"_s.arg(year);
    if (!created.setAsideFolder.isEmpty())
        text += u"\n\nSúbory roka %1, ktoré zostali v priečinku DBF (%2), boli pred vytvorením presunuté do adresára  %3"_s
                    .arg(QString::number(year), created.setAsideFiles.join(u", "_s),
                         QDir::toNativeSeparators(created.setAsideFolder));
    return text;
}

} // namespace omra::store
