/*
 * Checks the two voucher dialogs without showing them: the tests build a dialog from starting
 * values, drive its widgets directly and read the result back through range() or value(). Besides
 * the Slovak texts, they fix how values that match no choice are kept until the user picks one.
 */
#include "print/voucher/gui/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace omra::print;
using namespace omra::print::gui;
using namespace Qt::Literals::StringLiterals;

namespace {
// Collects the texts of labels and buttons at any depth; check boxes and radio buttons count as
// buttons. Window titles and the content of input fields are not included, so the tests check
// those separately.
QStringList texts(const QWidget &w)
{
    QStringList out;
    for (auto *l : w.findChildren<QLabel *>())
        out << l->text();
    for (auto *b : w.findChildren<QAbstractButton *>())
        out << b->text();
    return out;
}
} // namespace

TEST(VoucherDialogs, RangeDialogShowsItsTextsAndReturnsWhatWasTyped)
{
    // The starting register is written "p1" and the list offers "P1"; the check of the current
    // text below shows that case is ignored in the match.
    OddoDialog d({15, 15, u"p1"_s, false}, {u"P"_s, u"P1"_s}, nullptr);
    EXPECT_EQ(d.windowTitle(), u"Tlač príjmového/výdavkového pokladničného dokladu"_s);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    for (const QString &t : {u"Číslo dokladu:"_s, u"od"_s, u"do"_s, u"Pokladňa:"_s, u"Duálne zobrazenie"_s,
                             u"(pokladničný doklad tlačí len pre operácie v pokladniach)"_s,
                             u"Potvdiť"_s, u"Zrušiť"_s, u"Nastavenia tlače ..."_s})
        EXPECT_TRUE(texts(d).contains(t)) << t.toStdString();
    EXPECT_EQ(d.registerList()->currentText(), u"P1"_s);
    EXPECT_EQ(d.fromField()->text(), u"15"_s);

    // Typed keys are added to the text already there, so the "15" has to go first.
    d.fromField()->clear();
    QTest::keyClicks(d.fromField(), u"12345"_s);   // four digits at most
    d.toField()->setText(u"3"_s);                  // not compared with "od"
    d.registerList()->setCurrentIndex(0);
    d.dualBox()->setChecked(true);
    const VoucherRange r = d.range();
    EXPECT_EQ(r.nodd, 1234);
    EXPECT_EQ(r.ndoo, 3);
    EXPECT_EQ(r.ucetTlac, u"P"_s);
    EXPECT_TRUE(r.dual);

    // The spy must be attached before the click, or the signal would be missed.
    QSignalSpy settings(&d, &OddoDialog::settingsRequested);
    d.settingsButton()->click();
    EXPECT_EQ(settings.count(), 1);
}

TEST(VoucherDialogs, BankAccountOfTheCurrentLineStaysUntilACashRegisterIsPicked)
{
    OddoDialog d({8, 8, u"B"_s, false}, {u"P"_s, u"P1"_s}, nullptr);
    // "B" is not among the registers offered, so nothing is selected and range() returns the
    // account it was given.
    EXPECT_EQ(d.registerList()->currentIndex(), -1);
    EXPECT_EQ(d.range().ucetTlac, u"B"_s);
    d.registerList()->setCurrentIndex(1);
    EXPECT_EQ(d.range().ucetTlac, u"P1"_s);
}

TEST(VoucherDialogs, LayoutDialogOffersTwoOrThreePerSheet)
{
    NastTlDialog d(2, nullptr);
    EXPECT_EQ(d.windowTitle(), u"Nastavenie tlače"_s);
    EXPECT_TRUE(texts(d).contains(u"Príjmový/výdavkový doklad:"_s));
    // The button ids equal the stored setting: 1 for two vouchers on a sheet, 2 for three.
    EXPECT_EQ(d.options()->button(1)->text(), u"tlačiť 2 doklady na formát A4"_s);
    EXPECT_EQ(d.options()->button(2)->text(), u"tlačiť 3 doklady na formát A4"_s);
    EXPECT_EQ(d.value(), 2);
    d.options()->button(1)->click();
    EXPECT_EQ(d.value(), 1);

    // A stored value outside the options checks none and stays unless one is chosen.
    NastTlDialog odd(7, nullptr);
    EXPECT_EQ(odd.options()->checkedId(), -1);
    EXPECT_EQ(odd.value(), 7);
}
