// The annual statement on finances: its sections over plain inputs, the worked examples of the
// loans and collections sections, the marks that put codes on rows, the header and signatures.
#include "statements/statement_fixture.h"

#include "platform/core/dates.h"

using namespace omra;
using namespace omra::testing;
using statements::AnnualStatement;

// A code's mark ties it to a row: G1 puts both 1901 and 3901 on row 1, where the first raises the
// balance and the second lowers it. On row 3 the direction turns, so the 39 code 3911 raises the
// balance.
TEST(AnnualStatement, LoansWorkedExample)
{
    // PlainYear holds the inputs in memory, so the section rules run here without any tables. The
    // statement is a snapshot: a later change to the inputs needs another compute().
    PlainYear y;
    y.record.g1a = eur(1000);
    y.record.g3a = eur(500);
    y.codes.push_back(code(u"1901"_s, u"G1"_s));
    y.codes.push_back(code(u"3901"_s, u"G1"_s));
    y.codes.push_back(code(u"3911"_s, u"G3"_s));
    y.journal = {line(u"1901"_s, eur(300)), line(u"3901"_s, eur(200)), line(u"3911"_s, eur(100))};
    const AnnualStatement s = y.compute();

    // The statement numbers its rows from 1 and the array starts at 0, so row(1) reads rg[0].
    auto row = [&](int k) { const auto &r = s.rg[size_t(k - 1)]; return std::vector<Money>{r.a, r.b, r.c, r.d}; };
    // 1000 at the start, 300 in and 200 out leave 1000 + 300 - 200 = 1100.
    EXPECT_EQ(row(1), (std::vector<Money>{eur(1000), eur(300), eur(200), eur(1100)}));
    EXPECT_EQ(row(2), (std::vector<Money>{eur(0), eur(0), eur(0), eur(0)}));
    // The 100 paid under 3911 lands in b, not c, and 500 + 100 = 600.
    EXPECT_EQ(row(3), (std::vector<Money>{eur(500), eur(100), eur(0), eur(600)}));
    // Row 4 sets rows 1 and 2 against row 3: 1000 + 0 - 500 = 500 at the start and 1100 + 0 - 600
    // = 500 at the end.
    EXPECT_EQ(row(4), (std::vector<Money>{eur(500), eur(0), eur(0), eur(500)}));
    // The liabilities take row 4 of the loans: its opening value goes to rda and its closing value
    // to rdb. Both are 500 here, so this example can't tell the two apart.
    EXPECT_EQ(s.rda[4], eur(500));
    EXPECT_EQ(s.rdb[4], eur(500));
    // What a new year carries over.
    EXPECT_EQ(s.rg[0].d, eur(1100));
    EXPECT_EQ(s.rg[1].d, eur(0));
    EXPECT_EQ(s.rg[2].d, eur(600));
}

// Codes of group 14 collect and codes of group 37 send on; the shared mark E2 brings both to row
// 2, which is re[1].
TEST(AnnualStatement, CollectionsWorkedExample)
{
    PlainYear y;
    const QDate d(2025, 4, 20);
    y.codes.push_back(code(u"1420"_s, u"E2"_s, u"Zbierka na seminár"_s));
    // No journal line uses 1421, so its total is zero and its name must stay out of the row's
    // text.
    y.codes.push_back(code(u"1421"_s, u"E2"_s, u"Zbierka na seminár I."_s));
    y.codes.push_back(code(u"3720"_s, u"E2"_s));
    // The two 1420 lines add up to 150 across the line that sends 150 on, so the sum doesn't
    // depend on the lines being adjacent.
    y.journal = {line(u"1420"_s, eur(100)), line(u"3720"_s, eur(150), {}, d), line(u"1420"_s, eur(50))};
    const AnnualStatement s = y.compute();
    EXPECT_EQ(s.re[1].a, eur(150));
    EXPECT_EQ(s.re[1].x, u"Zbierka na seminár"_s);
    EXPECT_EQ(s.re[1].b, eur(150));
    EXPECT_EQ(s.re[1].c, d);
    // The last element is the total over the ten rows before it.
    EXPECT_EQ(s.re[10].a, eur(150));
    EXPECT_EQ(s.re[10].b, eur(150));
}

TEST(AnnualStatement, CollectionRowsFollowTheMarks)
{
    PlainYear y;
    // Stored order differs from code order: names join in stored order.
    y.codes.push_back(code(u"1422"_s, u"E2"_s, u"Druhá"_s));
    y.codes.push_back(code(u"1421"_s, u"E2"_s, u"Prvá"_s));
    y.codes.push_back(code(u"1491"_s, u"E0"_s, u"Mimoriadna"_s));
    y.codes.push_back(code(u"1430"_s, u"  "_s, u"Bez riadku"_s));
    y.codes.push_back(code(u"1440"_s, u"E4"_s, u"Nulová"_s));
    y.codes.push_back(code(u"1550"_s, u"E5"_s, u"Iná skupina"_s));   // not a collection code
    // Sent on for row 2 from two codes: the date is that of the first line of the last code
    // in stored order with a non-zero total.
    y.codes.push_back(code(u"3722"_s, u"E2"_s));
    // The stored order is 3722, 3721, 3723. The last of them totals zero and is passed over, so
    // 3721 gives the date, and of its two lines the earlier, 1 March, is used. Taking the highest
    // code or the latest line would give another date.
    y.codes.push_back(code(u"3721"_s, u"E2"_s));
    y.codes.push_back(code(u"3723"_s, u"E2"_s));
    y.codes.push_back(code(u"3740"_s, u"E4"_s));
    y.journal = {
        line(u"1421"_s, eur(10)), line(u"1422"_s, eur(20)), line(u"1491"_s, eur(7, 50)),
        line(u"1430"_s, eur(99)), line(u"1440"_s, eur(5)), line(u"1440"_s, eur(-5)),
        line(u"1550"_s, eur(40)),
        line(u"3722"_s, eur(3), {}, QDate(2025, 2, 1)), line(u"3721"_s, eur(4), {}, QDate(2025, 3, 1)),
        line(u"3721"_s, eur(1), {}, QDate(2025, 5, 1)), line(u"3723"_s, eur(0), {}, QDate(2025, 6, 1)),
        line(u"3740"_s, eur(2), {}, QDate(2025, 7, 1)), line(u"3740"_s, eur(-2), {}, QDate(2025, 8, 1)),
    };
    const AnnualStatement s = y.compute();
    EXPECT_EQ(s.re[1].a, eur(30));
    EXPECT_EQ(s.re[1].x, u"Druhá Prvá"_s);
    // All three codes count towards the amount even though only one gives the date: 3 + 4 + 1 + 0
    // = 8.
    EXPECT_EQ(s.re[1].b, eur(8));
    EXPECT_EQ(s.re[1].c, QDate(2025, 3, 1));
    EXPECT_EQ(s.re[9].a, eur(7, 50));              // E0 is row 10
    EXPECT_EQ(s.re[9].x, u"Mimoriadna"_s);
    EXPECT_EQ(s.re[0].a, eur(0));                  // the unmarked code is on no row
    EXPECT_EQ(s.re[4].a, eur(0));                  // a mark on another group counts nowhere
    EXPECT_EQ(s.re[3].a, eur(0));                  // a zero total is not named
    EXPECT_EQ(s.re[3].x, QString());
    EXPECT_TRUE(s.re[3].c.isNull());               // only zero totals sent: no date
    // 30 of row 2 and 7.50 of row 10. The 99 without a mark and the 40 of group 15 are missing
    // from the total as well as from the rows.
    EXPECT_EQ(s.re[10].a, eur(37, 50));
    EXPECT_EQ(s.re[10].b, eur(8));
}

// The version number in the code table picks between two layouts. From 75 on, the marks F1 to F3
// group the amounts by row; below it, the marks are ignored and single journal lines fill the
// rows.
TEST(AnnualStatement, SubsidiesByCodeTableVersion)
{
    PlainYear y;
    y.codes.push_back(code(u"1600"_s, u"F1"_s, u"Príspevky"_s));
    y.codes.push_back(code(u"1610"_s, u"F1"_s, u"Z fondov EÚ"_s));
    y.codes.push_back(code(u"1630"_s, u"F3"_s, u"Od samosprávy"_s));
    y.codes.push_back(code(u"1620"_s, u"F2"_s, u"Zo štátu"_s));
    y.codes.push_back(code(u"1640"_s, u"  "_s, u"Bez riadku"_s));
    // The lines are deliberately out of code order, so the older layout has to sort them before it
    // picks the first ones.
    y.journal = {line(u"1630"_s, eur(30), u"obec"_s), line(u"1600"_s, eur(5), u"základ"_s),
                 line(u"1610"_s, eur(10), u"EÚ a"_s), line(u"1610"_s, eur(1), u"EÚ b"_s),
                 line(u"1640"_s, eur(100), u"iné"_s)};

    // The first record of the code table holds the version. Replacing it leaves 1600 to 1640 in
    // place, which is why the 5 of 1600 still counts below.
    y.codes[0] = versionRecord(75);
    AnnualStatement s = y.compute();
    // 5 from 1600 and 10 + 1 from 1610, all marked F1.
    EXPECT_EQ(s.rf[0].amount, eur(16));
    EXPECT_EQ(s.rf[0].text, u"Z fondov EÚ"_s);     // 1600 adds no name
    EXPECT_EQ(s.rf[1].amount, eur(0));
    EXPECT_EQ(s.rf[1].text, u"Zo štátu"_s);        // named with a zero total
    EXPECT_EQ(s.rf[2].amount, eur(30));
    EXPECT_EQ(s.rf[3].amount, eur(46));            // the unmarked code is left out
    EXPECT_EQ(s.rf[3].text, QString());

    // Below 75: the first three subsidy lines by code, the rest as "Ostatné".
    y.codes[0] = versionRecord(74);
    s = y.compute();
    // By code the lines run 5, 10, 1, 30, 100. Two rows keep their own lines and the third gathers
    // the remainder, 1 + 30 + 100 = 131.
    EXPECT_EQ(s.rf[0].amount, eur(5));
    EXPECT_EQ(s.rf[0].text, u"základ"_s);
    EXPECT_EQ(s.rf[1].amount, eur(10));
    EXPECT_EQ(s.rf[1].text, u"EÚ a"_s);
    EXPECT_EQ(s.rf[2].amount, eur(131));
    EXPECT_EQ(s.rf[2].text, u"Ostatné"_s);
    // The total is 146 and not 46, because in this layout the 100 of the unmarked 1640 counts too.
    EXPECT_EQ(s.rf[3].amount, eur(146));

    // Three lines that make the whole keep their own texts.
    y.journal.resize(3);
    s = y.compute();
    // The lines left are 30, 5 and 10. Sorted by code, 1630 comes last and takes the third row
    // under its own text, since nothing remains to be gathered with it.
    EXPECT_EQ(s.rf[2].text, u"obec"_s);
    EXPECT_EQ(s.rf[2].amount, eur(30));
    EXPECT_EQ(s.rf[3].amount, eur(45));
}

// Five rows are available for the lines of group 38. Up to five lines each keep a row; with more,
// the fifth row becomes the sum of all lines after the fourth.
TEST(AnnualStatement, Group38RowsAndTheRest)
{
    struct Case { int lines; bool ostatne; };
    // Three lines leave rows empty, five fill them exactly and seven overflow, so both sides of
    // the limit are covered.
    for (const Case c : {Case{3, false}, Case{5, false}, Case{7, true}}) {
        SCOPED_TRACE(c.lines);
        PlainYear y;
        for (int i = 1; i <= c.lines; ++i) {
            y.journal.push_back(line(u"3800"_s, eur(i), u"Oprava %1"_s.arg(i)));
            // A large amount of another group sits between the lines; if it leaked into a row or
            // the total, the sums would be off by thousands.
            y.journal.push_back(line(u"2500"_s, eur(1000)));
        }
        const AnnualStatement s = y.compute();
        // Line i is worth i, so the lines add up to 6, 15 or 28.
        const int total = c.lines * (c.lines + 1) / 2;
        EXPECT_EQ(s.rj[5].amount, eur(total));
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(s.rj[size_t(k - 1)].amount, eur(k <= c.lines ? k : 0));
        EXPECT_EQ(s.rj[4].text, c.ostatne ? u"Ostatné"_s : c.lines >= 5 ? u"Oprava 5"_s : QString());
        // With seven lines the fifth row holds 28 - (1 + 2 + 3 + 4) = 18, which is 5 + 6 + 7.
        EXPECT_EQ(s.rj[4].amount, eur(c.ostatne ? total - 10 : c.lines >= 5 ? 5 : 0));
        EXPECT_EQ(s.rj[2].text, u"Oprava 3"_s);
    }
}

// Each column from 13 to 43 gets one line worth its own number, so a value that lands on the wrong
// row shows up as a wrong sum.
TEST(AnnualStatement, IncomeExpensesAndAssets)
{
    PlainYear y;
    // P and P1 are both cash and B is the bank. The 7 of X belongs to neither and must not reach
    // an opening balance.
    y.registers = {{u"P"_s, eur(100)}, {u"P1"_s, eur(20, 50)}, {u"B"_s, eur(1000)}, {u"X"_s, eur(7)}};
    for (int column = 13; column <= 43; ++column)
        y.journal.push_back(line(QString::number(column) + u"00"_s, eur(column)));
    JournalLine bank = line(u"1300"_s, eur(-3));
    // The amount has to leave the cash field before it goes into the bank field, or the line would
    // move both balances.
    bank.pokl_p = {};
    bank.ucet_p = eur(-3);
    y.journal.push_back(bank);
    y.record.c1a = eur(1); y.record.c1b = eur(2);
    y.record.c2a = eur(3); y.record.c2b = eur(4);
    y.record.c6a = eur(5); y.record.c6b = eur(6);
    const AnnualStatement s = y.compute();

    EXPECT_EQ(s.ra[0], eur(10));                        // 13 less the bank line's 3
    EXPECT_EQ(s.ra[11], eur(24));
    // The total is 10 + 209 = 219: the reduced first column and then columns 14 to 24.
    EXPECT_EQ(s.ra[12], eur(10 + (14 + 24) * 11 / 2));
    // Rows 2, 6 and 10 are sums of the rows below them. The total in row 23 is 646, each column
    // once, so those sums must not be added in again.
    const std::vector<std::pair<int, int64_t>> rows = {
        {1, 25}, {2, 26 + 27 + 28}, {3, 26}, {5, 28}, {6, 29 + 30 + 31}, {7, 29}, {8, 30}, {9, 31},
        {10, 32 + 33}, {11, 32}, {12, 33}, {13, 34}, {22, 43}, {23, (25 + 43) * 19 / 2}};
    for (const auto &[row, units] : rows)
        EXPECT_EQ(s.rb[size_t(row - 1)], eur(units)) << "rb" << row;
    EXPECT_EQ(s.rb6x, u"Náklady na farské priestory, z toho  (súčet r.7 až r.9)"_s);

    EXPECT_EQ(s.rca[3], eur(120, 50));                  // cash registers only
    EXPECT_EQ(s.rca[4], eur(1000));
    // Closing cash is opening cash plus cash income less cash expenses: 120.50 + 222 - 646 =
    // -303.50. A negative balance is kept as it is.
    EXPECT_EQ(s.rcb[3], eur(120, 50) + eur((13 + 24) * 12 / 2) - eur((25 + 43) * 19 / 2));
    // Only the bank line touches the bank: 1000 - 3.
    EXPECT_EQ(s.rcb[4], eur(997));
    EXPECT_EQ(s.rca[2], s.rca[3] + s.rca[4]);
    // The total adds the typed amounts to the money subtotal rca[2] alone. Adding rca[3] and
    // rca[4] as well would count the same money twice.
    EXPECT_EQ(s.rca[6], eur(1 + 3 + 5) + s.rca[2]);
    EXPECT_EQ(s.rcb[6], eur(2 + 4 + 6) + s.rcb[2]);
    EXPECT_EQ(s.pokl_poc, eur(120, 50));
    EXPECT_EQ(s.ucet_poc, eur(1000));
}

// Without movements each closing balance must equal its opening one, and what was typed into the
// record must still come through.
TEST(AnnualStatement, EmptyJournalShowsOpeningBalancesAndTypedData)
{
    PlainYear y;
    // B1 counts as bank by its first letter, and an overdrawn register keeps its minus sign.
    y.registers = {{u"P"_s, eur(50)}, {u"B1"_s, eur(-20)}};
    y.record.da = {eur(1), eur(2), eur(3), eur(4)};
    y.record.db = {eur(10), eur(20), eur(30), eur(40)};
    y.record.d6a = eur(6);
    y.record.d6b = eur(60);
    y.record.g1a = eur(100);
    y.record.g2a = eur(50);
    y.record.g3a = eur(30);
    y.record.k = {eur(1), eur(2), eur(3), eur(4, 5)};
    y.record.kx = {u"Strecha"_s, u"Okná"_s, QString(), u"Organ"_s};
    const AnnualStatement s = y.compute();
    for (Money m : s.ra)
        EXPECT_TRUE(m.isZero());
    for (Money m : s.rb)
        EXPECT_TRUE(m.isZero());
    EXPECT_EQ(s.rcb[3], s.rca[3]);
    EXPECT_EQ(s.rcb[4], eur(-20));
    // The loans give 100 + 50 - 30 = 120, the same on both sides as nothing was borrowed or
    // repaid.
    EXPECT_EQ(s.rda[4], eur(120));
    EXPECT_EQ(s.rdb[4], eur(120));
    EXPECT_EQ(s.rda[6], eur(1 + 2 + 3 + 4 + 6 + 120));
    EXPECT_EQ(s.rdb[6], eur(10 + 20 + 30 + 40 + 60 + 120));
    EXPECT_EQ(s.rk[4], eur(10, 5));
    EXPECT_EQ(s.rkx[1], u"Okná"_s);
    EXPECT_TRUE(s.re[0].c.isNull());
}

// With l1_ set the typed l1 wins, even when it is zero; otherwise the computed tax is used and a
// leftover l1, such as the 99 here, is ignored.
TEST(AnnualStatement, TaxLiability)
{
    struct Case { bool l1_; int64_t l1, computed, expected; };
    for (const Case c : {Case{false, 0, 0, 0}, Case{false, 99, 1234, 1234}, Case{true, 0, 1234, 0}, Case{true, 77, 1234, 77}}) {
        PlainYear y;
        y.record.l1_ = c.l1_;
        y.record.l1 = eur(c.l1);
        y.computedTax = eur(c.computed);
        EXPECT_EQ(y.compute().rl1, eur(c.expected)) << c.l1_ << ' ' << c.l1 << ' ' << c.computed;
    }
}

TEST(AnnualStatement, HeaderAndSignatures)
{
    PlainYear y;
    y.id.nazov1 = u"Rímskokatolícka cirkev"_s;
    y.id.nazov2 = u"Farnosť Alfa"_s;
    y.id.nazov3 = u"Beta"_s;
    y.id.tel0 = u"02 111"_s;
    y.id.meno1 = u"Ján Zostavil"_s;
    y.id.tel1 = u"0900 1"_s;
    y.id.tel2 = u"0900 2"_s;
    y.record.mena = u"€"_s;
    AnnualStatement s = y.compute();
    EXPECT_EQ(s.rx1, u"Farnosť:"_s);
    EXPECT_EQ(s.rx2, u"Ročný výkaz o hospodárení vo farnosti"_s);
    EXPECT_EQ(s.ry1, u"za farnosť"_s);
    EXPECT_EQ(s.rx3, u"za obdobie od 01.01.2025 do 31.12.2025"_s);
    // The three name parts are joined with two spaces.
    EXPECT_EQ(s.rx4, u"Rímskokatolícka cirkev  Farnosť Alfa  Beta"_s);
    EXPECT_EQ(s.mena, u"€"_s);
    EXPECT_EQ(s.ry2a, QDate(2026, 2, 10));
    EXPECT_EQ(s.ry3a, QString());                  // nobody approves
    EXPECT_EQ(s.ry3c, u"0900 2"_s);

    // meno2_ makes the compiler the approver as well, tel1_ gives the compiler the number in tel0,
    // and tel2_ gives the approver the compiler's number. The last one follows the number already
    // chosen: in the third case tel1_ turns it into 02 111, and the approver gets 02 111 too.
    struct Case { bool meno2_, tel1_, tel2_; const char16_t *meno2, *approver, *compilerPhone, *approverPhone, *approvedOn; };
    const Case cases[] = {
        {false, false, false, u"Peter Schválil", u"Peter Schválil", u"0900 1", u"0900 2", u"10.02.2026"},
        {true, false, true, u"Peter Schválil", u"Ján Zostavil", u"0900 1", u"0900 1", u"10.02.2026"},
        {false, true, true, u"Peter Schválil", u"Peter Schválil", u"02 111", u"02 111", u"10.02.2026"},
        {true, true, false, u"", u"Ján Zostavil", u"02 111", u"0900 2", u"10.02.2026"},
    };
    for (const Case &c : cases) {
        y.id.meno2_ = c.meno2_;
        y.id.tel1_ = c.tel1_;
        y.id.tel2_ = c.tel2_;
        y.id.meno2 = QString::fromUtf16(c.meno2);
        s = y.compute();
        SCOPED_TRACE(s.ry3b.toStdString());
        EXPECT_EQ(s.ry2b, u"Ján Zostavil"_s);
        EXPECT_EQ(s.ry3b, QString::fromUtf16(c.approver));
        EXPECT_EQ(s.ry2c, QString::fromUtf16(c.compilerPhone));
        EXPECT_EQ(s.ry3c, QString::fromUtf16(c.approverPhone));
        // The approval date depends on the approver finally chosen, so it is also there in the
        // last case, where meno2 is empty but the compiler steps in.
        EXPECT_EQ(s.ry3a, QString::fromUtf16(c.approvedOn));
    }

    // pouziv changes only wording: the headings and the labels of the expense rows.
    y.id.pouziv = 2;
    s = y.compute();
    EXPECT_EQ(s.rx1, u"Komunita:"_s);
    EXPECT_EQ(s.rx2, u"Ročný výkaz o hospodárení v komunite"_s);
    EXPECT_EQ(s.ry1, u"za komunitu"_s);
    EXPECT_EQ(s.rb6x, u"Náklady na komunitné priestory, z toho  (súčet r.7 až r.9)"_s);
    EXPECT_EQ(s.rb8x, u"   - Komunita - energie"_s);
    EXPECT_EQ(s.rb9x, u"   - Komunita - bežné opravy, nákupy a iné"_s);
    y.id.pouziv = 0;                              // 0 counts as a parish
    s = y.compute();
    EXPECT_EQ(s.rb8x, u"   - Fara - energie"_s);
    EXPECT_EQ(s.rb9x, u"   - Fara - bežné opravy, nákupy a iné"_s);
}

TEST(AnnualStatement, ValuesCarryTheirNames)
{
    PlainYear y;
    y.codes.push_back(code(u"1901"_s, u"G1"_s));
    y.journal = {line(u"1901"_s, eur(12, 34))};
    const QVariantMap v = statements::annualValues(y.compute());
    // Names count rows from 1, so rg[0].b is rg1b; column 19 is the seventh income column and
    // becomes ra7.
    EXPECT_EQ(v.value(u"rg1b"_s).value<Money>(), eur(12, 34));
    EXPECT_EQ(v.value(u"ra7"_s).value<Money>(), eur(12, 34));
    // A missing key would read as a default value, so contains() is what shows whether a name
    // exists. The total rows of re and rj have no text and so no x name.
    EXPECT_TRUE(v.contains(u"re10c"_s));
    EXPECT_TRUE(v.contains(u"rj5x"_s));
    EXPECT_TRUE(v.contains(u"rk4x"_s));
    EXPECT_FALSE(v.contains(u"re11x"_s));
    EXPECT_FALSE(v.contains(u"rj6x"_s));
    EXPECT_EQ(v.value(u"ry2a"_s).toDate(), QDate(2026, 2, 10));
    // Every section's names, once each.
    int count = 0;
    // The map keeps one entry per name. If a name were reported twice, the count of calls would
    // exceed the size of the map.
    statements::forEachAnnualValue(y.compute(), [&](const QString &, const QVariant &) { ++count; });
    EXPECT_EQ(count, v.size());
}
