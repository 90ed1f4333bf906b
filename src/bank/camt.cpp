#include "bank/camt.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {

namespace {

// The message read into a small tree: local names, attributes, text. Statements are small and
// shallow; a message nested deeper than any statement is refused before the tree grows, so that
// neither reading nor destroying the tree goes deeper than kMaxDepth.
constexpr int kMaxDepth = 64;

// The message read into a small tree: local names, attributes, text. Statements are small.
struct Node
{
    // The name without its namespace prefix, so lookups work whatever prefix the bank uses.
    QString name;
    // Also collects the white space between child elements, which is why readers trim it.
    QString text;
    QXmlStreamAttributes attributes;
    std::vector<std::unique_ptr<Node>> children;

    // Gives the first child of that name; where an element may repeat, use all().
    const Node *child(const QString &n) const
    {
        for (const auto &c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
    std::vector<const Node *> all(const QString &n) const
    {
        std::vector<const Node *> out;
        for (const auto &c : children)
            if (c->name == n)
                out.push_back(c.get());
        return out;
    }
    // The node at a path of child names, or null.
    const Node *at(std::initializer_list<QString> path) const
    {
        const Node *n = this;
        for (const QString &p : path) {
            n = n->child(p);
            if (!n)
                return nullptr;
        }
        return n;
    }
    // A missing node and an empty one both give an empty text; callers that must tell them apart
    // need at() or child().
    QString textAt(std::initializer_list<QString> path) const
    {
        const Node *n = at(path);
        return n ? n->text.trimmed() : QString();
    }
};

struct Amount
{
    // Separates a missing amount from an unreadable one, because the two are refused with
    // different messages.
    bool present = false;
    std::optional<Money> value;   // empty when the text is not an amount
    QString currency;
};

Amount amountOf(const Node *amt)
{
    Amount a;
    if (!amt)
        return a;
    a.present = true;
    a.currency = amt->attributes.value(u"Ccy"_s).toString().trimmed().toUpper();
    const QString t = amt->text.trimmed();
    // The message writes a decimal point and no separators; more than two decimals must be zeros.
    static const QRegularExpression form(u"^([0-9]+)(?:\\.([0-9]*?)0*)?$"_s);
    // The second group leaves out trailing zeros: "12.500" gives "12" and "5" and is accepted,
    // "12.345" keeps three decimals and gives no value. A sign, a comma or more than 15 digits
    // before the point give none either.
    const auto m = form.match(t);
    if (m.hasMatch() && m.captured(2).size() <= 2 && m.captured(1).size() <= 15)
        a.value = Money::parse(m.captured(1) + u'.' + m.captured(2));
    return a;
}

struct DateText
{
    QString text;   // as written, empty when the node holds no date
    QDate date;     // invalid when the text is no date
};

// Dt holds a date, DtTm a date and time; a date-time in Dt is no date.
DateText dateOf(const Node *n)
{
    DateText d;
    if (!n)
        return d;
    d.text = n->textAt({u"Dt"_s});
    if (!d.text.isEmpty()) {
        d.date = QDate::fromString(d.text, u"yyyy-MM-dd"_s);
        return d;
    }
    d.text = n->textAt({u"DtTm"_s});
    static const QRegularExpression dateTime(u"^(\\d{4}-\\d\\d-\\d\\d)T\\d\\d:\\d\\d:\\d\\d"_s);
    const auto m = dateTime.match(d.text);
    if (m.hasMatch())
        d.date = QDate::fromString(m.captured(1), u"yyyy-MM-dd"_s);
    return d;
}

// The line of the first byte sequence that is not UTF-8; 0 when there is none.
int lineOfInvalidUtf8(const QByteArray &bytes)
{
    int line = 1;
    qsizetype from = 0;
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(decoder.decode(QByteArrayView(bytes).sliced(from, end - from)));
        if (decoder.hasError())
            return line;
        ++line;
        from = end + 1;
    }
    return 0;
}

// True when the document says it is in another encoding than UTF-8.
bool declaresOtherEncoding(const QByteArray &xml)
{
    static const QRegularExpression declaration(u"^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"_s);
    const auto m = declaration.match(QString::fromLatin1(xml.left(200)));
    return m.hasMatch() && m.captured(1).compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0;
}

// A party's name: in .02 directly under the party, from .08 under Pty.
QString partyName(const Node *party)
{
    if (!party)
        return {};
    QString nm = party->textAt({u"Nm"_s});
    if (nm.isEmpty())
        nm = party->textAt({u"Pty"_s, u"Nm"_s});
    return nm.simplified();
}

QString accountOf(const Node *acct)
{
    if (!acct)
        return {};
    // The IBAN is preferred; a bank's own number under Othr is used only without it.
    QString id = acct->textAt({u"Id"_s, u"IBAN"_s});
    if (id.isEmpty())
        id = acct->textAt({u"Id"_s, u"Othr"_s, u"Id"_s});
    return normalizedAccount(id);
}

std::unique_ptr<Node> parseTree(const QByteArray &xml, QString &error)
{
    QXmlStreamReader r(xml);
    std::unique_ptr<Node> root;
    std::vector<Node *> stack;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto n = std::make_unique<Node>();
            n->name = r.name().toString();
            n->attributes = r.attributes();
            Node *raw = n.get();
            if (stack.empty()) {
                root = std::move(n);
            } else {
                stack.back()->children.push_back(std::move(n));
            }
            stack.push_back(raw);
            if (stack.size() > size_t(kMaxDepth)) {
                error = u"Súbor nie je bankový výpis: prvky sú vnorené hlbšie ako %1 úrovní (riadok %2)."_s
                            .arg(kMaxDepth)
                            .arg(r.lineNumber());
                return nullptr;
            }
            if (stack.size() == 1) {
                // The namespace names the message and its version.
                raw->attributes.append(u"omra-ns"_s, r.namespaceUri().toString());
            }
        } else if (r.isEndElement()) {
            if (!stack.empty())
                stack.pop_back();
        } else if (r.isCharacters() && !stack.empty()) {
            stack.back()->text += r.text();
        }
    }
    if (r.hasError() || !root) {
        // The reader decodes ahead of what it parsed, so it names the wrong line for bytes that
        // are no UTF-8: those are found here.
        const int badLine = r.hasError() && !declaresOtherEncoding(xml) ? lineOfInvalidUtf8(xml) : 0;
        error = badLine > 0 ? u"Súbor nie je platný XML dokument: na riadku %1 sú znaky, ktoré nie sú v kódovaní UTF-8."_s.arg(badLine)
                            : u"Súbor nie je platný XML dokument (chyba na riadku %1)."_s.arg(r.lineNumber());
        return nullptr;
    }
    return root;
}

// One Stmt of the message into `s`; the reason in Slovak when it is refused.
QString readStmt(const Node &st, Statement &s)
{
    s.iban = accountOf(st.child(u"Acct"_s));
    s.id = st.textAt({u"Id"_s});
    if (s.id.isEmpty())
        s.id = st.textAt({u"ElctrncSeqNb"_s});
    // Banks number their statements; the id may be made anew for each sending.
    QString sequence = st.textAt({u"ElctrncSeqNb"_s});
    if (sequence.isEmpty())
        sequence = st.textAt({u"LglSeqNb"_s});
    if (sequence.isEmpty())
        sequence = s.id;
    s.currency = st.textAt({u"Acct"_s, u"Ccy"_s}).toUpper();
    for (const Node *bal : st.all(u"Bal"_s)) {
        QString code = bal->textAt({u"Tp"_s, u"CdOrPrtry"_s, u"Cd"_s});
        if (code != u"CLBD"_s)
            continue;
        const Amount a = amountOf(bal->child(u"Amt"_s));
        if (a.value) {
            s.closingBalance = bal->textAt({u"CdtDbtInd"_s}) == u"DBIT"_s ? -*a.value : *a.value;
            s.closingDate = dateOf(bal->child(u"Dt"_s)).date;
        }
    }
    int number = 0;
    for (const Node *e : st.all(u"Ntry"_s)) {
        ++number;
        const QString label = u"položka %1"_s.arg(number);
        const Amount amount = amountOf(e->child(u"Amt"_s));
        const QString indicator = e->textAt({u"CdtDbtInd"_s});
        const DateText booked = dateOf(e->child(u"BookgDt"_s));
        const QDate date = booked.date;
        const QString where = e->textAt({u"AcctSvcrRef"_s});
        const QString named = where.isEmpty() ? label : u"%1 (%2)"_s.arg(label, where);
        if (!amount.present) {
            return u"Vo výpise %1 chýba suma."_s.arg(named);
        }
        if (!amount.value) {
            return u"Vo výpise %1 nie je platná suma: „%2“."_s.arg(named, e->textAt({u"Amt"_s}));
        }
        if (booked.text.isEmpty()) {
            return u"Vo výpise %1 chýba dátum zaúčtovania."_s.arg(named);
        }
        if (!date.isValid()) {
            return u"Vo výpise %1 nie je platný dátum zaúčtovania: „%2“."_s.arg(named, booked.text);
        }
        if (indicator != u"CRDT"_s && indicator != u"DBIT"_s) {
            return u"Vo výpise %1 chýba označenie príjmu alebo výdaja (CdtDbtInd)."_s.arg(named);
        }
        const QString entryCurrency = amount.currency.isEmpty() ? s.currency : amount.currency;
        QString entryRef = where.isEmpty() ? e->textAt({u"NtryRef"_s}) : where;
        if (entryRef.isEmpty())
            entryRef = positionReference(sequence, s.closingDate, number);   // fees often come without one
        // The status is text in .02 and a code from .04 on.
        QString status = e->textAt({u"Sts"_s, u"Cd"_s});
        if (status.isEmpty())
            status = e->textAt({u"Sts"_s});

        std::vector<const Node *> details;
        for (const Node *d : e->all(u"NtryDtls"_s))
            for (const Node *t : d->all(u"TxDtls"_s))
                details.push_back(t);
        const bool batch = details.size() > 1;
        Money detailSum;
        for (size_t i = 0; i < std::max<size_t>(details.size(), 1); ++i) {
            const Node *t = details.empty() ? nullptr : details[i];
            StatementEntry out;
            out.label = batch ? u"%1/%2"_s.arg(label).arg(i + 1) : label;
            out.date = date;
            out.currency = entryCurrency;
            out.pending = status == u"PDNG"_s || status == u"FUTR"_s || status == u"INFO"_s;
            out.informationOnly = status == u"INFO"_s;
            bool credit = indicator == u"CRDT"_s;
            Money value = *amount.value;
            if (batch) {
                // Each transaction of a batch states its own amount: .02 under AmtDtls, later at once.
                Amount ta = amountOf(t->child(u"Amt"_s));
                if (!ta.present)
                    ta = amountOf(t->at({u"AmtDtls"_s, u"TxAmt"_s, u"Amt"_s}));
                const QString txName = u"%1 (%2)"_s.arg(out.label, entryRef);
                if (!ta.present || !ta.value) {
                    return u"Vo výpise %1 chýba suma transakcie."_s.arg(txName);
                }
                value = *ta.value;
                if (!ta.currency.isEmpty())
                    out.currency = ta.currency;
                const QString ti = t->textAt({u"CdtDbtInd"_s});
                if (!ti.isEmpty())
                    credit = ti == u"CRDT"_s;
            }
            out.amount = credit ? value : -value;
            detailSum += out.amount;
            if (t) {
                const Node *parties = t->child(u"RltdPties"_s);
                if (parties) {
                    const QString party = credit ? u"Dbtr"_s : u"Cdtr"_s;
                    out.counterpartyName = partyName(parties->child(party));
                    out.counterpartyAccount = accountOf(parties->child(party + u"Acct"_s));
                }
                QStringList info;
                if (const Node *rmt = t->child(u"RmtInf"_s))
                    for (const Node *u : rmt->all(u"Ustrd"_s))
                        info.append(u->text.simplified());
                out.remittance = info.join(u' ').simplified();
                const QString own = t->textAt({u"Refs"_s, u"AcctSvcrRef"_s});
                out.reference = !own.isEmpty() && own != entryRef ? own
                              : batch                             ? u"%1/%2"_s.arg(entryRef).arg(i + 1)
                                                                  : entryRef;
            } else {
                out.reference = entryRef;
            }
            if (out.remittance.isEmpty())
                out.remittance = e->textAt({u"AddtlNtryInf"_s}).simplified();
            s.entries.append(out);
        }
        if (batch && detailSum != (indicator == u"CRDT"_s ? *amount.value : -*amount.value)) {
            return u"Vo výpise %1 sa súčet transakcií (%2) nezhoduje so sumou položky (%3)."_s.arg(
                named, detailSum.toString(), amount.value->toString());
        }
    }
    return {};
}

} // namespace

QString positionReference(const QString &sequence, const QDate &closingDay, int position)
{
    return u"%1 %2#%3"_s.arg(sequence, closingDay.toString(u"yyyyMMdd"_s)).arg(position).trimmed();
}

QString normalizedAccount(const QString &account)
{
    QString out;
    for (QChar c : account)
        if (!c.isSpace())
            out.append(c.toUpper());
    return out;
}

ReadResult readCamt053(const QByteArray &xml)
{
    ReadResult result;
    QString error;
    const std::unique_ptr<Node> root = parseTree(xml, error);
    if (!root) {
        result.error = error;
        return result;
    }
    const QString ns = root->attributes.value(u"omra-ns"_s).toString();
    static const QRegularExpression camt(u"camt\\.053\\.001\\.(\\d\\d)$"_s);
    const auto m = camt.match(ns);
    const Node *body = root->child(u"BkToCstmrStmt"_s);
    if (root->name != u"Document"_s || !m.hasMatch() || m.captured(1).toInt() < 2 || !body) {
        result.error = u"Súbor nie je bankový výpis vo formáte camt.053 (správa %1)."_s.arg(ns.isEmpty() ? root->name : ns.section(u':', -1));
        return result;
    }
    const std::vector<const Node *> stmts = body->all(u"Stmt"_s);
    if (stmts.empty()) {
        result.error = u"Súbor neobsahuje žiadny výpis."_s;
        return result;
    }
    for (const Node *st : stmts) {
        Statement s;
        s.messageVersion = ns.section(u':', -1);
        const QString error = readStmt(*st, s);
        if (!error.isEmpty()) {
            result.error = stmts.size() > 1 && !s.id.isEmpty() ? u"Výpis %1: %2"_s.arg(s.id, error) : error;
            result.statements.clear();
            return result;
        }
        result.statements.append(std::move(s));
    }
    return result;
}

ReadResult readStatementFile(const QString &path)
{
    ReadResult r;
    // A device or a pipe may never end (and a pipe blocks the opening), and no bank sends a
    // statement near the limit; the read stops one byte over it in case the file grows meanwhile.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        r.error = u"%1 nie je súbor s bankovým výpisom (je to zariadenie, rúra alebo priečinok)."_s.arg(path);
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = u"Súbor %1 sa nedá otvoriť: %2"_s.arg(path, fileDeviceReason(f, errno));
        return r;
    }
    const QByteArray bytes = f.size() > kMaxStatementBytes ? QByteArray() : f.read(kMaxStatementBytes + 1);
    if (f.size() > kMaxStatementBytes || bytes.size() > kMaxStatementBytes) {
        r.error = u"Súbor %1 je väčší ako %2 MB; taký veľký bankový výpis program neprijme."_s.arg(path).arg(
            kMaxStatementBytes / (1024 * 1024));
        return r;
    }
    return readStatementData(bytes);
}

ReadResult readStatementData(const QByteArray &data)
{
    // XML starts with its declaration or an element (after a byte order mark); MT940 with a
    // SWIFT block or a field tag.
    QByteArray head = data.left(64);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    head = head.trimmed();
    if (head.startsWith('<'))
        return readCamt053(data);
    if (head.startsWith('{') || head.startsWith(':'))
        return readMt940(data);
    ReadResult r;
    r.error = u"Súbor nie je bankový výpis vo formáte camt.053 ani MT940."_s;
    return r;
}

QDate Statement::balanceDate() const
{
    if (closingDate.isValid())
        return closingDate;
    QDate last;
    for (const StatementEntry &e : entries)
        if (e.date.isValid() && (last.isNull() || e.date > last))
            last = e.date;
    return last;
}

} // namespace omra::bank
