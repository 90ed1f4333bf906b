// What the treasurer waits for on a long journal: the totals and the per-register balances up
// to the last line at 100 000 lines; F9 (sort by date, then renumber line and document numbers,
// each with its backup and its all-or-nothing rewrite of the journal) at 9 999 lines, the most
// that the journal's line numbers hold; the sort alone at 100 000 lines; and a renumbering at
// 9 999 lines next to its floor, copying the journal twice (the backup and the new file), each
// copy flushed. That floor, BM_RewriteFloorCopyTwiceFlushed, is one renumbering's copies and the
// floor F9 is read against as well. Floor of the totals and
// balances: one pass over the lines (dbf_check_dump's BM_Check at 100 000 lines).
#include "journal/reorder.h"
#include "platform/dbf/table.h"
#include "totals/totals.h"

#include "support/journal_builder.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kLong = 100000;
constexpr int kFullYear = 9999;

// A year whose journal holds `lines` lines over four registers, in a shuffled date order, in the
// journal's shipped layout (line and document numbers repeat past 9 999).
struct LongYear
{
    omra::testing::YearSession ys;
    QString pristine;
    int lines;

    explicit LongYear(int count) : lines(count)
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"P1", 0, 0);
        ys.addRegister(u"B", 50000, 2);
        ys.addRegister(u"B3", 0, 1);
        const QString path = ys.journal().path();
        ys.s.year->reopenOmra([&] {
            auto t = dbf::Table::open(path);
            const QString regs[] = {u"P"_s, u"P1"_s, u"B"_s, u"B3"_s};
            for (int i = 0; i < lines; ++i) {
                const int r = t->appendBlank();
                t->setInteger(r, u"por_c"_s, i % kFullYear + 1);
                t->setText(r, u"ucet"_s, regs[i % 4]);
                t->setInteger(r, u"cid"_s, (i / 4) % kFullYear);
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

LongYear &longYear(int lines)
{
    static std::map<int, std::unique_ptr<LongYear>> *made = new std::map<int, std::unique_ptr<LongYear>>;
    auto &y = (*made)[lines];
    if (!y)
        y = std::make_unique<LongYear>(lines);
    return *y;
}

void BM_TotalsToTheLastLine(benchmark::State &state)
{
    LongYear &y = longYear(kLong);
    const int last = y.ys.journal().recordCount() - 1;
    for (auto _ : state) {
        auto t = totals::computeTotals(y.ys.journal(), y.ys.registers(), last);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * kLong);
}
BENCHMARK(BM_TotalsToTheLastLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BalancesToTheLastLine(benchmark::State &state)
{
    LongYear &y = longYear(kLong);
    const int last = y.ys.journal().recordCount() - 1;
    for (auto _ : state) {
        auto xc = totals::registerTotals(y.ys.journal(), y.ys.registers(), last);
        benchmark::DoNotOptimize(xc);
    }
    state.SetItemsProcessed(state.iterations() * kLong);
}
BENCHMARK(BM_BalancesToTheLastLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// F9 on a full year.
void BM_SortByDateAndRenumberEverything(benchmark::State &state)
{
    LongYear &y = longYear(kFullYear);
    for (auto _ : state) {
        state.PauseTiming();
        y.restore();
        y.ys.ui.answer(ui::Answer::Yes);
        y.ys.ui.answer(ui::Answer::Yes);
        state.ResumeTiming();
        journal::sortByDateAndRenumber(y.ys.s);
    }
    if (y.ys.journal().integer(kFullYear - 1, u"por_c"_s) != kFullYear)
        state.SkipWithError("the journal was not renumbered");
    state.SetItemsProcessed(state.iterations() * kFullYear);
}
BENCHMARK(BM_SortByDateAndRenumberEverything)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// The sort by date alone (with its backup) on a journal longer than a year's numbers hold.
void BM_SortByDate(benchmark::State &state)
{
    LongYear &y = longYear(kLong);
    for (auto _ : state) {
        state.PauseTiming();
        y.restore();
        y.ys.ui.answer(ui::Answer::Yes);
        state.ResumeTiming();
        journal::sortByDate(y.ys.s);
    }
    const dbf::Table &j = y.ys.journal();
    if (j.date(0, u"datum"_s) != QDate(2026, 1, 1) || j.date(kLong - 1, u"datum"_s) != QDate(2026, 12, 31))
        state.SkipWithError("the journal was not sorted");
    state.SetItemsProcessed(state.iterations() * kLong);
}
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// A renumbering of a full year (its backup, then every line's numbers rewritten).
void BM_RenumberEverything(benchmark::State &state)
{
    LongYear &y = longYear(kFullYear);
    for (auto _ : state) {
        state.PauseTiming();
        y.restore();
        y.ys.ui.answer(ui::Answer::Yes);
        state.ResumeTiming();
        journal::renumberEverything(y.ys.s);
    }
    if (y.ys.journal().integer(kFullYear - 1, u"por_c"_s) != kFullYear)
        state.SkipWithError("the journal was not renumbered");
    state.SetItemsProcessed(state.iterations() * kFullYear);
}
BENCHMARK(BM_RenumberEverything)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor of a rewrite: the journal copied twice, each copy written in one call and flushed.
void BM_RewriteFloorCopyTwiceFlushed(benchmark::State &state)
{
    LongYear &y = longYear(kFullYear);
    QFile in(y.pristine);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QByteArray target = QFile::encodeName(y.ys.fx.path(u"floor.dbf"));
    for (auto _ : state) {
        for (int copy = 0; copy < 2; ++copy) {
            const QByteArray from = QFile::encodeName(y.pristine);
            const int src = ::open(from.constData(), O_RDONLY);
            QByteArray buf(bytes.size(), Qt::Uninitialized);
            benchmark::DoNotOptimize(::pread(src, buf.data(), size_t(buf.size()), 0));
            ::close(src);
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            benchmark::DoNotOptimize(::write(fd, buf.constData(), size_t(buf.size())));
            ::fsync(fd);
            ::close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFullYear);
}
BENCHMARK(BM_RewriteFloorCopyTwiceFlushed)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
