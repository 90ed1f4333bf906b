// How long the treasurer waits for a new line on a long journal: starting an add refills both
// pick lists and builds the editing summary over every line; opening the journal screen (its
// editor alone, and the whole widget) shows the last line only, whatever the length of the
// journal. Saving a new line through the editor (the amount left, the code picked, the save
// confirmed) on 100 000 lines, beside its floor: one record appended and committed by the table
// engine, flushed (BM_CommitOneLineFloor). Floor of the add: one pass over the journal's lines
// (dbf_check_dump's BM_Check at 100 000 lines); of opening the editor and the screen: the last
// line alone, the same at every length.
#include "journal/code_lists.h"
#include "journal/gui/journal_screen.h"
#include "journal/journal_editor.h"

#include "support/journal_fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

// The journals made, kept for the whole run and dropped before the application ends.
std::map<int, std::unique_ptr<omra::testing::JournalFixture>> &fixtures()
{
    static std::map<int, std::unique_ptr<omra::testing::JournalFixture>> made;
    return made;
}

// A journal of `lines` lines over four registers, with a few thousand distinct texts.
omra::testing::JournalFixture &longJournal(int lines)
{
    auto &fx = fixtures()[lines];
    if (fx)
        return *fx;
    fx = std::make_unique<omra::testing::JournalFixture>();
    {
        auto t = dbf::Table::open(fx->journalPath());
        const QString regs[] = {u"P"_s, u"P1"_s, u"B"_s, u"B3"_s};
        for (int i = 0; i < lines; ++i) {
            const int r = t->appendBlank();
            t->setInteger(r, u"por_c"_s, (i + 1) % 10000);
            t->setText(r, u"ucet"_s, regs[i % 4]);
            t->setInteger(r, u"cid"_s, (i / 4 + 1) % 10000);
            t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(i % 365));
            t->setText(r, u"stlp"_s, u"1410"_s);
            t->setText(r, u"popis"_s, u"Zbierka č. %1 na farský kostol"_s.arg(i % 3000));
            t->setText(r, u"nazov2"_s, u"Darca %1"_s.arg(i % 800));
            t->setMoney(r, u"pokl_p"_s, Money::fromCents(100 + i % 9000));
            t->setMoney(r, u"p14"_s, Money::fromCents(100 + i % 9000));
        }
        t->commitAll();
    }
    fx->open();
    return *fx;
}

void BM_StartAdd(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    journal::JournalEditor editor(fx.session());
    editor.open();
    for (auto _ : state) {
        editor.startAdd(false);
        state.PauseTiming();
        fx.journal().revertAll();   // drop the appended line, leave view mode
        fx.session().state = ProgramState();
        editor.open();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartAdd)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenEditor(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    for (auto _ : state) {
        journal::JournalEditor editor(fx.session());
        editor.open();
        benchmark::DoNotOptimize(editor.documentId());
    }
}
BENCHMARK(BM_OpenEditor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenScreen(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    for (auto _ : state) {
        journal::gui::JournalScreen screen(fx.session());
        screen.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen.currentLine());
    }
}
BENCHMARK(BM_OpenScreen)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same add as the treasurer starts it on the screen: the drop-downs take the pick lists too.
void BM_ScreenStartAdd(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    journal::gui::JournalScreen screen(fx.session());
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.startAdd();
        QCoreApplication::processEvents();
        state.PauseTiming();
        fx.journal().revertAll();
        fx.session().state = ProgramState();
        screen.editor().open();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenStartAdd)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A new line saved as the treasurer saves it: description, amount, the code from the list, "Yes"
// to the save and "No" to a further line. Only the last step, which routes and stores the line,
// is timed.
void BM_SaveLine(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    journal::JournalEditor editor(fx.session());
    editor.open();
    const ui::PickList codes = journal::codeList(*fx.session().year, journal::CodeList::Receipt);
    int row = 0;
    while (row < codes.rows.size() && codes.rows[row][0] != u"1410"_s)
        ++row;
    for (auto _ : state) {
        state.PauseTiming();
        editor.startAdd(false);
        editor.fieldLeft(u"ucet"_s, u"P"_s);
        editor.fieldLeft(u"popis"_s, u"Zbierka na charitu"_s);
        editor.fieldEntered(u"pokl_p"_s);
        fx.ui.answerPick(row);
        fx.ui.answer(ui::Answer::Yes);   // save
        fx.ui.answer(ui::Answer::No);    // no further line
        state.ResumeTiming();
        editor.fieldLeft(u"pokl_p"_s, u"100,50"_s);
    }
    if (fx.journal().hasPendingEdits())
        state.SkipWithError("the line was not saved");
}
BENCHMARK(BM_SaveLine)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor of a saved line: one record appended and committed.
void BM_CommitOneLineFloor(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    dbf::Table &t = fx.journal();
    for (auto _ : state) {
        const int r = t.appendBlank();
        t.setText(r, u"popis"_s, u"Zbierka na charitu"_s);
        t.setMoney(r, u"pokl_p"_s, Money::fromCents(10050));
        t.commit(r);
    }
}
BENCHMARK(BM_CommitOneLineFloor)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtures().clear();
    return 0;
}
