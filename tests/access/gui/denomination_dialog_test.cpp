#include "access/gui/denomination_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using namespace Qt::Literals::StringLiterals;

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
