// The first opening after the journal's layout upgrade (its 47th field appended) on a journal of
// 1 000 000 lines: the time, and the peak memory of the process that does it next to the size
// of the file (the records it reads are mapped, so they count once).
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

QList<FieldDef> oldJournalFields()
{
    QList<FieldDef> f{FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
                      FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 50),
                      FieldDef::text(u"nazov2"_s, 50)};
    for (const char *n : {"pokl_p", "pokl_v", "ucet_p", "ucet_v", "prieb_v", "prieb_p"})
        f << FieldDef::number(QString::fromLatin1(n), 11, 2);
    for (int c = 13; c <= 24; ++c)
        f << FieldDef::number(u"p%1"_s.arg(c), 11, 2);
    for (int c = 25; c <= 43; ++c)
        f << FieldDef::number(u"v%1"_s.arg(c), 11, 2);
    f << FieldDef::text(u"rezerva1"_s, 1) << FieldDef::text(u"rezerva2"_s, 1);
    return f;
}

// A journal in the layout before the 47th field: a thousand lines, their bytes repeated.
QByteArray oldJournal()
{
    QTemporaryDir dir;
    const QString seed = dir.filePath(u"seed.dbf"_s);
    Table::create(seed, oldJournalFields());
    int length = 0;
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
    QFile in(seed);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const int header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    QByteArray out = bytes.left(header);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char(uint32_t(kLines) >> (8 * i));
    const QByteArray records = bytes.mid(header, qint64(1000) * length);
    out.reserve(header + qint64(kLines) * length + 1);
    for (int done = 0; done < kLines; done += 1000)
        out.append(records);
    out.append('\x1A');
    return out;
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
BENCHMARK(BM_UpgradeTo47Fields)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
