// Every listing rendered to PNG over the sample year and over a year with the extremes of a
// line, written to build/listings-png for looking at; and the printed money journal keeps the
// widest amount, -99 999 999,99, in every column at the type size of its layout.
#include "platform/report/layout.h"
#include "platform/report/printouts.h"
#include "platform/report/renderer.h"
#include "print/listings/listing_print.h"
#include "print/printing.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "store/program_folder.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

namespace {

const Money kWidest = Money::fromCents(-9999999999);

// Year 2026: a line with the widest amount in all 31 classification columns, one with it in
// every money column, and one with texts of the full width in Slovak letters.
void writeExtremeYear(const QString &journal)
{
    auto t = dbf::Table::open(journal);
    int r = t->appendBlank();
    t->setInteger(r, u"por_c"_s, 1);
    t->setText(r, u"ucet"_s, u"P"_s);
    t->setDate(r, u"datum"_s, QDate(2026, 1, 2));
    t->setText(r, u"stlp"_s, u"1300"_s);
    for (int c = 13; c <= 43; ++c)
        t->setMoney(r, (c <= 24 ? u"p%1"_s : u"v%1"_s).arg(c), kWidest);
    r = t->appendBlank();
    t->setInteger(r, u"por_c"_s, 2);
    t->setText(r, u"ucet"_s, u"B"_s);
    t->setDate(r, u"datum"_s, QDate(2026, 1, 3));
    t->setText(r, u"stlp"_s, u"1100"_s);
    for (const char16_t *f : {u"pokl_p", u"pokl_v", u"ucet_p", u"ucet_v", u"prieb_v", u"prieb_p"})
        t->setMoney(r, QString::fromUtf16(f), kWidest);
    r = t->appendBlank();
    t->setInteger(r, u"por_c"_s, 3);
    t->setText(r, u"ucet"_s, u"P"_s);
    t->setDate(r, u"datum"_s, QDate(2026, 1, 4));
    t->setText(r, u"stlp"_s, u"1410"_s);
    t->setText(r, u"popis"_s, u"Ľudová zbierka na obnovu oltára sv. Ťažkej Šťastnej"_s.left(50));
    t->setText(r, u"nazov2"_s, u"Spoločenstvo Božieho milosrdenstva Ôžďárske Ýčkové"_s.left(50));
    t->setMoney(r, u"pokl_p"_s, Money::fromCents(9999999999));
    t->setMoney(r, u"p14"_s, Money::fromCents(9999999999));
    t->commitAll();
}

// Type size of each named element of the layout.
QHash<QString, double> elementSizes(const QString &layoutPath)
{
    const report::Layout l = report::Layout::fromFile(layoutPath);
    QHash<QString, double> sizes;
    for (const report::Band *b : l.bands())
        for (const report::Element &e : b->elements)
            if (!e.name.isEmpty())
                sizes.insert(e.name, l.fontFor(e).size);
    return sizes;
}

} // namespace

TEST(ListingsRender, EveryLayoutOnTheSampleAndAnExtremeYear)
{
    omra::testing::ProgramFixture fx(2026);
    // The sample year as shipped, where the program keeps it.
    const store::ProgramFolder folder(fx.root());
    dbf::Table::copyFile(fx.path(u"omra1111.db0"_s), folder.journalPath(1111));
    dbf::Table::copyFile(fx.path(u"ucpok1111.db0"_s), folder.registersPath(1111));
    dbf::Table::copyFile(fx.path(u"nast1111.db0"_s), folder.codesPath(1111));
    writeExtremeYear(fx.root() + u"/DBF/omra2026.dbf"_s);

    ui::ScriptedUi ui;
    Session s(fx.root(), ui);
    report::PrintoutRegistry registry;
    print::addListingPrintouts(registry, &s);
    const QString out = QStringLiteral(OMRA_PROGRAM_DIR) + u"/../listings-png"_s;
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    for (const int year : {1111, 2026}) {
        s.year.reset();
        s.year = store::OpenYear::open(folder, year);
        for (const print::ListingEntry &e : print::listingEntries()) {
            SCOPED_TRACE(QString(e.name + u' ' + QString::number(year)).toStdString());
            QVariantMap options{{u"year"_s, QString::number(year)}};
            if (e.ask == print::ListingAsk::Column)
                options.insert(u"code"_s, u"1400"_s);
            if (e.ask == print::ListingAsk::Register)
                options.insert(u"register"_s, u"P"_s);
            const report::PrintOutcome o = print::makeDocument(*registry.find(e.name), {fx.root(), options, {}});
            ASSERT_TRUE(o.ok) << o.messages.join(u'\n').toStdString();
            EXPECT_TRUE(o.messages.isEmpty()) << o.messages.join(u'\n').toStdString();
            ASSERT_FALSE(o.document.pages.empty());
            for (size_t p = 0; p < o.document.pages.size(); ++p)
                EXPECT_TRUE(report::writePng(o.document, int(p), u"%1/%2-%3-%4.png"_s.arg(out, e.name).arg(year).arg(p + 1), 100));
        }
    }

    // The widest amount keeps the size the journal's columns were measured for.
    for (const char16_t *name : {u"dennik1", u"dennik2"}) {
        const QString n = QString::fromUtf16(name);
        SCOPED_TRACE(n.toStdString());
        const report::PrintOutcome o = print::makeDocument(*registry.find(n), {fx.root(), {{u"year"_s, u"2026"_s}}, {}});
        ASSERT_TRUE(o.ok);
        const QHash<QString, double> sizes = elementSizes(fx.path(u"layouts/"_s + n + u".xml"_s));
        int widest = 0;
        for (const report::DrawItem &it : o.document.pages[0].items) {
            if (it.kind != report::DrawItem::Kind::Text || it.text != kWidest.toString())
                continue;
            ++widest;
            ASSERT_TRUE(sizes.contains(it.element)) << it.element.toStdString();
            EXPECT_EQ(it.font.size, sizes.value(it.element)) << it.element.toStdString();
        }
        // On its line, and in the page's sums and the sums carried on, except in the cash
        // receipts and column 14, where line 3 brings the sums back to 0.
        EXPECT_EQ(widest, n == u"dennik1"_s ? 6 + 2 * 5 : 31 + 2 * 30);
    }
}
