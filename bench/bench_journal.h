// What the table benchmarks share: the journal's 47 fields, a long journal made from the bytes
// of a short one, and the memory a run takes.
#pragma once

#include "platform/dbf/table.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace omra::bench {

using namespace Qt::Literals::StringLiterals;

// The journal's fields; `moneyWidth` 11 and `withStlp` false give the layout before its 47th field.
inline QList<dbf::FieldDef> journalFields(int moneyWidth = 12, bool withStlp = true)
{
    using dbf::FieldDef;
    QList<FieldDef> f{FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
                      FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 50),
                      FieldDef::text(u"nazov2"_s, 50)};
    for (const char *n : {"pokl_p", "pokl_v", "ucet_p", "ucet_v", "prieb_v", "prieb_p"})
        f << FieldDef::number(QString::fromLatin1(n), moneyWidth, 2);
    for (int c = 13; c <= 24; ++c)
        f << FieldDef::number(u"p%1"_s.arg(c), moneyWidth, 2);
    for (int c = 25; c <= 43; ++c)
        f << FieldDef::number(u"v%1"_s.arg(c), moneyWidth, 2);
    if (withStlp)
        f << FieldDef::text(u"rezerva1"_s, 10) << FieldDef::number(u"rezerva2"_s, 1) << FieldDef::text(u"stlp_"_s, 4);
    else
        f << FieldDef::text(u"rezerva1"_s, 1) << FieldDef::text(u"rezerva2"_s, 1);
    return f;
}

// The bytes of a table of `lines` records: those of the table file `seed`, repeated.
inline QByteArray repeatedTable(const QString &seed, int lines)
{
    QFile in(seed);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const int header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const int length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    const int seedCount = int((bytes.size() - header) / length);
    const QByteArray records = bytes.mid(header, qint64(seedCount) * length);
    QByteArray out = bytes.left(header);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char(uint32_t(lines) >> (8 * i));
    out.reserve(header + qint64(lines) * length + 1);
    for (int done = 0; done < lines; done += seedCount)
        out.append(records.constData(), qint64(std::min(seedCount, lines - done)) * length);
    out.append('\x1A');
    return out;
}

// The memory `run` takes beyond what the process holds already: run in a child of its own, the
// growth of its resident size to its peak (VmHWM less VmRSS at its start), in MiB.
inline double extraMemoryMiB(const std::function<void()> &run)
{
    const auto status = [](const char *key) {
        QFile f(u"/proc/self/status"_s);
        f.open(QIODevice::ReadOnly);
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return 0.0;
    };
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const double before = status("VmRSS:");
        run();
        const double grown = status("VmHWM:") - before;
        benchmark::DoNotOptimize(::write(fds[1], &grown, sizeof grown));
        ::_exit(0);
    }
    ::close(fds[1]);
    double grown = -1;
    benchmark::DoNotOptimize(::read(fds[0], &grown, sizeof grown));
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    return grown;
}

} // namespace omra::bench
