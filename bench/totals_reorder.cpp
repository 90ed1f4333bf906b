// What the treasurer waits for on a long journal: the totals and the per-register balances up
// to the last line, and F9 (sort by date, then renumber line and document numbers), each with
// its backup and its all-or-nothing rewrite of the journal.
#include "journal/reorder.h"
#include "totals/totals.h"

#include "../tests/totals/journal_builder.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kLines = 100000;

// A year whose journal holds `kLines` lines over four registers, in a shuffled date order; the
// line and document numbers are widened so that a hundred thousand of them fit.
struct LongYear
{
    omra::testing::YearSession ys;
    QString pristine;

    LongYear()
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"P1", 0, 0);
        ys.addRegister(u"B", 50000, 2);
        ys.addRegister(u"B3", 0, 1);
        const QString path = ys.journal().path();
        QList<dbf::FieldDef> fields = ys.journal().fields();
        for (dbf::FieldDef &f : fields)
            if (f.name == u"por_c"_s || f.name == u"cid"_s)
                f.length = 6;
        ys.s.year->reopenOmra([&] {
            dbf::Table::create(path, fields);
            auto t = dbf::Table::open(path);
            const QString regs[] = {u"P"_s, u"P1"_s, u"B"_s, u"B3"_s};
            for (int i = 0; i < kLines; ++i) {
                const int r = t->appendBlank();
                t->setInteger(r, u"por_c"_s, i + 1);
                t->setText(r, u"ucet"_s, regs[i % 4]);
                t->setInteger(r, u"cid"_s, i / 4);
                t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays((i * 7919) % 365));
                t->setText(r, u"stlp"_s, u"1410"_s);
                t->setText(r, u"popis"_s, u"Zbierka č. %1"_s.arg(i % 3000));
                const QString pair = i % 4 < 2 ? u"pokl_p"_s : u"ucet_p"_s;
                t->setMoney(r, pair, Money::fromCents(100 + i % 9000));
                t->setMoney(r, u"p14"_s, Money::fromCents(100 + i % 9000));
            }
            t->commitAll();
        });
        pristine = ys.fx.path(u"pristine.dbf");
        dbf::Table::copyFile(path, pristine);
        ys.s.year->goLast();
    }

    void restore()
    {
        const QString path = ys.journal().path();
        ys.s.year->reopenOmra([&] { dbf::Table::copyFile(pristine, path); });
        QDir(ys.fx.path(u"zaloha")).removeRecursively();
        ys.ui.clear();
    }
};

LongYear &longYear()
{
    static LongYear year;
    return year;
}

void BM_TotalsToTheLastLine(benchmark::State &state)
{
    LongYear &y = longYear();
    const int last = y.ys.journal().recordCount() - 1;
    for (auto _ : state) {
        auto t = totals::computeTotals(y.ys.journal(), y.ys.registers(), last);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TotalsToTheLastLine)->Unit(benchmark::kMillisecond);

void BM_BalancesToTheLastLine(benchmark::State &state)
{
    LongYear &y = longYear();
    const int last = y.ys.journal().recordCount() - 1;
    for (auto _ : state) {
        auto xc = totals::registerTotals(y.ys.journal(), y.ys.registers(), last);
        benchmark::DoNotOptimize(xc);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BalancesToTheLastLine)->Unit(benchmark::kMillisecond);

void BM_SortByDateAndRenumberEverything(benchmark::State &state)
{
    LongYear &y = longYear();
    for (auto _ : state) {
        state.PauseTiming();
        y.restore();
        y.ys.ui.answer(ui::Answer::Yes);
        y.ys.ui.answer(ui::Answer::Yes);
        state.ResumeTiming();
        journal::sortByDateAndRenumber(y.ys.s);
    }
    if (y.ys.journal().integer(kLines - 1, u"por_c"_s) != kLines)
        state.SkipWithError("the journal was not renumbered");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SortByDateAndRenumberEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
