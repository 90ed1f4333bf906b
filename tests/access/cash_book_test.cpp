// The cash book beside the count: a register's balance over its lines up to the day, and the
// difference from the counted total, which leaves the counted amounts as they are.
#include "access/cash_book.h"
#include "access/denomination.h"

#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {
namespace {

using testing::addRecord;
using testing::eur;

TEST(CashBook, BalanceUpToTheDayAndTheDifference)
{
    testing::YearSession y;
    y.addRegister(u"P", 10000);
    y.addRegister(u"P1", 500);
    y.addRegister(u"B", 99900);
    dbf::Table &j = y.journal();
    addRecord(j, {{u"datum", QDate(2026, 3, 1)}, {u"ucet", u"P"}, {u"pokl_p", eur(2550)}});
    addRecord(j, {{u"datum", QDate(2026, 3, 2)}, {u"ucet", u"P"}, {u"pokl_v", eur(1000)}});
    addRecord(j, {{u"datum", QDate(2026, 3, 2)}, {u"ucet", u"P1"}, {u"pokl_p", eur(700)}});
    addRecord(j, {{u"datum", QDate(2026, 3, 9)}, {u"ucet", u"P"}, {u"pokl_p", eur(99900)}});   // after the day
    addRecord(j, {{u"ucet", u"P"}, {u"pokl_v", eur(50)}});                                      // no date: counts

    EXPECT_EQ(cashRegisters(*y.s.year), (QStringList{u"P"_s, u"P1"_s}));
    EXPECT_EQ(cashBookBalance(*y.s.year, u"P"_s, QDate(2026, 3, 5)), eur(10000 + 2550 - 1000 - 50));
    EXPECT_EQ(cashBookBalance(*y.s.year, u"P1"_s, QDate(2026, 3, 5)), eur(1200));

    DenominationList list(DenominationVariant::Euro);
    list.setCount(0, 1);   // 500 €
    EXPECT_FALSE(list.difference());
    const QVariantMap counted = list.values();
    list.setBook(CashBookCheck{u"P"_s, eur(11500), QDate(2026, 3, 5)});
    EXPECT_EQ(list.total(), eur(50000));
    EXPECT_EQ(list.difference(), eur(50000 - 11500));
    const QVariantMap v = list.values();
    EXPECT_EQ(v.value(u"pokladna"_s).toString(), u"P"_s);
    EXPECT_TRUE(v.value(u"kniha"_s).toBool());
    for (const Denomination &d : list.rows()) {   // the count itself is untouched by the book
        EXPECT_EQ(v.value(d.countName), counted.value(d.countName));
        EXPECT_EQ(v.value(d.amountName), counted.value(d.amountName));
    }
    EXPECT_EQ(v.value(u"pc"_s), counted.value(u"pc"_s));
}

TEST(CashBook, ACountIsComparedOnlyWithABookOfItsCurrency)
{
    testing::YearSession y;
    const struct { const char16_t *naz, *mena, *currency; } registers[] = {
        {u"P", u"€", u"EUR"}, {u"P1", u"Sk", u"SKK"}, {u"P2", u"", u"EUR"}, {u"P3", u"SKK", u"SKK"}, {u"P4", u"EUR", u"EUR"}};
    for (const auto &r : registers) {
        y.addRegister(r.naz, 0);
        y.registers().setText(y.s.year->registerRow(QString::fromUtf16(r.naz)), u"mena"_s, QString::fromUtf16(r.mena));
    }
    y.registers().commitAll();
    for (const auto &r : registers)
        EXPECT_EQ(bookCurrency(*y.s.year, QString::fromUtf16(r.naz)), QString::fromUtf16(r.currency)) << QString::fromUtf16(r.naz).toStdString();
    EXPECT_EQ(cashRegisters(*y.s.year, u"EUR"_s), (QStringList{u"P"_s, u"P2"_s, u"P4"_s}));
    EXPECT_EQ(cashRegisters(*y.s.year, u"SKK"_s), (QStringList{u"P1"_s, u"P3"_s}));
}

} // namespace
} // namespace omra::access
