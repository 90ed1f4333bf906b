#include "statements/annual_statement.h"

#include "platform/core/dates.h"

#include <QHash>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

using CodeSums = JournalSummary::CodeSums;
using JournalTotals = JournalSummary;

// The row a mark puts a code on within `section` ('E' rows 1 to 10 with 0 for 10, 'F' and 'G'
// rows 1 to 3), or 0 when the mark names no row of the section.
int rowOfMark(const QString &ord, QChar section)
{
    // Only the first two characters count, and the length is tested before they are read. E0 gives
    // row 10, F3 gives row 3 and F4 gives 0.
    if (ord.size() < 2 || ord.at(0) != section || ord.at(1) < u'0' || ord.at(1) > u'9')
        return 0;
    const int digit = ord.at(1).unicode() - u'0';
    if (section == u'E')
        return digit == 0 ? 10 : digit;
    return digit >= 1 && digit <= 3 ? digit : 0;
}

// The codes of `group` that carry a mark of `section`, in mark order and, within one mark, in
// the code table's stored order.
std::vector<const CodeRow *> markedCodes(std::span<const CodeRow> codes, QStringView group, QChar section)
{
    // The pointers lead into `codes`, which must stay alive and unchanged while the result is
    // used.
    std::vector<const CodeRow *> marked;
    for (const CodeRow &c : codes)
        if (c.group() == group && rowOfMark(c.ord, section) > 0)
            marked.push_back(&c);
    // The marks are compared as text, so E0 comes before E1 although it stands for row 10. The
    // sort must be stable to keep the stored order within a mark.
    std::stable_sort(marked.begin(), marked.end(), [](const CodeRow *a, const CodeRow *b) { return a->ord < b->ord; });
    return marked;
}

const CodeSums kNoSums;

// Returns a reference into `sums` or to the shared zero entry, so a code without journal lines
// reads as zero amounts with firstLine -1. The reference holds only while `sums` is unchanged.
const CodeSums &sumsOf(const QHash<QString, CodeSums> &sums, const QString &kod)
{
    const auto it = sums.constFind(kod);
    return it == sums.constEnd() ? kNoSums : *it;
}

void setHeader(const AnnualStatementInputs &in, AnnualStatement &s)
{
    const settings::IdentificationRecord &id = in.identification;
    const bool community = settings::isCommunity(id);
    s.mena = in.record.mena;
    s.rx1 = community ? u"Komunita:"_s : u"Farnosť:"_s;
    s.rx2 = community ? u"Ročný výkaz o hospodárení v komunite"_s : u"Ročný výkaz o hospodárení vo farnosti"_s;
    s.ry1 = community ? u"za komunitu"_s : u"za farnosť"_s;
    s.rx3 = u"za obdobie od "_s + dateToText(in.from) + u" do "_s + dateToText(in.to);
    s.rx4 = settings::joinedName(id);
    const settings::Signatories who = settings::signatories(id);
    s.ry2a = in.today;
    s.ry2b = who.compiler;
    s.ry2c = who.compilerPhone;
    // The approval is dated when someone approves: the approver as printed, which is the compiler
    // when the box says so, even with no name of its own typed.
    s.ry3a = who.approver.trimmed().isEmpty() ? QString() : dateToText(in.today);
    s.ry3b = who.approver;
    s.ry3c = who.approverPhone;
    s.rb6x = community ? u"Náklady na komunitné priestory, z toho  (súčet r.7 až r.9)"_s
                       : u"Náklady na farské priestory, z toho  (súčet r.7 až r.9)"_s;
    s.rb8x = community ? u"   - Komunita - energie"_s : u"   - Fara - energie"_s;
    s.rb9x = community ? u"   - Komunita - bežné opravy, nákupy a iné"_s : u"   - Fara - bežné opravy, nákupy a iné"_s;
}

// Adds into ra[12], so it must run once on a fresh statement. The two helpers let the code speak
// in journal column numbers and printed row numbers instead of indexes.
void setIncomeAndExpenses(const JournalTotals &t, AnnualStatement &s)
{
    for (size_t i = 0; i < 12; ++i) {
        s.ra[i] = t.p[i];
        s.ra[12] += t.p[i];
    }
    auto v = [&](int column) { return t.v[size_t(column - 25)]; };
    auto rb = [&](int row) -> Money & { return s.rb[size_t(row - 1)]; };
    rb(1) = v(25);
    rb(3) = v(26);
    rb(4) = v(27);
    rb(5) = v(28);
    rb(2) = rb(3) + rb(4) + rb(5);
    rb(7) = v(29);
    rb(8) = v(30);
    rb(9) = v(31);
    rb(6) = rb(7) + rb(8) + rb(9);
    rb(11) = v(32);
    rb(12) = v(33);
    rb(10) = rb(11) + rb(12);
    // Row 13 takes column 34 and row 22 takes column 43.
    for (int row = 13; row <= 22; ++row)
        rb(row) = v(row + 21);
    // Rows 2, 6 and 10 already hold their detail rows, so only these subtotals enter the total.
    // This way each expense column from 25 to 43 is counted once.
    rb(23) = rb(1) + rb(2) + rb(6) + rb(10);
    for (int row = 13; row <= 22; ++row)
        rb(23) += rb(row);
}

// Opening and closing figures side by side. The closing cash is the opening plus receipts less
// payments: 100 + 50 - 30 = 120; the bank works the same way.
void setCurrentAssets(const AnnualStatementInputs &in, const JournalTotals &t, AnnualStatement &s)
{
    const StatementRecord &r = in.record;
    s.pokl_poc = openingCash(in.registers);
    s.ucet_poc = openingBank(in.registers);
    s.rca = {r.c1a, r.c2a, {}, s.pokl_poc, s.ucet_poc, r.c6a, {}};
    s.rcb = {r.c1b, r.c2b, {}, s.pokl_poc + t.pokl_p - t.pokl_v, s.ucet_poc + t.ucet_p - t.ucet_v, r.c6b, {}};
    // Fills the two places left empty above. Index 2 is cash plus bank and must come first,
    // because the total at index 6 uses it in place of indexes 3 and 4.
    for (auto *col : {&s.rca, &s.rcb}) {
        (*col)[2] = (*col)[3] + (*col)[4];
        (*col)[6] = (*col)[0] + (*col)[1] + (*col)[2] + (*col)[5];
    }
}

void setCollections(std::span<const CodeRow> codes, const QHash<QString, CodeSums> &sums, AnnualStatement &s)
{
    int run = 0;
    QString mark;
    for (const CodeRow *c : markedCodes(codes, u"14", u'E')) {
        CollectionRow &row = s.re[size_t(rowOfMark(c->ord, u'E') - 1)];
        if (!run++ || c->ord != mark) {
            mark = c->ord;
            row.a = {};
            row.x.clear();
        }
        const Money collected = sumsOf(sums, c->kod).p14;
        row.a += collected;
        if (!collected.isZero())
            row.x += (row.x.isEmpty() ? QString() : u" "_s) + c->nazov;
    }
    run = 0;
    for (const CodeRow *c : markedCodes(codes, u"37", u'E')) {
        CollectionRow &row = s.re[size_t(rowOfMark(c->ord, u'E') - 1)];
        if (!run++ || c->ord != mark) {
            mark = c->ord;
            row.b = {};
            row.c = {};
        }
        const CodeSums &code = sumsOf(sums, c->kod);
        row.b += code.v37;
        if (!code.v37.isZero())
            row.c = code.firstDate;
    }
    for (int k = 0; k < 10; ++k) {
        s.re[10].a += s.re[size_t(k)].a;
        s.re[10].b += s.re[size_t(k)].b;
    }
}

void setSubsidies(const AnnualStatementInputs &in, const JournalSummary &journal, Money p16Total, AnnualStatement &s)
{
    if (s.wzmena >= 75) {
        for (const CodeRow *c : markedCodes(in.codes, u"16", u'F')) {
            TextRow &row = s.rf[size_t(rowOfMark(c->ord, u'F') - 1)];
            row.amount += sumsOf(journal.byCode, c->kod).p16;
            if (c->kod != u"1600"_s)
                row.text += (row.text.isEmpty() ? QString() : u" "_s) + c->nazov;
        }
        s.rf[3].amount = s.rf[0].amount + s.rf[1].amount + s.rf[2].amount;
        return;
    }
    // Older code tables have no subsidy marks: the first three subsidy lines by code.
    std::vector<JournalSummary::NamedLine> lines = journal.subsidies;
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.stlp < b.stlp; });
    for (size_t k = 0; k < 3 && k < lines.size(); ++k)
        s.rf[k] = {lines[k].amount, lines[k].popis};
    s.rf[3].amount = p16Total;
    if (s.rf[0].amount + s.rf[1].amount + s.rf[2].amount != p16Total)
        s.rf[2] = {p16Total - s.rf[0].amount - s.rf[1].amount, u"Ostatné"_s};
}

void setLoans(const AnnualStatementInputs &in, const QHash<QString, CodeSums> &sums, AnnualStatement &s)
{
    std::array<Money, 3> received{}, paid{};
    for (const CodeRow *c : markedCodes(in.codes, u"19", u'G'))
        received[size_t(rowOfMark(c->ord, u'G') - 1)] += sumsOf(sums, c->kod).p19;
    for (const CodeRow *c : markedCodes(in.codes, u"39", u'G'))
        paid[size_t(rowOfMark(c->ord, u'G') - 1)] += sumsOf(sums, c->kod).v39;
    s.rg[0].a = in.record.g1a;
    s.rg[1].a = in.record.g2a;
    s.rg[2].a = in.record.g3a;
    // In rows 1 and 2 money received raises the debt and money paid lowers it.
    for (size_t k = 0; k < 2; ++k)
        s.rg[k].b = received[k], s.rg[k].c = paid[k];
    // Row 3 lends to the ordinariate: what goes out raises the balance, what comes back lowers it.
    s.rg[2].b = paid[2];
    s.rg[2].c = received[2];
    for (size_t k = 0; k < 3; ++k)
        s.rg[k].d = s.rg[k].a + s.rg[k].b - s.rg[k].c;
    // Row 4 is the net debt, loans taken less the loan given: closing balances of 500, 200 and 100
    // give 600.
    s.rg[3].a = s.rg[0].a + s.rg[1].a - s.rg[2].a;
    s.rg[3].d = s.rg[0].d + s.rg[1].d - s.rg[2].d;
}

// The fifth entry is the net loan balance, the same formula as row 4 of the loans, so setLoans()
// must have filled s.rg before.
void setLiabilities(const StatementRecord &r, AnnualStatement &s)
{
    s.rda = {r.da[0], r.da[1], r.da[2], r.da[3], s.rg[0].a + s.rg[1].a - s.rg[2].a, r.d6a, {}};
    s.rdb = {r.db[0], r.db[1], r.db[2], r.db[3], s.rg[0].d + s.rg[1].d - s.rg[2].d, r.d6b, {}};
    // The last entry starts at zero and gathers the six before it.
    for (auto *col : {&s.rda, &s.rdb})
        for (size_t i = 0; i < 6; ++i)
            (*col)[6] += (*col)[i];
}

void setGroup38(const JournalSummary &journal, Money v38Total, AnnualStatement &s)
{
    for (size_t k = 0; k < 5 && k < journal.gifts.size(); ++k)
        s.rj[k] = {journal.gifts[k].amount, journal.gifts[k].popis};
    s.rj[5].amount = v38Total;
    Money first5;
    for (size_t i = 0; i < 5; ++i)
        first5 += s.rj[i].amount;
    if (first5 != v38Total)
        s.rj[4] = {v38Total - s.rj[0].amount - s.rj[1].amount - s.rj[2].amount - s.rj[3].amount, u"Ostatné"_s};
}

} // namespace

AnnualStatement annualStatement(const AnnualStatementInputs &in)
{
    AnnualStatement s;
    s.wzmena = codeTableVersion(in.codes);
    setHeader(in, s);
    const JournalSummary own = in.summary ? JournalSummary() : summarize(in.journal);
    const JournalSummary &journal = in.summary ? *in.summary : own;
    setIncomeAndExpenses(journal, s);
    setCurrentAssets(in, journal, s);
    setCollections(in.codes, journal.byCode, s);
    setSubsidies(in, journal, journal.p[16 - 13], s);
    setLoans(in, journal.byCode, s);
    setLiabilities(in.record, s);
    setGroup38(journal, journal.v[38 - 25], s);
    for (size_t i = 0; i < 4; ++i) {
        s.rk[i] = in.record.k[i];
        s.rkx[i] = in.record.kx[i];
        s.rk[4] += s.rk[i];
    }
    s.rl1 = in.record.l1_ ? in.record.l1 : in.computedTax;
    return s;
}

// The names are what the export columns give as their sources, so a renamed value must be renamed
// there too. The code-table version is not among the values.
void forEachAnnualValue(const AnnualStatement &s, const std::function<void(const QString &, const QVariant &)> &visit)
{
    auto money = [&](const QString &name, Money m) { visit(name, QVariant::fromValue(m)); };
    auto text = [&](const QString &name, const QString &t) { visit(name, t); };
    text(u"mena"_s, s.mena);
    text(u"rx1"_s, s.rx1);
    text(u"rx2"_s, s.rx2);
    text(u"rx3"_s, s.rx3);
    text(u"rx4"_s, s.rx4);
    text(u"ry1"_s, s.ry1);
    // Passed on as a date, while ry3a further down is a text because it may be empty.
    visit(u"ry2a"_s, s.ry2a);
    text(u"ry2b"_s, s.ry2b);
    text(u"ry2c"_s, s.ry2c);
    text(u"ry3a"_s, s.ry3a);
    text(u"ry3b"_s, s.ry3b);
    text(u"ry3c"_s, s.ry3c);
    for (size_t i = 0; i < s.ra.size(); ++i)
        money(u"ra%1"_s.arg(i + 1), s.ra[i]);
    for (size_t i = 0; i < s.rb.size(); ++i)
        money(u"rb%1"_s.arg(i + 1), s.rb[i]);
    text(u"rb6x"_s, s.rb6x);
    text(u"rb8x"_s, s.rb8x);
    text(u"rb9x"_s, s.rb9x);
    for (size_t i = 0; i < 7; ++i) {
        money(u"rc%1a"_s.arg(i + 1), s.rca[i]);
        money(u"rc%1b"_s.arg(i + 1), s.rcb[i]);
    }
    for (size_t i = 0; i < 7; ++i) {
        money(u"rd%1a"_s.arg(i + 1), s.rda[i]);
        money(u"rd%1b"_s.arg(i + 1), s.rdb[i]);
    }
    for (size_t i = 0; i < 10; ++i) {
        const QString k = QString::number(i + 1);
        money(u"re"_s + k + u"a"_s, s.re[i].a);
        money(u"re"_s + k + u"b"_s, s.re[i].b);
        visit(u"re"_s + k + u"c"_s, s.re[i].c);
        text(u"re"_s + k + u"x"_s, s.re[i].x);
    }
    money(u"re11a"_s, s.re[10].a);
    money(u"re11b"_s, s.re[10].b);
    for (size_t i = 0; i < 4; ++i) {
        money(u"rf%1"_s.arg(i + 1), s.rf[i].amount);
        text(u"rf%1x"_s.arg(i + 1), s.rf[i].text);
    }
    for (size_t i = 0; i < 4; ++i) {
        const QString k = u"rg"_s + QString::number(i + 1);
        money(k + u"a"_s, s.rg[i].a);
        money(k + u"b"_s, s.rg[i].b);
        money(k + u"c"_s, s.rg[i].c);
        money(k + u"d"_s, s.rg[i].d);
    }
    for (size_t i = 0; i < 6; ++i) {
        money(u"rj%1"_s.arg(i + 1), s.rj[i].amount);
        // The total rows of this section and the next have no text value, unlike rf4x, which is
        // passed on empty.
        if (i < 5)
            text(u"rj%1x"_s.arg(i + 1), s.rj[i].text);
    }
    for (size_t i = 0; i < 5; ++i) {
        money(u"rk%1"_s.arg(i + 1), s.rk[i]);
        if (i < 4)
            text(u"rk%1x"_s.arg(i + 1), s.rkx[i]);
    }
    money(u"rl1"_s, s.rl1);
    money(u"pokl_poc"_s, s.pokl_poc);
    money(u"ucet_poc"_s, s.ucet_poc);
}

// The map is sorted by name, so the order of the statement is lost here.
QVariantMap annualValues(const AnnualStatement &s)
{
    QVariantMap m;
    forEachAnnualValue(s, [&](const QString &name, const QVariant &v) { m.insert(name, v); });
    return m;
}

} // namespace omra::statements
