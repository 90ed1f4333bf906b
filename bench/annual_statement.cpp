// The annual statement of a long year: reading the year's journal into the computation and
// computing every value (the menu's printout waits for both), the export to the workbook, and the
// computation alone over figures already read; at 100 000 and 1 000 000 lines.
//
// Floor: one `check` of the same journal (BM_CheckJournal, same run). The statement and the
// export pass once over the mapped journal and should stay within 3x of it, their memory within
// the journal file's size (the counter extra_MiB: the memory one run takes beyond what the process
// holds, in a child of its own; file_MiB the journal's size).
#include "bench_journal.h"
#include "long_year.h"
#include "statements/annual_export.h"
#include "statements/annual_statement_year.h"


#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

// The long year, positioned on its last line as the menu's statement finds it.
struct LongYear : bench::LongYear
{
    explicit LongYear(int lines) : bench::LongYear(lines) { ys.s.year->goLast(); }
};

LongYear &longYear(int lines) { return bench::longYearOf<LongYear>(lines); }

void memoryCounters(benchmark::State &state, const LongYear &y, const std::function<void()> &run)
{
    state.counters["extra_MiB"] = bench::extraMemoryMiB(run);
    state.counters["file_MiB"] = double(y.fileSize) / (1024.0 * 1024.0);
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The floor: `omra check` of the journal.
void BM_CheckJournal(benchmark::State &state) { bench::checkJournal(state, longYear(int(state.range(0)))); }
BENCHMARK(BM_CheckJournal)->Apply(sizes);

void BM_AnnualStatementOfTheOpenYear(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const statements::AnnualStatement s = statements::runAnnualStatement(y.ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31));
        benchmark::DoNotOptimize(s.ra[12]);
    }
    memoryCounters(state, y, [&] { statements::runAnnualStatement(y.ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31)); });
}
BENCHMARK(BM_AnnualStatementOfTheOpenYear)->Apply(sizes);

void BM_AnnualExport(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        const QString path = statements::exportAnnualStatement(y.ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31), {});
        if (path.isEmpty())
            state.SkipWithError("the export failed");
    }
    memoryCounters(state, y, [&] { statements::exportAnnualStatement(y.ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31), {}); });
}
BENCHMARK(BM_AnnualExport)->Apply(sizes);

void BM_AnnualStatementComputationOnly(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    statements::YearData data;
    statements::readYearData(*y.ys.s.year, data);
    for (auto _ : state) {
        const statements::AnnualStatement s = statements::annualStatementOf(data, QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2027, 1, 15));
        benchmark::DoNotOptimize(s.rg[3].d);
    }
}
BENCHMARK(BM_AnnualStatementComputationOnly)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
