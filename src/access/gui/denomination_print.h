// The printed denomination list: the layout penleur (euro) or penlist (crowns) run once over
// the values on screen and the parish's identification.
#pragma once

#include "access/denomination.h"
#include "platform/report/document.h"

#include <QDate>

namespace omra::dbf { class Table; }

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

} // namespace omra::access
