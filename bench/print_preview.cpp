// A 5 000-page journal listing in the print preview: the time until its first page is shown,
// and the memory it takes while the treasurer pages through to the end. Target: the first page
// within a second, the memory flat (the counter paging_MiB: what the process grew by while
// every page was shown once, against whole_MiB, what the pages take laid out whole).
// Floor: BM_OnePageFloor, the first page's records alone laid out and drawn.
#include "gui_main.h"
#include "platform/report/engine.h"
#include "platform/report/gui/preview_window.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace omra::report;
using namespace Qt::Literals::StringLiterals;

namespace {

// The example listing, with "Strana N z M" in its page footer (the count known only when every
// page is laid out: a pass that counts comes first), or with "Strana N" alone.
const Layout &exampleLayout(bool withCount = true)
{
    static const auto read = [](bool count) {
        QFile f(QStringLiteral(OMRA_PROGRAM_DIR) + u"/layouts/ukazka.xml"_s);
        QByteArray xml = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (!count)
            xml.replace("' z ' + _pages", "''");
        return Layout::fromXml(xml, u"ukazka.xml"_s);
    };
    static const Layout counted = read(true), plain = read(false);
    return withCount ? counted : plain;
}

// About 52 lines a page of the example layout (a group per column code with its total, the sum
// of the listing at its end).
std::shared_ptr<RowsSource> listing(int lines)
{
    auto s = std::make_shared<RowsSource>(QStringList{u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    for (int i = 0; i < lines; ++i)
        s->append({u"%1%2"_s.arg(13 + (i / 2000) % 31).arg(i % 7, 2, 10, QChar(u'0')),
                   u"Príjem zo zbierky č. %1 – farnosť Ľubica"_s.arg(i), (i % 97) * 1.25 + 0.01,
                   QDate(2025, 1, 1).addDays(i % 365)});
    return s;
}

constexpr int fiveThousandPages = 260000;

const std::shared_ptr<RowsSource> &longListing()
{
    static const std::shared_ptr<RowsSource> s = listing(fiveThousandPages);
    return s;
}

const QVariantMap values{{u"nadpis"_s, u"Peňažný denník"_s}};

// The process's resident size, once what was freed has gone back to the system.
double residentMiB()
{
    ::malloc_trim(0);
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// From choosing the printout to its first page on the screen; argument 1: the page footer
// prints the page count.
void BM_PreviewFirstPage(benchmark::State &state)
{
    const auto &src = longListing();
    for (auto _ : state) {
        PagedDocument pages(exampleLayout(state.range(0) != 0), src, values, {});
        gui::PreviewWindow w(pages, {});
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.currentPage());
    }
}
BENCHMARK(BM_PreviewFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Every page shown once, from the first to the last; the memory grown meanwhile.
void BM_PreviewPagingToTheEnd(benchmark::State &state)
{
    const auto &src = longListing();
    double grown = 0, pages = 0;
    for (auto _ : state) {
        PagedDocument doc(exampleLayout(), src, values, {});
        const double before = residentMiB();
        for (int i = 0; doc.page(i); ++i)
            benchmark::DoNotOptimize(i);
        grown = residentMiB() - before;
        pages = doc.knownPages();
    }
    state.counters["paging_MiB"] = grown;
    state.counters["pages"] = pages;
    const double before = residentMiB();
    {
        const Document whole = runLayout(exampleLayout(), *src, values);
        state.counters["whole_MiB"] = residentMiB() - before;
    }
}
BENCHMARK(BM_PreviewPagingToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the first page's records alone, laid out and shown.
void BM_OnePageFloor(benchmark::State &state)
{
    const auto src = listing(52);
    for (auto _ : state) {
        PagedDocument pages(exampleLayout(), src, values, {});
        gui::PreviewWindow w(pages, {});
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.currentPage());
    }
}
BENCHMARK(BM_OnePageFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication<QApplication>(argc, argv); }
