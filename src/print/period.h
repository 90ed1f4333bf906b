// The period of a printout: the three date dialogs that ask for it ("Účtovné obdobie" for the
// title page and for the journal's closing summary, "Výber záznamov" for a selection by date),
// their texts and defaults, and the save question that the OK button asks first. The dialog
// itself is behind PeriodAsker so that the flow is tested without windows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace omra {
struct ProgramState;
}
namespace omra::dbf {
class Table;
}
namespace omra::ui {
class UiPort;
}

namespace omra::print {

enum class PeriodDialog {
    TitlePage,   // `rok`: the dates written on a title page
    Summary,     // `rok2`: the dates written in a printout's closing summary
    Selection,   // `rok3`: the dates that choose the lines printed
};

struct PeriodDialogText
{
    QString title;
    QStringList labels;   // shown above the two fields, one per line; may be empty
};

PeriodDialogText periodDialogText(PeriodDialog which);

// ved_od and ved_do. The two dates are never compared with each other.
struct Period
{
    QDate from;
    QDate to;
    // True when `date` lies within the period, both ends included (a reversed period holds
    // no date).
    bool contains(const QDate &date) const { return date.isValid() && from <= date && date <= to; }
};

// What a date dialog starts with: 1 January of the open year up to 31 December of it, or up to
// today when that is earlier.
Period defaultPeriod(int openYear, const QDate &today);

// The dialog. `period` holds the defaults and gets what the user typed; `beforeOk` is to be
// called when the OK button is about to take the focus (before the dialog closes). The dialog
// has no way to cancel: Escape is the OK button.
class PeriodAsker
{
public:
    virtual ~PeriodAsker() = default;
    virtual void ask(PeriodDialog which, Period &period, const std::function<void()> &beforeOk) = 0;
};

// The question the OK button asks when `table` has pending edits: "CHCETE ULOŽIŤ ZMENY?"; Yes
// commits them as a whole, No reverts them. Nothing is asked without pending edits.
void settlePendingEdits(dbf::Table &table, ui::UiPort &ui);

// A whole date dialog: the defaults, the dialog, then ved_od, ved_do and rokdenika (the
// calendar year of `today`) in `state`. `current` is the table whose pending edits the OK
// button settles (the journal), or null. Gives the period chosen.
Period askPeriod(PeriodDialog which, ProgramState &state, const QDate &today, PeriodAsker &asker,
                 dbf::Table *current, ui::UiPort *ui);

} // namespace omra::print
