/*
 * Checks the denomination list without a screen: its arithmetic, the names under which it hands
 * values to the print layouts, and its refusal of bad input. Rows are mostly found by their count
 * name through rowOf, so these cases don't depend on row order. The enter functions take typed
 * text and return a value only when they refuse it, while the set functions take ready numbers.
 */
#include "access/denomination.h"
#include "support/denomination_rows.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using omra::testing::rowOf;
using namespace Qt::Literals::StringLiterals;

TEST(DenominationList, MultipliesAndAddsExactly)
{
    DenominationList l(DenominationVariant::Euro);
    l.setCount(rowOf(l, u"e500"_s), 3);
    l.setCount(rowOf(l, u"e20"_s), 2);
    l.setCount(rowOf(l, u"c1"_s), 7);
    EXPECT_EQ(l.amount(rowOf(l, u"e500"_s)), Money::fromUnits(1500));
    EXPECT_EQ(l.amount(rowOf(l, u"e20"_s)), Money::fromUnits(40));
    EXPECT_EQ(l.amount(rowOf(l, u"c1"_s)), Money::fromCents(7));
    // 1500,00 + 40,00 + 0,07 = 1540,07, compared in cents.
    EXPECT_EQ(l.total(), Money::fromCents(154007));

    EXPECT_EQ(l.enterFreeAmount(0, u"2,50"_s), std::nullopt);
    EXPECT_EQ(l.total(), Money::fromCents(154257));

    // Many small coins add up without rounding: 999 999 × 1 c + 999 999 × 2 c.
    l.reset();
    // The expected total also proves the reset: notes and free amount left over from above would
    // add 1542,50.
    l.setCount(rowOf(l, u"c1"_s), 999999);
    l.setCount(rowOf(l, u"c2"_s), 999999);
    EXPECT_EQ(l.total(), Money::fromCents(2999997));
}

TEST(DenominationList, NamesEveryValueForTheLayout)
{
    DenominationList euro(DenominationVariant::Euro);
    EXPECT_EQ(euro.rows().size(), 15);
    EXPECT_EQ(euro.rows().first().label, u"500 €"_s);
    EXPECT_EQ(euro.rows().last().label, u"1 c"_s);
    EXPECT_EQ(denominationLayoutName(DenominationVariant::Euro), u"penleur"_s);

    DenominationList crown(DenominationVariant::Crown);
    EXPECT_EQ(crown.rows().size(), 12);
    EXPECT_EQ(denominationLayoutName(DenominationVariant::Crown), u"penlist"_s);
    const int r20 = rowOf(crown, u"pe20"_s);
    // Stops the test here if the row isn't found, since a negative row can't be used as an index
    // below.
    ASSERT_GE(r20, 0);
    EXPECT_EQ(crown.rows()[r20].label, u"20 Sk"_s);
    EXPECT_EQ(crown.rows()[r20].amountName, u"p20a"_s);
    crown.setCount(r20, 4);
    crown.setCount(rowOf(crown, u"p050"_s), 3);
    // Free amounts are numbered from 0 here but from 1 in the value names, so index 1 comes out as
    // `pn2`. A negative amount is accepted and lowers the total: 80,00 + 1,50 - 1,00 = 80,50.
    crown.setFreeAmount(1, Money::fromCents(-100));
    const QVariantMap v = crown.values();
    EXPECT_EQ(v.value(u"pe20"_s).toLongLong(), 4);
    EXPECT_EQ(v.value(u"p20a"_s).value<Money>(), Money::fromCents(8000));
    EXPECT_EQ(v.value(u"p050a"_s).value<Money>(), Money::fromCents(150));
    EXPECT_EQ(v.value(u"pn2"_s).value<Money>(), Money::fromCents(-100));
    EXPECT_EQ(v.value(u"pc"_s).value<Money>(), Money::fromCents(8050));
    // A count and an amount for each of 12 rows, plus 3 and 5, make 32; a value added to the map
    // must be added here too.
    EXPECT_EQ(v.size(), 12 * 2 + 3 + 5);   // and the book: kniha, pokladna, stav_knihy, den_knihy, rozdiel
}

TEST(DenominationList, RefusesBadInputWithoutChangingAnything)
{
    DenominationList l(DenominationVariant::Euro);
    l.setCount(0, 5);
    l.setFreeAmount(0, Money::fromUnits(3));
    // The last text is one above 999999, the largest count used in the first test.
    for (const QString &bad : {u"-1"_s, u"1,5"_s, u"abc"_s, u"1000000"_s})
        EXPECT_TRUE(l.enterCount(0, bad).has_value()) << bad.toStdString();
    for (const QString &bad : {u"1,234"_s, u"x"_s, u"1000000000"_s})
        EXPECT_TRUE(l.enterFreeAmount(0, bad).has_value()) << bad.toStdString();
    // The values set before the loops must survive every refusal.
    EXPECT_EQ(l.count(0), 5);
    EXPECT_EQ(l.freeAmount(0), Money::fromUnits(3));
    EXPECT_EQ(l.enterCount(0, u""_s), std::nullopt);   // a blank count is zero
    EXPECT_EQ(l.count(0), 0);
}
