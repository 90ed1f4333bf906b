// The annual statement of a 100 000-line year: reading the year's tables into the computation
// and computing every value (the menu's printout and the export wait for both), and the
// computation alone over figures already read.
#include "statements/annual_statement_year.h"

#include "support/journal_builder.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;

namespace {

constexpr int kLines = 100000;

// A year whose journal holds `kLines` lines spread over collections, subsidies, loans, gifts to
// others and the ordinary columns, on two registers.
struct LongYear
{
    omra::testing::YearSession ys;

    LongYear()
    {
        ys.addRegister(u"P", 10000, 1);
        ys.addRegister(u"B", 50000, 2);
        static const char16_t *codes[] = {u"1300", u"1420", u"1430", u"3720", u"3730", u"1610", u"1901",
                                          u"3911", u"3800", u"2500", u"3000", u"2100"};
        ys.fillLongJournal(kLines, [](int i) { return QString::fromUtf16(codes[i % 12]); });
        ys.s.year->goLast();
    }
};

LongYear &longYear()
{
    static LongYear year;
    return year;
}

void BM_AnnualStatementOfTheOpenYear(benchmark::State &state)
{
    LongYear &y = longYear();
    for (auto _ : state) {
        const statements::AnnualStatement s = statements::runAnnualStatement(y.ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31));
        benchmark::DoNotOptimize(s.ra[12]);
    }
}
BENCHMARK(BM_AnnualStatementOfTheOpenYear)->Unit(benchmark::kMillisecond);

void BM_AnnualStatementComputationOnly(benchmark::State &state)
{
    LongYear &y = longYear();
    statements::YearData data;
    statements::readYearData(*y.ys.s.year, data);
    for (auto _ : state) {
        const statements::AnnualStatement s = statements::annualStatementOf(data, QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2027, 1, 15));
        benchmark::DoNotOptimize(s.rg[3].d);
    }
}
BENCHMARK(BM_AnnualStatementComputationOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
