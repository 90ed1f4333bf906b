// Writing PDF: the pages of 1 000 cash vouchers (500 sheets) and of a 1 000-page journal
// listing, laid out once, then written by Omra's renderer; the listing also laid out and written
// within the timed part, as a printout does it. Floor and peer: python3-reportlab drawing the same
// pages (bench/pdf_peer_reportlab.py, from their text form) is the peer. Counters: the peer's
// time and both files' sizes; "vs_peer" is Omra's time over the peer's (below 1 is faster).
// The peer needs Debian's python3-reportlab (scripts/deps --bench installs it); without it the
// counters of the peer are left out.
#include "gui_main.h"
#include "platform/report/document_text.h"
#include "platform/report/engine.h"
#include "platform/report/renderer.h"
#include "print/amount_words.h"
#include "print/voucher/layout_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

using namespace omra;
using namespace omra::report;
using namespace Qt::Literals::StringLiterals;

namespace {

Layout layout(const QString &name)
{
    return Layout::fromFile(QStringLiteral(OMRA_PROGRAM_DIR) + u"/layouts/"_s + name + u".xml"_s);
}

const Document &vouchers()
{
    static const Document doc = [] {
        std::vector<print::VoucherRecord> v;
        for (int i = 0; i < 1000; ++i) {
            const bool in = i % 3 != 0;
            const Money m = Money::fromCents(1250 + int64_t(i) * 977 % 250000);
            v.push_back({in ? u"Príjmový"_s : u"Výdavkový"_s, u"P-%1"_s.arg(i + 1), u"/2026"_s, QDate(2026, 1, 1).addDays(i % 365),
                         QString::number(i + 1), in ? u"Prijaté od:"_s : u"Vyplatené (komu):"_s,
                         in ? u"Zvonček – zbierka pri svätej omši"_s : u"Elektrina – fara, mesačná záloha"_s,
                         in ? u"veriaci farnosti Ľubica"_s : u"dodávateľ elektriny, a. s."_s, m, print::slovom(m), u"€"_s});
        }
        const RowsSource src = print::voucherSource(v);
        const QVariantMap values{{u"farnost"_s, u"Rímskokatolícka cirkev, farnosť sv. Martina"_s},
                                 {u"adresa1"_s, u"Farská 12"_s}, {u"adresa2"_s, u"012 34 Príkladná Ves"_s},
                                 {u"ico"_s, 31987654.0}, {u"dic"_s, 2021234567.0}, {u"nazov1"_s, QString()},
                                 {u"dual"_s, false}};
        return runLayout(layout(u"doklad"_s), src, values, {QStringLiteral(OMRA_PROGRAM_DIR), {}});
    }();
    return doc;
}

// The rows of a 1 000-page listing.
const RowsSource &listingRows()
{
    static const RowsSource rows = [] {
        RowsSource s({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
        for (int i = 0; i < 52000; ++i)
            s.append({u"%1%2"_s.arg(13 + (i / 2000) % 31).arg(i % 7, 2, 10, QChar(u'0')),
                      u"Príjem zo zbierky č. %1 – farnosť Ľubica"_s.arg(i), (i % 97) * 1.25 + 0.01,
                      QDate(2025, 1, 1).addDays(i % 365)});
        return s;
    }();
    return rows;
}

Document layOutListing() { return runLayout(layout(u"ukazka"_s), listingRows(), {{u"nadpis"_s, u"Peňažný denník"_s}}); }

const Document &listing()
{
    static const Document doc = layOutListing();
    return doc;
}

// The peer's seconds and bytes for the same pages; none without reportlab.
std::optional<std::pair<double, double>> peer(const Document &doc, const QTemporaryDir &dir)
{
    const QString text = dir.filePath(u"doc.txt"_s), pdf = dir.filePath(u"peer.pdf"_s);
    QFile f(text);
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    f.write(documentText(doc).toUtf8());
    // Closing writes out what is still buffered, so the script started below reads the complete
    // text.
    f.close();
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(OMRA_SOURCE_DIR) + u"/bench/pdf_peer_reportlab.py"_s, text, pdf});
    // Waits up to ten minutes. It also returns false when the interpreter cannot be started, and a
    // script that fails, as it does without its library, ends with a nonzero code; in each case
    // the comparison is left out.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return std::nullopt;
    // The script has to print its seconds first and the file size second, separated by a space. A
    // missing part reads as 0, because value() then gives an empty string.
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u' ');
    return std::pair{out.value(0).toDouble(), out.value(1).toDouble()};
}

// Writes the pages of `make` (laid out within the timed part when `layOutEachTime`) and sets the
// counters against the peer drawing the same pages.
void writeAndCompare(benchmark::State &state, const std::function<const Document &()> &make, bool layOutEachTime = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"omra.pdf"_s);
    QElapsedTimer t;
    double seconds = 0;
    int runs = 0;
    std::optional<Document> laidOut;
    for (auto _ : state) {
        t.start();
        if (layOutEachTime)
            laidOut = layOutListing();
        const QString err = writePdf(layOutEachTime ? *laidOut : make(), path);
        seconds += t.nsecsElapsed() / 1e9;
        ++runs;
        if (!err.isEmpty()) state.SkipWithError(err.toStdString().c_str());
    }
    const Document &doc = layOutEachTime ? *laidOut : make();
    state.counters["pages"] = double(doc.pages.size());
    state.counters["bytes"] = double(QFileInfo(path).size());
    if (const auto p = peer(doc, dir)) {
        state.counters["peer_s"] = p->first;
        state.counters["peer_bytes"] = p->second;
        state.counters["vs_peer"] = seconds / runs / p->first;
    }
}

void BM_PdfVouchers(benchmark::State &state) { writeAndCompare(state, vouchers); }
BENCHMARK(BM_PdfVouchers)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PdfListing(benchmark::State &state) { writeAndCompare(state, listing); }
BENCHMARK(BM_PdfListing)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The listing as a printout makes it: its pages laid out from the rows, then written.
void BM_PdfListingWithLayout(benchmark::State &state) { writeAndCompare(state, listing, true); }
BENCHMARK(BM_PdfListingWithLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return omra::bench::runWithGuiApplication(argc, argv); }
