// The printed aids on a real program folder: their layouts, the user's copies made from the
// shipped factory copies, and the values a worksheet receives.
#include "print/form_customization.h"
#include "print/layout_files.h"
#include "print/printing.h"
#include "platform/report/printouts.h"
#include "statements/print/aid_printouts.h"
#include "store/open_year.h"
#include "support/program_fixture.h"

#include <QFile>

using namespace omra;

namespace {

// Every text of the laid-out pages, one string.
QString textOf(const report::Document &d)
{
    QStringList all;
    for (const report::Page &p : d.pages)
        for (const report::DrawItem &item : p.items)
            all << item.text;
    // The separator keeps the end of one item from running into the next, so a phrase searched for
    // in the result has to lie within a single item.
    return all.join(u'|');
}

} // namespace

TEST(AidPrintouts, EveryAidPrintsItsYearAndTheButtonsEditTheCopiesThatPrint)
{
    omra::testing::ProgramFixture f(2025);
    ui::ScriptedUi ui(true);
    Session s(f.root(), ui);
    s.year = store::OpenYear::open(s.folder, 2025);
    s.clock = [] { return QDate(2026, 3, 5); };
    report::PrintoutRegistry registry;
    statements::addAidPrintouts(registry, &s);
    for (const char16_t *name : {u"dp12", u"dp13", u"dp14", u"dp15", u"dp16", u"dp17", u"dp18", u"dp19", u"dp20",
                                 u"dp21b", u"dp24", u"dp25", u"uzno22"}) {
        const report::Printout *p = registry.find(QString::fromUtf16(name));
        ASSERT_TRUE(p && p->preview) << QString::fromUtf16(name).toStdString();
        // The open year's, as the menu and the layout editor's preview print it.
        report::PrintRequest req;
        req.programDir = f.root();
        req.prepared = p->preview;
        const report::PrintOutcome o = print::makeDocument(*p, req);
        EXPECT_TRUE(o.ok && o.messages.isEmpty()) << QString::fromUtf16(name).toStdString() << " "
                                                  << o.messages.join(u' ').toStdString();
        EXPECT_TRUE(textOf(o.document).contains(u"od 01.01.2025 do 31.12.2025"_s)) << QString::fromUtf16(name).toStdString();
    }

    // The buttons of "Úprava formulárov" make the copies from tlac0, and the aids print them.
    for (const auto &[labelText, layout] : {std::pair{u"Účtovná závierka (UZNO)"_s, u"uzno22"_s},
                                        std::pair{u"Pomôcka k DPPO 2025"_s, u"dp25"_s},
                                        std::pair{u"Pomôcka k DPPO 2024"_s, u"dp24"_s}}) {
        const QString label = labelText;
        const auto &forms = print::customizableForms();
        const auto form = std::find_if(forms.begin(), forms.end(), [&](const auto &x) { return x.label == label; });
        ASSERT_NE(form, forms.end()) << label.toStdString();
        const print::CopyResult made = print::prepareFormForEditing(f.root(), *form);
        ASSERT_EQ(made.error, QString());
        EXPECT_EQ(print::layoutToRun(f.root(), layout), made.path);
        QFile file(made.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray xml = file.readAll();
        file.close();
        xml.replace("Pomôcka k ", "Moja pomôcka k ");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();
        report::PrintRequest req;
        req.programDir = f.root();
        req.prepared = registry.find(layout)->preview;
        const report::PrintOutcome o = print::makeDocument(*registry.find(layout), req);
        EXPECT_TRUE(textOf(o.document).contains(u"Moja pomôcka k "_s)) << layout.toStdString();
    }
}

TEST(AidPrintouts, ExactTaxLinesPrintToTheCentRoundedHalfUp)
{
    // The tax lines from 2020 on are exact ("12,345", "1 200 000,0024" used to print so), while
    // the return is filled in euros and cents rounded mathematically, as row L rounds the tax.
    struct Case { int64_t units; int scale; const char16_t *printed; } cases[] = {
        {15595248165, 4, u"1\u00A0559\u00A0524,82"},
        {12345, 3, u"12,35"},
        {12344, 3, u"12,34"},
        {12000000024, 4, u"1\u00A0200\u00A0000,00"},
        {49995, 4, u"5,00"},
        {-5, 1, u"-0,50"},
        {0, 0, u"0,00"},
    };
    for (const Case &c : cases) {
        NamedValues v;
        v.setDecimal(u"dp1050"_s, Decimal::fromUnits(c.units, c.scale));
        EXPECT_EQ(statements::aidLayoutValues(v).value(u"dp1050x"_s).toString(), QString::fromUtf16(c.printed)) << c.units;
    }
    NamedValues m;
    m.setMoney(u"dp500"_s, Money::fromCents(-50));
    const QVariantMap map = statements::aidLayoutValues(m);
    EXPECT_FALSE(map.contains(u"dp500x"_s));
    EXPECT_EQ(map.value(u"dp500"_s).value<Money>(), Money::fromCents(-50));
}
