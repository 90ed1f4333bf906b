// Creating the next year from a long one by way A (Rok, Nový rok: the code table, the registers'
// closing balances and the closing loans carried), up to the new year open: the closing loans
// from the annual statement, the open collections named, the registers' totals, the new tables,
// and the opening of the new year, which sums the old year's journal for the balance check; at
// 9 999, 100 000 and 1 000 000 lines.
//
// Floor: one `check` of the old year's journal (BM_CheckJournal, same run), and the new year's
// tables written and flushed (BM_NewTablesFloor), which outweigh the check on short journals. The
// creation passes over that journal for the statement with the registers' totals, and for the open
// collections; the new year's opening takes the old year's closing from the creation, not from
// another pass. It should stay within 3x of the floor, and its memory within the journal
// file's size (the counter extra_MiB: the memory that opening the old year and creating the new
// one take beyond what the process held, in a child of its own; file_MiB the journal's size).
#include "bench_journal.h"
#include "long_year.h"
#include "years/new_year.h"


#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kOld = 2026, kNew = 2027;

// The year 2026, long, from which the new year is made.
struct LongYear : bench::LongYear
{
    using bench::LongYear::LongYear;

    // The new year's tables removed and the old year open again, as before a creation.
    void reset()
    {
        ys.s.year.reset();
        QDir data(ys.fx.root() + u"/DBF"_s);
        for (const QString &f : data.entryList({u"*%1*"_s.arg(kNew), u".*%1*"_s.arg(kNew)}, QDir::Files | QDir::Hidden))
            data.remove(f);
        ys.s.year = store::OpenYear::open(ys.s.folder, kOld);
        ys.s.state.nrocn = kOld;
        ys.ui.clear();
    }

    bool create()
    {
        ys.ui.answerInput(QString::number(kNew));
        return years::createNewYear(ys.s, years::NewYearWay::CarryOver) == years::NewYearResult::Created
               && ys.s.year && ys.s.year->year() == kNew;
    }
};

LongYear &longYear(int lines) { return bench::longYearOf<LongYear>(lines); }

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(9999)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_NewYear(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        y.reset();
        state.ResumeTiming();
        if (!y.create())
            state.SkipWithError("the new year was not created");
    }
    // The child opens the old year itself: a table this process holds stays locked for another.
    y.reset();
    y.ys.s.year.reset();
    state.counters["extra_MiB"] = bench::extraMemoryMiB([&] {
        y.ys.s.year = store::OpenYear::open(y.ys.s.folder, kOld);
        y.create();
    });
    state.counters["file_MiB"] = double(y.fileSize) / (1024.0 * 1024.0);
    y.reset();
}
BENCHMARK(BM_NewYear)->Apply(sizes);

// The floor: `omra check` of the old year's journal.
void BM_CheckJournal(benchmark::State &state) { bench::checkJournal(state, longYear(int(state.range(0)))); }
BENCHMARK(BM_CheckJournal)->Apply(sizes);

// The rest of the floor: the new year's three tables written and flushed, as the creation must
// before the new year exists (copies of the old year's code table and registers, an empty journal
// from its template).
void BM_NewTablesFloor(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    const store::ProgramFolder &folder = y.ys.s.folder;
    QTemporaryDir dir;
    const QString codes = dir.filePath(u"nast.dbf"_s), registers = dir.filePath(u"ucpok.dbf"_s), journal = dir.filePath(u"omra.dbf"_s);
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &f : {codes, registers, journal})
            QFile::remove(f);
        state.ResumeTiming();
        dbf::Table::copyFile(folder.codesPath(kOld), codes);
        dbf::Table::copyFile(folder.registersPath(kOld), registers);
        dbf::Table::createFrom(folder.path(u"omra.db0"_s), journal, false);
    }
}
BENCHMARK(BM_NewTablesFloor)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
