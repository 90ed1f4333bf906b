// The financial statements of a non-profit body (UZNO): the statement of income and expenses in
// its non-taxed and taxed columns, fed by the code table's marks, and the statement of assets and
// liabilities for this and the previous accounting period, with the values of its title page.
// The printed aid and the statement data screen take their figures from here.
#pragma once

#include "settings/identification_values.h"
#include "session/named_values.h"
#include "statements/year_inputs.h"
#include "totals/totals.h"

#include <QDate>
#include <optional>
#include <span>

namespace omra::store {
class OpenYear;
}

namespace omra::statements {

struct FinancialStatementsInputs
{
    totals::Totals sums;                       // every line of the year, with the opening balances
    std::span<const CodeRow> codes;            // the code table
    StatementRecord record;                    // the statement data of the year
    std::optional<StatementRecord> previous;   // last year's record (none: its values are 0)
    settings::IdentificationRecord identification;
    QDate today;
};

// The income-and-expense rows (pvp1a ... pvv27b) from the column totals and the code table.
// Each base row (code ending in "00") whose `min` names an income row 1 to 15 (typ "P") or an
// expense row 17 to 24 or 27 (typ "V") adds its column's total there: to column b when `zdan`,
// else to column a. Rows 16, 25 and 26 are the totals and the result.
NamedValues incomeAndExpenses(const totals::Totals &sums, std::span<const CodeRow> codes);

// The totals of the assets-and-liabilities inputs that the statement data screen shows: the
// previous period's c values (m1c ... z4c) from last year's record, m11, z5, z6 of columns a, b
// and c, and d5a, the opening liabilities toward the ordinariate.
NamedValues statementDataTotals(const StatementRecord &record, const std::optional<StatementRecord> &previous);

// The title page: t2 ... t10 from the identification record (its ticked boxes applied), tdat2
// today; tdat1, t1a ... t1d and zav1 ... zav3 are left empty for the layout.
NamedValues titleValues(const settings::IdentificationRecord &id, const QDate &today);

// Everything the aid prints: the three sets above and the assets-and-liabilities rows mz01a ...
// mz17b, where money (06) and bank (09) come from the journal and the opening balances, and the
// previous period is last year's record when "z min. roka" (mz_) is ticked.
NamedValues financialStatements(const FinancialStatementsInputs &in);

// The aid on the open year. Last year's record of the statement data is appended, empty, when
// the table has none (it stays); nothing else is changed.
NamedValues financialStatementsOfYear(store::OpenYear &year, const QDate &today);
// The same reading of last year's record (appending it when missing), for the statement data
// screen's totals.
NamedValues statementDataTotalsOfYear(store::OpenYear &year);

} // namespace omra::statements
