/*
 * Checks how the lines of the tax return follow from the journal's column totals. Most tests take
 * one path: columns() builds the totals, taxReturn() turns them into named values under the rules
 * of one member, a two-digit year, and text() gives a line in its printed form. The last test
 * enters through statementTax() and preliminaryTax(), which choose the rules from a full year.
 * Many expectations stand in tables of cases, with amounts set close to the limits where a rule
 * changes.
 */
#include "statements/tax_return.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::statements;
using namespace Qt::Literals::StringLiterals;

namespace {

// The parse result is dereferenced without a check, so the text has to be a valid amount with a
// decimal point.
Money eur(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Column totals from (column, amount) pairs.
totals::Totals columns(std::initializer_list<std::pair<int, Money>> sums)
{
    // Columns 13 to 24 go to p and 25 to 43 to v, both counted from 0: column 21 is p[8] and
    // column 41 is v[16]. Amounts are added, so a column listed twice is summed. A number below 13
    // would give an index outside the array.
    totals::Totals t;
    for (const auto &[column, amount] : sums) {
        if (column <= 24)
            t.p[size_t(column - 13)] += amount;
        else
            t.v[size_t(column - 25)] += amount;
    }
    return t;
}

// A line that does not exist reads as "(none)", which keeps it apart from a line that exists but
// holds an empty text.
QString text(const NamedValues &v, const QString &name)
{
    const NamedValues::Value *x = v.find(name);
    return x ? NamedValues::format(*x) : u"(none)"_s;
}

} // namespace

TEST(TaxReturn, WorkedExamplesOfTheLatestRules)
{
    // The rate follows the taxable income, not the base.
    NamedValues v = taxReturn(25, columns({{21, eur("150000")}, {41, eur("50000")}}));
    // 150000 less 50000 leaves a base of 100000, which by itself would still get 10 %. The income
    // of 150000 in dp560 lifts the rate to 21, hence a tax of 21000.
    EXPECT_EQ(text(v, u"dp500"_s), u"100000.00"_s);
    EXPECT_EQ(text(v, u"dp560"_s), u"150000.00"_s);
    EXPECT_EQ(text(v, u"dp550"_s), u"21"_s);
    for (const QString &line : {u"dp600"_s, u"dp1050"_s, u"dp1100"_s})
        EXPECT_EQ(text(v, line), u"21000.00"_s) << line.toStdString();

    // A tax below 5 is not payable.
    v = taxReturn(25, columns({{21, eur("10")}}));
    // 10 % of 10 is 1.00: dp1050 still shows it, while dp1100 drops to 0.
    EXPECT_EQ(text(v, u"dp550"_s), u"10"_s);
    EXPECT_EQ(text(v, u"dp1050"_s), u"1.00"_s);
    EXPECT_EQ(text(v, u"dp1100"_s), u"0.00"_s);

    // A loss: the base never goes below 0.
    v = taxReturn(25, columns({{21, eur("500")}, {42, eur("800")}}));
    // 500 less 800 is -300. dp301 keeps the negative amount and dp500 stops at 0, so no negative
    // tax can follow.
    EXPECT_EQ(text(v, u"dp301"_s), u"-300.00"_s);
    EXPECT_EQ(text(v, u"dp500"_s), u"0.00"_s);
    EXPECT_EQ(text(v, u"dp1050"_s), u"0.00"_s);
}

TEST(TaxReturn, EveryLineOfTheReturnFromTheColumnGroups)
{
    // Non-taxed income 13..20 and 24, taxed 21..23; expenses 25..40 and 41..42; 43 in neither.
    const totals::Totals t = columns({{13, eur("1000")}, {14, eur("200")}, {15, eur("30")}, {19, eur("4")},
                                      {24, eur("0.50")}, {21, eur("700")}, {22, eur("60")}, {23, eur("5")},
                                      {25, eur("300")}, {40, eur("20")}, {41, eur("100")}, {42, eur("0.25")},
                                      {43, eur("9999")}});
    // Non-taxed income is 1234.50 and its expenses 320, leaving 914.50 in dpc22. Taxed income is
    // 765 and its expenses 100.25, leaving 664.75 in dpc23. Both together are the 1579.25 of
    // dp100, and 10 % of 664.75 is the tax of 66.475. The 1234.50 of dp300 splits into dp210
    // (column 24), dp220 (columns 14, 15 and 19) and dp230 (column 13).
    const NamedValues v = taxReturn(25, t);
    const std::pair<const char16_t *, const char16_t *> expected[] = {
        {u"dpc22", u"914.50"}, {u"dpc23", u"664.75"}, {u"dpc21", u"1579.25"}, {u"dpc24", u"60.00"},
        {u"dpc25", u"700.00"}, {u"dpc26", u"1999.50"}, {u"dpa13", u"320.00"}, {u"dpa15", u"320.00"},
        {u"dp100", u"1579.25"}, {u"dp130", u"320.00"}, {u"dp200", u"320.00"}, {u"dp300", u"1234.50"},
        {u"dp210", u"0.50"}, {u"dp220", u"234.00"}, {u"dp230", u"1000.00"}, {u"dp301", u"664.75"},
        {u"dp310", u"664.75"}, {u"dp400", u"664.75"}, {u"dp410", u"0.00"}, {u"dp500", u"664.75"},
        {u"dp560", u"765.00"}, {u"dp550", u"10"}, {u"dp600", u"66.475"}, {u"dp700", u"66.475"},
        {u"dp800", u"66.475"}, {u"dp1050", u"66.475"}, {u"dp1100", u"66.475"}, {u"dp1110", u"66.475"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(text(v, QString::fromUtf16(name)), QString::fromUtf16(value)) << QString::fromUtf16(name).toStdString();
    // The loop finds wrong or missing lines; the count also finds a line that the table does not
    // list.
    EXPECT_EQ(v.size(), std::size(expected));

    // From 2013 on column 43 changes no line; in 2012 it is an expense of its own in table A.
    const totals::Totals without43 = columns({{13, eur("1000")}, {21, eur("700")}, {41, eur("100")}});
    totals::Totals with43 = without43;
    with43.v[43 - 25] = eur("500");
    for (int m : taxMembers())
        if (m >= 13)
            EXPECT_EQ(taxReturn(m, with43).lines(), taxReturn(m, without43).lines()) << m;
    const NamedValues y12 = taxReturn(12, with43);
    // No column from 25 to 40 is filled here, so dpa13 is 0 and the 500 of column 43 makes up the
    // whole of dpa15.
    EXPECT_EQ(text(y12, u"dpa14"_s), u"500.00"_s);
    EXPECT_EQ(text(y12, u"dpa15"_s), u"500.00"_s);
    EXPECT_EQ(text(y12, u"dpa13"_s), u"0.00"_s);
    EXPECT_EQ(text(y12, u"dp500"_s), u"600.00"_s);   // the base is still taxed income less its expenses
}

TEST(TaxReturn, RateThresholdsFollowTheTaxableIncome)
{
    // Amounts one cent apart show that a limit itself still gets the lower rate: for member 25,
    // 100000 is taxed at 10 and 100000.01 at 21, while 24 starts only above 5000000.
    struct Case { int member; const char *income; int rate; } cases[] = {
        {25, "100000", 10}, {25, "100000.01", 21}, {25, "5000000", 21}, {25, "5000000.01", 24},
        {24, "60000", 15}, {24, "60000.01", 21},
        {22, "49790", 15}, {22, "49790.01", 21}, {21, "49790", 15}, {21, "49790.01", 21},
        {20, "100000", 15}, {20, "100000.01", 21},
        {19, "100000", 21}, {17, "1", 21}, {16, "1", 22}, {15, "1", 22}, {14, "1", 22}, {13, "1", 23}, {12, "1", 19},
    };
    for (const Case &c : cases) {
        const NamedValues v = taxReturn(c.member, columns({{21, eur(c.income)}}));
        // The rate stands in dp550 from member 15 on and in dp510 before that. The other name must
        // be absent, not merely zero.
        const QString rateLine = c.member >= 15 ? u"dp550"_s : u"dp510"_s;
        EXPECT_EQ(v.integer(rateLine), c.rate) << c.member << " " << c.income;
        EXPECT_FALSE(v.contains(c.member >= 15 ? u"dp510"_s : u"dp550"_s)) << c.member;
    }
}

TEST(TaxReturn, RoundingAndTheLimitsOfTheClosingLines)
{
    // The bases are chosen so that the tax lands on a limit or just beside it. For member 12, 19 %
    // of 87.37 is 16.6003, cut to 16.60, and 87.43 gives 16.6117, cut to 16.61. For member 19, 21
    // % of 100.55 is 21.1155: cutting gives 21.11 where rounding would give 21.12.
    struct Case { int member; const char *base; const char16_t *line; const char16_t *value; } cases[] = {
        // Before 2020 the tax is cut down to the cent; from 2020 it keeps every place.
        {12, "100.55", u"dp600", u"19.10"},    // 1910,45 / 100
        {19, "100.55", u"dp600", u"21.11"},    // 2111,55 / 100
        {20, "100.55", u"dp600", u"15.0825"},
        {24, "100.55", u"dp600", u"15.0825"},
        // 2012: line 850 only above 16,60.
        {12, "87.37", u"dp850", u"0.00"},      // tax 16,60
        {12, "87.43", u"dp850", u"16.61"},
        {12, "87.43", u"dp900", u"16.61"},
        // 2013: line 900 only above 5.
        {13, "21.74", u"dp850", u"5.00"},
        {13, "21.74", u"dp900", u"0.00"},
        {13, "21.79", u"dp900", u"5.01"},
        // 2014: line 1000 from 5; line 1010 is 0 up to a tax of 2500, then left empty.
        {14, "22.73", u"dp1000", u"5.00"},
        {14, "22.72", u"dp1000", u"0.00"},     // tax 4,99
        {14, "11363.63", u"dp1010", u"0.00"},  // tax 2499,99
        {14, "11363.64", u"dp1010", u"0.00"},  // tax 2500,00 counts as up to 2500
        {14, "11363.69", u"dp1010", u""},      // tax 2500,01: an empty text
        // 2015 to 2021: line 1110 is "?" above a tax of 2500.
        {15, "11363.64", u"dp1110", u""},
        {15, "11363.69", u"dp1110", u"?"},
        {21, "20000", u"dp1110", u"?"},
        {22, "20000", u"dp1110", u"3000.00"},
        // From 2015: line 1100 from a tax of 5.
        {25, "50", u"dp1100", u"5.00"},
        {25, "49.99", u"dp1100", u"0.00"},
    };
    for (const Case &c : cases) {
        const NamedValues v = taxReturn(c.member, columns({{21, eur(c.base)}}));
        EXPECT_EQ(text(v, QString::fromUtf16(c.line)), QString::fromUtf16(c.value))
            << c.member << " " << c.base << " " << QString::fromUtf16(c.line).toStdString();
    }
    // 2014: the "empty text" of line 1010 is a text, not an amount.
    const NamedValues big = taxReturn(14, columns({{21, eur("20000")}}));
    // An empty date prints as nothing too, so the printed form cannot prove the kind and the
    // stored alternative is checked. The assertion comes first because the next line dereferences
    // the pointer.
    ASSERT_TRUE(big.find(u"dp1010"_s));
    EXPECT_TRUE(std::holds_alternative<QString>(*big.find(u"dp1010"_s)));
}

TEST(TaxReturn, EachYearHasItsOwnLineSet)
{
    const totals::Totals t = columns({{21, eur("1000")}});
    // The expected lists rely on all() running in name order, compared character by character,
    // which puts dp1000 before dp130.
    auto names = [&](int member) {
        QStringList n;
        const NamedValues v = taxReturn(member, t);
        for (const auto &[name, value] : v.all())
            n << name;
        return n.join(u' ');
    };
    EXPECT_EQ(names(12), u"dp100 dp130 dp200 dp230 dp240 dp300 dp310 dp400 dp410 dp500 dp510 dp600 dp700 dp800 "
                         "dp850 dp900 dp910 dpa13 dpa14 dpa15 dpc21 dpc22 dpc23 dpc24 dpc25"_s);
    EXPECT_EQ(names(14), u"dp100 dp1000 dp1010 dp130 dp200 dp230 dp240 dp300 dp310 dp400 dp410 dp500 dp510 dp600 "
                         "dp700 dp800 dp950 dpa13 dpa15 dpc21 dpc22 dpc23 dpc24 dpc25"_s);
    EXPECT_EQ(names(15), u"dp100 dp1050 dp1100 dp1110 dp130 dp200 dp220 dp230 dp240 dp300 dp310 dp400 dp410 dp500 "
                         "dp550 dp600 dp700 dp800 dpa13 dpa15 dpc21 dpc22 dpc23 dpc24 dpc25"_s);
    EXPECT_EQ(names(18), u"dp100 dp1050 dp1100 dp1110 dp130 dp200 dp210 dp220 dp230 dp300 dp310 dp400 dp410 dp500 "
                         "dp550 dp600 dp700 dp800 dpa13 dpa15 dpc21 dpc22 dpc23 dpc24 dpc25"_s);
    // Appending works only because dpc26 sorts after every name in the list of member 18.
    EXPECT_EQ(names(19), names(18) + u" dpc26"_s);
    EXPECT_EQ(names(20), u"dp100 dp1050 dp1100 dp1110 dp130 dp200 dp210 dp220 dp230 dp300 dp301 dp310 dp400 dp410 "
                         "dp500 dp550 dp560 dp600 dp700 dp800 dpa13 dpa15 dpc21 dpc22 dpc23 dpc24 dpc25 dpc26"_s);
    EXPECT_EQ(names(25), names(20));
    // 2015 and 2016: line 220 without column 19, line 230 less lines 220 and 240.
    const NamedValues y15 = taxReturn(15, columns({{13, eur("100")}, {14, eur("10")}, {19, eur("1")}, {24, eur("2")}}));
    EXPECT_EQ(text(y15, u"dp220"_s), u"10.00"_s);
    EXPECT_EQ(text(y15, u"dp230"_s), u"101.00"_s);
}

TEST(TaxReturn, TheStatementsTaxByOpenYearAndVersionYear)
{
    const totals::Totals t = columns({{21, eur("1000")}, {13, eur("50")}});
    // The member is set only where the year has rules of its own and lies before the version year.
    // It stays empty when the amount comes from borrowed rules, as for 2023 and 1111, and when the
    // tax is simply 0. The 50 in column 13 is non-taxed and does not change the results: 10 % of
    // 1000 is 100.
    struct Case { int year, version; const char16_t *dp1050; std::optional<int> member; const char16_t *layout; } cases[] = {
        {2025, 2026, u"100.00", 25, u""},         // 10 %
        {2024, 2026, u"150.00", 24, u""},         // 15 %
        {2026, 2026, u"0.00", std::nullopt, u""}, // the version year itself: 0
        {2024, 2024, u"0.00", std::nullopt, u""},
        {2023, 2026, u"150.00", std::nullopt, u""},   // no rules of its own: those of 2022
        {2021, 2026, u"150.00", 21, u"dp21b"},
        {2016, 2026, u"220.00", 16, u"dp16"},
        {2014, 2026, u"220.00", 14, u"dp14"},      // no line 1050: line 950 of the preliminary run
        {2013, 2026, u"230.00", 13, u"dp13"},
        {2012, 2026, u"190.00", 12, u"dp12"},
        {2011, 2026, u"0.00", std::nullopt, u""},
        {1111, 2026, u"100.00", std::nullopt, u""},   // the sample year: the latest rules
    };
    for (const Case &c : cases) {
        const StatementTax r = statementTax(c.year, c.version, t);
        EXPECT_EQ(r.dp1050.toPointString(), QString::fromUtf16(c.dp1050)) << c.year;
        // dp1050 keeps its exact places, while tax is the same amount rounded to cents.
        EXPECT_EQ(r.tax, r.dp1050.roundedToCents());
        EXPECT_EQ(r.member, c.member) << c.year;
        EXPECT_EQ(r.worksheetLayout, QString::fromUtf16(c.layout)) << c.year;
        // The value is there even for years whose tax is 0, so a reader of the values finds the
        // line in each case.
        EXPECT_TRUE(r.values.contains(u"dp1050"_s));
    }
    // The preliminary run leaves every line of the family defined, zero where its rules lack it.
    const NamedValues pre = preliminaryTax(2025, t);
    // The rules of member 25 have neither dp950 nor dp510, yet both read as zero here and not as
    // "(none)". The rate is an integer, so its zero has no decimal places.
    EXPECT_EQ(text(pre, u"dp950"_s), u"0.00"_s);
    EXPECT_EQ(text(pre, u"dp510"_s), u"0"_s);
    EXPECT_EQ(text(pre, u"dp550"_s), u"10"_s);
    EXPECT_EQ(text(preliminaryTax(2010, t), u"dp500"_s), u"0.00"_s);
}
