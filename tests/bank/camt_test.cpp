// Reading bank statements in camt.053: the versions in use, the signs, batches of transactions
// and the files that must be refused.
#include "bank/camt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {
namespace {

// Wraps entries in a complete statement of the given version. The default account is written with
// blanks, so the reader has to remove them. The three values are put in by one arg call, so a
// percent sign with a digit inside the entries would not be taken for a placeholder.
QByteArray document(const QString &version, const QString &entries, const QString &account = u"SK31 1200 0000 1987 4263 7541"_s)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.%1\"><BkToCstmrStmt>"
             "<GrpHdr><MsgId>1</MsgId><CreDtTm>2026-02-01T08:00:00</CreDtTm></GrpHdr>"
             "<Stmt><Id>S1</Id><Acct><Id><IBAN>%2</IBAN></Id><Ccy>EUR</Ccy></Acct>"
             "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-01</Dt></Dt></Bal>"
             "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Dt><Dt>2026-01-31</Dt></Dt></Bal>"
             "%3</Stmt></BkToCstmrStmt></Document>"_s)
        .arg(version, account, entries)
        .toUtf8();
}

// A credit in the shape of .02 (status as text, names under the party) and a debit in the shape
// of .08 (status as a code, names under Pty, the time of booking).
const QString kCredit02 =
    u"<Ntry><Amt Ccy=\"EUR\">120.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
    "<BookgDt><Dt>2026-01-05</Dt></BookgDt><AcctSvcrRef>R-1</AcctSvcrRef>"
    "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Ján  Novák</Nm></Dbtr><DbtrAcct><Id><IBAN>SK12 0900 0000 0000 1111 2222</IBAN></Id></DbtrAcct></RltdPties>"
    "<RmtInf><Ustrd>Dar na</Ustrd><Ustrd>opravu organa</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"_s;
// The account is a plain number under Othr instead of an IBAN. The refusal test cuts or alters
// exact pieces of this text, so a change to the spelling of the amount or the booking date must be
// made there too; otherwise the replacement finds nothing and the entry stays valid.
const QString kDebit08 =
    u"<Ntry><Amt Ccy=\"EUR\">45.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
    "<BookgDt><DtTm>2026-01-07T10:15:00</DtTm></BookgDt><AcctSvcrRef>R-2</AcctSvcrRef>"
    "<NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>Elektro s.r.o.</Nm></Pty></Cdtr><CdtrAcct><Id><Othr><Id>123456/0200</Id></Othr></Id></CdtrAcct></RltdPties>"
    "<RmtInf><Ustrd>Faktúra 7</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"_s;

TEST(Camt053, ReadsEveryVersionWithSignsPartiesAndClosingBalance)
{
    for (const QString &v : {u"02"_s, u"04"_s, u"08"_s}) {
        SCOPED_TRACE(v.toStdString());
        const ReadResult r = readCamt053(document(v, kCredit02 + kDebit08));
        ASSERT_EQ(r.statements.size(), 1) << r.error.toStdString();
        const Statement &s = r.statements[0];
        EXPECT_EQ(s.iban, u"SK3112000000198742637541"_s);
        EXPECT_EQ(s.closingBalance, Money::fromCents(-1250));
        ASSERT_EQ(s.entries.size(), 2);
        const StatementEntry &c = s.entries[0], &d = s.entries[1];
        EXPECT_EQ(c.amount, Money::fromCents(12050));
        EXPECT_EQ(c.date, QDate(2026, 1, 5));
        EXPECT_EQ(c.counterpartyName, u"Ján Novák"_s);
        EXPECT_EQ(c.counterpartyAccount, u"SK1209000000000011112222"_s);
        EXPECT_EQ(c.remittance, u"Dar na opravu organa"_s);
        EXPECT_EQ(c.reference, u"R-1"_s);
        EXPECT_EQ(d.amount, Money::fromCents(-4500));
        EXPECT_EQ(d.date, QDate(2026, 1, 7));
        EXPECT_EQ(d.counterpartyName, u"Elektro s.r.o."_s);   // the creditor of a debit
        EXPECT_EQ(d.counterpartyAccount, u"123456/0200"_s);
    }
}

TEST(Camt053, BatchGivesOneMovementPerTransaction)
{
    const QString batch =
        u"<Ntry><Amt Ccy=\"EUR\">30.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2026-01-10</Dt></BookgDt><AcctSvcrRef>B-9</AcctSvcrRef>"
        "<NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>"
        "<TxDtls><AmtDtls><TxAmt><Amt Ccy=\"EUR\">10.00</Amt></TxAmt></AmtDtls><RltdPties><Dbtr><Nm>A</Nm></Dbtr></RltdPties></TxDtls>"
        "<TxDtls><Amt Ccy=\"EUR\">20.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><RltdPties><Dbtr><Nm>B</Nm></Dbtr></RltdPties></TxDtls>"
        "</NtryDtls></Ntry>"_s;
    const ReadResult r = readCamt053(document(u"02"_s, batch));
    ASSERT_EQ(r.statements.size(), 1) << r.error.toStdString();
    ASSERT_EQ(r.statements[0].entries.size(), 2);
    EXPECT_EQ(r.statements[0].entries[0].amount, Money::fromCents(1000));
    EXPECT_EQ(r.statements[0].entries[1].amount, Money::fromCents(2000));
    EXPECT_EQ(r.statements[0].entries[0].reference, u"B-9/1"_s);
    EXPECT_EQ(r.statements[0].entries[1].reference, u"B-9/2"_s);
    EXPECT_EQ(r.statements[0].entries[1].label, u"položka 1/2"_s);

    QString wrongSum = batch;
    wrongSum.replace(u"20.00"_s, u"25.00"_s);
    EXPECT_TRUE(readCamt053(document(u"02"_s, wrongSum)).statements.isEmpty());
}

TEST(Camt053, RefusesBadFilesNamingTheEntry)
{
    QString noAmount = kDebit08;
    noAmount.replace(u"<Amt Ccy=\"EUR\">45.00</Amt>"_s, QString());
    QString noDate = kDebit08;
    noDate.replace(u"<BookgDt><DtTm>2026-01-07T10:15:00</DtTm></BookgDt>"_s, QString());
    QString badAmount = kDebit08;
    badAmount.replace(u"45.00"_s, u"45,00"_s);
    auto booked = [](const QString &date) {
        QString e = kCredit02;
        return e.replace(u"<Dt>2026-01-05</Dt>"_s, date);
    };
    // Bytes that are no UTF-8 on the fifth line, after four good ones.
    QByteArray badBytes = document(u"02"_s, kCredit02);
    badBytes.replace("<GrpHdr>", "\n\n\n<GrpHdr>");
    badBytes.replace("Dar na", "Dar \xff\xfe na");
    const QByteArray deep = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">" + QByteArray("<a>").repeated(400000);
    const struct { const char *what; QByteArray file; QString message; } cases[] = {
        {"not xml", "Toto nie je XML", u"nie je platný XML"_s},
        {"cut short", document(u"02"_s, kCredit02).left(300), u"nie je platný XML"_s},
        {"another message", QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\"><CstmrCdtTrfInitn/></Document>"),
         u"nie je bankový výpis vo formáte camt.053 (správa pain.001.001.03)"_s},
        {"no amount", document(u"02"_s, kCredit02 + noAmount), u"položka 2 (R-2) chýba suma"_s},
        {"no date", document(u"02"_s, noDate), u"položka 1 (R-2) chýba dátum"_s},
        {"bad amount", document(u"02"_s, badAmount), u"nie je platná suma"_s},
        {"no such day", document(u"02"_s, booked(u"<Dt>2025-02-30</Dt>"_s)), u"položka 1 (R-1) nie je platný dátum zaúčtovania: „2025-02-30“"_s},
        {"no such month", document(u"02"_s, booked(u"<Dt>2025-13-01</Dt>"_s)), u"nie je platný dátum zaúčtovania: „2025-13-01“"_s},
        {"date-time as a date", document(u"02"_s, booked(u"<Dt>2025-01-05T10:00:00</Dt>"_s)),
         u"nie je platný dátum zaúčtovania: „2025-01-05T10:00:00“"_s},
        {"no such date-time", document(u"02"_s, booked(u"<DtTm>2025-02-30T10:00:00</DtTm>"_s)),
         u"nie je platný dátum zaúčtovania: „2025-02-30T10:00:00“"_s},
        {"not utf-8", badBytes, u"na riadku 5 sú znaky, ktoré nie sú v kódovaní UTF-8"_s},
        {"nested deeper than a statement", deep, u"vnorené hlbšie ako 64 úrovní"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readCamt053(c.file);
        EXPECT_TRUE(r.statements.isEmpty());
        EXPECT_TRUE(r.error.contains(c.message)) << r.error.toStdString();
    }
    // A file that is not there is told with its reason in Slovak.
    const ReadResult missing = readStatementFile(u"/nikde/vypis.xml"_s);
    EXPECT_TRUE(missing.statements.isEmpty());
    EXPECT_EQ(missing.error, u"Súbor /nikde/vypis.xml sa nedá otvoriť: súbor alebo priečinok neexistuje"_s);
}

TEST(Camt053, RefusesWhatIsNoFileAndFilesLargerThanAnyStatement)
{
    QTemporaryDir dir;
    QFile big(dir.filePath(u"velky.xml"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxStatementBytes + 1));   // sparse: nothing is written
    big.close();
    const struct { QString path, message; } cases[] = {
        {u"/dev/zero"_s, u"/dev/zero nie je súbor s bankovým výpisom"_s},
        {dir.path(), u"nie je súbor s bankovým výpisom"_s},
        {big.fileName(), u"je väčší ako 50 MB"_s},
    };
    for (const auto &c : cases) {
        const ReadResult r = readStatementFile(c.path);
        EXPECT_TRUE(r.statements.isEmpty()) << c.path.toStdString();
        EXPECT_TRUE(r.error.contains(c.message)) << r.error.toStdString();
    }
}

TEST(Camt053, SeveralStatementsPendingEntriesAndFeesWithoutReference)
{
    // Two daily statements in one file; the second holds a pending credit and a fee the bank
    // gave no reference.
    const QString pending = kCredit02;
    QString fee = u"<Ntry><Amt Ccy=\"EUR\">1.20</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
                  "<BookgDt><Dt>2026-01-31</Dt></BookgDt><AddtlNtryInf>Poplatok za vedenie účtu</AddtlNtryInf></Ntry>"_s;
    QString file = QString::fromUtf8(document(u"08"_s, kDebit08));
    QString second = file.mid(file.indexOf(u"<Stmt>"_s), file.indexOf(u"</Stmt>"_s) + 7 - file.indexOf(u"<Stmt>"_s));
    second.replace(u"<Id>S1</Id>"_s, u"<Id>S2</Id><ElctrncSeqNb>7</ElctrncSeqNb>"_s);
    second.replace(kDebit08, QString(pending).replace(u"<Sts>BOOK</Sts>"_s, u"<Sts><Cd>PDNG</Cd></Sts>"_s) + fee);
    file.replace(u"</Stmt>"_s, u"</Stmt>"_s + second);
    const ReadResult r = readCamt053(file.toUtf8());
    ASSERT_EQ(r.statements.size(), 2) << r.error.toStdString();
    EXPECT_EQ(r.statements[0].id, u"S1"_s);
    EXPECT_EQ(r.statements[1].id, u"S2"_s);
    EXPECT_EQ(r.statements[1].closingDate, QDate(2026, 1, 31));
    ASSERT_EQ(r.statements[1].entries.size(), 2);
    EXPECT_TRUE(r.statements[1].entries[0].pending);
    EXPECT_FALSE(r.statements[0].entries[0].pending);
    // Entries the bank has not booked, by their status in each version's form.
    const struct { const char16_t *status; bool pending, information; } statuses[] = {
        {u"<Sts>BOOK</Sts>", false, false}, {u"<Sts><Cd>BOOK</Cd></Sts>", false, false},
        {u"<Sts>PDNG</Sts>", true, false},  {u"<Sts><Cd>FUTR</Cd></Sts>", true, false},
        {u"<Sts><Cd>INFO</Cd></Sts>", true, true}, {u"", false, false},
    };
    for (const auto &c : statuses) {
        SCOPED_TRACE(QString::fromUtf16(c.status).toStdString());
        QString entry = kCredit02;
        entry.replace(u"<Sts>BOOK</Sts>"_s, QString::fromUtf16(c.status));
        const ReadResult one = readCamt053(document(u"08"_s, entry));
        ASSERT_EQ(one.statements.size(), 1) << one.error.toStdString();
        EXPECT_EQ(one.statements[0].entries[0].pending, c.pending);
        EXPECT_EQ(one.statements[0].entries[0].informationOnly, c.information);
    }
    const StatementEntry &f = r.statements[1].entries[1];
    EXPECT_EQ(f.reference, u"7 20260131#2"_s);   // the statement's number, its day and the place
    EXPECT_EQ(f.remittance, u"Poplatok za vedenie účtu"_s);
    EXPECT_EQ(f.amount, Money::fromCents(-120));
}

} // namespace
} // namespace omra::bank
