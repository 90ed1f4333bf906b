/*
 * Turns the column totals of a year into the lines of the income-tax return, by the rules of a
 * two-digit member number. taxReturn computes the figures, while the functions after it decide
 * which member runs: preliminaryTax takes the one preliminaryRules gives, and statementTax then
 * lays the year's own member over that result. Figures travel as NamedValues, where a later step
 * replaces values of an earlier one, so the order of the steps matters. Nothing but the constant
 * member list outlives a call.
 */
#include "statements/tax_return.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

// Columns keep their own numbers, so column 13 is p[0] and column 24 is p[11]; callers must stay
// within 13 to 24.
Money income(const totals::Totals &t, int column) { return t.p[size_t(column - 13)]; }
Money expense(const totals::Totals &t, int column) { return t.v[size_t(column - 25)]; }

// Both ends count, and a range whose start lies after its end sums to zero.
Money incomeRange(const totals::Totals &t, int from, int to)
{
    Money m;
    for (int c = from; c <= to; ++c)
        m += income(t, c);
    return m;
}

Money expenseRange(const totals::Totals &t, int from, int to)
{
    Money m;
    for (int c = from; c <= to; ++c)
        m += expense(t, c);
    return m;
}

// The tax rate in per cent for the members whose rate follows the taxable income (line 560).
int rateByIncome(int member, Money dp560)
{
    // Each limit still belongs to the lower rate, and the caller applies the one rate to the whole
    // base: for member 25 an income of 100000 gives 10, one cent more gives 21 on everything.
    switch (member) {
    case 25:
        return dp560 <= Money::fromUnits(100000) ? 10 : dp560 <= Money::fromUnits(5000000) ? 21 : 24;
    case 24:
        return dp560 <= Money::fromUnits(60000) ? 15 : 21;
    case 21:
    case 22:
        return dp560 <= Money::fromUnits(49790) ? 15 : 21;
    default:   // 2020
        return dp560 <= Money::fromUnits(100000) ? 15 : 21;
    }
}

// The fixed rates of the members before 2020.
int fixedRate(int member)
{
    switch (member) {
    case 12: return 19;
    case 13: return 23;
    case 14: case 15: case 16: return 22;
    default: return 21;   // 2017 to 2019
    }
}

} // namespace

const QList<int> &taxMembers()
{
    // Keep the list ascending, because preliminaryRules takes the last entry as the latest rules.
    // A new member also needs its own case in rateByIncome, whose default would give it the limits
    // of 2020.
    static const QList<int> all = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25};
    return all;
}

bool isTaxMember(int member) { return taxMembers().contains(member); }

std::optional<int> taxMemberOfYear(int year)
{
    if (year < 2000 || year > 2099 || !isTaxMember(year - 2000))
        return std::nullopt;
    return year - 2000;
}

NamedValues taxReturn(int member, const totals::Totals &t)
{
    NamedValues out;
    if (!isTaxMember(member))
        return out;
    const int m = member;

    // The groups of columns.
    const Money pn = incomeRange(t, 13, 20) + income(t, 24);
    // Column 24 was counted with 13 to 20 above, so columns 13 to 24 each fall into exactly one of
    // the two income groups.
    const Money pd = incomeRange(t, 21, 23);
    // Column 43 counts as an expense for 2012 alone; for the later members it enters no figure.
    const Money vn = expenseRange(t, 25, 40) + (m == 12 ? expense(t, 43) : Money());
    const Money vd = expenseRange(t, 41, 42);

    // The tables of the return's second part.
    const Money dpc22 = pn - vn, dpc23 = pd - vd;
    out.setMoney(u"dpc22"_s, dpc22);
    out.setMoney(u"dpc23"_s, dpc23);
    out.setMoney(u"dpc21"_s, dpc22 + dpc23);
    out.setMoney(u"dpc24"_s, income(t, 22));
    out.setMoney(u"dpc25"_s, income(t, 21));
    if (m >= 19)
        out.setMoney(u"dpc26"_s, pn + pd);
    Money dpa15;
    if (m == 12) {
        // For 2012 column 43 is shown apart and dpa13 is the rest; dpa15 stays the full vn, so the
        // split leaves the base unchanged.
        const Money dpa14 = expense(t, 43);
        dpa15 = vn;
        out.setMoney(u"dpa14"_s, dpa14);
        out.setMoney(u"dpa13"_s, vn - dpa14);
    } else {
        dpa15 = vn;
        out.setMoney(u"dpa13"_s, vn);
    }
    out.setMoney(u"dpa15"_s, dpa15);

    // The tax base.
    const Money dp100 = dpc22 + dpc23;
    const Money dp200 = dpa15;
    const Money dp300 = pn;
    out.setMoney(u"dp100"_s, dp100);
    out.setMoney(u"dp130"_s, dpa15);
    out.setMoney(u"dp200"_s, dp200);
    out.setMoney(u"dp300"_s, dp300);
    // The three branches only break dp300 down under the names of their years. dp230 is what
    // remains of it, and none of these parts enters the base below.
    if (m >= 18) {
        const Money dp210 = income(t, 24), dp220 = income(t, 14) + income(t, 15) + income(t, 19);
        out.setMoney(u"dp210"_s, dp210);
        out.setMoney(u"dp220"_s, dp220);
        out.setMoney(u"dp230"_s, dp300 - dp210 - dp220);
    } else if (m >= 15) {
        const Money dp240 = income(t, 24), dp220 = income(t, 14) + income(t, 15);
        out.setMoney(u"dp240"_s, dp240);
        out.setMoney(u"dp220"_s, dp220);
        out.setMoney(u"dp230"_s, dp300 - dp220 - dp240);
    } else {
        const Money dp240 = income(t, 24);
        out.setMoney(u"dp240"_s, dp240);
        out.setMoney(u"dp230"_s, dp300 - dp240);
    }
    // The first group cancels out, leaving pd - vd. With pn 500, vn 300, pd 1000 and vd 400, dp100
    // is 800, and 800 + 300 - 500 gives 600, which is 1000 - 400.
    const Money dp310 = dp100 + dp200 - dp300;
    if (m >= 20)
        out.setMoney(u"dp301"_s, dp310);
    out.setMoney(u"dp310"_s, dp310);
    const Money dp400 = dp310, dp410;
    out.setMoney(u"dp400"_s, dp400);
    out.setMoney(u"dp410"_s, dp410);
    // A loss gives a base of zero, so the tax never becomes negative.
    const Money dp500 = std::max(dp400 - dp410, Money());
    out.setMoney(u"dp500"_s, dp500);

    // The tax: the base times the rate in per cent; before 2020 cut down to the cent.
    Decimal tax;
    if (m >= 20) {
        out.setMoney(u"dp560"_s, pd);
        // The rate is chosen by the income pd, before expense columns 41 and 42 come off, and is
        // then applied to the smaller base dp500.
        const int rate = rateByIncome(m, pd);
        out.setInteger(u"dp550"_s, rate);
        tax = Decimal::fromMoney(dp500).operator*(rate).shifted(2);
    } else {
        // Cutting before the division is what drops fractions of a cent: a base of 123.45 at 21
        // gives 2592.45, cut to 2592, so the tax is 25.92.
        const int rate = fixedRate(m);
        out.setInteger(m >= 15 ? u"dp550"_s : u"dp510"_s, rate);
        // The integer part of (base x rate), divided by 100.
        tax = Decimal::fromInt(Decimal::fromMoney(dp500).operator*(rate).truncatedToInt()).shifted(2);
    }
    out.setDecimal(u"dp600"_s, tax);
    out.setDecimal(u"dp700"_s, tax);
    const Decimal dp800 = tax;
    out.setDecimal(u"dp800"_s, dp800);
    const Decimal zero;
    const Decimal five = Decimal::fromInt(5);

    // The closing lines, which changed most from year to year.
    if (m <= 13) {
        const Decimal dp850 = m == 12 ? (dp800 > Decimal::fromUnits(166, 1) ? dp800 : zero) : dp800;
        out.setDecimal(u"dp850"_s, dp850);
        // For 2013 a tax of exactly 5 becomes zero here, whereas the members from 2014 on keep it,
        // as they compare with >=.
        out.setDecimal(u"dp900"_s, m == 12 ? dp850 : (dp850 > five ? dp850 : zero));
        out.setDecimal(u"dp910"_s, zero);
    } else if (m == 14) {
        out.setDecimal(u"dp950"_s, dp800);
        out.setDecimal(u"dp1000"_s, dp800 >= five ? dp800 : zero);
        // The value's type depends on the amount: a decimal up to and including 2500, a text above
        // it.
        if (dp800 <= Decimal::fromInt(2500))
            out.setDecimal(u"dp1010"_s, zero);
        else
            out.setText(u"dp1010"_s, QString());
    } else {
        out.setDecimal(u"dp1050"_s, dp800);
        out.setDecimal(u"dp1100"_s, dp800 >= five ? dp800 : zero);
        if (m >= 22)
            out.setDecimal(u"dp1110"_s, dp800);
        else
            out.setText(u"dp1110"_s, dp800 <= Decimal::fromInt(2500) ? QString() : u"?"_s);
    }
    return out;
}

std::optional<int> preliminaryRules(int year)
{
    // The year's own member goes first, so the substitutes below serve only years that have none.
    if (const auto own = taxMemberOfYear(year))
        return own;
    if (year == 2023)
        return 22;
    if (year > 2025 || year == 1111)
        return taxMembers().last();
    return std::nullopt;
}

NamedValues preliminaryTax(int year, const totals::Totals &sums)
{
    // Every name of the family, at zero, so that nothing of an earlier run stays behind.
    NamedValues out;
    const totals::Totals none;
    for (int m : taxMembers()) {
        // Zero totals are enough, since the set of names a member writes does not depend on the
        // amounts. Each value is then reset to the default of its own type.
        const NamedValues member = taxReturn(m, none);
        for (const auto &[name, value] : member.all())
            out.set(name, std::visit([](const auto &v) -> NamedValues::Value { return std::decay_t<decltype(v)>{}; }, value));
    }
    out.setDecimal(u"dp1050"_s, Decimal());
    const std::optional<int> rules = preliminaryRules(year);
    if (!rules)
        return out;
    const NamedValues own = taxReturn(*rules, sums);
    out.merge(own);
    // These members do not write dp1050 themselves. The line taken is the one before the
    // small-amount cut: a 2013 tax of 4 gives dp900 = 0 but dp1050 = 4.
    if (*rules <= 13)
        out.setDecimal(u"dp1050"_s, own.decimal(u"dp850"_s));
    else if (*rules == 14)
        out.setDecimal(u"dp1050"_s, own.decimal(u"dp950"_s));
    return out;
}

QString taxLayout(int member)
{
    if (!isTaxMember(member) || member == 22)
        return {};
    if (member == 21)
        return u"dp21b"_s;
    return u"dp%1"_s.arg(member);
}

StatementTax statementTax(int openYear, int versionYear, const totals::Totals &sums)
{
    StatementTax r;
    r.values = preliminaryTax(openYear, sums);
    if (openYear < versionYear) {
        // A past year without a member, such as 2023, skips this block and keeps the preliminary
        // dp1050. For 2012 to 2014 that value also survives the merge, because their members do
        // not set it.
        if (const auto member = taxMemberOfYear(openYear)) {
            r.member = member;
            r.values.merge(taxReturn(*member, sums));
            // The limit matters for 24 and 25, for which taxLayout does return a name.
            if (*member <= 21)
                r.worksheetLayout = taxLayout(*member);
        }
    } else {
        // Only dp1050 is cleared; the other preliminary figures stay in the result.
        r.values.setDecimal(u"dp1050"_s, Decimal());
    }
    // Read last, after the merge or the clearing, so that both results agree with the values
    // returned.
    r.dp1050 = r.values.decimal(u"dp1050"_s);
    r.tax = r.dp1050.roundedToCents();
    return r;
}

} // namespace omra::statements
