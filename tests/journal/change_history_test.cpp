#include "journal/journal_editor.h"
#include "journal/line_history.h"
#include "journal/reorder.h"
#include "session/change_recording.h"
#include "store/change_history.h"
#include "support/journal_builder.h"
#include "support/journal_fixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using ui::Answer;

namespace {

const QByteArray kKey = QByteArray(32, '\x33');

QList<store::StoredChange> historyOf(const Session &s)
{
    return store::ChangeHistory(s.folder, 2026, kKey).entries();
}

QStringList described(const QList<store::StoredChange> &all)
{
    QStringList out;
    for (const store::StoredChange &c : all)
        out << u"%1 %2 r%3 z%4 [%5] -> [%6] %7"_s.arg(c.state).arg(c.entry.action).arg(c.entry.line).arg(c.entry.record)
                   .arg(c.entry.before, c.entry.after, c.author.who);
    return out;
}

} // namespace

// A correction in the journal screen leaves the changed fields before and after, with who.
TEST(JournalHistory, ACorrectionLeavesItsFieldsBeforeAndAfter)
{
    JournalFixture fx;
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 5000}, {u"p14"_s, 5000}}, u"1410"_s, u"Zbierka"_s);
    Session &s = fx.open();
    s.historyKey = [] { return kKey; };
    s.state.name1 = u"Mária"_s;
    journal::JournalEditor ed(s);
    ed.setListener({});
    ed.open();
    ASSERT_TRUE(ed.startFreeCorrection());
    ed.fieldLeft(u"popis"_s, u"Zbierka na misie"_s);
    fx.ui.answer(Answer::Yes);
    ed.navigationEntered(journal::NavButton::First);
    EXPECT_EQ(described(historyOf(s)),
              QStringList{u"A oprava r1 z1 [popis: Zbierka] -> [popis: Zbierka na misie] Mária"_s});
    EXPECT_EQ(store::ChangeHistory(s.folder, 2026, kKey).verify(), QStringList());
    // The line's history on the journal screen; another line has none.
    const QList<QStringList> rows = journal::changeRows(s, {}, {}, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(3), (QStringList{u"Mária"_s, u"oprava"_s, u"1"_s, u"1"_s, u"popis: Zbierka"_s, u"popis: Zbierka na misie"_s}));
    EXPECT_TRUE(journal::changeRows(s, {}, {}, 2).isEmpty());
    fx.ui.answerPick(std::nullopt);
    journal::showLineHistory(s);
    EXPECT_EQ(fx.ui.shown().last().text, u"História riadku č. 1"_s);
}

// The list of the year's changes reaches every change it holds: from the year's first day, or
// the carry-over made before it, up to today, or a correction made after the year's end.
TEST(JournalHistory, TheListOfChangesReachesChangesMadeBeforeAndAfterTheYear)
{
    struct Case { QDate today; QList<QDate> made; QDate from, to; };
    const Case cases[] = {
        {QDate(2026, 3, 5), {}, QDate(2026, 1, 1), QDate(2026, 3, 5)},
        {QDate(2026, 3, 5), {QDate(2025, 12, 30), QDate(2026, 2, 1)}, QDate(2025, 12, 30), QDate(2026, 3, 5)},
        {QDate(2027, 6, 1), {QDate(2026, 5, 1), QDate(2027, 2, 10)}, QDate(2026, 1, 1), QDate(2027, 2, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        JournalFixture fx;
        Session &s = fx.open();
        s.clock = [today = c.today] { return today; };
        store::ChangeHistory h(s.folder, 2026, kKey);
        for (const QDate &d : c.made) {
            h.appendPending({{u"oprava"_s, u"omra2026"_s, 1, 1, u"popis: a"_s, u"popis: b"_s, {}}}, {u"(-)"_s, d, u"10:00:00"_s}, u"x"_s);
            h.confirm();
        }
        EXPECT_EQ(journal::changesPeriod(s), std::make_pair(c.from, c.to));
        if (c.made.isEmpty())
            continue;
        fx.ui.answerPick(std::nullopt);
        journal::showChanges(s);
        EXPECT_TRUE(fx.ui.shown().last().text.endsWith(u"(%1 – %2)"_s.arg(c.from.toString(u"dd.MM.yyyy"_s), c.to.toString(u"dd.MM.yyyy"_s))))
            << fx.ui.shown().last().text.toStdString();
    }
}

// A deletion names the whole line; a renumbering each line whose number changed; a sort each
// line that moved.
TEST(JournalHistory, DeletionRenumberingAndSortLeaveTheirEntries)
{
    YearSession ys;
    Session &s = ys.s;
    s.historyKey = [] { return kKey; };
    for (auto [n, day] : {std::pair{1, 5}, {2, 3}, {3, 4}, {4, 6}})
        addRecord(ys.journal(), {{u"por_c", n}, {u"popis", u"x"}, {u"datum", QDate(2026, 1, day)}});
    s.year->setCurrent(1);
    ys.ui.answer(Answer::Ok);
    ys.ui.answer(Answer::Yes);
    journal::deleteCurrentLine(s);
    ys.ui.answer(Answer::Yes);
    journal::renumberLines(s);
    ys.ui.answer(Answer::Yes);
    journal::sortByDate(s);
    const QStringList got = described(historyOf(s));
    ASSERT_EQ(got.size(), 5) << got.join(u'\n').toStdString();
    EXPECT_TRUE(got[0].startsWith(u"A vymazanie r2 z2 [por_c: 2; datum: 3.1.2026; popis: x"_s)) << got[0].toStdString();
    EXPECT_EQ(got[1], u"A prečíslovanie r2 z2 [por_c: 3] -> [por_c: 2] (-)"_s);
    EXPECT_EQ(got[2], u"A prečíslovanie r3 z3 [por_c: 4] -> [por_c: 3] (-)"_s);
    // 5.1. (1), 4.1. (2), 6.1. (3) sorted: 4.1., 5.1., 6.1.
    EXPECT_EQ(got[3], u"A zoradenie r2 z1 [záznam č. 2] -> [záznam č. 1] (-)"_s);
    EXPECT_EQ(got[4], u"A zoradenie r1 z2 [záznam č. 1] -> [záznam č. 2] (-)"_s);
    // Line 2 was line 3 before the renumbering: its history is the renumbering and the sort, not
    // the deletion of the line numbered 2 before it.
    QStringList line2;
    for (const QStringList &row : journal::changeRows(s, {}, {}, 2))
        line2 << row.value(4);
    EXPECT_EQ(line2, (QStringList{u"prečíslovanie"_s, u"zoradenie"_s}));
    EXPECT_EQ(store::ChangeHistory(s.folder, 2026, kKey).verify(), QStringList());
}

// The program killed between the history's entries and the journal's commit: the next opening
// marks them void, the journal is as it was. Killed after the commit, before the entries were
// marked done: the next opening marks them done.
TEST(JournalHistory, AKillAroundTheCommitLeavesNoFalseEntry)
{
    for (const bool afterCommit : {false, true}) {
        YearSession ys;
        Session &s = ys.s;
        s.historyKey = [] { return kKey; };
        addRecord(ys.journal(), {{u"por_c", 1}, {u"popis", u"pred"}});
        s.year.reset();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            s.year = store::OpenYear::open(s.folder, 2026);
            dbf::Table &j = s.year->omra();
            j.setText(0, u"popis"_s, u"po"_s);
            const QList<store::ChangeEntry> changes = store::pendingChanges(j, u"oprava"_s, u"nový riadok"_s);
            recordChanges(s, changes, store::tableIdentity(j), [&] {
                if (afterCommit)
                    j.commitAll();
                ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(historyOf(s).value(0).state, u'N');
        s.year = store::OpenYear::open(s.folder, 2026);
        settleChanges(s, 2026);
        EXPECT_EQ(s.year->omra().text(0, u"popis"_s), afterCommit ? u"po"_s : u"pred"_s);
        const QList<store::StoredChange> all = historyOf(s);
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all[0].state, afterCommit ? u'A' : u'X') << afterCommit;
        EXPECT_EQ(store::ChangeHistory(s.folder, 2026, kKey).verify(), QStringList());
    }
}
