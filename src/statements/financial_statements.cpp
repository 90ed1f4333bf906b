#include "statements/financial_statements.h"

#include "platform/dbf/table.h"
#include "store/ico_text.h"
#include "store/open_year.h"
#include "store/year_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

// The total of the journal column that a code row names by its type and column number:
// typ "P" with stl "21" is the income column 21; nothing for a column that does not exist.
std::optional<Money> columnTotal(const totals::Totals &t, const QString &typ, int column)
{
    // Column 13 is index 0 of the income side and column 25 index 0 of the expense side. The range
    // tests keep the index inside the arrays.
    if (typ == u"P"_s && column >= 13 && column <= 24)
        return t.p[size_t(column - 13)];
    if (typ == u"V"_s && column >= 25 && column <= 43)
        return t.v[size_t(column - 25)];
    return std::nullopt;
}

// The asset and liability names need two digits: 3 becomes 03, as in mz03a.
QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

// Each accepted code row sends the total of its journal column to the statement row given by its
// `min`. The `zdan` flag chooses between columns a and b.
NamedValues incomeAndExpenses(const totals::Totals &sums, std::span<const CodeRow> codes)
{
    std::array<Money, 28> a{}, b{};   // by row number, 1 ... 27
    for (const CodeRow &c : codes) {
        // A code row brings in a whole column, not just its own lines. Only codes such as 1600 are
        // taken, since accepting 1601 with the same column would count that column twice.
        if (c.min == 0 || c.kod.size() != 4 || !c.kod.endsWith(u"00"_s))
            continue;
        const QString typ = c.typ.trimmed().toUpper();
        bool ok = false;
        // Text that is not a number leaves `ok` false, and the code row is skipped.
        const int column = c.stl.trimmed().toInt(&ok);
        const std::optional<Money> total = ok ? columnTotal(sums, typ, column) : std::nullopt;
        if (!total)
            continue;
        // A row that the statement does not have on that side takes nothing.
        const bool placed = typ == u"P"_s ? c.min >= 1 && c.min <= 15
                                          : (c.min >= 17 && c.min <= 24) || c.min == 27;
        // Rows 16, 25 and 26 are computed below, so a code pointing at one of them is passed over.
        // The test also keeps the index within the arrays.
        if (!placed)
            continue;
        (c.zdan ? b : a)[size_t(c.min)] += *total;
    }
    NamedValues v;
    Money inA, inB, outA, outB;
    for (int r = 1; r <= 15; ++r) {
        v.setMoney(u"pvp%1a"_s.arg(r), a[size_t(r)]);
        v.setMoney(u"pvp%1b"_s.arg(r), b[size_t(r)]);
        inA += a[size_t(r)];
        inB += b[size_t(r)];
    }
    v.setMoney(u"pvp16a"_s, inA);
    v.setMoney(u"pvp16b"_s, inB);
    v.setMoney(u"pvp16c"_s, Money());
    for (int r = 17; r <= 24; ++r) {
        v.setMoney(u"pvv%1a"_s.arg(r), a[size_t(r)]);
        v.setMoney(u"pvv%1b"_s.arg(r), b[size_t(r)]);
        outA += a[size_t(r)];
        outB += b[size_t(r)];
    }
    v.setMoney(u"pvv25a"_s, outA);
    v.setMoney(u"pvv25b"_s, outB);
    // The result is income less expenses. Row 27 is reported by itself and enters neither the
    // expense total nor this difference.
    v.setMoney(u"pvv26a"_s, inA - outA);
    v.setMoney(u"pvv26b"_s, inB - outB);
    v.setMoney(u"pvv27a"_s, a[27]);
    v.setMoney(u"pvv27b"_s, b[27]);
    return v;
}

// Suffix a stands for this year's figures, b for the second set in this year's record and c for
// last year's `ma` and `za`. Without a record for last year, the c values are zero.
NamedValues statementDataTotals(const StatementRecord &record, const std::optional<StatementRecord> &previous)
{
    const StatementRecord last = previous.value_or(StatementRecord{});
    NamedValues v;
    for (int i = 0; i < 10; ++i)
        v.setMoney(u"m%1c"_s.arg(i + 1), last.ma[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        v.setMoney(u"z%1c"_s.arg(i + 1), last.za[size_t(i)]);
    auto column = [&](QChar letter, const std::array<Money, 10> &m, const std::array<Money, 4> &z) {
        Money m11;
        // With liabilities of 100, 60, 40 and 20 the sum is 100 + 20 = 120, and assets of 500
        // leave a difference of 380.
        for (Money x : m)
            m11 += x;
        // Rows 13 and 14 are parts of row 12: the liabilities are rows 12 and 15.
        const Money z5 = z[0] + z[3];
        v.setMoney(u"m11"_s + letter, m11);
        v.setMoney(u"z5"_s + letter, z5);
        v.setMoney(u"z6"_s + letter, m11 - z5);
    };
    column(u'a', record.ma, record.za);
    column(u'b', record.mb, record.zb);
    column(u'c', last.ma, last.za);
    // Opening net loans, by the same formula as the opening figure in the annual statement's
    // liabilities.
    v.setMoney(u"d5a"_s, record.g1a + record.g2a - record.g3a);
    return v;
}

NamedValues titleValues(const settings::IdentificationRecord &id, const QDate &today)
{
    const settings::TitlePage page = settings::titlePage(id);
    NamedValues v;
    // An identification number never given is printed as nothing rather than as "0".
    v.setText(u"t2"_s, store::icoText(id.ico));
    v.setText(u"t21"_s, id.dic ? QString::number(id.dic) : QString());
    v.setText(u"t22"_s, u"94910"_s);
    v.setText(u"t3"_s, page.naz1);
    v.setText(u"t4"_s, page.naz2);
    v.setText(u"t5"_s, id.forma);
    v.setText(u"t6"_s, page.sidlo1);
    v.setText(u"t7"_s, page.sidlo2);
    v.setText(u"t8a"_s, page.psc);
    v.setText(u"t8b"_s, page.obec);
    v.setText(u"t9a"_s, id.smer);
    v.setText(u"t9b"_s, id.telef);
    v.setText(u"t9c"_s, id.fax);
    v.setText(u"t10"_s, id.mail);
    v.setDate(u"tdat2"_s, today);
    // Filled in by hand on the printed form.
    v.setDate(u"tdat1"_s, QDate());
    for (const char16_t *n : {u"t1a", u"t1b", u"t1c", u"t1d", u"zav1", u"zav2", u"zav3"})
        v.setText(QString::fromUtf16(n), QString());
    return v;
}

NamedValues financialStatements(const FinancialStatementsInputs &in)
{
    NamedValues v = incomeAndExpenses(in.sums, in.codes);
    const NamedValues data = statementDataTotals(in.record, in.previous);
    v.merge(data);
    v.merge(titleValues(in.identification, in.today));

    const StatementRecord &r = in.record;
    // When set, column b of the assets and liabilities comes from last year's figures instead of
    // those entered in this year's record.
    const bool fromLastYear = r.mz_;
    std::array<Money, 18> a{}, b{};   // by row, 1 ... 17
    // Rows 6 and 9 are missing because cash and bank come from the computed totals below, not from
    // the entered data.
    for (int row : {1, 2, 3, 4, 5, 7, 8, 10}) {
        a[size_t(row)] = r.ma[size_t(row - 1)];
        b[size_t(row)] = fromLastYear ? data.money(u"m%1c"_s.arg(row)) : r.mb[size_t(row - 1)];
    }
    a[6] = in.sums.closingCash();
    b[6] = in.sums.openingCash;
    a[9] = in.sums.closingBank();
    b[9] = in.sums.openingBank;
    // Needs rows 6 and 9 in place. The sum can therefore differ from m11a, which adds up the
    // entered figures.
    for (int row = 1; row <= 10; ++row) {
        a[11] += a[size_t(row)];
        b[11] += b[size_t(row)];
    }
    for (int row = 12; row <= 15; ++row) {
        a[size_t(row)] = r.za[size_t(row - 12)];
        // Row 12 is the first liability, so it reads z1c or index 0, and row 15 reads z4c or index
        // 3.
        b[size_t(row)] = fromLastYear ? data.money(u"z%1c"_s.arg(row - 11)) : r.zb[size_t(row - 12)];
    }
    a[16] = data.money(u"z5a"_s);
    // Must follow the same choice as the rows above, or the total would belong to other figures
    // than its parts.
    b[16] = data.money(fromLastYear ? u"z5c"_s : u"z5b"_s);
    a[17] = a[11] - a[16];
    b[17] = b[11] - b[16];
    for (int row = 1; row <= 17; ++row) {
        v.setMoney(u"mz"_s + two(row) + u'a', a[size_t(row)]);
        v.setMoney(u"mz"_s + two(row) + u'b', b[size_t(row)]);
    }
    return v;
}

namespace {

// Last year's record of the statement data; when the table has none, an empty one is appended.
std::optional<StatementRecord> previousRecord(store::OpenYear &year)
{
    dbf::Table &vykaz = year.vykaz();
    // A negative result means no record of that year. The new one gets its year before it is
    // committed, so the read below can find it.
    if (store::findYearRecord(vykaz, year.year() - 1) < 0) {
        const int r = vykaz.appendBlank();
        vykaz.setInteger(r, u"rok"_s, year.year() - 1);
        vykaz.commit(r);
    }
    return readStatementRecord(vykaz, year.year() - 1);
}

} // namespace

NamedValues financialStatementsOfYear(store::OpenYear &year, const QDate &today)
{
    const std::vector<CodeRow> codes = readCodes(year.nast());
    FinancialStatementsInputs in;
    // The journal is totalled up to the index of its last record.
    in.sums = totals::computeTotals(year.omra(), year.ucpok(), year.omra().recordCount() - 1);
    in.codes = codes;
    in.previous = previousRecord(year);
    in.record = readStatementRecord(year.vykaz(), year.year()).value_or(StatementRecord{});
    in.identification = settings::readIdentification(year.udaje());
    in.today = today;
    return financialStatements(in);
}

// Gives only the totals of the statement data, without the journal. It may add last year's record
// too, so the table must be open for writing.
NamedValues statementDataTotalsOfYear(store::OpenYear &year)
{
    const std::optional<StatementRecord> previous = previousRecord(year);
    return statementDataTotals(readStatementRecord(year.vykaz(), year.year()).value_or(StatementRecord{}), previous);
}

} // namespace omra::statements
