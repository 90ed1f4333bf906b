#include "session/named_values.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

TEST(NamedValues, PrintOneSortedLinePerValueInTheirFixedForms)
{
    NamedValues v;
    v.setMoney(u"dp130"_s, Money::fromCents(123450));
    v.setMoney(u"dp100"_s, Money::fromCents(-5));
    v.setDecimal(u"dp1050"_s, Decimal::fromUnits(2100021, 4));
    v.setDecimal(u"dp600"_s, Decimal::fromUnits(2, 0));
    v.setInteger(u"dp550"_s, 21);
    v.setLogical(u"mz_"_s, true);
    v.setLogical(u"l1_"_s, false);
    v.setDate(u"tdat2"_s, QDate(2026, 3, 5));
    v.setDate(u"tdat1"_s, QDate());
    v.setText(u"t3"_s, u"Farnosť Ružomberok   "_s);
    EXPECT_EQ(v.lines(), (QStringList{u"dp100=-0.05"_s, u"dp1050=210.0021"_s, u"dp130=1234.50"_s, u"dp550=21"_s,
                                      u"dp600=2.00"_s, u"l1_=false"_s, u"mz_=true"_s, u"t3=Farnosť Ružomberok"_s,
                                      u"tdat1="_s, u"tdat2=05.03.2026"_s}));
}

TEST(NamedValues, ReadAcrossNumberKindsAndFromLayoutVariants)
{
    NamedValues v;
    v.setDecimal(u"a"_s, Decimal::fromUnits(1250, 4));
    v.setMoney(u"b"_s, Money::fromCents(150));
    v.setVariant(u"c"_s, QVariant::fromValue(Money::fromCents(7)));
    v.setVariant(u"d"_s, 12.5);
    v.setVariant(u"e"_s, u"text"_s);
    v.setVariant(u"f"_s, 3);
    v.setVariant(u"g"_s, 12345678901.25);   // more digits than nine places leave room for
    EXPECT_EQ(v.money(u"a"_s), Money::fromCents(13));
    EXPECT_EQ(v.decimal(u"b"_s), Decimal::fromUnits(15, 1));
    EXPECT_EQ(v.money(u"missing"_s), Money());
    EXPECT_EQ(v.text(u"b"_s), QString());   // another kind reads as empty
    EXPECT_EQ(v.lines(), (QStringList{u"a=0.125"_s, u"b=1.50"_s, u"c=0.07"_s, u"d=12.50"_s, u"e=text"_s, u"f=3"_s,
                                      u"g=12345678901.25"_s}));
    const QVariantMap m = v.toVariantMap();
    EXPECT_EQ(m.value(u"b"_s).value<Money>(), Money::fromCents(150));
    EXPECT_DOUBLE_EQ(m.value(u"a"_s).toDouble(), 0.125);
}
