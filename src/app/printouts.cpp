// The printouts of every subsystem, registered in one list.
#include "app/printouts.h"

#include "access/print/denomination_printout.h"
#include "platform/report/printouts.h"
#include "print/listings/change_listing.h"
#include "print/listings/listing_print.h"
#include "statements/print/annual_printout.h"
#include "print/voucher/printout.h"
#include "statements/print/aid_printouts.h"
#include "totals/print/collections_printout.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

// An example listing over rows built in code, so that the example layout can be printed.
report::PrintJob exampleJob(const report::PrintRequest &req)
{
    auto rows = std::make_shared<report::RowsSource>(QStringList{u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    const int n = req.options.value(u"riadky"_s, 30).toInt();
    for (int i = 0; i < n; ++i)
        rows->append({u"%1%2"_s.arg(13 + i / 10).arg(i % 3 + 1, 2, 10, QChar(u'0')), u"Záznam č. %1 – príjem"_s.arg(i + 1),
                      (i % 4 + 1) * 12.5, QDate(2025, 1, 1).addDays(i)});
    report::PrintJob job;
    job.records = rows;
    job.values = {{u"nadpis"_s, req.options.value(u"nadpis"_s, u"Ukážková zostava"_s)}};
    return job;
}

} // namespace

void installPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    registry.add({u"ukazka"_s, u"Ukážková zostava"_s, u"ukazka"_s, false,
                  {u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s}, {u"nadpis"_s}, exampleJob, {},
                  {{u"riadky"_s, u"N"_s, u"počet riadkov ukážky (inak 30)"_s}, {u"nadpis"_s, u"TEXT"_s, u"nadpis zostavy"_s}}});
    // One line per subsystem that has printouts.
    access::addDenominationPrintouts(registry, session);
    print::addVoucherPrintouts(registry, session);
    print::addListingPrintouts(registry, session);
    print::addChangeListingPrintout(registry, session);
    statements::addAidPrintouts(registry, session);
    statements::addAnnualStatementPrintout(registry, session);
    totals::addCollectionPrintouts(registry, session);
}

} // namespace omra::app
