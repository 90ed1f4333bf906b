#include "totals/totals.h"

#include "journal/line_rules.h"
#include "session/session.h"

#include <QHash>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {

// Covers the twelve `p` columns only; interim receipts are added separately in rightReceipts().
Money Totals::income() const
{
    Money m;
    for (Money x : p)
        m += x;
    return m;
}

Money Totals::expense() const
{
    Money m;
    for (Money x : v)
        m += x;
    return m;
}

// The comparison is exact. With 100 cash and 50 bank receipts, income of 140 and interim receipts
// of 10 balance at 150 and give a blank; interim receipts of 9 give "#". The blank is one space,
// not an empty string.
QString Totals::receiptMarker() const { return leftReceipts() == rightReceipts() ? u" "_s : u"#"_s; }
QString Totals::paymentMarker() const { return leftPayments() == rightPayments() ? u" "_s : u"#"_s; }

static void addOpeningBalances(const dbf::Table &registers, Totals &t)
{
    const int naz = registers.requireField(u"naz"_s);
    const int poc = registers.requireField(u"poc_zost"_s);
    // The first letter decides, in upper case only, so "P" and "P1" both count as cash. A register
    // with another first letter adds to neither balance.
    for (int r = 0; r < registers.recordCount(); ++r) {
        if (registers.isDeleted(r))
            continue;
        const QString code = registers.text(r, naz);
        if (code.startsWith(u'P'))
            t.openingCash += registers.money(r, poc);
        else if (code.startsWith(u'B'))
            t.openingBank += registers.money(r, poc);
    }
}

Totals computeTotals(const dbf::Table &journal, const dbf::Table &registers, int bound)
{
    Totals t;
    addOpeningBalances(registers, t);
    // Pairs each field number with the sum it feeds, so names are looked up once and not for every
    // line. The pointers lead into `t`, which must stay in place until the loop is done.
    std::vector<std::pair<int, Money *>> cols;
    // Fields and sums are matched by position, and the list must hold at least as many sums as
    // there are fields.
    auto add = [&](const QStringList &fields, std::initializer_list<Money *> sums) {
        auto sum = sums.begin();
        for (const QString &f : fields)
            cols.emplace_back(journal.requireField(f), *sum++);
    };
    add(journal::moneyFields(), {&t.pokl_p, &t.pokl_v, &t.ucet_p, &t.ucet_v});
    // The first interim field feeds `prieb_v` and the second `prieb_p`, the reverse of the
    // receipt-then-payment order above.
    add(journal::interimFields(), {&t.prieb_v, &t.prieb_p});
    const QStringList &inc = journal::incomeFields();
    // The position in the field list is the array index, so the list may not be longer than the 12
    // places of `p`; the expense list below has 19 in `v`.
    for (int i = 0; i < inc.size(); ++i)
        cols.emplace_back(journal.requireField(inc[i]), &t.p[size_t(i)]);
    const QStringList &exp = journal::expenseFields();
    for (int i = 0; i < exp.size(); ++i)
        cols.emplace_back(journal.requireField(exp[i]), &t.v[size_t(i)]);
    // Limits the bound to the last record: with 5 records a bound of 10 becomes 4. A bound of -1
    // stays -1 and the loop never runs, which leaves the opening balances alone in the result.
    const int last = std::min(bound, journal.recordCount() - 1);
    for (int r = 0; r <= last; ++r) {
        if (journal.isDeleted(r))
            continue;
        for (auto &[field, sum] : cols)
            *sum += journal.money(r, field);
    }
    return t;
}

BalanceTable registerTotals(const dbf::Table &journal, const dbf::Table &registers, int bound)
{
    // A bound before the first line counts no line at all.
    return registerTotals(registers, bound < 0 ? QHash<QString, journal::RegisterTotals>()
                                               : journal::registerTotalsByCode(journal, bound));
}

BalanceTable registerTotals(const dbf::Table &registers, const QHash<QString, journal::RegisterTotals> &sums)
{
    BalanceTable xc;
    const dbf::Index byCode = dbf::Index::onField(registers, u"naz"_s);
    const int naz = registers.requireField(u"naz"_s), nazov = registers.requireField(u"nazov"_s),
              poc = registers.requireField(u"poc_zost"_s), mena = registers.requireField(u"mena"_s),
              cislo = registers.requireField(u"cislouctu"_s), banka = registers.requireField(u"banka"_s),
              bic = registers.fieldIndex(u"bic"_s), cd = registers.requireField(u"cd"_s);
    xc.reserve(size_t(byCode.size()));
    for (int i = 0; i < byCode.size(); ++i) {
        const int r = byCode.recordAt(i);
        BalanceRow row;
        row.naz = registers.text(r, naz);
        row.nazov = registers.text(r, nazov);
        row.poc_zost = registers.money(r, poc);
        row.mena = registers.text(r, mena);
        row.cislouctu = registers.text(r, cislo);
        row.banka = registers.text(r, banka);
        row.bic = bic >= 0 ? registers.text(r, bic) : QString();
        row.cd = int(registers.integer(r, cd));
        xc.push_back(row);
    }

    for (BalanceRow &row : xc) {
        const auto it = sums.constFind(row.naz);
        if (it != sums.constEnd()) {
            row.prijem = it->receipts;
            row.vydaj = it->payments;
        }
        row.kon_zost = row.poc_zost + row.prijem - row.vydaj;
    }
    return xc;
}

static QString lineNumberPart(int porC) { return u"(po por. č. "_s + QString::number(porC) + u')'; }

QString totalsTitle(bool lastLineCurrent, int porC)
{
    const QString base = u"Súčty jednotlivých stĺpcov a kontrola"_s;
    if (lastLineCurrent)
        return base;
    return base + QString(78, u' ') + lineNumberPart(porC);
}

QString balancesTitle(bool lastLineCurrent, int porC)
{
    if (lastLineCurrent)
        return u"Aktuálne zostatky v pokladniach a na účtoch"_s;
    return u"Zostatky v pokladniach a na účtoch"_s + QString(44, u' ') + lineNumberPart(porC);
}

Noted noteCurrentLine(Session &s)
{
    Noted n;
    const dbf::Table &j = s.year->omra();
    n.position = s.year->current();
    // A position outside the table becomes -1 with line number 0 and `isLast` false. The bound -1
    // then counts no line, and finishTotals leaves the journal where it is.
    if (n.position >= 0 && n.position < j.recordCount()) {
        n.porC = int(j.integer(n.position, u"por_c"_s));
        n.isLast = n.position == j.recordCount() - 1;
    } else {
        n.position = -1;
    }
    return n;
}

Totals startTotals(Session &s, Noted &noted)
{
    s.state.q = true;
    s.state.qq = true;
    noted = noteCurrentLine(s);
    return computeTotals(s.year->omra(), s.year->ucpok(), noted.position);
}

BalanceTable startBalances(Session &s, Noted &noted)
{
    noted = noteCurrentLine(s);
    s.state.q = true;
    // `qq` is still untouched while the table is built and is set afterwards, whereas startTotals
    // sets both flags before it computes.
    BalanceTable xc = registerTotals(s.year->omra(), s.year->ucpok(), noted.position);
    s.state.q = true;
    s.state.qq = true;
    return xc;
}

void finishTotals(Session &s, const Noted &noted)
{
    s.state.qq = false;
    // Both conditions guard setCurrent: the journal must have records now, and a line must have
    // been noted at the start.
    if (s.year->omra().recordCount() > 0 && noted.position >= 0)
        s.year->setCurrent(noted.position);
}

} // namespace omra::totals
