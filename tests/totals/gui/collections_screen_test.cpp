// The collections screen: the collections with money left are marked and come first, what the
// year before left to send beside what came and went; "Tlač" prints.
#include "totals/gui/collections_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals::gui {
namespace {

TEST(CollectionsScreen, MarksWhatIsLeftToSendAndPrints)
{
    CollectionBalance open{u"1410"_s, u"3710"_s, u"Zbierka na misie"_s, Money::fromCents(15000), Money::fromCents(10000),
                           QDate(2026, 3, 8), QDate(2026, 2, 20), Money::fromCents(700)};
    CollectionBalance settled{u"1420"_s, u"3720"_s, u"Charita"_s, Money::fromCents(3000), Money::fromCents(3000),
                              QDate(2026, 4, 5), QDate(2026, 4, 9), Money()};
    int printed = 0;
    CollectionsScreen d({open, settled}, [&] { ++printed; });
    QTableWidget *t = d.table();
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(0, 0)->text(), u"*"_s);
    EXPECT_EQ(t->item(0, 1)->text(), u"1410 / 3710"_s);
    EXPECT_EQ(t->item(0, 3)->text(), Money::fromCents(700).toString());
    EXPECT_EQ(t->item(0, 6)->text(), Money::fromCents(5700).toString());
    EXPECT_EQ(t->item(0, 7)->text(), u"08.03.2026"_s);
    EXPECT_TRUE(t->item(0, 2)->font().bold());
    EXPECT_EQ(t->item(1, 0)->text(), QString());
    EXPECT_FALSE(t->item(1, 2)->font().bold());
    EXPECT_TRUE(d.findChild<QLabel *>(u"summary"_s)->text().contains(Money::fromCents(5700).toString()));
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == u"Tlač"_s)
            b->click();
    EXPECT_EQ(printed, 1);
    if (const QString png = qEnvironmentVariable("OMRA_PNG_DIR"); !png.isEmpty()) {
        d.resize(800, 600);
        d.show();
        d.grab().save(png + u"/zbierky-odoslanie.png"_s);
    }
}

} // namespace
} // namespace omra::totals::gui
