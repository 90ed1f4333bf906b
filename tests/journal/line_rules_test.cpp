// The rules of a journal line: routing by movement code, line balance, document identifiers and
// numbers, entry limits, the editing summary and the pick lists.
#include "journal/editing_summary.h"
#include "journal/code_lists.h"
#include "journal/line_rules.h"
#include "support/journal_fixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::journal;
using omra::testing::cents;

// Routing is checked twice for each code, because the two functions answer different questions.
// routedField takes the side as well and gives an empty name when the code does not belong to that
// side, while routedFieldByColumn looks at the code alone. So 2500 on the receipt side gives an
// empty name from the first and v25 from the second.
TEST(LineRules, RoutesEachCodeGroupToItsColumn)
{
    // The member add holds the field expected for the code together with its side, byColumn the
    // field expected for the code by itself. Codes such as 4400, 0900, blanks and x1 expect an
    // empty string in both.
    struct Case { const char16_t *code; Side side; const char16_t *add; const char16_t *byColumn; };
    const Case cases[] = {
        {u"1200", Side::Receipt, u"prieb_p", u"prieb_p"},
        {u"1410", Side::Receipt, u"p14", u"p14"},
        {u"1300", Side::Receipt, u"p13", u"p13"},
        {u"2400", Side::Receipt, u"p24", u"p24"},
        {u"1100", Side::Payment, u"prieb_v", u"prieb_v"},
        {u"2500", Side::Payment, u"v25", u"v25"},
        {u"4300", Side::Payment, u"v43", u"v43"},
        // codes that break the table's rule route nowhere on that side
        {u"2500", Side::Receipt, u"", u"v25"},
        {u"1100", Side::Receipt, u"", u"prieb_v"},
        {u"1410", Side::Payment, u"", u"p14"},
        {u"1200", Side::Payment, u"", u"prieb_p"},
        {u"4400", Side::Payment, u"", u""},
        {u"0900", Side::Receipt, u"", u""},
        {u"    ", Side::Receipt, u"", u""},
        {u"x1", Side::Payment, u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        EXPECT_EQ(routedField(QString::fromUtf16(c.code), c.side), QString::fromUtf16(c.add));
        EXPECT_EQ(routedFieldByColumn(QString::fromUtf16(c.code)), QString::fromUtf16(c.byColumn));
    }
}

// The first letter of the register decides the money pair, so P and P12 are both cash, and a blank
// or unknown letter gives None. A document identifier is the register without its padding, a
// hyphen and the number: "P1 " with 7 becomes P1-7. An empty register still leaves the hyphen, as
// in -0.
TEST(LineRules, MoneyPairDocumentIdAndNumbering)
{
    EXPECT_EQ(moneyPairOf(u"P"_s), MoneyPair::Cash);
    EXPECT_EQ(moneyPairOf(u"P12"_s), MoneyPair::Cash);
    EXPECT_EQ(moneyPairOf(u"B3 "_s), MoneyPair::Bank);
    EXPECT_EQ(moneyPairOf(u"   "_s), MoneyPair::None);
    EXPECT_EQ(moneyPairOf(u"X"_s), MoneyPair::None);
    EXPECT_EQ(receiptField(MoneyPair::Bank), u"ucet_p"_s);
    EXPECT_EQ(paymentField(MoneyPair::Cash), u"pokl_v"_s);

    EXPECT_EQ(documentId(u"P1 "_s, 7), u"P1-7"_s);
    EXPECT_EQ(documentId(u"B"_s, 12), u"B-12"_s);
    EXPECT_EQ(documentId(u"B"_s, 0), u"B-0"_s);
    EXPECT_EQ(documentId(QString(), 0), u"-0"_s);

    const QDate march(2026, 3, 14), may(2026, 5, 2);
    struct Case { int mode, last; QDate date; int expected; };
    // Mode 1 counts on from the last number (41 gives 42), mode 0 repeats it (41 stays 41) and
    // mode 2 takes the month of the date (May gives 5, whatever the last number was). Mode 2
    // without a valid date falls back to the last number, and so does the unknown mode 7.
    const Case cases[] = {
        {1, 0, march, 1}, {0, 0, march, 0}, {2, 0, march, 3},      // first line of a register
        {1, 41, may, 42}, {0, 41, may, 41}, {2, 41, may, 5},       // the n-th line
        {2, 41, QDate(), 41}, {7, 9, may, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nextDocumentNumber(c.mode, c.last, c.date), c.expected) << c.mode << " " << c.last;
}

TEST(LineRules, FieldListsColumnsAndLimits)
{
    // The sizes are pinned so that a field added to or dropped from either list shows up here.
    EXPECT_EQ(dataFields().size(), 44);
    EXPECT_EQ(classificationFields().size(), 31);
    EXPECT_EQ(columnNumber(u"pokl_v"_s), u"06"_s);
    EXPECT_EQ(columnNumber(u"prieb_v"_s), u"11"_s);
    EXPECT_EQ(columnNumber(u"v43"_s), u"43"_s);
    EXPECT_EQ(columnNumber(u"cid"_s), u"03"_s);
    for (const char16_t *narrow : {u"v28", u"v29", u"v32", u"v33", u"v36", u"v37", u"v40", u"v41"})
        EXPECT_EQ(maxAmount(QString::fromUtf16(narrow)), cents(999'999'999));
    // The limit belongs to the single field, not to a range of columns: v30 takes ten digits of
    // cents although v29 and v32 on either side of it take nine.
    for (const char16_t *wide : {u"pokl_p", u"p13", u"v30", u"v43"})
        EXPECT_EQ(maxAmount(QString::fromUtf16(wide)), cents(9'999'999'999));
}

TEST(LineRules, LineBalanceAndTotals)
{
    omra::testing::JournalFixture fx;
    // balanced: cash receipt booked to p14, cash payment to the interim column
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 10000}, {u"p14"_s, 10000}, {u"pokl_v"_s, 3000}, {u"prieb_v"_s, 3000}});
    // unbalanced: the receipt booked twice over
    fx.line(u"P"_s, 2, {{u"pokl_p"_s, 10000}, {u"p14"_s, 10000}, {u"p15"_s, 2000}});
    // a bank payment under a bank register, booked to an expense column
    fx.line(u"B"_s, 3, {{u"ucet_v"_s, 4550}, {u"v43"_s, 4550}});
    // a bank receipt booked as interim; the payment side is empty on both sides
    fx.line(u"B"_s, 4, {{u"ucet_p"_s, 700}, {u"prieb_p"_s, 700}});
    // nothing at all is balanced
    fx.line(u"P1"_s, 0);
    fx.open();
    const dbf::Table &j = fx.journal();
    // Indexed by record, in the order the lines were added above. Record 1 fails because 10000
    // cents came in while p14 and p15 together book 10000 + 2000 = 12000. Record 4 has no amounts,
    // so both sides are zero and agree.
    const bool expected[] = {true, false, true, true, true};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(isBalanced(j, r), expected[r]) << r;
    EXPECT_EQ(lineSums(j, 1).receiptsBooked, cents(12000));

    // interim amounts count as neither income nor expense
    EXPECT_EQ(lineIncome(j, 0), cents(10000));
    // The 3000 cents paid on this line went to prieb_v, so the expense is zero although cash left
    // the register.
    EXPECT_EQ(lineExpense(j, 0), Money());
    EXPECT_EQ(lineIncome(j, 3), Money());
    EXPECT_EQ(lineExpense(j, 2), cents(4550));

    // Records 0 and 1 belong to P: receipts 10000 + 10000, payments 3000. The register must match
    // as a whole, not by its first letter, since the later P1 line with number 0 would otherwise
    // replace 2 as the last document.
    const RegisterTotals p = registerTotals(j, u"P"_s);
    EXPECT_EQ(p.receipts, cents(20000));
    EXPECT_EQ(p.payments, cents(3000));
    EXPECT_EQ(p.lastDocument, 2);
    // The third argument is the last record to count, itself included, so 0 leaves just the first
    // line.
    const RegisterTotals pUpToFirst = registerTotals(j, u"P"_s, 0);
    EXPECT_EQ(pUpToFirst.receipts, cents(10000));
    // B has lines in this journal but B3 has none; hasLines tells an unused register from one
    // whose sums happen to be zero.
    EXPECT_FALSE(registerTotals(j, u"B3"_s).hasLines);
}

// The summary has one row for each register in the register table, in code order, whether or not
// the journal uses it. B3 has no lines and still gets a row with number 0, while the line under
// the unknown X gets no row and its 100 cents are left out of the other registers' sums.
TEST(EditingSummary, SumsTheWholeJournalPerRegister)
{
    omra::testing::JournalFixture fx;
    fx.line(u"B"_s, 7, {{u"ucet_p"_s, 1000}});
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 2500}});
    fx.line(u"B"_s, 5, {{u"ucet_v"_s, 60000}, {u"pokl_p"_s, 100}});   // a free correction's mixture
    fx.line(u"X"_s, 9, {{u"pokl_p"_s, 100}});                          // no such register
    fx.open();

    const EditingSummary s = EditingSummary::build(*fx.session().year, true);
    ASSERT_EQ(s.rows().size(), 4);
    QStringList order;
    for (const SummaryRow &r : s.rows())
        order.append(r.naz);
    EXPECT_EQ(order, (QStringList{u"B"_s, u"B3"_s, u"P"_s, u"P1"_s}));

    // The lookup ignores trailing blanks, so a name padded to its field width finds the same row.
    const SummaryRow *b = s.row(u"B  "_s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->poc_zost, cents(50000));
    // Cash and bank receipts are added together whatever the register's letter: 1000 from ucet_p
    // plus 100 from pokl_p.
    EXPECT_EQ(b->prijem, cents(1100));
    EXPECT_EQ(b->vydaj, cents(60000));
    // Opening balance plus receipts minus payments: 50000 + 1100 - 60000 = -8900. A closing
    // balance may go below zero.
    EXPECT_EQ(b->kon_zost, cents(-8900));
    EXPECT_EQ(b->cislo, 5);             // the last line in journal order, not the largest number
    EXPECT_EQ(b->cd, 2);
    EXPECT_EQ(s.row(u"B3"_s)->cislo, 0);
    EXPECT_EQ(s.row(u"P"_s)->kon_zost, cents(12500));
    EXPECT_FALSE(s.row(u"X"_s));

    // The flag decides whether this optional value is present at all, so a caller that passes
    // false has to test for it before reading.
    const EditingSummary noMode = EditingSummary::build(*fx.session().year, false);
    EXPECT_FALSE(noMode.row(u"B"_s)->cd.has_value());
}

// Two journal texts feed two separate lists. Repeated values collapse into one entry, empty and
// blank texts are left out, and what remains is sorted.
TEST(PickLists, DistinctSortedWithoutBlanks)
{
    omra::testing::JournalFixture fx;
    // Five characters longer than the 40 that the list is expected to keep. The letter is outside
    // ASCII, so the cut has to count characters and not encoded bytes.
    const QString longText = QString(45, u'ž');
    fx.line(u"P"_s, 1, {}, {}, u"Zbierka"_s, u"veriaci"_s);
    fx.line(u"P"_s, 2, {}, {}, u"  "_s, u"Obec"_s);
    fx.line(u"P"_s, 3, {}, {}, u"Dar"_s, u"veriaci"_s);
    fx.line(u"P"_s, 4, {}, {}, u"Zbierka"_s, QString());
    fx.line(u"P"_s, 5, {}, {}, longText, QString());
    fx.open();
    // The lists are filled from the journal by this call, so it has to come after the lines exist
    // and before items() is read.
    refillPickLists(*fx.session().year);
    EXPECT_EQ(fx.session().year->xpopis().items(), (QStringList{u"Dar"_s, u"Zbierka"_s, longText.left(40)}));
    EXPECT_EQ(fx.session().year->xnazov2().items(), (QStringList{u"Obec"_s, u"veriaci"_s}));
}

// The codes come from the fixture's own table. Five receipt codes and four payment codes add up to
// the nine rows of the full list, which leaves no room for the version record.
TEST(CodeLists, ThreeListsInCodeOrderWithoutTheVersionRecord)
{
    omra::testing::JournalFixture fx;
    fx.open();
    const store::OpenYear &y = *fx.session().year;
    // The first cell of a row is the code and the second its name; comparing the codes alone
    // checks both the selection and the order.
    auto codes = [](const ui::PickList &l) {
        QStringList c;
        for (const QStringList &row : l.rows)
            c.append(row[0]);
        return c;
    };
    // The code passed in is the one to preselect. 1410 stands third after 1200 and 1400, hence
    // current is 2.
    const ui::PickList receipts = codeList(y, CodeList::Receipt, u"1410"_s);
    EXPECT_EQ(receipts.title, u"Príjem"_s);
    EXPECT_FALSE(receipts.allowCancel);
    EXPECT_EQ(codes(receipts), (QStringList{u"1200"_s, u"1400"_s, u"1410"_s, u"1500"_s, u"2400"_s}));
    EXPECT_EQ(receipts.current, 2);
    EXPECT_EQ(receipts.rows[2][1], u"Zbierka pri Božom hrobe"_s);
    const ui::PickList payments = codeList(y, CodeList::Payment);
    EXPECT_EQ(payments.title, u"Výdaj"_s);
    EXPECT_EQ(codes(payments), (QStringList{u"1100"_s, u"2500"_s, u"3000"_s, u"4300"_s}));
    const ui::PickList all = codeList(y, CodeList::All);
    EXPECT_EQ(all.title, u"Pohyb"_s);
    EXPECT_EQ(all.rows.size(), 9);
    // An empty code and an unknown code are told apart: the first has a text of its own, the
    // second gives an empty name.
    EXPECT_EQ(movementName(y, QString()), u"?  (neznáme)"_s);
    EXPECT_EQ(movementName(y, u"9999"_s), QString());
}
