#include "charts/goals_setup.h"

#include "charts/goals.h"
#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {

namespace {

const QString kTitle = u"Ciele zbierok"_s;
const QString kSaveQuestion = u"Uložiť zmeny cieľa?"_s;

} // namespace

const QList<settings::GridColumn> &GoalsSetup::gridColumns()
{
    static const QList<settings::GridColumn> columns{{u"Názov"_s, u"nazov"_s},
                                                     {u"Cieľová suma"_s, u"suma"_s},
                                                     {u"Kódy pohybov"_s, u"kody"_s},
                                                     {u"Od roku"_s, u"od_roku"_s}};
    return columns;
}

GoalsSetup::GoalsSetup(dbf::Table &table, int openYear, ui::UiPort &ui)
    : SetupGrid(table, ui, gridColumns(), QString()), m_openYear(openYear)
{
}

void GoalsSetup::storeRow(int rec)
{
    dbf::Table &t = table();
    const Goal g{t.text(rec, u"nazov"_s).trimmed(), t.money(rec, t.requireField(u"suma"_s)), parseCodes(t.text(rec, u"kody"_s)),
                 int(t.integer(rec, t.requireField(u"od_roku"_s)))};
    if (const QString problem = goalProblem(g, m_openYear); !problem.isEmpty()) {
        ui().error(kTitle, problem + u"\nCieľ sa neuloží."_s);
        t.revert(rec);
        reload();
        return;
    }
    SetupGrid::storeRow(rec);
}

void GoalsSetup::add()
{
    if (readOnly())
        return;
    if (hasUnsavedEdits())
        storeRow(currentRecord());
    const int rec = appendEmptyRow();
    table().setInteger(rec, u"od_roku"_s, m_openYear);
    setCurrentRecord(rec);
    reload();
}

settings::Outcome GoalsSetup::remove()
{
    const int before = currentRecord();
    settleCurrentRow(kSaveQuestion);
    const int rec = currentRecord();
    if (rec < 0 || rec != before)
        return settings::Outcome::Stay;
    if (!settings::askDelete(ui(), u"Naozaj chcete vymazať tento cieľ?"_s))
        return settings::Outcome::Stay;
    deleteRecord(rec);
    return settings::Outcome::Stay;
}

settings::Outcome GoalsSetup::ok()
{
    settleCurrentRow(kSaveQuestion);
    return settings::Outcome::Close;
}

} // namespace omra::charts
