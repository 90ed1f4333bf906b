// How long the treasurer waits for a year to open: the common opening sums last year's journal
// for the balance check, upgrades and packs nothing on tables already in the newest layout,
// opens every table and builds the indexes and the column lookup.
#include "session/year_opening.h"

#include "support/program_fixture.h"

#include <benchmark/benchmark.h>

using namespace omra;

namespace {

// Last year and this year with `lines` journal lines each.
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
        auto t = dbf::Table::open(fx->root() + u"/DBF/omra"_s + QString::number(year) + u".dbf"_s);
        for (int i = 0; i < lines; ++i) {
            const int r = t->appendBlank();
            t->setInteger(r, u"por_c"_s, (i + 1) % 10000);
            t->setText(r, u"ucet"_s, i % 2 ? u"P"_s : u"B"_s);
            t->setDate(r, u"datum"_s, QDate(year, 1, 1).addDays(i % 365));
            t->setText(r, u"stlp"_s, u"1410"_s);
            t->setText(r, u"popis"_s, u"Zbierka č. %1"_s.arg(i % 3000));
            t->setMoney(r, i % 2 ? u"pokl_p"_s : u"ucet_p"_s, Money::fromCents(100 + i % 9000));
            t->setMoney(r, u"p14"_s, Money::fromCents(100 + i % 9000));
        }
        t->commitAll();
    }
    openYear(fx->session, 2026);   // the first opening upgrades the layouts
    return *fx;
}

void BM_OpenYear(benchmark::State &state)
{
    auto &fx = twoYears(int(state.range(0)));
    for (auto _ : state)
        openYear(fx.session, 2026);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_OpenYear)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
