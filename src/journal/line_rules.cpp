#include "journal/line_rules.h"

#include "platform/dbf/table.h"

#include <QSet>
#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

MoneyPair moneyPairOf(const QString &ucet)
{
    // Blanks on either side are ignored, but the case of the letter counts: " P1" is Cash, "p1" is
    // None.
    const QString t = ucet.trimmed();
    if (t.startsWith(u'P'))
        return MoneyPair::Cash;
    if (t.startsWith(u'B'))
        return MoneyPair::Bank;
    return MoneyPair::None;
}

QString receiptField(MoneyPair pair)
{
    switch (pair) {
    case MoneyPair::Cash: return u"pokl_p"_s;
    case MoneyPair::Bank: return u"ucet_p"_s;
    case MoneyPair::None: break;
    }
    return {};
}

QString paymentField(MoneyPair pair)
{
    switch (pair) {
    case MoneyPair::Cash: return u"pokl_v"_s;
    case MoneyPair::Bank: return u"ucet_v"_s;
    case MoneyPair::None: break;
    }
    return {};
}

// Both ends are included: 'p', 13, 24 gives the twelve names p13 to p24.
static QStringList numbered(QChar letter, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l.append(QString(letter) + QString::number(i));
    return l;
}

const QStringList &moneyFields()
{
    static const QStringList l{u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s};
    return l;
}
const QStringList &interimFields()
{
    static const QStringList l{u"prieb_v"_s, u"prieb_p"_s};
    return l;
}
const QStringList &incomeFields()
{
    static const QStringList l = numbered(u'p', 13, 24);
    return l;
}
const QStringList &expenseFields()
{
    static const QStringList l = numbered(u'v', 25, 43);
    return l;
}
const QStringList &classificationFields()
{
    // Built on the first call. Calling the functions, instead of joining lists at namespace scope,
    // guarantees that both parts exist before they are joined.
    static const QStringList l = incomeFields() + expenseFields();
    return l;
}
const QStringList &amountFields()
{
    static const QStringList l = moneyFields() + interimFields() + classificationFields();
    return l;
}
const QStringList &dataFields()
{
    // Seven descriptive fields plus 37 amounts (4 money, 2 interim, 12 income, 19 expense) make
    // the 44.
    static const QStringList l = QStringList{u"por_c"_s, u"datum"_s, u"ucet"_s, u"cid"_s, u"stlp"_s,
                                             u"popis"_s, u"nazov2"_s} + amountFields();
    return l;
}

bool isAmountField(const QString &field)
{
    // Both iterators must belong to one list; amountFields() returns the same static object on
    // each call, so the range is valid.
    static const QSet<QString> s(amountFields().begin(), amountFields().end());
    return s.contains(field);
}

// Only the first two characters decide: "1305" and "13" both give 13. A code that is blank,
// shorter than two characters or without two leading digits gives -1, which lies outside each
// range the callers test.
static int codeColumn(const QString &code)
{
    const QString c = code.trimmed();
    if (c.size() < 2 || !c[0].isDigit() || !c[1].isDigit())
        return -1;
    return c.left(2).toInt();
}

QString routedField(const QString &code, Side side)
{
    const int nn = codeColumn(code);
    // The same code can route on one side and not on the other: "1301" gives p13 for a receipt and
    // an empty name for a payment, because the payment columns start at 25.
    if (side == Side::Receipt) {
        if (nn == 12)
            return u"prieb_p"_s;
        return nn >= 13 && nn <= 24 ? u"p"_s + QString::number(nn) : QString();
    }
    if (nn == 11)
        return u"prieb_v"_s;
    return nn >= 25 && nn <= 43 ? u"v"_s + QString::number(nn) : QString();
}

QString routedFieldByColumn(const QString &code)
{
    // The column ranges do not overlap, so the number alone settles the letter: 24 can only be p24
    // and 25 only v25.
    const int nn = codeColumn(code);
    if (nn == 11)
        return u"prieb_v"_s;
    if (nn == 12)
        return u"prieb_p"_s;
    if (nn >= 13 && nn <= 24)
        return u"p"_s + QString::number(nn);
    if (nn >= 25 && nn <= 43)
        return u"v"_s + QString::number(nn);
    return {};
}

namespace {
// Field indexes of one journal table, looked up once per call site that walks many lines.
struct Columns
{
    explicit Columns(const dbf::Table &t)
    {
        // A negative index is stored as it is; get() reads it as an empty amount, so a table
        // lacking one of these columns can still be summed.
        auto idx = [&](const QString &n) { return t.fieldIndex(n); };
        pokl_p = idx(u"pokl_p"_s); pokl_v = idx(u"pokl_v"_s);
        ucet_p = idx(u"ucet_p"_s); ucet_v = idx(u"ucet_v"_s);
        prieb_p = idx(u"prieb_p"_s); prieb_v = idx(u"prieb_v"_s);
        for (const QString &f : incomeFields()) income.append(idx(f));
        for (const QString &f : expenseFields()) expense.append(idx(f));
    }
    int pokl_p, pokl_v, ucet_p, ucet_v, prieb_p, prieb_v;
    QList<int> income, expense;
};

Money get(const dbf::Table &t, int rec, int fi) { return fi < 0 ? Money() : t.money(rec, fi); }
} // namespace

LineSums lineSums(const dbf::Table &journal, int rec)
{
    const Columns c(journal);
    LineSums s;
    // Interim amounts count as booked: a cash receipt of 100 with 60 in p13 and 40 in prieb_p
    // balances.
    s.receipts = get(journal, rec, c.pokl_p) + get(journal, rec, c.ucet_p);
    s.payments = get(journal, rec, c.pokl_v) + get(journal, rec, c.ucet_v);
    s.receiptsBooked = get(journal, rec, c.prieb_p);
    for (int fi : c.income)
        s.receiptsBooked += get(journal, rec, fi);
    s.paymentsBooked = get(journal, rec, c.prieb_v);
    for (int fi : c.expense)
        s.paymentsBooked += get(journal, rec, fi);
    return s;
}

Money lineIncome(const dbf::Table &journal, int rec)
{
    Money m;
    // Leaves prieb_p out, so a line with 60 in p13 and 40 in prieb_p has an income of 60, although
    // lineSums gives 100 as booked.
    for (const QString &f : incomeFields())
        if (journal.hasField(f))
            m += journal.money(rec, f);
    return m;
}

Money lineExpense(const dbf::Table &journal, int rec)
{
    Money m;
    for (const QString &f : expenseFields())
        if (journal.hasField(f))
            m += journal.money(rec, f);
    return m;
}

namespace {
// Walks the lines up to and including `lastRec` (-1: all) and adds each line whose register
// `accept` takes to the totals `slot` gives for that register.
template<typename Accept, typename Slot>
void addRegisterLines(const dbf::Table &journal, int lastRec, Accept accept, Slot slot)
{
    const Columns c(journal);
    const int fu = journal.requireField(u"ucet"_s);
    const int fc = journal.requireField(u"cid"_s);
    const int end = lastRec < 0 ? journal.recordCount() : std::min(lastRec + 1, journal.recordCount());
    // The totals of each register code gather under its number; its text is decoded once.
    dbf::FieldTexts codes(journal, fu);
    struct Code
    {
        bool accepted = false;
        RegisterTotals totals;
        int lastRecord = -1;
    };
    std::vector<Code> byId;
    for (int r = 0; r < end; ++r) {
        if (journal.isDeleted(r))
            continue;
        const int id = codes.idOf(r);
        if (size_t(id) == byId.size())
            byId.push_back({accept(codes.text(id)), {}, -1});
        Code &code = byId[size_t(id)];
        if (!code.accepted)
            continue;
        code.totals.receipts += get(journal, r, c.pokl_p) + get(journal, r, c.ucet_p);
        code.totals.payments += get(journal, r, c.pokl_v) + get(journal, r, c.ucet_v);
        code.lastRecord = r;
    }
    // In the order of their last lines: the last document is that of the last line.
    std::vector<int> order(byId.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return byId[size_t(a)].lastRecord < byId[size_t(b)].lastRecord; });
    for (const int id : order) {
        const Code &code = byId[size_t(id)];
        if (code.lastRecord < 0)
            continue;
        RegisterTotals &t = slot(codes.text(id));
        t.receipts += code.totals.receipts;
        t.payments += code.totals.payments;
        t.lastDocument = journal.integer(code.lastRecord, fc);
        t.hasLines = true;
    }
}
} // namespace

RegisterTotals registerTotals(const dbf::Table &journal, const QString &ucet, int lastRec)
{
    RegisterTotals t;
    addRegisterLines(
        journal, lastRec, [&](const QString &code) { return dbf::textEquals(code, ucet); },
        [&](const QString &) -> RegisterTotals & { return t; });
    return t;
}

QHash<QString, RegisterTotals> registerTotalsByCode(const dbf::Table &journal, int lastRec)
{
    // `out[code]` creates the totals at a code's first line, so a register without lines has no
    // entry here, while registerTotals returns empty totals for it.
    QHash<QString, RegisterTotals> out;
    addRegisterLines(
        journal, lastRec, [](const QString &code) { return !code.isEmpty(); },
        [&](const QString &code) -> RegisterTotals & { return out[code]; });
    return out;
}

QString documentId(const QString &ucet, qint64 cid)
{
    return dbf::trimRight(ucet) + u'-' + QString::number(cid);
}

int nextDocumentNumber(int mode, int lastNumber, const QDate &date)
{
    // With a last number of 7, mode 1 gives 8; mode 2 ignores the 7 for a date in March and gives
    // 3, so the documents of one month share a number.
    switch (mode) {
    case 1: return lastNumber + 1;
    case 2: return date.isValid() ? date.month() : lastNumber;
    default: return lastNumber;
    }
}

QString columnNumber(const QString &field)
{
    // Four fields that hold no amount have a number as well: por_c, datum, cid and popis.
    static const QHash<QString, QString> fixed{{u"pokl_p"_s, u"05"_s}, {u"pokl_v"_s, u"06"_s},
                                               {u"ucet_p"_s, u"08"_s}, {u"ucet_v"_s, u"09"_s},
                                               {u"prieb_v"_s, u"11"_s}, {u"prieb_p"_s, u"12"_s},
                                               {u"por_c"_s, u"01"_s}, {u"datum"_s, u"02"_s},
                                               {u"cid"_s, u"03"_s}, {u"popis"_s, u"04"_s}};
    if (auto it = fixed.find(field); it != fixed.end())
        return *it;
    // The name carries its own number: "p13" without its letter is "13". The membership test comes
    // first so that other names are not cut the same way.
    if (classificationFields().contains(field))
        return field.mid(1);
    return {};
}

Money maxAmount(const QString &field)
{
    // The limits are in cents, hence 999'999'999 for 9 999 999,99. The name is not checked, so a
    // field that holds no amount gets the wider limit too.
    static const QSet<QString> narrow{u"v28"_s, u"v29"_s, u"v32"_s, u"v33"_s,
                                      u"v36"_s, u"v37"_s, u"v40"_s, u"v41"_s};
    return narrow.contains(field) ? Money::fromCents(999'999'999) : Money::fromCents(9'999'999'999);
}

} // namespace omra::journal
