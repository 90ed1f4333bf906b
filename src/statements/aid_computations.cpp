/*
 * Registers the tax and closing-statement aids by name, to be run later on the year the request's
 * session has open. Registration computes nothing; each entry's lambda dereferences session.year
 * when called, so a year must be open by then.
 */
#include "statements/aid_computations.h"

#include "session/session.h"
#include "statements/computations.h"
#include "statements/financial_statements.h"
#include "statements/tax_return.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

totals::Totals yearTotals(const store::OpenYear &year)
{
    // The last argument is the index of the last record, which is -1 for an empty table.
    return totals::computeTotals(year.omra(), year.ucpok(), year.omra().recordCount() - 1);
}

void addTaxComputations(ComputationRegistry &registry)
{
    for (int member : taxMembers()) {
        // Member 12 becomes "dp12" for the year 2012. The lambda copies member because it outlives
        // the loop.
        registry.add({u"dp%1"_s.arg(member), u"Pomôcka k daňovému priznaniu podľa pravidiel roka %1"_s.arg(2000 + member),
                      [member](const ComputationRequest &r) {
                          return taxReturn(member, yearTotals(*r.session.year));
                      }});
    }
    registry.add({u"dp00"_s, u"Predbežný výpočet dane otvoreného roka"_s, [](const ComputationRequest &r) {
                      return preliminaryTax(r.session.year->year(), yearTotals(*r.session.year));
                  }});
}

void addFinancialStatementsComputation(ComputationRegistry &registry)
{
    registry.add({u"uzno"_s, u"Pomôcka k účtovnej závierke (UZNO)"_s, [](const ComputationRequest &r) {
                      return financialStatementsOfYear(*r.session.year, r.session.today());
                  }});
}

} // namespace omra::statements
