// Appending bank statements to the journal: the account by IBAN, proposed codes, entries
// already in the journal or that cannot go in, the append in one go, the balance at each
// statement's day, the journal's room and the references of lines that are gone.
#include "bank/bank_import.h"

#include "store/paired_append.h"
#include "support/journal_builder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {
namespace {

using testing::addRecord;
using testing::eur;

StatementEntry entry(int day, int64_t cents, const QString &name, const QString &account, const QString &ref,
                     const QString &text = u"text"_s)
{
    StatementEntry e;
    e.label = u"položka "_s + ref;
    e.date = QDate(2026, 1, day);
    e.amount = eur(cents);
    e.currency = u"EUR"_s;
    e.counterpartyName = name;
    e.counterpartyAccount = account;
    e.reference = ref;
    e.remittance = text;
    return e;
}

struct BankImport : ::testing::Test
{
    testing::YearSession y;
    void SetUp() override
    {
        y.addRegister(u"P", 5000);
        y.addRegister(u"B1", 100000, 1);
        y.addRegister(u"B2", 0, 2);
        dbf::Table &r = y.registers();
        r.setText(y.s.year->registerRow(u"B1"_s), u"cislouctu"_s, u"sk31 1200 0000 1987 4263 7541"_s);
        r.setText(y.s.year->registerRow(u"B1"_s), u"mena"_s, u"EUR"_s);
        r.commitAll();
        // An earlier bank line of B1, document 7, and a cash line after it.
        addRecord(y.journal(), {{u"por_c", 1}, {u"datum", QDate(2026, 1, 2)}, {u"ucet", u"B1"}, {u"cid", 7},
                                {u"stlp", u"1410"}, {u"nazov2", u"Ján Novák"}, {u"ucet_p", eur(2000)}, {u"p14", eur(2000)}});
        addRecord(y.journal(), {{u"por_c", 2}, {u"datum", QDate(2026, 1, 3)}, {u"ucet", u"P"}, {u"cid", 1},
                                {u"stlp", u"2500"}, {u"pokl_v", eur(100)}, {u"v25", eur(100)}});
    }
    Statement statement(QList<StatementEntry> entries, std::optional<Money> closing = {})
    {
        Statement s;
        s.iban = u"SK3112000000198742637541"_s;
        s.currency = u"EUR"_s;
        s.closingBalance = closing;
        s.entries = std::move(entries);
        return s;
    }
    dbf::Table &j() { return y.journal(); }
};

TEST_F(BankImport, FindsTheAccountByIbanWithoutBlanksOrCase)
{
    EXPECT_EQ(accountByIban(*y.s.year, u"SK3112000000198742637541"_s), u"B1"_s);
    EXPECT_EQ(accountByIban(*y.s.year, u"SK31 1200 0000 1987 4263 7541"_s), u"B1"_s);
    EXPECT_EQ(accountByIban(*y.s.year, u"SK0000000000000000000000"_s), QString());
    EXPECT_EQ(bankAccounts(*y.s.year), (QStringList{u"B1"_s, u"B2"_s}));
}

TEST_F(BankImport, AppendsRoutedNumberedLinesAndComparesTheClosingBalance)
{
    const Statement st = statement({entry(5, 12050, u"Ján Novák"_s, u"SK12"_s, u"R-1"_s, u"Dar na organ"_s),
                                    entry(7, -4500, u"Elektro s.r.o."_s, u"SK99"_s, u"R-2"_s, u"Faktúra 7"_s)},
                                   eur(100000 + 2000 + 12050 - 4500 + 1));
    ImportPlan plan = planImport(*y.s.year, u"B1"_s, st);
    ASSERT_EQ(plan.lines.size(), 2);
    EXPECT_EQ(plan.lines[0].code, u"1410"_s);   // the partner's earlier line by name
    EXPECT_EQ(plan.lines[1].code, QString());
    plan.lines[1].code = u"2600"_s;

    const ImportOutcome dry = applyImport(*y.s.year, plan, true);
    EXPECT_EQ(dry.appended, 2);
    EXPECT_EQ(j().recordCount(), 2);   // a dry run appends nothing

    // The appended lines go into the year's history of changes.
    const QByteArray key(32, '\x44');
    y.s.historyKey = [key] { return key; };
    const ImportOutcome r = applyImport(*y.s.year, plan, false, changeRecorder(y.s));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(j().recordCount(), 4);
    EXPECT_EQ(r.firstRecord, 2);
    const QList<store::StoredChange> history = store::ChangeHistory(y.s.folder, y.s.year->year(), key).entries();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].entry.action, u"import z banky"_s);
    EXPECT_EQ(history[0].entry.line, 3);
    EXPECT_EQ(history[1].state, u'A');
    EXPECT_TRUE(history[1].entry.after.contains(u"popis: Faktúra 7"_s)) << history[1].entry.after.toStdString();
    EXPECT_EQ(j().integer(2, u"por_c"_s), 3);
    EXPECT_EQ(j().integer(2, u"cid"_s), 8);          // cd 1: after the account's document 7
    EXPECT_EQ(j().integer(3, u"cid"_s), 9);
    EXPECT_EQ(j().money(2, u"ucet_p"_s), eur(12050));
    EXPECT_EQ(j().money(2, u"p14"_s), eur(12050));
    EXPECT_EQ(j().money(3, u"ucet_v"_s), eur(4500));
    EXPECT_EQ(j().money(3, u"v26"_s), eur(4500));
    EXPECT_EQ(j().text(3, u"popis"_s), u"Faktúra 7"_s);
    EXPECT_EQ(j().text(3, u"nazov2"_s), u"Elektro s.r.o."_s);
    EXPECT_EQ(r.balanceAfter, eur(100000 + 2000 + 12050 - 4500));
    ASSERT_EQ(r.checks.size(), 1);
    EXPECT_EQ(r.checks[0].difference(), eur(1));

    // The same statement again: every entry is recognised by its reference; the partner's
    // account now proposes the code it was imported with.
    Statement again = st;
    again.entries.append(entry(20, -800, u"Iný"_s, u"SK99"_s, u"R-3"_s));
    const ImportPlan second = planImport(*y.s.year, u"B1"_s, again);
    EXPECT_FALSE(second.lines[0].ticked);
    EXPECT_TRUE(second.lines[0].note.contains(u"už importované"_s));
    EXPECT_FALSE(second.lines[1].ticked);
    EXPECT_TRUE(second.lines[2].ticked);
    EXPECT_EQ(second.lines[2].code, u"2600"_s);
}

TEST_F(BankImport, MonthNumberingAndHandEnteredLines)
{
    // A line typed by hand on B2 with the same date, amount and partner is not imported twice.
    addRecord(j(), {{u"por_c", 3}, {u"datum", QDate(2026, 1, 9)}, {u"ucet", u"B2"}, {u"nazov2", u"FARSKÝ ÚRAD"},
                    {u"ucet_v", eur(3000)}});
    const Statement st = statement({entry(9, -3000, u"Farský úrad"_s, {}, u"X1"_s), entry(9, -3000, u"Farský úrad"_s, {}, u"X2"_s)});
    const ImportPlan plan = planImport(*y.s.year, u"B2"_s, st);
    EXPECT_FALSE(plan.lines[0].ticked);
    EXPECT_TRUE(plan.lines[0].note.contains(u"riadok 3"_s));
    EXPECT_TRUE(plan.lines[1].ticked);   // a second payment of the same kind is new
    const ImportOutcome r = applyImport(*y.s.year, plan);
    EXPECT_EQ(r.appended, 1);
    EXPECT_EQ(j().integer(3, u"cid"_s), 1);   // cd 2: the month
}

TEST_F(BankImport, RefusalsAppendNothing)
{
    Statement usd = statement({entry(5, 100, u"A"_s, {}, u"U1"_s)});
    usd.entries[0].currency = u"USD"_s;
    const ImportPlan p = planImport(*y.s.year, u"B1"_s, usd);
    EXPECT_TRUE(p.error.contains(u"USD"_s));
    EXPECT_FALSE(applyImport(*y.s.year, p).error.isEmpty());

    // The second line fails (more than a journal column holds): the first is not appended either.
    const Statement big = statement({entry(5, 100, u"A"_s, {}, u"G1"_s), entry(6, 1'000'000'000'00, u"B"_s, {}, u"G2"_s)});
    const ImportOutcome r = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, big));
    EXPECT_TRUE(r.error.contains(u"nič nepridalo"_s)) << r.error.toStdString();
    EXPECT_EQ(j().recordCount(), 2);
    EXPECT_TRUE(planImport(*y.s.year, u"B1"_s, big).lines[0].ticked);   // nor remembered as imported
}

TEST_F(BankImport, ComparesEachStatementAtItsOwnDayInDateOrder)
{
    // A line of B1 in December is in the book already; January's and February's statements,
    // the later one first in the file, each agree with the book at their own day.
    addRecord(j(), {{u"por_c", 3}, {u"datum", QDate(2026, 12, 10)}, {u"ucet", u"B1"}, {u"ucet_p", eur(5000)}});
    Statement feb = statement({entry(1, 700, u"Dar"_s, {}, u"F1"_s)}, eur(100000 + 2000 + 1000 + 700));
    feb.entries[0].date = QDate(2026, 2, 3);
    feb.id = u"2026-002"_s;
    feb.closingDate = QDate(2026, 2, 28);
    Statement jan = statement({entry(20, 1000, u"Dar"_s, {}, u"J1"_s)}, eur(100000 + 2000 + 1000));
    jan.id = u"2026-001"_s;
    jan.closingDate = QDate(2026, 1, 31);
    const ImportPlan plan = planImport(*y.s.year, u"B1"_s, QList<Statement>{feb, jan});
    ASSERT_EQ(plan.statements.size(), 2);
    EXPECT_EQ(plan.statements[0].id, u"2026-001"_s);
    EXPECT_EQ(plan.lines[0].entry.reference, u"J1"_s);
    const ImportOutcome r = applyImport(*y.s.year, plan);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(j().date(3, u"datum"_s), QDate(2026, 1, 20));   // appended in date order
    ASSERT_EQ(r.checks.size(), 2);
    for (const BalanceCheck &c : r.checks) {
        SCOPED_TRACE(c.statement.toStdString());
        EXPECT_EQ(c.difference(), Money());
        EXPECT_TRUE(c.text().contains(u"súhlasí"_s)) << c.text().toStdString();
    }
    EXPECT_TRUE(r.balancesAgree());
    EXPECT_EQ(r.balanceAfter, eur(100000 + 2000 + 1000 + 700 + 5000));
}

TEST_F(BankImport, EntriesThatCannotGoInAreListedAndNeverImported)
{
    Statement st = statement({entry(5, 1000, u"A"_s, {}, u"P1"_s), entry(6, 2000, u"B"_s, {}, u"P2"_s),
                              entry(7, 3000, u"C"_s, {}, u"P3"_s)});
    st.entries[0].pending = true;
    st.entries[1].date = QDate(2025, 12, 31);
    ImportPlan plan = planImport(*y.s.year, u"B1"_s, st);
    const struct { bool refused; const char16_t *note; } expected[] = {
        {true, u"čaká na zaúčtovanie"}, {true, u"mimo roka 2026"}, {false, u""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.lines[i].refused, expected[i].refused);
        EXPECT_EQ(plan.lines[i].ticked, !expected[i].refused);
        EXPECT_TRUE(plan.lines[i].note.contains(QString::fromUtf16(expected[i].note)));
    }
    plan.lines[0].ticked = plan.lines[1].ticked = true;   // a tick does not let them in
    const ImportOutcome r = applyImport(*y.s.year, plan);
    EXPECT_EQ(r.appended, 1);
    EXPECT_EQ(j().money(2, u"ucet_p"_s), eur(3000));
}

TEST_F(BankImport, TextsOutsideTheCodePageAreStoredInTheirLatinFormAndTheDryRunGoesTheSameWay)
{
    const Statement st = statement({entry(5, 5000, u"Иван Щукин"_s, {}, u"C1"_s, u"Пожертвование ☃"_s)});
    const ImportPlan plan = planImport(*y.s.year, u"B1"_s, st);
    EXPECT_EQ(plan.lines[0].entry.counterpartyName, u"Ivan Ščukin"_s);
    EXPECT_EQ(plan.lines[0].bankName, u"Иван Щукин"_s);
    const ImportOutcome dry = applyImport(*y.s.year, plan, true);
    ASSERT_TRUE(dry.error.isEmpty()) << dry.error.toStdString();
    EXPECT_EQ(j().recordCount(), 2);
    const ImportOutcome r = applyImport(*y.s.year, plan);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.lines, dry.lines);
    EXPECT_EQ(j().text(2, u"nazov2"_s), u"Ivan Ščukin"_s);
    EXPECT_EQ(j().text(2, u"popis"_s), u"Požertvovanie ?"_s);

    // What the journal refuses, the dry run refuses too: a number beyond the document field.
    j().setInteger(2, u"cid"_s, 9999);
    j().commitAll();
    const Statement next = statement({entry(9, 100, u"X"_s, {}, u"C2"_s)});
    const ImportOutcome refusedDry = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, next), true);
    EXPECT_TRUE(refusedDry.error.contains(u"nič nepridalo"_s)) << refusedDry.error.toStdString();
    EXPECT_EQ(j().recordCount(), 3);
}

TEST_F(BankImport, AFullJournalIsToldBeforeAnythingIsPlanned)
{
    j().setInteger(1, u"por_c"_s, 9996);
    j().commitAll();
    const Statement st = statement({entry(5, 100, u"A"_s, {}, u"L1"_s), entry(5, 200, u"A"_s, {}, u"L2"_s),
                                    entry(5, 300, u"A"_s, {}, u"L3"_s), entry(5, 400, u"A"_s, {}, u"L4"_s)});
    for (bool dry : {true, false}) {
        const ImportOutcome r = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, st), dry);
        EXPECT_EQ(r.error, u"Denník roka 2026 má 9 996 riadkov, zmestí sa doň ešte 3, import by pridal 4."_s);
    }
    j().setInteger(1, u"por_c"_s, 9999);
    j().commitAll();
    const ImportPlan full = planImport(*y.s.year, u"B1"_s, st);
    EXPECT_EQ(full.error, u"Denník roka 2026 má 9 999 riadkov, viac sa doň nezmestí."_s);
    EXPECT_TRUE(full.lines.isEmpty());
    EXPECT_EQ(j().recordCount(), 2);
}

TEST_F(BankImport, AReferenceWhoseLineIsGoneIsForgotten)
{
    const Statement st = statement({entry(5, 1500, u"A"_s, {}, u"D1"_s), entry(6, 2500, u"B"_s, {}, u"D2"_s)});
    ASSERT_EQ(applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, st)).appended, 2);
    j().markDeleted(2);   // the first imported line
    const ImportPlan again = planImport(*y.s.year, u"B1"_s, st);
    EXPECT_TRUE(again.lines[0].ticked);
    EXPECT_FALSE(again.lines[1].ticked);
    EXPECT_EQ(again.staleReferences.size(), 1);
    ASSERT_EQ(applyImport(*y.s.year, again).appended, 1);
    // The forgotten reference is gone from the side table, the new one recognised.
    EXPECT_TRUE(planImport(*y.s.year, u"B1"_s, st).staleReferences.isEmpty());
    EXPECT_FALSE(planImport(*y.s.year, u"B1"_s, st).lines[0].ticked);
}

// The references are part of the import: when their table cannot be written, nothing is
// appended to the journal and the import says why; a later import that works remembers them.
TEST_F(BankImport, ASideTableThatCannotBeWrittenFailsTheWholeImport)
{
    const Statement st = statement({entry(5, 100, u"A"_s, {}, u"F1"_s), entry(6, 200, u"B"_s, {}, u"F2"_s)});
    const QString refs = referenceTablePath(y.s.folder, 2026);
    {
        // A table whose header says its records start 60000 bytes in: damaged, read-only.
        dbf::Table::create(refs, {dbf::FieldDef::text(u"ucet"_s, 3), dbf::FieldDef::date(u"datum"_s),
                                  dbf::FieldDef::number(u"suma"_s, 14, 2), dbf::FieldDef::text(u"ref"_s, 60),
                                  dbf::FieldDef::text(u"protiucet"_s, 34), dbf::FieldDef::text(u"stlp"_s, 4)});
        QFile f(refs);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(8);
        f.write("\x60\xEA", 2);
    }
    const ImportOutcome failed = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, st));
    EXPECT_TRUE(failed.error.contains(u"nič nepridalo"_s)) << failed.error.toStdString();
    EXPECT_EQ(j().recordCount(), 2);
    EXPECT_EQ(applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, st), true).error, failed.error);   // the dry run alike

    ASSERT_TRUE(QFile::remove(refs));
    const ImportOutcome done = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, st));
    ASSERT_TRUE(done.error.isEmpty()) << done.error.toStdString();
    EXPECT_EQ(j().recordCount(), 4);
    for (const ImportLine &l : planImport(*y.s.year, u"B1"_s, st).lines)
        EXPECT_FALSE(l.ticked) << l.entry.reference.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store::pairedAppendNote(refs)));
}

} // namespace
} // namespace omra::bank
