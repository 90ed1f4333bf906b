/*
 * Opens the period dialog on the first half of 2025 and checks its title, labels and field texts.
 * It then types a new end date and closes the window, once with Escape and once with Return. Both
 * ways must end as accepted, run the settle callback a single time, and return the typed end with
 * the start untouched.
 */
#include "print/gui/period_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace omra::print;
using namespace omra::print::gui;
using namespace Qt::Literals::StringLiterals;

TEST(PeriodDialog, ShowsItsTextsAndClosesOnlyThroughOkWithTheTypedDates)
{
    for (const bool byEscape : {true, false}) {
        int settled = 0;
        PeriodDialogWindow d(PeriodDialog::Summary, {QDate(2025, 1, 1), QDate(2025, 6, 30)}, [&] { ++settled; });
        EXPECT_EQ(d.windowTitle(), u"Účtovné obdobie"_s);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        QStringList labels;
        for (auto *l : d.findChildren<QLabel *>())
            labels << l->text();
        for (const QString &t : {u"Dátumy uvádzané na konci zostavy v sumarizácii"_s,
                                 u"(zostava sa tlačí so všetkými záznamami celého roka)"_s, u"od"_s, u"do"_s})
            EXPECT_TRUE(labels.contains(t)) << t.toStdString();
        EXPECT_EQ(d.okButton()->text(), u"OK"_s);
        EXPECT_EQ(d.fromField()->text(), u"01.01.2025"_s);
        EXPECT_EQ(d.toField()->text(), u"30.06.2025"_s);

        d.show();
        d.toField()->setFocus();
        d.toField()->selectAll();
        // The digits are typed without dots, and 31032025 must come back as 31 March 2025.
        // Selecting all first lets the typing replace 30.06.2025.
        QTest::keyClicks(d.toField(), u"31032025"_s);
        if (byEscape)
            QTest::keyClick(&d, Qt::Key_Escape);   // Escape is the OK button
        else
            QTest::keyClick(d.toField(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(d.period().to, QDate(2025, 3, 31));
        EXPECT_EQ(d.period().from, QDate(2025, 1, 1));
    }
}
