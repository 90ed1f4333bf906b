#include "access/gui/denomination_dialog.h"
#include "access/print/denomination_printout.h"
#include "platform/report/renderer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using namespace Qt::Literals::StringLiterals;

namespace {
int rowOf(const DenominationList &l, const QString &countName)
{
    for (int i = 0; i < l.rows().size(); ++i)
        if (l.rows()[i].countName == countName)
            return i;
    return -1;
}
} // namespace

TEST(DenominationList, MultipliesAndAddsExactly)
{
    DenominationList l(DenominationVariant::Euro);
    l.setCount(rowOf(l, u"e500"_s), 3);
    l.setCount(rowOf(l, u"e20"_s), 2);
    l.setCount(rowOf(l, u"c1"_s), 7);
    EXPECT_EQ(l.amount(rowOf(l, u"e500"_s)), Money::fromUnits(1500));
    EXPECT_EQ(l.amount(rowOf(l, u"e20"_s)), Money::fromUnits(40));
    EXPECT_EQ(l.amount(rowOf(l, u"c1"_s)), Money::fromCents(7));
    EXPECT_EQ(l.total(), Money::fromCents(154007));

    EXPECT_EQ(l.enterFreeAmount(0, u"2,50"_s), std::nullopt);
    EXPECT_EQ(l.total(), Money::fromCents(154257));

    // Many small coins add up without rounding: 999 999 × 1 c + 999 999 × 2 c.
    l.reset();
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
    ASSERT_GE(r20, 0);
    EXPECT_EQ(crown.rows()[r20].label, u"20 Sk"_s);
    EXPECT_EQ(crown.rows()[r20].amountName, u"p20a"_s);
    crown.setCount(r20, 4);
    crown.setCount(rowOf(crown, u"p050"_s), 3);
    crown.setFreeAmount(1, Money::fromCents(-100));
    const QVariantMap v = crown.values();
    EXPECT_EQ(v.value(u"pe20"_s).toLongLong(), 4);
    EXPECT_EQ(v.value(u"p20a"_s).value<Money>(), Money::fromCents(8000));
    EXPECT_EQ(v.value(u"p050a"_s).value<Money>(), Money::fromCents(150));
    EXPECT_EQ(v.value(u"pn2"_s).value<Money>(), Money::fromCents(-100));
    EXPECT_EQ(v.value(u"pc"_s).value<Money>(), Money::fromCents(8050));
    EXPECT_EQ(v.size(), 12 * 2 + 3);
}

TEST(DenominationList, RefusesBadInputWithoutChangingAnything)
{
    DenominationList l(DenominationVariant::Euro);
    l.setCount(0, 5);
    l.setFreeAmount(0, Money::fromUnits(3));
    for (const QString &bad : {u"-1"_s, u"1,5"_s, u"abc"_s, u"1000000"_s})
        EXPECT_TRUE(l.enterCount(0, bad).has_value()) << bad.toStdString();
    for (const QString &bad : {u"1,234"_s, u"x"_s, u"1000000000"_s})
        EXPECT_TRUE(l.enterFreeAmount(0, bad).has_value()) << bad.toStdString();
    EXPECT_EQ(l.count(0), 5);
    EXPECT_EQ(l.freeAmount(0), Money::fromUnits(3));
    EXPECT_EQ(l.enterCount(0, u""_s), std::nullopt);   // a blank count is zero
    EXPECT_EQ(l.count(0), 0);
}

TEST(DenominationList, ScreenRecalculatesResetsAndKeepsValuesAfterPrinting)
{
    DenominationList list(DenominationVariant::Euro);
    int printed = 0;
    Money printedTotal;
    gui::DenominationDialog d(list, [&](const DenominationList &l) { ++printed; printedTotal = l.total(); });
    EXPECT_EQ(d.windowTitle(), u"Peňažný lístok"_s);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.insertButton()->hasFocus());

    // Enter presses the focused "Vlož"; in a count it recalculates and moves on.
    QTest::keyClick(d.insertButton(), Qt::Key_Return);
    EXPECT_TRUE(d.countField(0)->hasFocus());
    QTest::keyClicks(d.countField(0), u"3"_s);
    QTest::keyClick(d.countField(0), Qt::Key_Return);
    EXPECT_EQ(d.amountField(0)->text(), u"1\u00A0500,00"_s);
    EXPECT_TRUE(d.countField(1)->hasFocus());
    d.freeField(0)->setFocus();
    d.freeField(0)->setText(u"2,5"_s);
    QTest::keyClick(d.freeField(0), Qt::Key_Tab);
    EXPECT_EQ(d.totalField()->text(), u"1\u00A0502,50"_s);
    EXPECT_EQ(d.countField(1)->text(), QString());   // blank when zero
    EXPECT_EQ(d.amountField(1)->text(), u"0,00"_s);

    d.printButton()->click();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printedTotal, Money::fromCents(150250));
    EXPECT_EQ(d.countField(0)->text(), u"3"_s);

    d.resetButton()->click();
    EXPECT_EQ(list.total(), Money());
    EXPECT_EQ(list.freeAmount(0), Money());
    EXPECT_EQ(d.countField(0)->text(), QString());
    EXPECT_EQ(d.totalField()->text(), u"0,00"_s);
    EXPECT_TRUE(d.insertButton()->hasFocus());
}

TEST(DenominationList, PrintsBothVariants)
{
    struct Case { DenominationVariant variant; QString count; int64_t n; QStringList shown; } cases[] = {
        {DenominationVariant::Euro, u"e500"_s, 3, {u"500 €"_s, u"1 c"_s, u"1\u00A0500,00"_s, u"1\u00A0502,57 €"_s}},
        {DenominationVariant::Crown, u"pe20"_s, 3, {u"5000 Sk"_s, u"50 h"_s, u"60,00"_s, u"62,57 Sk"_s}},
    };
    for (const Case &c : cases) {
        DenominationList l(c.variant);
        l.setCount(rowOf(l, c.count), c.n);
        l.setFreeAmount(0, Money::fromCents(257));
        const QString name = denominationLayoutName(c.variant);
        const report::Document doc = runDenominationLayout(
            QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/"_s + name + u".xml"_s, l, nullptr,
            QDate(2026, 3, 1), QString());
        EXPECT_TRUE(doc.messages.isEmpty()) << doc.messages.join(u'\n').toStdString();
        ASSERT_EQ(doc.pages.size(), 1u) << name.toStdString();
        QStringList texts;
        for (const report::DrawItem &item : doc.pages[0].items)
            texts << item.text;
        for (const QString &t : c.shown + QStringList{u"Peňažný lístok"_s, u"Spolu:"_s, u"Dátum: 01.03.2026"_s})
            EXPECT_TRUE(texts.contains(t)) << name.toStdString() << ": " << t.toStdString();
        if (const QString dir = qEnvironmentVariable("OMRA_PNG_DIR"); !dir.isEmpty())
            report::writePng(doc, 0, dir + u'/' + name + u".png"_s, 100);
    }
}
