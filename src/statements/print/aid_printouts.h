// The printed aids of the tax return and of the financial statements: the worksheets dp12 ...
// dp20, dp21b, dp24, dp25 and the aid uzno22, each run once over the values its computation sets
// for the open year, with the parish, the period and the signature block.
#pragma once

#include "session/named_values.h"

#include <QDate>
#include <QVariantMap>

namespace omra {
struct Session;
}
namespace omra::report {
class PrintoutRegistry;
class PrinterPort;
struct PrintJob;
}
namespace omra::settings {
struct IdentificationRecord;
}

namespace omra::statements {

// What every aid's layout receives besides the computed values: nazov (the name lines),
// adresa1, adresa2, ico, dic, rok (the year of the journal), obdobie_od, obdobie_do, zostavil,
// telefon (the compiler as the identification record's boxes give them) and dnes.
QVariantMap aidHeaderValues(const settings::IdentificationRecord &id, int year, const QDate &today);

// A computation's values as a layout receives them; an exact decimal (a tax line from 2020 on)
// also as the text "<name>x" to the cent, as the return is filled in: rounded mathematically
// (half a cent up), the rule of the income tax act (§ 47 of Act 595/2003 Coll. as in force from
// 2020): "66,475" prints "66,48". The annual statement's row L rounds the tax the same way, so
// the two printed figures agree; the computation itself stays exact.
QVariantMap aidLayoutValues(const NamedValues &values);

// The worksheet of `layout` or the financial statements aid ("uzno22") on the session's open
// year: the one builder of the menu, the preview and "omra print".
report::PrintJob aidJobOn(Session &session, const QString &layout);

// Registers the worksheets and the financial statements aid on the open year of `session` when
// given: the layout editor's preview, and "omra print dp25 --year Y [--today D]" on the year Y
// that the command opened.
void addAidPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

// The Tlač entries: the worksheet of `layout` ("dp25", "dp24", or an older one) or the
// financial statements aid on the open year, in the session's print mode. A failure is shown.
void printAid(Session &session, const report::PrintoutRegistry &registry, const QString &layout,
              report::PrinterPort &printer);

} // namespace omra::statements
