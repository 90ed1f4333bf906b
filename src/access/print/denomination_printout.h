// The printed denomination list: the layout penleur (euro) or penlist (crowns) run once over
// the values on screen, the parish's identification and the day of printing.
#pragma once

#include "access/denomination.h"
#include "platform/report/document.h"

#include <QDate>

namespace omra { struct Session; }
namespace omra::dbf { class Table; }
namespace omra::report { class PrintoutRegistry; class PrinterPort; }

namespace omra::access {

// The named values of the printed list: every count and amount, pn1, pn2, pc, the parish
// (see print::parishValues) and `dnes`, the date of printing.
QVariantMap denominationPrintValues(const DenominationList &list, const dbf::Table *udaje,
                                    const QDate &today);

// Runs the layout file `layoutPath` for one record. A layout that cannot be read throws
// report::LayoutError.
report::Document runDenominationLayout(const QString &layoutPath, const DenominationList &list,
                                       const dbf::Table *udaje, const QDate &today,
                                       const QString &programDir);

// What the sheet is printed from: the screen's list, the parish and the day (the menu), an empty
// sheet of the open year (the preview), or the counts of the options (omra print).
struct DenominationInput
{
    const DenominationList *list = nullptr;
    const dbf::Table *udaje = nullptr;
    QDate today;   // the session's day
};

// Registers "penleur" and "penlist" (always with a preview; the layout editor's on `session`
// when given). For "omra print penleur" the counts come from the options by their names (--e500 3 --c1 7),
// the free amounts from --pn1 and --pn2, the date printed from --dnes dd.mm.yyyy (default today).
void addDenominationPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

// The "Tlač" of the denomination list's screen: the list's printout with a preview first, in the
// session's print mode and with its day; messages go to the session's UI.
void printDenominationList(Session &session, const DenominationList &list, report::PrinterPort &printer);

} // namespace omra::access
