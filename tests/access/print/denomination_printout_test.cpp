/*
 * Fills a list of banknotes and coins, runs it through its XML layout and compares the texts on
 * the resulting page with amounts worked out by hand. One test covers the sums of the euro and
 * crown variants, the other the comparison with the balance of the cash book, which appears only
 * after setBook(). Layout messages count as failures, so a broken expression in a layout shows up
 * here too. When OMRA_PNG_DIR is set, pages are also written there as pictures to look at.
 */
#include "access/print/denomination_printout.h"
#include "platform/report/renderer.h"
#include "support/denomination_rows.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using omra::testing::rowOf;
using namespace Qt::Literals::StringLiterals;

TEST(DenominationList, PrintsBothVariants)
{
    // Three notes of 500 make 1 500,00, and the free amount of 257 cents brings the total to 1
    // 502,57. For crowns 3 times 20 gives 60,00 and the total 62,57. Thousands are set apart by a
    // no-break space, so an ordinary space would not match.
    struct Case { DenominationVariant variant; QString count; int64_t n; QStringList shown; } cases[] = {
        {DenominationVariant::Euro, u"e500"_s, 3, {u"500 €"_s, u"1 c"_s, u"1\u00A0500,00"_s, u"1\u00A0502,57 €"_s}},
        {DenominationVariant::Crown, u"pe20"_s, 3, {u"5000 Sk"_s, u"50 h"_s, u"60,00"_s, u"62,57 Sk"_s}},
    };
    for (const Case &c : cases) {
        DenominationList l(c.variant);
        l.setCount(rowOf(l, c.count), c.n);
        l.setFreeAmount(0, Money::fromCents(257));
        const QString name = denominationLayoutName(c.variant);
        const report::Document doc = runDenominationLayout(
            QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/"_s + name + u".xml"_s, l, nullptr,
            QDate(2026, 3, 1), QString());
        EXPECT_TRUE(doc.messages.isEmpty()) << doc.messages.join(u'\n').toStdString();
        // Stops the test on a wrong page count, since pages[0] is read next.
        ASSERT_EQ(doc.pages.size(), 1u) << name.toStdString();
        QStringList texts;
        for (const report::DrawItem &item : doc.pages[0].items)
            texts << item.text;
        for (const QString &t : c.shown + QStringList{u"Peňažný lístok"_s, u"Spolu:"_s, u"Dátum: 01.03.2026"_s})
            EXPECT_TRUE(texts.contains(t)) << name.toStdString() << ": " << t.toStdString();
        if (const QString dir = qEnvironmentVariable("OMRA_PNG_DIR"); !dir.isEmpty())
            report::writePng(doc, 0, dir + u'/' + name + u".png"_s, 100);
    }
}

TEST(DenominationList, PrintsTheBookAndTheDifferenceOnlyWhenARegisterIsChosen)
{
    for (DenominationVariant variant : {DenominationVariant::Euro, DenominationVariant::Crown}) {
        const QString name = denominationLayoutName(variant);
        for (const QString &dir : {u"/data/layouts/"_s, u"/data/tlac0/"_s}) {
            // Both folders hold a layout for each variant; the file in tlac0 has an underscore
            // after the name.
            const QString file = QStringLiteral(OMRA_SOURCE_DIR) + dir + name + (dir.contains(u"tlac0"_s) ? u"_"_s : QString()) + u".xml"_s;
            DenominationList l(variant);
            l.setFreeAmount(0, Money::fromCents(10000));
            // The list is captured by reference, so each call prints its state at that moment:
            // first without a book, then with one.
            auto texts = [&] {
                const report::Document doc = runDenominationLayout(file, l, nullptr, QDate(2026, 3, 1), QString());
                EXPECT_TRUE(doc.messages.isEmpty()) << doc.messages.join(u'\n').toStdString();
                QStringList out;
                for (const report::DrawItem &item : doc.pages.at(0).items)
                    out << item.text;
                if (const QString png = qEnvironmentVariable("OMRA_PNG_DIR"); !png.isEmpty() && l.book())
                    report::writePng(doc, 0, png + u'/' + name + u"-kniha.png"_s, 100);
                return out;
            };
            EXPECT_FALSE(texts().contains(u"Rozdiel:"_s)) << file.toStdString();
            // The counted 100,00 less the 125,50 of the book gives the difference -25,50.
            l.setBook(CashBookCheck{u"P1"_s, Money::fromCents(12550), QDate(2026, 2, 28)});
            const QStringList shown = texts();
            const QString unit = variant == DenominationVariant::Euro ? u" €"_s : u" Sk"_s;
            EXPECT_TRUE(shown.contains(u"Rozdiel:"_s)) << file.toStdString();
            EXPECT_TRUE(shown.contains(u"Stav podľa denníka, pokladňa P1, k 28.02.2026:"_s)) << file.toStdString();
            EXPECT_TRUE(shown.contains(u"125,50"_s + unit)) << file.toStdString();
            EXPECT_TRUE(shown.contains(u"-25,50"_s + unit)) << file.toStdString();
        }
    }
}
