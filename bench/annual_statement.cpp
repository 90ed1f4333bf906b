// The annual statement of a long year: reading the year's journal into the computation and
// computing every value (the menu's printout waits for both), the export to the workbook, and the
// computation alone over figures already read; at 100 000 and 1 000 000 lines.
//
// Floor: one `check` of the same journal (BM_CheckJournal, same run). The statement and the
// export pass once over the mapped journal and should stay within 3x of it, their memory within
// the journal file's size (the counter extra_MiB: the memory one run takes beyond what the process
// holds, in a child of its own; file_MiB the journal's size).
#include "bench_journal.h"
#include "platform/dbf/check.h"
#include "statements/annual_export.h"
#include "statements/annual_statement_year.h"

#include "support/journal_builder.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

// A year whose journal holds `lines` lines spread over collections, subsidies, loans, gifts to
// others and the ordinary columns, on two registers: 12 000 typed lines, their bytes repeated.
struct LongYear
{
    omra::testing::YearSession ys;
    qint64 fileSize = 0;

    explicit LongYear(int lines)
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"B", 50000, 2);
        static const char16_t *codes[] = {u"1300", u"1420", u"1430", u"3720", u"3730", u"1610", u"1901",
                                          u"3911", u"3800", u"2500", u"3000", u"2100"};
        ys.fillLongJournal(std::min(lines, 12000), [](int i) { return QString::fromUtf16(codes[i % 12]); });
        const QString path = ys.journal().path();
        if (lines > 12000)
            ys.s.year->reopenOmra([&] { repeat(path, lines); });
        ys.s.year->goLast();
        fileSize = QFile(path).size();
    }

    // The file's records repeated to `lines`, written in pieces.
    static void repeat(const QString &path, int lines)
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        in.close();
        const int header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
        const int length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
        const int seedCount = int((bytes.size() - header) / length);
        QByteArray head = bytes.left(header);
        for (int i = 0; i < 4; ++i)
            head[4 + i] = char(uint32_t(lines) >> (8 * i));
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(head);
        for (int done = 0; done < lines; done += seedCount)
            out.write(bytes.constData() + header, qint64(std::min(seedCount, lines - done)) * length);
        out.write("\x1A", 1);
    }
};

LongYear &longYear(int lines)
{
    // One long year at a time.
    static std::unique_ptr<LongYear> made;
    static int madeLines = 0;
    if (!made || madeLines != lines) {
        made.reset();
        made = std::make_unique<LongYear>(lines);
        madeLines = lines;
    }
    return *made;
}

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
void BM_CheckJournal(benchmark::State &state)
{
    LongYear &y = longYear(int(state.range(0)));
    const QString path = y.ys.journal().path();
    y.ys.s.year->reopenOmra([&] {
        for (auto _ : state) {
            const dbf::CheckResult r = dbf::checkTableFile(path);
            if (!r.problems.isEmpty())
                state.SkipWithError("the journal is not sound");
            benchmark::DoNotOptimize(r.records);
        }
    });
}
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
