// "omra check" and "omra dump" on journals of 100 000 and 1 000 000 lines, next to a raw read of
// the same file (bytes per second of the same file in each, so the ratio reads directly).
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

QList<FieldDef> journalFields()
{
    QList<FieldDef> f{FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
                      FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 50),
                      FieldDef::text(u"nazov2"_s, 50)};
    for (const char *n : {"pokl_p", "pokl_v", "ucet_p", "ucet_v", "prieb_v", "prieb_p"})
        f << FieldDef::number(QString::fromLatin1(n), 12, 2);
    for (int c = 13; c <= 24; ++c)
        f << FieldDef::number(u"p%1"_s.arg(c), 12, 2);
    for (int c = 25; c <= 43; ++c)
        f << FieldDef::number(u"v%1"_s.arg(c), 12, 2);
    f << FieldDef::text(u"rezerva1"_s, 10) << FieldDef::number(u"rezerva2"_s, 1) << FieldDef::text(u"stlp_"_s, 4);
    return f;
}

// A journal of `lines` lines: a thousand typed ones, their bytes repeated.
QString journal(int lines)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    auto &p = made[lines];
    if (!p.isEmpty())
        return p;
    p = dir.filePath(u"omra%1.dbf"_s.arg(lines));
    const QString seed = dir.filePath(u"seed.dbf"_s);
    Table::create(seed, journalFields());
    int header = 0, length = 0;
    QByteArray records;
    {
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
    QFile in(seed);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    records = bytes.mid(header, qint64(1000) * length);
    QByteArray head = bytes.left(header);
    for (int i = 0; i < 4; ++i)
        head[4 + i] = char(uint32_t(lines) >> (8 * i));
    QFile out(p);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(head);
    for (int done = 0; done < lines; done += 1000)
        out.write(records.constData(), qint64(std::min(1000, lines - done)) * length);
    out.write("\x1A", 1);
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
BENCHMARK(BM_RawRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Check)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Dump)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
