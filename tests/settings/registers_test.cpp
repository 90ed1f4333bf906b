// The cash registers and bank accounts of a year on their setup grid: deleting only what no
// journal line uses, the save question, rows added blank, and the codes that lines rely on.
#include "journal/editing_summary.h"
#include "journal/line_rules.h"
#include "session/change_recording.h"
#include "settings/registers_setup.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::testing;

// Readable failures: texts print as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Drives a RegistersSetup grid over the register table of a session, with ys.ui standing in for
// the user: a test prepares the answer first, calls the grid, then compares the messages collected
// and what the table holds. gtest builds a new fixture for each test, so the three registers are
// there again at every start. Edits stay pending until moveTo leaves the row or ok() confirms
// them, and the checks on a code come at that moment. Row numbers belong to the sorted grid,
// record numbers to the table; g.record() and g.rowOf() translate between them.
struct RegistersTest : ::testing::Test
{
    YearSession ys;
    // Stored in the order P, B, P1, which is not the code order B, P, P1, so a mix-up of record
    // and row numbers shows in the tests. The 10000 is in cents: the grid shows it as 100,00.
    RegistersTest()
    {
        ys.addRegister(u"P", 10000, 1, u"Pokladňa");
        ys.addRegister(u"B", 0, 0, u"Bežný účet");
        ys.addRegister(u"P1", 0, 1, u"Pokladňa 2");
    }
    dbf::Table &registers() { return ys.registers(); }
    // Searches the code column of the grid from the top and gives a grid row, not a record number.
    // The tests pass the result on unchecked, so the code asked for must exist; -1 would reach
    // moveTo or setCell.
    int rowOfCode(const RegistersSetup &g, const QString &naz) const
    {
        for (int row = 0; row < g.rowCount(); ++row)
            if (g.cellText(row, 0) == naz)
                return row;
        return -1;
    }
    // Reads the table itself, past the grid, so it shows what is really stored. The codes come in
    // record order, without records marked as deleted; a register with a blank code appears as an
    // empty string.
    QStringList codes() const
    {
        QStringList out;
        const dbf::Table &t = ys.s.year->ucpok();
        for (int r = 0; r < t.recordCount(); ++r)
            if (!t.isDeleted(r))
                out << t.text(r, u"naz"_s);
        return out;
    }
};

TEST_F(RegistersTest, GridShowsTheRegistersInCodeOrderUnderTheirHeaders)
{
    RegistersSetup g(*ys.s.year, ys.ui);
    QStringList headers;
    for (const GridColumn &c : g.columns())
        headers << c.header;
    EXPECT_EQ(headers, (QStringList{u"Účet"_s, u"Názov"_s, u"Mena"_s, u"Počiatočný zostatok"_s, u"Číslo účtu / IBAN"_s,
                                    u"BIC"_s, u"Banka"_s, u"Cd"_s}));
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cellText(0, 0), u"B"_s);
    EXPECT_EQ(g.cellText(1, 0), u"P"_s);
    EXPECT_EQ(g.cellText(2, 0), u"P1"_s);
    EXPECT_EQ(g.cellText(1, 3), u"100,00"_s);
    EXPECT_EQ(g.currentRow(), 0);
}

TEST_F(RegistersTest, ARegisterWithLinesCannotBeDeletedUntilItsLastLineGoes)
{
    // The record number is kept because this same line is removed further down. eur() counts in
    // cents, so this is a receipt of 5,00 on P1.
    const int line = addRecord(ys.journal(), {{u"ucet", u"P1"}, {u"pokl_p", eur(500)}, {u"p13", eur(500)}});
    {
        // The block ends this grid's life before the journal changes; the second half opens a new
        // one on the changed journal.
        RegistersSetup g(*ys.s.year, ys.ui);
        g.moveTo(rowOfCode(g, u"P1"_s));
        EXPECT_EQ(g.remove(), Outcome::Stay);
        // The refusal is the one message: the delete question must not come before it, and no
        // answer has been prepared for one.
        EXPECT_EQ(ys.ui.texts(), QStringList{u"Na tomto účte boli pohyby, nemožno ho vymazať!"_s});
        EXPECT_EQ(ys.ui.shown().last().message.icon, ui::Icon::Stop);
        EXPECT_EQ(g.currentRow(), rowOfCode(g, u"P1"_s));
        EXPECT_EQ(codes().size(), 3);
    }
    ys.journal().markDeleted(line);
    // Packing drops the marked record altogether, so no trace of P1 is left in the journal when
    // the next grid checks it.
    ys.journal().pack();
    ys.ui.clear();
    RegistersSetup g(*ys.s.year, ys.ui);
    g.moveTo(rowOfCode(g, u"P1"_s));
    ys.ui.answer(ui::Answer::No);
    EXPECT_EQ(g.remove(), Outcome::Stay);
    EXPECT_EQ(codes().size(), 3);
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.remove(), Outcome::Close);
    // One question for the No and one for the Yes; the earlier refusal is not in the list because
    // the messages were cleared.
    EXPECT_EQ(ys.ui.texts(), (QStringList{u"Naozaj chcete vymazať tento účet?"_s, u"Naozaj chcete vymazať tento účet?"_s}));
    EXPECT_EQ(ys.ui.shown().last().message.icon, ui::Icon::Exclamation);
    EXPECT_EQ(ys.ui.shown().last().message.defaultButton, 1);
    EXPECT_EQ(codes(), (QStringList{u"P"_s, u"B"_s}));
    EXPECT_EQ(registers().recordCount(), 2);   // compacted
    // The lookup by code has to follow the compacted table: the deleted code gives -1, while a
    // remaining one is still found.
    EXPECT_EQ(ys.s.year->registerRow(u"P1"_s), -1);
    EXPECT_GE(ys.s.year->registerRow(u"B"_s), 0);
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());
}

TEST_F(RegistersTest, DeletingTheLastRowLeavesAnEmptyTable)
{
    // A grid opens on row 0, so the three rounds delete B, P and P1 in turn. A successful remove()
    // answers Close, hence a new grid for each round.
    for (int n = 3; n > 0; --n) {
        RegistersSetup g(*ys.s.year, ys.ui);
        ys.ui.answer(ui::Answer::Yes);
        EXPECT_EQ(g.remove(), Outcome::Close);
    }
    EXPECT_EQ(registers().recordCount(), 0);
    RegistersSetup empty(*ys.s.year, ys.ui);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.remove(), Outcome::Stay);   // nothing to delete, nothing asked
    EXPECT_EQ(empty.ok(), Outcome::Close);
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());
}

TEST_F(RegistersTest, TheSaveQuestionComesOnlyWithUnsavedEditsAndDecidesThem)
{
    // An empty answer means that no question is expected; stored is the name the table must hold
    // after ok().
    struct Case { const char *name; bool edit; std::optional<ui::Answer> answer; const char16_t *stored; };
    const Case cases[] = {
        {"no edit, no question", false, std::nullopt, u"Pokladňa"},
        {"the same text typed over", false, std::nullopt, u"Pokladňa"},
        {"yes stores", true, ui::Answer::Yes, u"Hlavná pokladňa"},
        {"no discards", true, ui::Answer::No, u"Pokladňa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ys.ui.clear();
        RegistersSetup g(*ys.s.year, ys.ui);
        const int row = rowOfCode(g, u"P"_s);
        // Typed in all the cases: with edit false the stored name is written over itself, which
        // must not count as a change.
        ASSERT_TRUE(g.setCell(row, 1, c.edit ? u"Hlavná pokladňa"_s : u"Pokladňa"_s));
        if (c.answer)
            ys.ui.answer(*c.answer);
        EXPECT_EQ(g.ok(), Outcome::Close);
        EXPECT_EQ(ys.ui.texts(), c.answer ? QStringList{u"CHCETE ULOŽIŤ ZMENY DO DATABÁZY?"_s} : QStringList{});
        EXPECT_FALSE(registers().hasPendingEdits());
        EXPECT_EQ(registers().text(g.record(row), u"nazov"_s), QString::fromUtf16(c.stored));
        // Put the name back for the next case.
        registers().setText(g.record(row), u"nazov"_s, u"Pokladňa"_s);
        // The third case leaves "Hlavná pokladňa" stored. Were the old name not stored again here,
        // the fourth case would find that text after its No instead of "Pokladňa".
        registers().commitAll();
    }
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());
}

TEST_F(RegistersTest, ARowAddedIsStoredBlankWhenLeftOrConfirmedAndGoesOnNo)
{
    RegistersSetup g(*ys.s.year, ys.ui);
    // Starting from the last row makes the jump of the current row to 0 visible after add().
    g.moveTo(2);
    g.add();
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.currentRow(), 0);   // a blank code sorts first
    EXPECT_TRUE(g.hasUnsavedEdits());
    // Leaving the new row is enough to store it, without a question. Its record goes to the end of
    // the table although its grid row is the first.
    g.moveTo(1);
    EXPECT_FALSE(registers().hasPendingEdits());
    EXPECT_EQ(codes(), (QStringList{u"P"_s, u"B"_s, u"P1"_s, u""_s}));

    // A second one, with the cash register's name typed: a second blank code is no duplicate.
    g.add();
    ASSERT_TRUE(g.setCell(g.currentRow(), 1, u"Pokladňa farského úradu"_s));
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.ok(), Outcome::Close);
    EXPECT_EQ(codes().size(), 5);
    // Record 4 is the fifth: three registers, the blank one stored above, then this one.
    EXPECT_EQ(registers().text(4, u"nazov"_s), u"Pokladňa farského úradu"_s);

    RegistersSetup again(*ys.s.year, ys.ui);
    again.add();
    ys.ui.answer(ui::Answer::No);
    // The pending new row brings the save question before any deleting. The No settles that row
    // and remove() ends there, so the five stored records stay.
    EXPECT_EQ(again.remove(), Outcome::Stay);   // No takes the unsaved row away; nothing deleted
    EXPECT_EQ(registers().recordCount(), 5);
    EXPECT_EQ(ys.ui.texts().last(), u"CHCETE ULOŽIŤ ZMENY DO DATABÁZY?"_s);
}

TEST_F(RegistersTest, ACodeThatLinesUseKeepsItAndTheRestOfTheRowIsStored)
{
    addRecord(ys.journal(), {{u"ucet", u"P"}, {u"pokl_p", eur(500)}, {u"p13", eur(500)}});
    RegistersSetup g(*ys.s.year, ys.ui);
    const int p = rowOfCode(g, u"P"_s), b = rowOfCode(g, u"B"_s);
    // setCell accepts the new code at first; the check against the journal comes when moveTo(b)
    // leaves the row. Then the code goes back to P while the name typed beside it is kept.
    ASSERT_TRUE(g.setCell(p, 0, u"P5"_s));
    ASSERT_TRUE(g.setCell(p, 1, u"Hlavná pokladňa"_s));
    g.moveTo(b);
    ASSERT_EQ(ys.ui.texts().size(), 1);
    EXPECT_TRUE(ys.ui.texts()[0].startsWith(u"Na tomto účte boli pohyby, jeho kód „P“ nemožno zmeniť!"_s));
    EXPECT_EQ(ys.ui.shown()[0].message.icon, ui::Icon::Stop);
    EXPECT_EQ(g.cellText(p, 0), u"P"_s);
    EXPECT_EQ(g.cellText(p, 1), u"Hlavná pokladňa"_s);
    EXPECT_FALSE(registers().hasPendingEdits());
    // The line stays in the cash totals of its register.
    EXPECT_EQ(journal::registerTotals(ys.journal(), u"P"_s).receipts, eur(500));
    EXPECT_GE(ys.s.year->registerRow(u"P"_s), 0);

    // A code no line uses changes freely, and the relation follows it.
    ys.ui.clear();
    ASSERT_TRUE(g.setCell(b, 0, u"B1"_s));
    g.moveTo(p);
    EXPECT_TRUE(ys.ui.texts().isEmpty());
    EXPECT_EQ(ys.s.year->registerRow(u"B"_s), -1);
    // b still points to the renamed register, and the lookup by the new code must lead to that
    // same record.
    EXPECT_EQ(ys.s.year->registerRow(u"B1"_s), g.record(b));
}

TEST_F(RegistersTest, ADuplicateCodeIsRefusedNamingItAndOddValuesAreStoredAsTyped)
{
    RegistersSetup g(*ys.s.year, ys.ui);
    const int b = rowOfCode(g, u"B"_s), p1 = rowOfCode(g, u"P1"_s);
    // Refused as it is typed: the row keeps its code and stays current.
    EXPECT_FALSE(g.setCell(b, 0, u"P1"_s));
    ASSERT_EQ(ys.ui.texts().size(), 1);
    EXPECT_TRUE(ys.ui.texts()[0].startsWith(u"Účet „P1“ už v zozname je"_s));
    EXPECT_TRUE(ys.ui.texts()[0].endsWith(u"Zadajte iný kód."_s));
    EXPECT_EQ(g.cellText(b, 0), u"B"_s);
    EXPECT_EQ(g.currentRow(), b);

    // Codes outside the scheme, an empty currency and a numbering switch other than 0-2.
    ys.ui.clear();
    ASSERT_TRUE(g.setCell(b, 0, u"X9"_s));
    ASSERT_TRUE(g.setCell(b, 2, u""_s));
    ASSERT_TRUE(g.setCell(b, 7, u"7"_s));
    ASSERT_TRUE(g.setCell(b, 3, u"1 234,5"_s));
    g.moveTo(p1);
    EXPECT_TRUE(ys.ui.texts().isEmpty());
    EXPECT_EQ(registers().text(g.record(b), u"naz"_s), u"X9"_s);
    EXPECT_EQ(registers().integer(g.record(b), u"cd"_s), 7);
    EXPECT_EQ(registers().money(g.record(b), u"poc_zost"_s), eur(123450));

    // What a field cannot take changes nothing.
    EXPECT_FALSE(g.setCell(b, 3, u"12,345"_s));
    EXPECT_EQ(ys.ui.texts().last(), u"Nesprávna suma: 12,345"_s);
    EXPECT_FALSE(registers().hasPendingEdits());

    // A new row refuses a taken code too and is stored with the code typed next; its numbers
    // are stored as 0, not blank.
    ys.ui.clear();
    const int p1Record = g.record(p1);
    g.add();
    EXPECT_FALSE(g.setCell(g.currentRow(), 0, u"P"_s));
    ASSERT_TRUE(g.setCell(g.currentRow(), 0, u"P2"_s));
    ASSERT_TRUE(g.setCell(g.currentRow(), 1, u"Pokladňa kostola"_s));
    const int added = g.currentRecord();
    g.moveTo(g.rowOf(p1Record));
    ASSERT_EQ(ys.ui.texts().size(), 1);
    EXPECT_EQ(registers().text(added, u"naz"_s), u"P2"_s);
    EXPECT_EQ(registers().text(added, u"nazov"_s), u"Pokladňa kostola"_s);
    for (const QString &f : {u"cd"_s, u"poc_zost"_s})
        EXPECT_EQ(registers().raw(added, registers().fieldIndex(f)).trimmed().left(1), "0") << f.toStdString();
}

TEST_F(RegistersTest, MonthNumberingOnABankAccountGivesTheMonthOfTheLine)
{
    RegistersSetup g(*ys.s.year, ys.ui);
    ASSERT_TRUE(g.setCell(rowOfCode(g, u"B"_s), 7, u"2"_s));
    ys.ui.answer(ui::Answer::Yes);
    EXPECT_EQ(g.ok(), Outcome::Close);
    const auto summary = journal::EditingSummary::build(*ys.s.year, true);
    ASSERT_NE(summary.row(u"B"_s), nullptr);
    // The value is read on the next line, and reading an empty optional is undefined; the
    // assertion stops the test first.
    ASSERT_TRUE(summary.row(u"B"_s)->cd.has_value());
    const int mode = *summary.row(u"B"_s)->cd;
    EXPECT_EQ(mode, 2);
    // In mode 2 the number comes from the date: July gives 7 and December 12, and the 5 passed in
    // both calls has no effect on the result.
    EXPECT_EQ(journal::nextDocumentNumber(mode, 5, QDate(2026, 7, 15)), 7);
    EXPECT_EQ(journal::nextDocumentNumber(mode, 5, QDate(2026, 12, 1)), 12);
}

} // namespace

// A changed register and a deleted one each leave an entry in the year's history, named by the
// register's code.
TEST_F(RegistersTest, ChangesAndDeletionsGoIntoTheYearsHistory)
{
    const QByteArray key(32, '\x21');
    ys.s.historyKey = [key] { return key; };
    {
        RegistersSetup g(*ys.s.year, ys.ui);
        g.setHistory(changeRecorder(ys.s));
        g.setCell(rowOfCode(g, u"P1"_s), 1, u"Pokladňa farského úradu"_s);
        g.moveTo(rowOfCode(g, u"B"_s));
        ys.ui.answer(ui::Answer::Yes);
        EXPECT_EQ(g.remove(), Outcome::Close);
    }
    const QList<store::StoredChange> all = store::ChangeHistory(ys.s.folder, 2026, key).entries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].entry.action, u"zmena účtu"_s);
    EXPECT_EQ(all[0].entry.before, u"naz: P1; nazov: Pokladňa 2"_s);
    EXPECT_EQ(all[0].entry.after, u"naz: P1; nazov: Pokladňa farského úradu"_s);
    EXPECT_EQ(all[1].entry.action, u"vymazanie účtu"_s);
    EXPECT_TRUE(all[1].entry.before.startsWith(u"naz: B; "_s)) << all[1].entry.before.toStdString();
    EXPECT_EQ(all[1].state, u'A');
    EXPECT_TRUE(store::ChangeHistory(ys.s.folder, 2026, key).verify().isEmpty());
}
