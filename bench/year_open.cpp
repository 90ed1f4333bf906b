// How long the treasurer waits for a year to open: the common opening sums last year's journal
// for the balance check, upgrades and packs nothing on tables already in the newest layout,
// opens every table and builds the indexes and the column lookup.
//
// Floor: `check` of the journals (BM_CheckJournal: this year's, same sizes, same run). The opening
// reads this year's journal's values once, as a check does, and must sum last year's journal (of
// the same length here) for the balance check: its natural floor is two checks. It should stay
// within 2x of one check; on short journals the fixed part (some ten tables opened, the column
// lookup's copy) weighs most.
#include "bench_journal.h"
#include "platform/dbf/check.h"
#include "session/year_opening.h"

#include "support/program_fixture.h"

#include <benchmark/benchmark.h>

using namespace omra;

namespace {

// Last year and this year with `lines` journal lines each: a thousand typed ones, their bytes
// repeated.
omra::testing::SessionFixture &twoYears(int lines)
{
    static std::map<int, std::unique_ptr<omra::testing::SessionFixture>> made;
    auto &fx = made[lines];
    if (fx)
        return *fx;
    fx = std::make_unique<omra::testing::SessionFixture>();
    fx->makeShared();
    for (int year : {2025, 2026}) {
        fx->makeYear(year);
        const QString path = fx->root() + u"/DBF/omra"_s + QString::number(year) + u".dbf"_s;
        {
            auto t = dbf::Table::open(path);
            for (int i = 0; i < 1000; ++i) {
                const int r = t->appendBlank();
                t->setInteger(r, u"por_c"_s, i + 1);
                t->setText(r, u"ucet"_s, i % 2 ? u"P"_s : u"B"_s);
                t->setDate(r, u"datum"_s, QDate(year, 1, 1).addDays(i % 365));
                t->setText(r, u"stlp"_s, u"1410"_s);
                t->setText(r, u"popis"_s, u"Zbierka č. %1"_s.arg(i % 3000));
                t->setMoney(r, i % 2 ? u"pokl_p"_s : u"ucet_p"_s, Money::fromCents(100 + i % 9000));
                t->setMoney(r, u"p14"_s, Money::fromCents(100 + i % 9000));
            }
            t->commitAll();
        }
        openYear(fx->session, year);   // the first opening upgrades the layouts
        fx->session.year.reset();
        const QByteArray bytes = bench::repeatedTable(path, lines);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    }
    openYear(fx->session, 2026);
    return *fx;
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(9999)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_OpenYear(benchmark::State &state)
{
    auto &fx = twoYears(int(state.range(0)));
    for (auto _ : state)
        openYear(fx.session, 2026);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_OpenYear)->Apply(sizes);

// The floor: `omra check` of this year's journal.
void BM_CheckJournal(benchmark::State &state)
{
    auto &fx = twoYears(int(state.range(0)));
    fx.session.year.reset();
    const QString path = fx.root() + u"/DBF/omra2026.dbf"_s;
    for (auto _ : state) {
        const dbf::CheckResult r = dbf::checkTableFile(path);
        if (!r.problems.isEmpty())
            state.SkipWithError("the journal is not sound");
        benchmark::DoNotOptimize(r.records);
    }
    openYear(fx.session, 2026);
}
BENCHMARK(BM_CheckJournal)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
