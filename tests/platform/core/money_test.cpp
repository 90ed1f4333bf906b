#include "platform/core/dates.h"
#include "platform/core/decimal.h"
#include "platform/core/money.h"

#include <gtest/gtest.h>

#include <limits>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

// Comma and point both separate the cents, and spaces between digits, including the no-break
// space, are skipped. An empty or blank entry is zero and not an error. A third decimal place, a
// lone sign or a number too large for the type gives no value.
TEST(Money, ParsesWhatUsersType)
{
    struct Case { QString in; std::optional<int64_t> cents; } cases[] = {
        {u"1234,5"_s, 123450}, {u"1 234,50"_s, 123450}, {u"1234.50"_s, 123450},
        {u"-12"_s, -1200}, {u"+3,1"_s, 310}, {u""_s, 0}, {u"  "_s, 0},
        {u"1\u00A0234,05"_s, 123405}, {u",5"_s, 50}, {u"99999999,99"_s, 9999999999},
        {u"1,234"_s, std::nullopt}, {u"12a"_s, std::nullopt}, {u"1,2,3"_s, std::nullopt},
        {u"-"_s, std::nullopt}, {u"99999999999999999999"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        auto m = Money::parse(c.in);
        // Stops the test on a mismatch, so that both optionals are known to hold a value when they
        // are read below.
        ASSERT_EQ(m.has_value(), c.cents.has_value()) << c.in.toStdString();
        if (m)
            EXPECT_EQ(m->cents(), *c.cents) << c.in.toStdString();
    }
}

// Text for people has a decimal comma and no-break spaces between thousands; text for a table
// field has a point and no grouping. With no places asked for, 1234,50 becomes 1234 and not 1235.
TEST(Money, FormatsTheSlovakWay)
{
    EXPECT_EQ(Money::fromCents(9999999999).toString(), u"99\u00A0999\u00A0999,99"_s);
    EXPECT_EQ(Money::fromCents(-123450).toString(), u"-1\u00A0234,50"_s);
    EXPECT_EQ(Money::fromCents(5).toString(), u"0,05"_s);
    EXPECT_EQ(Money().toStringBlankZero(), QString());
    EXPECT_EQ(Money::fromCents(-5).toFieldString(2), u"-0.05"_s);
    EXPECT_EQ(Money::fromCents(123450).toFieldString(0), u"1234"_s);
    // Exact: ten thousand additions of 0,10 make exactly 1000,00.
    Money sum;
    for (int i = 0; i < 10000; ++i)
        sum += Money::fromCents(10);
    EXPECT_EQ(sum, Money::fromUnits(1000));
}

TEST(Dates, WriteAndParseDayMonthYear)
{
    EXPECT_EQ(dateToText(QDate(2026, 3, 5)), u"05.03.2026"_s);
    EXPECT_EQ(dateToText(QDate()), QString());
    EXPECT_EQ(parseDate(u"5.3.2026"_s), QDate(2026, 3, 5));
    EXPECT_EQ(parseDate(u"05.03.26"_s), QDate(2026, 3, 5));
    // An empty date mask is a valid entry holding a null date, whereas 31 February and an
    // unfinished date give no value at all.
    EXPECT_EQ(parseDate(u"  .  .    "_s), QDate());
    EXPECT_FALSE(parseDate(u"31.02.2026"_s).has_value());
    EXPECT_FALSE(parseDate(u"1.2"_s).has_value());
}

TEST(Decimal, KeepsEveryPlaceAndRoundsOnlyWhenAsked)
{
    // 1000,01 x 21 % = 210,0021: four places, nothing lost.
    const Decimal tax = (Decimal::fromMoney(Money::fromCents(100001)) * 21).shifted(2);
    EXPECT_EQ(tax.toPointString(), u"210.0021"_s);
    EXPECT_EQ(tax.truncatedToCents(), Money::fromCents(21000));
    EXPECT_EQ(tax.roundedToCents(), Money::fromCents(21000));
    // The value is units divided by ten to the power of scale: 1250 at scale 4 is 0.125, or 12.5
    // cents, cut to 12 and rounded to 13. The text drops trailing zeros but keeps at least two
    // places, so 21 at scale 1 reads 2.10.
    struct Case { int64_t units; int scale; const char16_t *text; int64_t truncated, rounded; } cases[] = {
        {1250, 4, u"0.125", 12, 13},       // half rounds away from zero
        {-1250, 4, u"-0.125", -12, -13},
        {21, 1, u"2.10", 210, 210},
        {5, 0, u"5.00", 500, 500},
        {-3, 3, u"-0.003", 0, 0},
    };
    for (const Case &c : cases) {
        const Decimal d = Decimal::fromUnits(c.units, c.scale);
        EXPECT_EQ(d.toPointString(), QString::fromUtf16(c.text));
        EXPECT_EQ(d.truncatedToCents().cents(), c.truncated) << c.units;
        EXPECT_EQ(d.roundedToCents().cents(), c.rounded) << c.units;
    }
    // Values are compared, not their representation: 166 at scale 1 and 16600 at scale 3 are both
    // 16.6.
    EXPECT_EQ(Decimal::fromUnits(166, 1), Decimal::fromUnits(16600, 3));
    EXPECT_LT(Decimal::fromUnits(1660, 2), Decimal::fromUnits(16601, 3));
    EXPECT_EQ((Decimal::fromUnits(5, 1) - Decimal::fromUnits(125, 3)).toPointString(), u"0.375"_s);
}

// This check runs on unfinished text, so a lone minus or a trailing comma passes here although
// parse refuses the minus. Leading zeros do not count as digits, and an empty result means there
// is no problem.
TEST(Money, SaysWhyATextCannotBeTypedAsAnAmount)
{
    const Money max = Money::fromCents(9999999999);   // 99 999 999,99
    struct Case { QString in; QString problem; } cases[] = {
        {u""_s, {}}, {u"-"_s, {}}, {u"12,"_s, {}}, {u"-99 999 999,99"_s, {}}, {u"0000012"_s, {}},
        {u"12a"_s, u"Do sumy sa píšu iba číslice a desatinná čiarka, znak „a“ nie."_s},
        {u"123456789"_s, u"Suma má najviac 8 číslic pred desatinnou čiarkou (najviac 99\u00A0999\u00A0999,99)."_s},
        {u"1,234"_s, u"Suma má najviac dve desatinné miesta."_s},
        {u"1,2,3"_s, u"Suma má iba jednu desatinnú čiarku."_s},
        {u"12-"_s, u"Znamienko patrí na začiatok sumy."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::typingProblem(c.in, max), c.problem) << c.in.toStdString();
    // The digit count in the message follows the limit passed in: 9 999 999,99 allows seven
    // digits, and this entry has eight.
    EXPECT_EQ(Money::typingProblem(u"10000000"_s, Money::fromCents(999999999)),
              u"Suma má najviac 7 číslic pred desatinnou čiarkou (najviac 9\u00A0999\u00A0999,99)."_s);
}

TEST(ExactNumbers, AnOverflowIsAnErrorNeverAWrappedOrCutValue)
{
    const Money max = Money::fromCents(std::numeric_limits<int64_t>::max());
    const Money min = Money::fromCents(std::numeric_limits<int64_t>::min());
    EXPECT_THROW(max + Money::fromCents(1), NumberOverflow);
    EXPECT_THROW(min - Money::fromCents(1), NumberOverflow);
    EXPECT_THROW(-min, NumberOverflow);
    EXPECT_THROW(Money::fromUnits(std::numeric_limits<int64_t>::max() / 10), NumberOverflow);
    Money sum = max;
    EXPECT_THROW(sum += Money::fromCents(1), NumberOverflow);
    EXPECT_EQ(sum, max);   // left as it was
    EXPECT_EQ((max - Money::fromCents(1) + Money::fromCents(1)), max);

    // A whole part just under the parser's digit limit that leaves the range only when made cents.
    EXPECT_FALSE(Money::parse(u"92233720368547759"_s).has_value());

    const Decimal big = Decimal::fromUnits(std::numeric_limits<int64_t>::max() / 100, 0);
    EXPECT_THROW(big * 1000, NumberOverflow);
    EXPECT_THROW(big + Decimal::fromUnits(1, 9), NumberOverflow);     // 10^9 times the units
    EXPECT_THROW(Decimal::fromUnits(1, 10), NumberOverflow);          // a scale it cannot hold
    EXPECT_THROW(Decimal::fromUnits(1, -1), NumberOverflow);
    EXPECT_THROW(Decimal::fromUnits(1, 9).shifted(1), NumberOverflow);  // a tenth place
    EXPECT_THROW(Decimal::fromUnits(int64_t(1) << 62, 0).truncatedToCents(), NumberOverflow);
    // Trailing zeros are no loss: ten places of which the last is zero still fit.
    EXPECT_EQ(Decimal::fromUnits(10, 9).shifted(1), Decimal::fromUnits(1, 9));
    // Comparison and text never overflow, whatever the scales.
    EXPECT_LT(Decimal::fromUnits(1, 9), big);
    EXPECT_EQ(Decimal::fromUnits(std::numeric_limits<int64_t>::max(), 0).toPointString(9),
              u"9223372036854775807.000000000"_s);
}
