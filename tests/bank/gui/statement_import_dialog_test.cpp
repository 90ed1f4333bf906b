// The import screen: unticking leaves an entry out, a code chosen from the list of the entry's
// side is the one imported, entries that cannot go in have no tick, texts show as stored.
#include "bank/gui/statement_import_dialog.h"

#include "journal/code_lists.h"
#include "support/journal_builder.h"

#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank::gui {
namespace {

TEST(StatementImportDialog, TicksAndChosenCodesMakeThePlan)
{
    testing::YearSession y;
    y.addRegister(u"B1", 0);
    Statement st;
    st.closingBalance = Money::fromCents(500);
    for (auto [cents, ref] : {std::pair{1500, u"R1"}, std::pair{-1000, u"R2"}, std::pair{700, u"R3"}}) {
        StatementEntry e;
        e.label = QString::fromUtf16(ref);
        e.date = QDate(2026, 3, 2);
        e.amount = Money::fromCents(cents);
        e.reference = e.label;
        e.counterpartyName = u"Ján Novák"_s;
        e.remittance = u"Dar"_s;
        st.entries.append(e);
    }
    st.entries[2].pending = true;
    st.entries[2].counterpartyName = u"Иван Щукин"_s;
    StatementImportDialog d(y.s, planImport(*y.s.year, u"B1"_s, st));
    QTableWidget *t = d.table();
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->item(1, StatementImportDialog::Amount)->text(), Money::fromCents(-1000).toString());
    // The pending entry is listed without a tick, its partner in the form the journal keeps.
    EXPECT_FALSE(t->item(2, StatementImportDialog::Tick)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(t->item(2, StatementImportDialog::Note)->text().contains(u"čaká na zaúčtovanie"_s));
    EXPECT_EQ(t->item(2, StatementImportDialog::Partner)->text(), u"Ivan Ščukin"_s);
    EXPECT_TRUE(t->item(2, StatementImportDialog::Partner)->toolTip().contains(u"Иван"_s));
    if (const QString png = qEnvironmentVariable("OMRA_PNG_DIR"); !png.isEmpty()) {
        d.show();
        d.grab().save(png + u"/import-vypisu.png"_s);
    }

    // The payment's list holds payment codes only; the first one is chosen.
    const ui::PickList payments = journal::codeList(*y.s.year, journal::CodeList::Payment);
    ASSERT_FALSE(payments.rows.isEmpty());
    y.ui.answerPick(0);
    d.chooseCode(1);
    EXPECT_EQ(d.plan().lines[1].code, payments.rows[0][0].trimmed());
    EXPECT_EQ(t->item(1, StatementImportDialog::Code)->text(), d.plan().lines[1].code);

    t->item(0, StatementImportDialog::Tick)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(d.plan().lines[0].ticked);
    EXPECT_TRUE(d.findChild<QLabel *>(u"summary"_s)->text().contains(u"na import: 1,"_s));
    EXPECT_TRUE(d.findChild<QLabel *>(u"summary"_s)->text().contains(u"neimportuje sa: 1"_s));

    const ImportOutcome r = applyImport(*y.s.year, d.plan());
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.appended, 1);
    EXPECT_EQ(y.journal().text(0, u"stlp"_s), d.plan().lines[1].code);
}

} // namespace
} // namespace omra::bank::gui
