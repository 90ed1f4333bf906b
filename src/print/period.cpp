/*
 * Takes a printout's period from defaults to answer: askPeriod stores the defaults in the state,
 * runs the dialog with a callback that settles pending edits, then stores what was typed.
 */
#include "print/period.h"

#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"
#include "session/program_state.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

PeriodDialogText periodDialogText(PeriodDialog which)
{
    switch (which) {
    case PeriodDialog::TitlePage:
        return {u"Účtovné obdobie"_s, {u"Dátumy uvádzané na titulnej strane"_s}};
    case PeriodDialog::Summary:
        return {u"Účtovné obdobie"_s,
                {u"Dátumy uvádzané na konci zostavy v sumarizácii"_s,
                 u"(zostava sa tlačí so všetkými záznamami celého roka)"_s}};
    case PeriodDialog::Selection:
        return {u"Výber záznamov"_s, {}};
    }
    return {};
}

Period defaultPeriod(int openYear, const QDate &today)
{
    Period p{QDate(openYear, 1, 1), QDate(openYear, 12, 31)};
    // For 2025, 10 March 2025 becomes the end; any day in 2026 leaves 31 December. A day before
    // the open year gives a reversed period, which contains no date.
    if (today.isValid() && today < p.to)
        p.to = today;
    return p;
}

void settlePendingEdits(dbf::Table &table, ui::UiPort &ui)
{
    if (!table.hasPendingEdits())
        return;
    if (ui.askYesNo(u"Pozor!"_s, u"CHCETE ULOŽIŤ ZMENY?"_s))
        table.commitAll();
    else
        table.revertAll();
}

Period askPeriod(PeriodDialog which, ProgramState &state, const QDate &today, PeriodAsker &asker,
                 dbf::Table *current, ui::UiPort *ui)
{
    Period period = defaultPeriod(state.nrocn, today);
    state.ved_od = period.from;
    state.ved_do = period.to;
    state.rokdenika = today.year();
    // The callback leaves edits pending if the table or the UI is null.
    asker.ask(which, period, [current, ui] {
        if (current && ui)
            settlePendingEdits(*current, *ui);
    });
    // The dialog changed `period` in place, so the defaults stored earlier are replaced.
    state.ved_od = period.from;
    state.ved_do = period.to;
    return period;
}

} // namespace omra::print
