#include "app/computation_list.h"

#include "charts/chart_data.h"
#include "session/computation_registry.h"
#include "session/session.h"
#include "statements/aid_computations.h"
#include "statements/annual_statement_year.h"
#include "statements/financial_statements.h"
#include "statements/tax_return.h"
#include "store/open_year.h"
#include "totals/collections.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void installComputations(ComputationRegistry &registry)
{
    for (int member : statements::taxMembers()) {
        registry.add({u"dp%1"_s.arg(member), u"Pomôcka k daňovému priznaniu podľa pravidiel roka %1"_s.arg(2000 + member),
                      [member](const ComputationRequest &r) {
                          return statements::taxReturn(member, statements::yearTotals(*r.session.year));
                      }});
    }
    registry.add({u"dp00"_s, u"Predbežný výpočet dane otvoreného roka"_s, [](const ComputationRequest &r) {
                      return statements::preliminaryTax(r.session.year->year(), statements::yearTotals(*r.session.year));
                  }});
    registry.add({u"uzno"_s, u"Pomôcka k účtovnej závierke (UZNO)"_s, [](const ComputationRequest &r) {
                      return statements::financialStatementsOfYear(*r.session.year, r.session.today());
                  }});
    registry.add({u"rocnyvykaz"_s, u"Ročný výkaz o hospodárení otvoreného roka"_s, [](const ComputationRequest &r) {
                      statements::StatementTax tax;
                      const statements::AnnualStatement s = statements::runAnnualStatement(r.session, r.from, r.to, &tax);
                      return statements::annualNamedValues(s, tax);
                  }});
    registry.add({u"zbierky"_s, u"Zbierky - prehľad odoslania"_s, [](const ComputationRequest &r) {
                      return totals::collectionValues(totals::collectionBalances(*r.session.year));
                  }});
    // The figures of the charts (the collections chart's are those of "zbierky" above).
    for (const QString &name : charts::chartNames()) {
        if (name == u"zbierky")
            continue;
        registry.add({name, u"Graf: "_s + charts::chartTitle(name), [name](const ComputationRequest &r) {
                          return charts::chartValues(charts::chartOf(name, *r.session.year, r.session.today()));
                      }});
    }
}

} // namespace omra::app
