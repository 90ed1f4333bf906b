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
