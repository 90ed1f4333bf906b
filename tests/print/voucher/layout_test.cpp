/*
 * Renders the real voucher layouts from the source tree with made-up vouchers and looks for the
 * expected texts on the pages. The fixture supplies the two inputs of runVoucherLayout, a job with
 * three vouchers and an identification table with one row, and each test changes the job before it
 * runs. A last test, which needs no data, compares the factory copies with the standard layouts.
 */
#include "print/voucher/layout_data.h"

#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::print;
using namespace Qt::Literals::StringLiterals;

namespace {

QString layoutFile(const QString &name)
{
    return QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/"_s + name + u".xml"_s;
}

// Writes the pages as PNG files when OMRA_PNG_DIR is set, to look at them.
void keepPages(const report::Document &doc, const QString &name)
{
    const QString dir = qEnvironmentVariable("OMRA_PNG_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    for (int i = 0; i < int(doc.pages.size()); ++i)
        report::writePng(doc, i, dir + u'/' + name + u'-' + QString::number(i + 1) + u".png"_s, 100);
}

// Leaves out lines, frames and empty texts, so a check for a text means that it was really drawn
// as one piece.
QStringList pageTexts(const report::Page &page)
{
    QStringList out;
    for (const report::DrawItem &item : page.items)
        if (item.kind == report::DrawItem::Kind::Text && !item.text.isEmpty())
            out << item.text;
    return out;
}

class VoucherLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The table gets just one row, filled below with the parish's name, address and numbers.
        // The field nazov1 is left blank.
        dbf::Table::create(dir.filePath(u"udaje.dbf"_s), {
            dbf::FieldDef::text(u"nazov1"_s, 40), dbf::FieldDef::text(u"farnost"_s, 50),
            dbf::FieldDef::text(u"adresa1"_s, 40), dbf::FieldDef::text(u"adresa2"_s, 40),
            dbf::FieldDef::number(u"ico"_s, 8), dbf::FieldDef::number(u"dic"_s, 10),
            dbf::FieldDef::number(u"tlac2"_s, 1)});
        udaje = dbf::Table::open(dir.filePath(u"udaje.dbf"_s));
        const int r = udaje->appendBlank();
        udaje->setText(0, u"farnost"_s, u"Rímskokatolícka farnosť sv. Ľudmily Ťahanovce"_s);
        udaje->setText(0, u"adresa1"_s, u"Čierna ulica 12"_s);
        udaje->setText(0, u"adresa2"_s, u"040 15 Košice"_s);
        udaje->setInteger(0, u"ico"_s, 31234567);
        udaje->setInteger(0, u"dic"_s, 2021234567);
        udaje->commit(r);

        // The last value switches on the dual display, which the conversion line expected in the
        // test depends on.
        job.range = {15, 17, u"P1"_s, true};
        // The first amount, 1 999 999,99, and its long wording show whether wide values fit their
        // fields. The third voucher has an empty name, and as the third it decides between one
        // sheet and two.
        job.vouchers = {
            {u"Príjmový"_s, u"P1-15"_s, u"/2025"_s, QDate(2025, 3, 5), u"7"_s, u"Prijaté od:"_s,
             u"Zbierka na opravu strechy kostola – ďakujeme"_s, u"Veriaci farnosti Ťahanovce"_s,
             Money::fromCents(199999999),
             u"Jeden milión deväťsto deväťdesiatdeväťtisíc deväťsto deväťdesiatdeväť 99/100"_s, u"€"_s},
            {u"Výdavkový"_s, u"P1-16"_s, u"/2025"_s, QDate(2025, 3, 6), u"8"_s, u"Vyplatené (komu):"_s,
             u"Nákup sviec"_s, u"Žltá žaba, s.r.o."_s, Money::fromCents(20001), u"Dvesto  1/100"_s, u"€"_s},
            {u"Príjmový"_s, u"P1-17"_s, u"/2025"_s, QDate(2025, 3, 7), u"9"_s, u"Prijaté od:"_s,
             u"Vrátenie preplatku"_s, u""_s, Money::fromCents(700), u"Sedem"_s, u"€"_s},
        };
    }

    // Members are destroyed in reverse order, so the table is closed before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<dbf::Table> udaje;
    VoucherPrintJob job;
};

} // namespace

TEST_F(VoucherLayout, PrintsTwoOrThreeVouchersOnASheet)
{
    // Three vouchers need two pages at two to a sheet and one page at three to a sheet.
    struct Case { const char16_t *layout; size_t pages; } cases[] = {{u"doklad", 2}, {u"doklad3", 1}};
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.layout);
        job.layout = name;
        const report::Document doc = runVoucherLayout(layoutFile(name), job, *udaje, 1, dir.path());
        // Done before the checks, so the pictures are there to look at when a check fails.
        keepPages(doc, name);
        EXPECT_TRUE(doc.messages.isEmpty()) << name.toStdString() << ": " << doc.messages.join(u'\n').toStdString();
        ASSERT_EQ(doc.pages.size(), c.pages) << name.toStdString();
        const QStringList first = pageTexts(doc.pages[0]);
        // All these texts come from the first two vouchers or the identification row, so they are
        // on page one in both layouts. Amounts use a non-breaking space between thousands. The
        // conversion is 1 999 999,99 × 30,1260 = 60 251 999,69874, rounded to 60 251 999,70.
        for (const QString &t : {u"Príjmový pokladničný doklad"_s, u"Výdavkový pokladničný doklad"_s,
                                 u"P1-15/2025"_s, u"05.03.2025"_s, u"1\u00A0999\u00A0999,99"_s,
                                 u"Rímskokatolícka farnosť sv. Ľudmily Ťahanovce"_s, u"IČO: 31234567   DIČ: 2021234567"_s,
                                 u"Prijaté od:"_s, u"Vyplatené (komu):"_s, u"Žltá žaba, s.r.o."_s,
                                 u"Prepočet: 60\u00A0251\u00A0999,70 Sk (konverzný kurz 30,1260 Sk/€)"_s})
            EXPECT_TRUE(first.contains(t)) << name.toStdString() << ": " << t.toStdString();
    }
}

TEST_F(VoucherLayout, RunsOnAnEmptySet)
{
    job.vouchers.clear();
    job.layout = u"doklad"_s;
    const report::Document doc = runVoucherLayout(layoutFile(u"doklad"_s), job, *udaje, 1, dir.path());
    EXPECT_TRUE(doc.messages.isEmpty());
    // Whether an empty set gives no page or one blank page is left open; it must only run without
    // messages.
    EXPECT_LE(doc.pages.size(), 1u);
}

// A factory copy that drifts from its standard layout would change the printout as soon as the
// user opens it for customizing.
TEST(VoucherLayoutFiles, FactoryCopiesMatchTheStandardLayouts)
{
    for (const char16_t *n : {u"doklad", u"doklad3", u"penleur", u"penlist"}) {
        const QString name = QString::fromUtf16(n);
        report::Layout standard = report::Layout::fromFile(layoutFile(name));
        const report::Layout copy = report::Layout::fromFile(
            QStringLiteral(OMRA_SOURCE_DIR) + u"/data/tlac0/"_s + name + u"_.xml"_s);
        EXPECT_EQ(copy.name, name + u'_');
        // The trailing underscore is the one difference allowed. Taking over the copy's name keeps
        // it from deciding the comparison.
        standard.name = copy.name;
        EXPECT_TRUE(standard == copy) << name.toStdString();
    }
}
