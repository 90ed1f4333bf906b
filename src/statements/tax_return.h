// The worksheet of the corporate income-tax return (DPPO): the figures of the return's lines
// computed from the year's column totals, by the rules of one tax year. The family has one member
// per tax year with rules (2012 to 2022, 2024, 2025), named by the year's last two digits; the
// members differ in their line set, tax rate and rounding. The printed worksheets, the annual
// statement's tax row and the statement data screen all take their figures from here.
#pragma once

#include "platform/core/decimal.h"
#include "session/named_values.h"
#include "totals/totals.h"

#include <QList>
#include <QString>
#include <optional>

namespace omra::statements {

// The members: 12 ... 22, 24 and 25.
const QList<int> &taxMembers();
bool isTaxMember(int member);
// The member whose rules a calendar year has, if any (2023 and the years before 2012 have none).
std::optional<int> taxMemberOfYear(int year);

// Every value that `member` sets (dpc21, dpa13, dp100 ... dp1110, as that year's return has
// them), from the column totals `sums` (only sums.p and sums.v are read). Amounts are exact; the
// tax lines from 600 on are exact decimals (rounded down to the cent where the year's rules say
// so). An unknown member gives no values.
NamedValues taxReturn(int member, const totals::Totals &sums);

// The rules the preliminary computation takes for `year`: the year's own member; for 2023 the
// 2022 rules (its rates were those of 2021 and 2022); for a year after 2025 and for the sample
// year 1111 the latest rules; none for the other years before 2012.
std::optional<int> preliminaryRules(int year);

// The preliminary computation (dp00): every value of the family is set to zero, then the values
// of preliminaryRules(year) are computed, and dp1050 is that year's tax (for 2012 and 2013 their
// line 850, for 2014 its line 950, which have no line 1050). Without rules dp1050 stays 0.
NamedValues preliminaryTax(int year, const totals::Totals &sums);

// The layout a member prints on ("dp25", "dp21b"), empty for the members without a worksheet of
// their own (2022).
QString taxLayout(int member);

// The tax of the annual statement for `openYear`: the preliminary computation, then, when the
// year is before `versionYear` (the year of the program's version text), the year's member,
// and otherwise dp1050 = 0.
struct StatementTax
{
    NamedValues values;               // every tax-return value as the run leaves it
    Decimal dp1050;                   // the computed tax, exact
    Money tax;                        // the same to the cent (half away from zero), for row L
    std::optional<int> member;        // the member that ran after the preliminary computation
    // The worksheet layout that the member prints with the statement (years 2012 to 2021),
    // empty when none.
    QString worksheetLayout;
};
StatementTax statementTax(int openYear, int versionYear, const totals::Totals &sums);

} // namespace omra::statements
