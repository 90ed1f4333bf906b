// The printed denomination list: the layout penleur (euro) or penlist (crowns) run once over
// the values on screen and the parish's identification.
#pragma once

#include "access/denomination.h"
#include "platform/report/document.h"

#include <QDate>

class QWidget;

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

// What the screen hands to the printout's builder (PrintRequest::context).
struct DenominationPrintContext
{
    const DenominationList *list = nullptr;
    const dbf::Table *udaje = nullptr;
};

// Registers "penleur" and "penlist" (always with a preview). Without a context, as for
// "omra print penleur", the counts come from the options by their names (--e500 3 --c1 7),
// the free amounts from --pn1 and --pn2, the date printed from --dnes dd.mm.yyyy (default today).
void addDenominationPrintouts(report::PrintoutRegistry &registry);

// The menu entries "Peňažný lístok (EUR)" and "Peňažný lístok (SKK)": the dialog over `list`
// (which the caller keeps for the run, so the counts are there at the next opening); "Tlač" runs
// the printout with a preview first.
void runDenominationSheet(Session &session, DenominationList &list, report::PrinterPort &printer,
                          QWidget *parent = nullptr);

} // namespace omra::access
