// "omra check" and "omra dump" on journals of 100 000 and 1 000 000 lines, next to a raw read of
// the same file (bytes per second of the same file in each, so the ratio reads directly). Floor:
// BM_RawRead, the file's bytes read in pieces of a MiB.
#include "bench_journal.h"
#include "platform/dbf/check.h"
#include "platform/dbf/dump.h"
#include "platform/dbf/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// A journal of `lines` lines: a thousand typed ones, their bytes repeated.
QString journal(int lines)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    // A reference into the map: a size asked for the first time gets an empty string here, and
    // setting p below records the path for later calls. The three benchmarks thus share one file
    // per size.
    auto &p = made[lines];
    if (!p.isEmpty())
        return p;
    p = dir.filePath(u"omra%1.dbf"_s.arg(lines));
    const QString seed = dir.filePath(u"seed.dbf"_s);
    Table::create(seed, bench::journalFields());
    {
        // The inner block closes the seed table before its bytes are read back below.
        auto t = Table::open(seed);
        for (int n = 0; n < 1000; ++n) {
            const int r = t->appendBlank();
            t->setInteger(r, u"por_c"_s, n + 1);
            t->setText(r, u"ucet"_s, n % 3 ? u"P"_s : u"B1"_s);
            t->setInteger(r, u"cid"_s, n / 3 + 1);
            t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(n % 365));
            t->setText(r, u"stlp"_s, QString::number(1300 + (n * 7) % 3000));
            t->setText(r, u"popis"_s, u"Zbierka na opravu kostola č. %1"_s.arg(n));
            t->setText(r, u"nazov2"_s, u"veriaci, farnosť Žilina"_s);
            t->setMoney(r, n % 3 ? u"pokl_p"_s : u"ucet_v"_s, Money::fromCents(12345 + n));
            t->setMoney(r, n % 2 ? u"p13"_s : u"v31"_s, Money::fromCents(12345 + n));
        }
        t->commitAll();
    }
    QFile out(p);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The thousand records go in 100 times for 100 000 lines and 1000 times for a million, with
    // the record count in the header set to match. This is much quicker than typing each line, but
    // por_c repeats from 1 to 1000.
    out.write(bench::repeatedTable(seed, lines));
    return p;
}

void BM_RawRead(benchmark::State &state)
{
    const QString path = journal(int(state.range(0)));
    const QByteArray name = QFile::encodeName(path);
    int64_t bytes = 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        uint64_t sum = 0;
        ssize_t n;
        while ((n = ::read(fd, buf.data(), size_t(buf.size()))) > 0) {
            bytes += n;
            sum += uint8_t(buf[qsizetype(n - 1)]);
        }
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Check(benchmark::State &state)
{
    const QString path = journal(int(state.range(0)));
    const int64_t size = QFile(path).size();
    for (auto _ : state) {
        const CheckResult r = checkTableFile(path);
        if (!r.problems.isEmpty())
            state.SkipWithError("the journal is not sound");
        benchmark::DoNotOptimize(r.records);
    }
    state.SetBytesProcessed(size * int64_t(state.iterations()));
}
BENCHMARK(BM_Check)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Dump(benchmark::State &state)
{
    const QString path = journal(int(state.range(0)));
    const int64_t size = QFile(path).size();
    for (auto _ : state) {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        qint64 written = 0;
        dumpCsv(*t, false, [&written](const char *bytes, qint64 n) {
            benchmark::DoNotOptimize(bytes);
            written += n;
        });
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(size * int64_t(state.iterations()));
}
BENCHMARK(BM_Dump)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
