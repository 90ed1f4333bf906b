#include "journal/reorder.h"
#include "support/journal_builder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using ui::Answer;

namespace {

// The two references point into ys, so ys has to stay declared before them: members are
// initialised in order of declaration. Googletest builds a new fixture object for each test, so
// records, registers and queued answers do not carry over.
class ReorderTest : public ::testing::Test
{
protected:
    YearSession ys;
    Session &s = ys.s;
    ui::ScriptedUi &ui = ys.ui;

    // Adds lines in the given order, which need not be sorted or free of duplicates. The
    // description x marks them as filled, so that a blank line inserted later can be told from
    // them.
    void addLines(std::initializer_list<int> porC)
    {
        for (int n : porC)
            addRecord(ys.journal(), {{u"por_c", n}, {u"popis", u"x"}});
    }
    // Reads the field from the first record to the last without sorting, so the result shows where
    // each line stands now.
    std::vector<int64_t> column(const char16_t *f)
    {
        std::vector<int64_t> out;
        for (int r = 0; r < ys.journal().recordCount(); ++r)
            out.push_back(ys.integer(r, f));
        return out;
    }
    QStringList texts(const char16_t *f)
    {
        QStringList out;
        for (int r = 0; r < ys.journal().recordCount(); ++r)
            out << ys.journal().text(r, QString::fromUtf16(f));
        return out;
    }
    // Backups made on one day are numbered from 1: the first goes to the folder ending in -u1, the
    // next to -u2. A test can therefore count the backups by asking which folders exist.
    QString backupDir(int n) const
    {
        return ys.fx.path(u"zaloha/"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u"-u"_s + QString::number(n));
    }
    void expectNoUnexpectedQuestion() { EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString(); }
};

// Deleting a line that is not the last takes two answers, one to the warning and one to the
// confirmation. The third box just reports the result and needs no queued answer. The numbers of
// the remaining lines are left alone, so 1, 2, 3 becomes 1, 3.
TEST_F(ReorderTest, DeleteMiddleLineWarnsAndLeavesAGap)
{
    addLines({1, 2, 3});
    s.year->setCurrent(1);
    ui.answer(Answer::Ok);
    ui.answer(Answer::Yes);
    journal::deleteCurrentLine(s);
    expectNoUnexpectedQuestion();
    ASSERT_EQ(ui.shown().size(), 3);
    const auto &warning = ui.shown()[0].message;
    EXPECT_EQ(warning.title, u"Varovanie"_s);
    EXPECT_EQ(warning.icon, ui::Icon::Stop);
    EXPECT_EQ(warning.buttons, ui::Buttons::OkCancel);
    // Counted from 1, so with OK and Cancel the default is Cancel.
    EXPECT_EQ(warning.defaultButton, 2);
    EXPECT_TRUE(warning.text.startsWith(u"Táto funkcia nie je odporúčaná !\n\nAktuálny záznam nie je posledný"_s));
    const auto &confirm = ui.shown()[1].message;
    EXPECT_EQ(confirm.title, u"Pozor!"_s);
    EXPECT_EQ(confirm.defaultButton, 2);
    EXPECT_EQ(ui.shown()[2].message.text, u"Záznam bol vymazaný"_s);
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 3}));
    // The index stays the same, but the record under it is now the one numbered 3.
    EXPECT_EQ(s.year->current(), 1);   // the following line
}

// With the last line no gap can arise, so the warning is skipped and one answer is enough. The
// current line has to step back from index 2 to 1, since index 2 no longer exists.
TEST_F(ReorderTest, DeleteLastLineAsksOnlyTheConfirmation)
{
    addLines({1, 2, 3});
    s.year->goLast();
    ui.answer(Answer::Yes);
    journal::deleteCurrentLine(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(s.year->current(), 1);   // the new last line
}

TEST_F(ReorderTest, DecliningDeleteOrInsertChangesNothing)
{
    addLines({1, 2, 3});
    s.year->setCurrent(0);
    // The user can back out at the warning or, after accepting it, at the confirmation. Both ways
    // are tried for deleting and for inserting, which ask the same pair of questions here because
    // the current line is the first of three.
    for (auto answers : {std::vector{Answer::Cancel}, std::vector{Answer::Ok, Answer::No}}) {
        for (Answer a : answers)
            ui.answer(a);
        journal::deleteCurrentLine(s);
        // The deletion used up the first set of answers, so the insertion needs its own.
        for (Answer a : answers)
            ui.answer(a);
        journal::insertBlankLine(s);
    }
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(ReorderTest, InsertPutsABlankLineBeforeTheCurrentOne)
{
    addLines({1, 2, 3});
    struct Case { int at; std::vector<int64_t> expected; };
    // The second case works on the journal the first one left. After the insertion at 0 it holds
    // 0, 1, 2, 3, so inserting at index 2 puts the blank line before the one numbered 2 and gives
    // 0, 1, 0, 2, 3.
    for (const Case &c : {Case{0, {0, 1, 2, 3}}, Case{2, {0, 1, 0, 2, 3}}}) {
        s.year->setCurrent(c.at);
        ui.answer(Answer::Ok);
        ui.answer(Answer::Yes);
        journal::insertBlankLine(s);
        EXPECT_EQ(column(u"por_c"), c.expected);
        // The index does not move, so the user ends up on the new blank line.
        EXPECT_EQ(s.year->current(), c.at);
        EXPECT_TRUE(ys.journal().text(c.at, u"popis"_s).isEmpty());
        EXPECT_EQ(ys.journal().text(c.at + 1, u"popis"_s), u"x"_s);   // the old line follows unchanged
    }
    expectNoUnexpectedQuestion();
    EXPECT_EQ(ui.shown().back().message.text, u"Bol vložený nový záznam.\nMôžete ho editovať pomocou funkcie Oprava"_s);
    // The journal on disk is the new one.
    s.year->reopenOmra();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{0, 1, 0, 2, 3}));
}

TEST_F(ReorderTest, SortByDateIsStableAndBacksUpFirst)
{
    const QDate d1(2026, 2, 1), d2(2026, 2, 2), d3(2026, 2, 3);
    addRecord(ys.journal(), {{u"por_c", 1}, {u"datum", d3}});
    addRecord(ys.journal(), {{u"por_c", 2}, {u"datum", d1}});
    addRecord(ys.journal(), {{u"por_c", 3}, {u"datum", d3}});
    addRecord(ys.journal(), {{u"por_c", 4}, {u"datum", d2}});
    addRecord(ys.journal(), {{u"por_c", 5}});   // no date: first
    s.year->goLast();
    ui.answer(Answer::Yes);
    journal::sortByDate(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{5, 2, 4, 1, 3}));
    EXPECT_EQ(s.year->current(), 0);
    EXPECT_TRUE(ui.texts().contains(u"Záznamy sú zoradené podľa dátumu"_s));
    // The backup holds the journal as it was.
    auto before = dbf::Table::open(backupDir(1) + u"/omra2026.dbf"_s, dbf::Table::Mode::ReadOnly);
    ASSERT_EQ(before->recordCount(), 5);
    EXPECT_EQ(before->integer(0, u"por_c"_s), 1);

    ui.answer(Answer::Yes);
    journal::sortByLineNumber(s);
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(QFileInfo::exists(backupDir(2) + u"/omra2026.dbf"_s));
    // A sort touches the journal alone, so its backup holds that one file and no other table.
    EXPECT_EQ(QDir(backupDir(2)).entryList(QDir::Files), QStringList{u"omra2026.dbf"_s});
}

// The move to the first line happens even when the answer is No, while the order and the backup
// folder are left untouched.
TEST_F(ReorderTest, DecliningASortTakesNoBackupAndGoesToTheFirstLine)
{
    addLines({2, 1});
    s.year->goLast();
    ui.answer(Answer::No);
    journal::sortByLineNumber(s);
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(s.year->current(), 0);
    EXPECT_FALSE(QFileInfo::exists(backupDir(1)));
}

// The first line's number is the start and the old numbers of the others do not matter, whether
// repeated, zero or out of order: 5 is followed by 6, 7, 8 and 9.
TEST_F(ReorderTest, RenumberLinesFromTheFirstLinesNumber)
{
    addLines({5, 5, 0, 17, 3});
    s.year->goLast();
    ui.answer(Answer::Yes);
    journal::renumberLines(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(s.year->current(), 0);
    EXPECT_EQ(ui.texts().back(), u"Poradové čísla záznamu boli prečíslované podľa prvého záznamu"_s);
}

TEST_F(ReorderTest, NumbersThatWouldNotFitAreOfferedFromOneBeforeAnythingIsCopied)
{
    // The line number field holds four digits: 9998 and three more lines run past 9999.
    addLines({9998, 1, 1, 1});
    ui.answer(Answer::Yes);
    ui.answer(Answer::No);   // not from 1 either
    journal::renumberLines(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{9998, 1, 1, 1}));
    EXPECT_EQ(ui.shown().back().message.title, u"Prečíslovanie poradových čísel"_s);
    EXPECT_TRUE(ui.shown().back().message.text.contains(u"od čísla prvého záznamu (9998)"_s));
    EXPECT_FALSE(QFileInfo::exists(backupDir(1)));
    EXPECT_TRUE(QDir(QFileInfo(ys.journal().path()).path()).entryList({u".*new"_s}, QDir::Hidden | QDir::Files).isEmpty());

    ui.answer(Answer::Yes);
    ui.answer(Answer::Yes);
    journal::renumberLines(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(QFileInfo::exists(backupDir(1)));
}

TEST_F(ReorderTest, F9OnAJournalWhoseSortedNumbersWouldNotFitAsksBeforeTheSort)
{
    // After the sort by date the earliest line (number 9997) comes first; four lines from it run
    // past 9999.
    auto line = [&](int porC, QDate d) { addRecord(ys.journal(), {{u"por_c", porC}, {u"datum", d}}); };
    line(1, QDate(2026, 3, 1));
    line(2, QDate(2026, 4, 1));
    line(9997, QDate(2026, 1, 1));
    line(3, QDate(2026, 5, 1));
    ui.answer(Answer::Yes);   // sort
    ui.answer(Answer::No);    // not from 1: nothing at all is done
    journal::sortByDateAndRenumber(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 9997, 3}));
    EXPECT_FALSE(QFileInfo::exists(backupDir(1)));

    ui.answer(Answer::Yes);   // sort
    ui.answer(Answer::Yes);   // from 1
    ui.answer(Answer::Yes);   // the renumbering
    journal::sortByDateAndRenumber(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(ys.journal().date(0, u"datum"_s), QDate(2026, 1, 1));
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(ui.texts().back(), u"Poradové čísla boli prečíslované podľa prvého záznamu; čísla dokladov podľa nastavenia účtov"_s);
}

// The last argument of addRegister is the numbering mode: P counts on, B takes the month and P1
// keeps what is there. Lines of the three are mixed on purpose, so that each register has to be
// followed separately.
TEST_F(ReorderTest, RenumberDocumentsByEachRegistersMode)
{
    ys.addRegister(u"P", 0, 1);
    ys.addRegister(u"B", 0, 2);
    ys.addRegister(u"P1", 0, 0);
    // The lines below all pass 1 as their line number, so the result 1 to 10 can come from the
    // renumbering alone.
    auto line = [&](int porC, const char16_t *reg, int cid, QDate d) {
        addRecord(ys.journal(), {{u"por_c", porC}, {u"ucet", reg}, {u"cid", cid}, {u"datum", d}});
    };
    line(1, u"P", 0, QDate(2026, 1, 5));
    line(1, u"B", 9, QDate(2025, 12, 31));   // outside the open year
    line(1, u"P1", 7, QDate(2026, 1, 5));
    line(1, u"", 42, QDate(2026, 1, 5));     // no register
    line(1, u"P", 0, QDate(2026, 1, 5));
    line(1, u"X", 13, QDate(2026, 1, 5));    // a register the table lacks
    line(1, u"B", 9, QDate(2026, 3, 14));
    line(1, u"P", 9, QDate(2026, 1, 5));
    line(1, u"P1", 3, QDate(2026, 1, 5));
    line(1, u"B", 1, QDate());

    ui.answer(Answer::Yes);
    journal::renumberEverything(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // P keeps its first number 0 and goes on with 1 and 2, ignoring the stored 9. B gets 12 and 3
    // from its dates, even for the date in the previous year, and 0 for the line without one. P1
    // keeps 7 and 3, and the lines with no register or an unknown one keep 42 and 13.
    EXPECT_EQ(column(u"cid"), (std::vector<int64_t>{0, 12, 7, 42, 1, 13, 3, 2, 3, 0}));
    // This command ends on the last line, unlike renumberLines, which goes to the first.
    EXPECT_EQ(s.year->current(), 9);
    EXPECT_EQ(ui.texts().back(),
              u"Poradové čísla boli prečíslované podľa prvého záznamu; čísla dokladov podľa nastavenia účtov"_s);
}

// Both registers count on and all their lines start at 4, so B would change too if the choice were
// ignored. Just the P lines at records 0, 2 and 4 become 4, 5 and 6.
TEST_F(ReorderTest, RenumberOneRegistersDocuments)
{
    ys.addRegister(u"P", 0, 1, u"Pokladňa");
    ys.addRegister(u"B", 0, 1, u"Účet");
    for (int i = 0; i < 3; ++i) {
        addRecord(ys.journal(), {{u"ucet", u"P"}, {u"cid", 4}});
        addRecord(ys.journal(), {{u"ucet", u"B"}, {u"cid", 4}});
    }
    s.year->goLast();
    ui.answer(Answer::Yes);
    // The pick comes between the two yes answers, and the queue has to follow that order.
    ui.answerPick(1);          // the list is in code order: B, P
    ui.answer(Answer::Yes);
    journal::renumberRegisterDocuments(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"cid"), (std::vector<int64_t>{4, 4, 5, 4, 6, 4}));
    EXPECT_EQ(s.year->current(), 0);
    const auto &pick = ui.shown()[1];
    EXPECT_EQ(pick.kind, ui::ScriptedUi::Shown::Pick);
    EXPECT_EQ(pick.text, u"Účet / Pokladňa"_s);
}

// The sort and the renumbering are asked about separately, and each one that is accepted makes its
// own backup. The first run accepts one, leaving folder 1; the second accepts both and adds
// folders 2 and 3.
TEST_F(ReorderTest, F9AsksBothQuestionsAndDecliningTheFirstKeepsTheSecond)
{
    ys.addRegister(u"P", 0, 1);
    addRecord(ys.journal(), {{u"por_c", 8}, {u"ucet", u"P"}, {u"cid", 3}, {u"datum", QDate(2026, 5, 1)}});
    addRecord(ys.journal(), {{u"por_c", 9}, {u"ucet", u"P"}, {u"cid", 3}, {u"datum", QDate(2026, 4, 1)}});
    ui.answer(Answer::No);
    ui.answer(Answer::Yes);
    journal::sortByDateAndRenumber(s);
    expectNoUnexpectedQuestion();
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{8, 9}));
    EXPECT_EQ(column(u"cid"), (std::vector<int64_t>{3, 4}));
    EXPECT_TRUE(QFileInfo::exists(backupDir(1) + u"/omra2026.dbf"_s));
    EXPECT_FALSE(QFileInfo::exists(backupDir(2)));

    ui.answer(Answer::Yes);
    ui.answer(Answer::Yes);
    journal::sortByDateAndRenumber(s);
    EXPECT_EQ(texts(u"datum").size(), 2);
    EXPECT_EQ(ys.journal().date(0, u"datum"_s), QDate(2026, 4, 1));
    // Sorting puts the April line with number 9 and document 3 + 1 = 4 first, and the renumbering
    // then starts from those values: 9, 10 and 4, 5.
    EXPECT_EQ(column(u"por_c"), (std::vector<int64_t>{9, 10}));
    EXPECT_EQ(column(u"cid"), (std::vector<int64_t>{4, 5}));
    EXPECT_TRUE(QFileInfo::exists(backupDir(3) + u"/omra2026.dbf"_s));
}

} // namespace
