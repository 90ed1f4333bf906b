// The table engine on a journal of 100 000 lines and 47 fields: opening it and summing every
// money field, next to simply reading the file's bytes (both in bytes per second of the same
// file); building an index; appending and committing 10 000 records one by one. Floor of the
// reads: BM_ReadFileBytes, the file's bytes read; of the appends: one flush per record.
#include "bench_journal.h"
#include "platform/dbf/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;
using omra::bench::journalFields;

namespace {

constexpr int kLines = 100000;

// With the layout of journalFields() this picks the 6 + 12 + 19 = 37 fields declared with two
// decimals; the test on decimals keeps record numbers and the one-digit reserve field out of the
// sum.
QList<int> moneyFields(const Table &t)
{
    QList<int> out;
    for (int i = 0; i < t.fieldCount(); ++i)
        if (t.field(i).type == FieldType::Numeric && t.field(i).decimals == 2)
            out << i;
    return out;
}

// Every value follows from n alone, so each run of the program measures the same content. r must
// be a record already appended, since the setters only fill it.
void fillLine(Table &t, int r, int n)
{
    t.setInteger(r, u"por_c"_s, n % 10000);
    t.setText(r, u"ucet"_s, n % 3 ? u"P"_s : u"B1"_s);
    t.setInteger(r, u"cid"_s, n % 9999);
    // The offset runs from 0 to 364, and 2026 has 365 days, so the dates stay inside the year.
    t.setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(n % 365));
    t.setText(r, u"stlp"_s, QString::number(1300 + (n * 7) % 3000));
    t.setText(r, u"popis"_s, u"Zbierka na opravu kostola č. %1"_s.arg(n));
    t.setText(r, u"nazov2"_s, u"veriaci"_s);
    t.setMoney(r, u"pokl_p"_s, Money::fromCents(12345 + n));
    t.setMoney(r, u"p13"_s, Money::fromCents(12345 + n));
}

// The journal file, built once per run.
const QString &journal()
{
    // Static, so the directory and the file in it last until the program ends and the benchmarks
    // can share one journal.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(u"omra2026.dbf"_s);
        Table::create(p, journalFields());
        auto t = Table::open(p);
        for (int n = 0; n < kLines; ++n)
            fillLine(*t, t->appendBlank(), n);
        // One commit for all the lines; committing line by line is what BM_AppendAndCommit10000
        // measures, and here it would only delay the start.
        t->commitAll();
        return p;
    }();
    return path;
}

void BM_ReadFileBytes(benchmark::State &state)
{
    const QByteArray name = QFile::encodeName(journal());
    int64_t bytes = 0;
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        QByteArray buf(1 << 20, Qt::Uninitialized);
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
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same bytes into one buffer of the file's size, as opening a table does.
void BM_ReadFileIntoMemory(benchmark::State &state)
{
    const QByteArray name = QFile::encodeName(journal());
    const int64_t size = QFile(journal()).size();
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        QByteArray buf(size, Qt::Uninitialized);
        benchmark::DoNotOptimize(::pread(fd, buf.data(), size_t(size), 0));
        ::close(fd);
    }
    state.SetBytesProcessed(size * int64_t(state.iterations()));
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenAndSumEveryMoneyField(benchmark::State &state)
{
    const QString path = journal();
    const int64_t size = QFile(path).size();
    int64_t total = 0;
    for (auto _ : state) {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        const QList<int> money = moneyFields(*t);
        Money sum;
        for (int r = 0; r < t->recordCount(); ++r)
            for (int f : money)
                sum += t->money(r, f);
        benchmark::DoNotOptimize(sum);
        total += size;
    }
    state.SetBytesProcessed(total);
    state.counters["records/s"] = benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenAndSumEveryMoneyField)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenOnly(benchmark::State &state)
{
    const QString path = journal();
    for (auto _ : state) {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        benchmark::DoNotOptimize(t->recordCount());
    }
}
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BuildIndexOnCode(benchmark::State &state)
{
    auto t = Table::open(journal(), Table::Mode::ReadOnly);
    for (auto _ : state) {
        Index idx = Index::onField(*t, u"stlp"_s);
        benchmark::DoNotOptimize(idx.size());
    }
}
BENCHMARK(BM_BuildIndexOnCode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BuildIndexOnDateAndNumber(benchmark::State &state)
{
    auto t = Table::open(journal(), Table::Mode::ReadOnly);
    const int datum = t->requireField(u"datum"_s), por = t->requireField(u"por_c"_s);
    for (auto _ : state) {
        Index idx(*t, [&](const Table &tt, int r) -> QString {
            return tt.date(r, datum).toString(u"yyyyMMdd"_s) + Index::numberKey(tt.decimal(r, por));
        });
        benchmark::DoNotOptimize(idx.size());
    }
}
BENCHMARK(BM_BuildIndexOnDateAndNumber)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every commit is flushed to disk before it returns, so this measures the disk as much as us.
void BM_AppendAndCommit10000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString p = dir.filePath(u"omra2027.dbf"_s);
        Table::create(p, journalFields());
        auto t = Table::open(p);
        state.ResumeTiming();
        for (int n = 0; n < 10000; ++n) {
            const int r = t->appendBlank();
            fillLine(*t, r, n);
            t->commit(r);
        }
    }
    state.counters["commits/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendAndCommit10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
