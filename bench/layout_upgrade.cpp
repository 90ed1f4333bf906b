// The first opening after the journal's layout upgrade (its 47th field appended) on a journal of
// 1 000 000 lines: the time, and the peak memory of the process that does it next to the size
// of the file (the records it reads are mapped, so they count once). Floor: the file copied once
// and flushed, which the rewrite of a table cannot go below.
#include "bench_journal.h"
#include "platform/dbf/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kLines = 1000000;

// A journal in the layout before the 47th field: a thousand lines, their bytes repeated.
QByteArray oldJournal()
{
    QTemporaryDir dir;
    const QString seed = dir.filePath(u"seed.dbf"_s);
    Table::create(seed, bench::journalFields(11, false));
    {
        auto t = Table::open(seed);
        for (int n = 0; n < 1000; ++n) {
            const int r = t->appendBlank();
            t->setInteger(r, u"por_c"_s, n + 1);
            t->setText(r, u"ucet"_s, u"P"_s);
            t->setDate(r, u"datum"_s, QDate(2026, 1, 1).addDays(n % 365));
            t->setText(r, u"popis"_s, u"Zbierka č. %1"_s.arg(n));
            t->setMoney(r, u"pokl_p"_s, Money::fromCents(100 + n));
        }
        t->commitAll();
    }
    return bench::repeatedTable(seed, kLines);
}

void BM_UpgradeTo47Fields(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pristine = dir.filePath(u"pristine.dbf"_s), path = dir.filePath(u"omra2026.dbf"_s);
    qint64 fileSize = 0;
    {
        const QByteArray file = oldJournal();
        fileSize = file.size();
        QFile out(pristine);
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    ::malloc_trim(0);   // the parent's pages are shared with the child and would count in its peak
    double peakMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(pristine, path);
        state.ResumeTiming();
        // In a child of its own, so that its peak memory is the upgrade's alone.
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto t = Table::open(path);
            t->alter({FieldChange::add(FieldDef::text(u"stlp_"_s, 4))});
            ::_exit(t->fieldCount() == 47 ? 0 : 1);
        }
        int status = 0;
        struct rusage ru {};
        ::wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the upgrade failed");
        peakMB = double(ru.ru_maxrss) / 1024.0;
    }
    const double fileMB = double(fileSize) / (1024.0 * 1024.0);
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["peak_per_file"] = peakMB / fileMB;
}
BENCHMARK(BM_UpgradeTo47Fields)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
