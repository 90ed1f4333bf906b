/*
 * Drives the denomination dialog through its widgets and checks the shown texts, the focus and the
 * list behind it. The dialog works on the caller's list, so entries, a reset and the chosen
 * register can be read from that list and outlast one dialog. Printing and the cash book come in
 * from outside, as a callback and a source, which lets the tests supply their own.
 */
#include "access/gui/denomination_dialog.h"

#include <QComboBox>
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
    // The callback captures these two by reference, so they are declared before the dialog and
    // outlive it.
    int printed = 0;
    Money printedTotal;
    gui::DenominationDialog d(list, [&](const DenominationList &l) { ++printed; printedTotal = l.total(); });
    EXPECT_EQ(d.windowTitle(), u"Peňažný lístok"_s);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    d.show();
    // The focus checks below need an active window, so the test stops if the window never becomes
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.insertButton()->hasFocus());

    // Enter presses the focused "Vlož"; in a count it recalculates and moves on.
    QTest::keyClick(d.insertButton(), Qt::Key_Return);
    EXPECT_TRUE(d.countField(0)->hasFocus());
    QTest::keyClicks(d.countField(0), u"3"_s);
    QTest::keyClick(d.countField(0), Qt::Key_Return);
    // 3 × 500 is shown with a no-break space between the thousands; an ordinary space would not
    // compare equal.
    EXPECT_EQ(d.amountField(0)->text(), u"1\u00A0500,00"_s);
    EXPECT_TRUE(d.countField(1)->hasFocus());
    // setText only fills the field; the Tab that leaves it makes the dialog take the amount over.
    // "2,5" counts as 2,50, so the total becomes 1502,50.
    d.freeField(0)->setFocus();
    d.freeField(0)->setText(u"2,5"_s);
    QTest::keyClick(d.freeField(0), Qt::Key_Tab);
    EXPECT_EQ(d.totalField()->text(), u"1\u00A0502,50"_s);
    EXPECT_EQ(d.countField(1)->text(), QString());   // blank when zero
    EXPECT_EQ(d.amountField(1)->text(), u"0,00"_s);

    d.printButton()->click();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printedTotal, Money::fromCents(150250));
    // Printing must not clear the entries; only the reset below does.
    EXPECT_EQ(d.countField(0)->text(), u"3"_s);

    d.resetButton()->click();
    // The reset has to reach both the list and the fields, and it puts the focus back on "Vlož"
    // for the next count.
    EXPECT_EQ(list.total(), Money());
    EXPECT_EQ(list.freeAmount(0), Money());
    EXPECT_EQ(d.countField(0)->text(), QString());
    EXPECT_EQ(d.totalField()->text(), u"0,00"_s);
    EXPECT_TRUE(d.insertButton()->hasFocus());
}

TEST(DenominationList, ScreenShowsTheBookOfTheChosenRegisterAndHighlightsADifference)
{
    DenominationList list(DenominationVariant::Euro);
    const QHash<QString, Money> books = {{u"P"_s, Money::fromCents(50000)}, {u"P1"_s, Money::fromCents(12000)}};
    // The source holds the register codes, a function that gives the book balance for a code, and
    // the day.
    gui::CashBookSource source{{u"P"_s, u"P1"_s}, [&](const QString &naz) { return books.value(naz); }, QDate(2026, 3, 1)};
    gui::DenominationDialog d(list, {}, nullptr, source);
    ASSERT_TRUE(d.registerBox());
    // Set straight in the list, past the dialog's fields; choosing a register must still compare
    // against it.
    list.setCount(0, 1);   // 500 €, typed before the register changes
    d.chooseRegister(u"P"_s);
    EXPECT_EQ(d.bookField()->text(), u"500,00"_s);
    EXPECT_EQ(d.differenceField()->text(), u"0,00"_s);
    EXPECT_FALSE(d.differenceField()->property("highlighted").toBool());

    d.registerBox()->setCurrentText(u"P1"_s);
    EXPECT_EQ(d.bookField()->text(), u"120,00"_s);
    // Counted less book: 500 - 120 = 380. With "P" it was 500 - 500 = 0, which isn't highlighted.
    EXPECT_EQ(d.differenceField()->text(), u"380,00"_s);
    EXPECT_TRUE(d.differenceField()->property("highlighted").toBool());
    EXPECT_EQ(d.amountField(0)->text(), u"500,00"_s);   // the count stays as it was
    EXPECT_EQ(list.book()->naz, u"P1"_s);

    // Opened again, the list compares with the register chosen last.
    gui::DenominationDialog again(list, {}, nullptr, source);
    // The choice comes from the book kept in the list, as this dialog is new and was told of no
    // register.
    EXPECT_EQ(again.registerBox()->currentText(), u"P1"_s);
    // The picture is saved only when the environment variable names a folder; a normal run skips
    // it.
    if (const QString png = qEnvironmentVariable("OMRA_PNG_DIR"); !png.isEmpty()) {
        again.show();
        again.grab().save(png + u"/penlistok-kniha.png"_s);
    }
    // Without a year (no registers) the screen has no book.
    gui::DenominationDialog none(list, {});
    EXPECT_FALSE(none.registerBox());
}
