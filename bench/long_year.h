// A long year for the benchmarks of whole-year work (the statement, the new year): `lines`
// journal lines spread over collections, subsidies, loans, gifts to others and the ordinary
// columns, on a cash register and a bank account (12 000 typed lines, their bytes repeated), one
// such year made at a time, and the floor they are measured against: `check` of its journal.
#pragma once

#include "platform/dbf/check.h"

#include "support/journal_builder.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

namespace omra::bench {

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
        fileSize = QFile(path).size();
    }

    // The file's records repeated to `lines`, written in pieces.
    static void repeat(const QString &path, int lines)
    {
        using namespace Qt::Literals::StringLiterals;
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

// The long year of `lines` lines of kind Y (a LongYear), made anew only when another length is asked.
template <class Y>
Y &longYearOf(int lines)
{
    static std::unique_ptr<Y> made;
    static int madeLines = 0;
    if (!made || madeLines != lines) {
        made.reset();
        made = std::make_unique<Y>(lines);
        madeLines = lines;
    }
    return *made;
}

// The floor: `omra check` of the year's journal.
inline void checkJournal(benchmark::State &state, LongYear &y)
{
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

} // namespace omra::bench
