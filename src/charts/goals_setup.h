// The setup screen "Ciele zbierok": the grid of the fund goals (name, target amount, the
// movement codes that feed the goal, the year it starts), adding a row and deleting one. A row
// that is no whole goal is not stored: the screen says why and the row keeps what it had.
#pragma once

#include "charts/goals.h"
#include "settings/setup_grid.h"

namespace omra::charts {

class GoalsSetup : public settings::SetupGrid
{
public:
    GoalsSetup(dbf::Table &table, int openYear, ui::UiPort &ui);

    static const QList<settings::GridColumn> &gridColumns();

    // "Pridať": an empty row starting in the open year (the edits of the row left are stored).
    void add();
    // "Vymazať": the save question, then the deletion question.
    settings::Outcome remove();
    // "OK" and Esc.
    settings::Outcome ok();

protected:
    void storeRow(int rec) override;

private:
    int m_openYear;
};

} // namespace omra::charts
