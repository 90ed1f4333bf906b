// Reading MT940 statements: the envelope or none, the two ways banks structure :86:, reversals,
// the code page of the file, several statements in one, and the files that must be refused.
#include "bank/camt.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {
namespace {

ReadResult fixture(const char *name)
{
    return readStatementFile(QStringLiteral(OMRA_SOURCE_DIR "/tests/bank/statements/") + QString::fromLatin1(name));
}

TEST(Mt940, EnvelopeWithQuestionMarkSubfieldsTwoDays)
{
    const ReadResult r = fixture("mt940_envelope_subfields_two_days.sta");
    ASSERT_EQ(r.statements.size(), 2) << r.error.toStdString();
    const Statement &first = r.statements[0];
    EXPECT_EQ(first.messageVersion, u"MT940"_s);
    EXPECT_EQ(first.id, u"VYPIS0105/00001/001"_s);
    EXPECT_EQ(first.iban, u"SK3112000000198742637541"_s);
    EXPECT_EQ(first.currency, u"EUR"_s);
    EXPECT_EQ(first.closingBalance, Money::fromCents(111930));
    EXPECT_EQ(first.closingDate, QDate(2026, 1, 5));
    ASSERT_EQ(first.entries.size(), 2);
    const StatementEntry &gift = first.entries[0], &fee = first.entries[1];
    EXPECT_EQ(gift.date, QDate(2026, 1, 5));
    EXPECT_EQ(gift.amount, Money::fromCents(12050));
    EXPECT_EQ(gift.reference, u"2601050000123"_s);
    EXPECT_EQ(gift.counterpartyName, u"JÁN NOVÁK"_s);
    EXPECT_EQ(gift.counterpartyAccount, u"SK1209000000000011112222"_s);   // ?38 over ?31 split by a line
    EXPECT_EQ(gift.remittance, u"Dar na opravu organa"_s);
    EXPECT_EQ(fee.amount, Money::fromCents(-120));
    EXPECT_EQ(fee.reference, u"00001/001 20260105#2"_s);   // NONREF, no bank reference: number, day, place
    EXPECT_EQ(fee.remittance, u"Poplatok za vedenie účtu"_s);
    EXPECT_EQ(r.statements[1].entries[0].counterpartyName, u"Elektro s.r.o."_s);
    EXPECT_EQ(r.statements[1].closingBalance, Money::fromCents(107430));

    // Downloaded again, the message's reference made anew: the fee keeps its reference.
    QFile f(QStringLiteral(OMRA_SOURCE_DIR "/tests/bank/statements/mt940_envelope_subfields_two_days.sta"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ReadResult again = readMt940(f.readAll().replace(":20:VYPIS0105", ":20:EXPORT-2"));
    ASSERT_EQ(again.statements.size(), 2) << again.error.toStdString();
    EXPECT_EQ(again.statements[0].entries[1].reference, fee.reference);
}

TEST(Mt940, KeywordsWindows1250AndReversals)
{
    const ReadResult r = fixture("mt940_keywords_cp1250_reversal.sta");
    ASSERT_EQ(r.statements.size(), 1) << r.error.toStdString();
    const Statement &s = r.statements[0];
    EXPECT_EQ(s.iban, u"SK3112000000198742637541"_s);   // the currency after the account
    EXPECT_EQ(s.currency, u"EUR"_s);
    EXPECT_EQ(s.id, u"STMT/2026/02/12/1"_s);
    const struct { Money amount; const char16_t *name, *account, *text, *ref; } expected[] = {
        {Money::fromCents(30000), u"Mária Kováčová", u"SK5602000000001234567890", u"Milodar na misie", u"BR26020200001"},
        {Money::fromCents(1200), u"", u"", u"Vrátenie platby", u"BR26020300002"},   // a debit reversed
        {Money::fromCents(-8000), u"", u"", u"Platba kartou Lekáreň u sv. Anny", u"BR26020500003"},
    };
    ASSERT_EQ(s.entries.size(), 3);
    Money sum = Money::fromCents(50000);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const StatementEntry &e = s.entries[i];
        EXPECT_EQ(e.amount, expected[i].amount);
        EXPECT_EQ(e.counterpartyName, QString::fromUtf16(expected[i].name));
        EXPECT_EQ(e.counterpartyAccount, QString::fromUtf16(expected[i].account));
        EXPECT_EQ(e.remittance, QString::fromUtf16(expected[i].text));
        EXPECT_EQ(e.reference, QString::fromUtf16(expected[i].ref));
        sum += e.amount;
    }
    EXPECT_EQ(s.closingBalance, sum);
    EXPECT_EQ(s.entries[0].date, QDate(2026, 2, 2));
}

TEST(Mt940, RefusesBrokenMessagesNamingTheLine)
{
    const QByteArray good = ":20:S1\n:25:SK3112000000198742637541\n:28C:1/1\n:60F:C260101EUR0,00\n"
                            ":61:2601050105C10,00NTRFNONREF\n:62F:C260105EUR10,00\n";
    const struct { const char *what; QByteArray from, to; QString message; } cases[] = {
        {"bad movement", ":61:2601050105C10,00NTRF", ":61:2601050105X10,00NTRF", u"(riadok 5) nie je platný pohyb"_s},
        {"bad day", ":61:260105", ":61:261305", u"nie je platný dátum"_s},
        {"three decimals", "C10,00NTRF", "C10,001NTRF", u"nie je platná suma: „10,001“"_s},
        {"no closing", ":62F:C260105EUR10,00\n", "", u"chýba konečný zostatok"_s},
        {"bad closing", ":62F:C260105EUR10,00", ":62F:C2601EUR10,00", u"riadku 6 nie je platný konečný zostatok"_s},
        {"no account", ":25:SK3112000000198742637541\n", "", u"chýba účet"_s},
        {"no statement", ":20:S1\n", "", u"neobsahuje žiadny výpis"_s},
    };
    ASSERT_EQ(readMt940(good).statements.size(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = good;
        file.replace(c.from, c.to);
        const ReadResult r = readMt940(file);
        EXPECT_TRUE(r.statements.isEmpty());
        EXPECT_TRUE(r.error.contains(c.message)) << r.error.toStdString();
    }
    EXPECT_TRUE(readStatementData("nič z toho").error.contains(u"ani MT940"_s));
}

} // namespace
} // namespace omra::bank
