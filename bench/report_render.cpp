// How long a long journal listing takes: paginating about 1 000 pages of the example layout and
// writing them to PDF. Floor: pdf_output's BM_PdfListing, the same pages written without their
// layout.
#include "gui_main.h"
#include "platform/report/engine.h"
#include "platform/report/renderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace omra::report;
using namespace Qt::Literals::StringLiterals;

namespace {

const Layout &exampleLayout()
{
    // The layout file is read once, on the first call; later passes and the other benchmark use
    // the same object.
    static const Layout l = Layout::fromFile(QStringLiteral(OMRA_PROGRAM_DIR) + u"/layouts/ukazka.xml"_s);
    return l;
}

// About 52 lines a page of the example layout, with a group per column code.
RowsSource listing(int lines)
{
    RowsSource s({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    for (int i = 0; i < lines; ++i)
        s.append({u"%1%2"_s.arg(13 + (i / 2000) % 31).arg(i % 7, 2, 10, QChar(u'0')),
                  u"Príjem zo zbierky č. %1 – farnosť Ľubica"_s.arg(i), (i % 97) * 1.25 + 0.01,
                  QDate(2025, 1, 1).addDays(i % 365)});
    return s;
}

void BM_PaginateListing(benchmark::State &state)
{
    const RowsSource src = listing(int(state.range(0)));
    size_t pages = 0;
    for (auto _ : state) {
        const Document d = runLayout(exampleLayout(), src, {{u"nadpis"_s, u"Peňažný denník"_s}});
        pages = d.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PaginateListing)->Arg(5000)->Arg(52000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ListingToPdf(benchmark::State &state)
{
    const RowsSource src = listing(int(state.range(0)));
    QTemporaryDir dir;
    size_t pages = 0;
    for (auto _ : state) {
        const Document d = runLayout(exampleLayout(), src, {{u"nadpis"_s, u"Peňažný denník"_s}});
        pages = d.pages.size();
        const QString err = writePdf(d, dir.filePath(u"listing.pdf"_s));
        if (!err.isEmpty()) state.SkipWithError(err.toStdString().c_str());
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ListingToPdf)->Arg(52000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication(argc, argv); }
