// The code-table ladder at the first opening of a year whose code table is at level 71 (2016, so
// every step runs), with a journal of 9 999 lines: the steps in memory, four backups, the code
// table and the journal re-coded and put in place as one change, with an entry of the year's
// history for every re-coded line and changed code.
//
// Floor: the copies it cannot avoid, measured beside it (BM_LadderCopiesFloor): the journal and
// the code table copied once for each of the four backups and once staged, each flushed.
#include "session/year_opening.h"

#include "support/code_ladder_tables.h"
#include "support/program_fixture.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace omra;

namespace {

constexpr int kLines = 9999;

struct Ladder
{
    omra::testing::SessionFixture fx;
    QString journal, codes, pristineJournal, pristineCodes;

    Ladder()
    {
        fx.makeShared();
        fx.makeYear(2016);
        fx.session.historyKey = [] { return QByteArray(32, '\x5a'); };
        journal = fx.path(u"DBF/omra2016.dbf"_s);
        codes = fx.path(u"DBF/nast2016.dbf"_s);
        omra::testing::writeCodeTable(codes, omra::testing::tableAt(71, 2016));
        {
            const QStringList used = {u"1401"_s, u"1402"_s, u"1403"_s, u"1404"_s, u"1405"_s, u"1406"_s, u"1407"_s,
                                      u"1300"_s, u"2100"_s, u"2600"_s, u"3701"_s, u"3704"_s, u"3707"_s};
            auto j = dbf::Table::open(journal);
            for (int i = 0; i < kLines; ++i) {
                const int r = j->appendBlank();
                j->setInteger(r, u"por_c"_s, i + 1);
                j->setText(r, u"ucet"_s, u"P"_s);
                j->setDate(r, u"datum"_s, QDate(2016, 1, 1).addDays(i % 366));
                j->setText(r, u"stlp"_s, used[i % used.size()]);
                j->setText(r, u"popis"_s, u"Zbierka č. %1"_s.arg(i));
                j->setMoney(r, u"pokl_p"_s, Money::fromCents(100 + i));
            }
            j->commitAll();
        }
        pristineJournal = fx.root() + u"/pristine_omra.dbf"_s;
        pristineCodes = fx.root() + u"/pristine_nast.dbf"_s;
        QFile::copy(journal, pristineJournal);
        QFile::copy(codes, pristineCodes);
    }

    // The year as before its first opening.
    void reset()
    {
        fx.session.year.reset();
        QDir(fx.root() + u"/zaloha"_s).removeRecursively();
        QFile::remove(journal);
        QFile::remove(codes);
        const QString history = fx.path(u"DBF/hist2016.dbf"_s);
        if (QFileInfo::exists(history))
            QFile::remove(dbf::Table::memoPathFor(history));
        QFile::remove(history);
        QFile::copy(pristineJournal, journal);
        QFile::copy(pristineCodes, codes);
    }
};

Ladder &ladder()
{
    static Ladder l;
    return l;
}

void BM_CodeLadderFirstOpening(benchmark::State &state)
{
    Ladder &l = ladder();
    for (auto _ : state) {
        state.PauseTiming();
        l.reset();
        state.ResumeTiming();
        openYear(l.fx.session, 2016);
    }
    if (l.fx.session.state.wzmena != 86)
        state.SkipWithError("the ladder did not reach level 86");
}
BENCHMARK(BM_CodeLadderFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: five flushed copies of both tables.
void BM_LadderCopiesFloor(benchmark::State &state)
{
    Ladder &l = ladder();
    const QString to = l.fx.root() + u"/floor.dbf"_s;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i)
            for (const QString &from : {l.pristineJournal, l.pristineCodes}) {
                QFile::remove(to);
                QFile::copy(from, to);
                const int fd = ::open(QFile::encodeName(to).constData(), O_RDWR);
                ::fsync(fd);
                ::close(fd);
            }
    }
}
BENCHMARK(BM_LadderCopiesFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The second opening: nothing to climb.
void BM_CodeLadderSecondOpening(benchmark::State &state)
{
    Ladder &l = ladder();
    l.reset();
    openYear(l.fx.session, 2016);
    for (auto _ : state)
        openYear(l.fx.session, 2016);
}
BENCHMARK(BM_CodeLadderSecondOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
