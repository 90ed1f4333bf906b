// How long the treasurer waits for a new line on a long journal: starting an add refills both
// pick lists and builds the editing summary over every line; opening the journal screen (its
// editor alone, and the whole widget) shows the last line only, whatever the length of the
// journal.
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
BENCHMARK(BM_StartAdd)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenEditor(benchmark::State &state)
{
    auto &fx = longJournal(int(state.range(0)));
    for (auto _ : state) {
        journal::JournalEditor editor(fx.session());
        editor.open();
        benchmark::DoNotOptimize(editor.documentId());
    }
}
BENCHMARK(BM_OpenEditor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_OpenScreen)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ScreenStartAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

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
