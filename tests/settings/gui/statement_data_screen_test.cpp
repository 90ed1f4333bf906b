// The screen "Údaje pre výkazy" as widgets: its tabs in order, an entry confirmed on it reaching
// the record and the shown totals at once, and the OK button asking the save question.
#include "settings/gui/statement_data_screen.h"

#include "platform/dbf/table.h"
#include "support/journal_builder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::testing;

namespace {

void typeInto(QLineEdit *e, const QString &text)
{
    ASSERT_TRUE(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    Q_EMIT e->editingFinished();
}

} // namespace

TEST(StatementDataScreen, EntriesReachTheRecordAndTheTotals)
{
    YearSession ys;
    dbf::Table &vykaz = ys.s.year->vykaz();
    StatementDataEditor editor(vykaz, 2026, Money::fromCents(123456), ys.ui);
    gui::StatementDataScreen screen(editor);
    screen.show();

    ASSERT_EQ(screen.tabs()->count(), 3);
    EXPECT_EQ(screen.tabs()->tabText(0), u"Ročný výkaz"_s);
    EXPECT_EQ(screen.tabs()->tabText(1), u"Účtovná závierka (UZNO) - príjmy a výdavky"_s);
    EXPECT_EQ(screen.tabs()->tabText(2), u"Účtovná závierka (UZNO) - majetok a záväzky"_s);
    EXPECT_EQ(screen.shown(u"tax"_s), Money::fromCents(123456).toString());

    typeInto(screen.entry(u"g1a"_s), u"1000"_s);
    typeInto(screen.entry(u"g3a"_s), u"250,50"_s);
    EXPECT_EQ(screen.shown(u"d5"_s), Money::fromCents(74950).toString());
    EXPECT_TRUE(editor.hasPendingEdits());

    screen.tabs()->setCurrentIndex(2);
    typeInto(screen.entry(u"z1a"_s), u"40"_s);
    typeInto(screen.entry(u"z4a"_s), u"2"_s);
    EXPECT_EQ(screen.shown(u"a16"_s), Money::fromUnits(42).toString());
    EXPECT_FALSE(editor.hasPendingEdits());   // the assets tab stores the record
    EXPECT_EQ(vykaz.money(editor.record(), u"g3a"_s), Money::fromCents(25050));

    // A letter cannot be typed into an amount.
    typeInto(screen.entry(u"k1"_s), u"12x"_s);
    EXPECT_EQ(editor.amount(u"k1"_s), Money::fromUnits(12));

    screen.checkBox(u"l1_"_s)->setChecked(true);
    ys.ui.answer(ui::Answer::No);
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    ASSERT_FALSE(ys.ui.shown().isEmpty());
    EXPECT_EQ(ys.ui.shown().last().message.text, u"CHCETE ULOŽIŤ ZMENY?"_s);
    EXPECT_FALSE(vykaz.logical(editor.record(), u"l1_"_s));
    EXPECT_EQ(vykaz.money(editor.record(), u"k1"_s), Money());
}
