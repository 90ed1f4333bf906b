// SWIFT MT940, the customer statement: the fields of each message (:20: its reference, :25: the
// account, :28C: the statement's number, :60F:/:60M: the opening and :62F:/:62M: the closing
// balance, :61: one movement each, :86: the information that follows a movement), with or without
// the SWIFT envelope ({1:...}{2:...}{4: ... -}). The information of a movement comes structured
// in one of two ways: subfields "?NN" (?20-?29 and ?60-?63 the remittance, ?30 the bank, ?31 the
// account, ?32-?33 the name, ?38 the IBAN) or keywords "/NAME/", "/IBAN/", "/REMI/"; anything
// else is the remittance as it stands.
#include "bank/camt.h"

#include "platform/dbf/codec.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {

namespace {

struct Field
{
    QString tag;     // "61", "28C"
    QString value;   // its lines joined with '\n'
    int line = 0;    // where it starts in the file
};

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    const dbf::Codec cp1250;
    return cp1250.decode(bytes.constData(), int(bytes.size()));
}

// The fields of the file in order; the envelope's blocks and the message ends are dropped.
QList<Field> fieldsOf(const QString &text)
{
    static const QRegularExpression tagLine(u"^:(\\d\\d[A-Z]?):(.*)$"_s);
    static const QRegularExpression blocks(u"^(\\{\\d:[^{}]*\\}?)+"_s);
    QList<Field> fields;
    const QStringList lines = text.split(u'\n');
    bool open = false;   // the last field may take continuation lines
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        line.remove(blocks);
        if (line.startsWith(u'-') && line.mid(1).trimmed().remove(u'}').isEmpty()) {
            open = false;   // the end of a message
            continue;
        }
        const auto m = tagLine.match(line);
        if (m.hasMatch()) {
            fields.append({m.captured(1), m.captured(2), i + 1});
            open = true;
        } else if (open && !line.isEmpty()) {
            fields.back().value += u'\n' + line;
        }
    }
    return fields;
}

QDate dateOf(const QString &yymmdd)
{
    if (yymmdd.size() != 6)
        return {};
    const int yy = yymmdd.left(2).toInt();
    return QDate(yy < 80 ? 2000 + yy : 1900 + yy, yymmdd.mid(2, 2).toInt(), yymmdd.mid(4, 2).toInt());
}

// "120,50" with a decimal comma and at most two decimals.
std::optional<Money> amountOf(const QString &text)
{
    static const QRegularExpression form(u"^([0-9]{1,15}),([0-9]{0,2})$"_s);
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Money::parse(m.captured(1) + u'.' + m.captured(2));
}

// :60F:, :62F: - "C260131EUR1120,50".
struct Balance
{
    bool valid = false;
    Money amount;
    QDate date;
    QString currency;
};

Balance balanceOf(const QString &value)
{
    static const QRegularExpression form(u"^([CD])(\\d{6})([A-Z]{3})([0-9,]+)$"_s);
    Balance b;
    const auto m = form.match(value.trimmed());
    if (!m.hasMatch())
        return b;
    const std::optional<Money> a = amountOf(m.captured(4));
    b.date = dateOf(m.captured(2));
    if (!a || !b.date.isValid())
        return b;
    b.valid = true;
    b.amount = m.captured(1) == u"D"_s ? -*a : *a;
    b.currency = m.captured(3);
    return b;
}

struct Information
{
    QString name, account, remittance;
};

// The text of :86: read by its structure.
Information informationOf(const QString &value)
{
    Information info;
    QString text = value;
    text.remove(u'\n');
    static const QRegularExpression subfield(u"\\?(\\d\\d)"_s);
    if (subfield.match(text).hasMatch()) {
        QMap<int, QString> parts;
        auto it = subfield.globalMatch(text);
        QList<QRegularExpressionMatch> ms;
        while (it.hasNext())
            ms.append(it.next());
        for (int i = 0; i < ms.size(); ++i) {
            const qsizetype from = ms[i].capturedEnd(), to = i + 1 < ms.size() ? ms[i + 1].capturedStart() : text.size();
            parts[ms[i].captured(1).toInt()] += text.mid(from, to - from);
        }
        QStringList remittance;
        for (auto p = parts.cbegin(); p != parts.cend(); ++p)
            if ((p.key() >= 20 && p.key() <= 29) || (p.key() >= 60 && p.key() <= 63))
                remittance.append(p.value());
        info.remittance = remittance.join(QString()).simplified();
        info.name = QString(parts.value(32) + parts.value(33)).simplified();
        info.account = normalizedAccount(parts.value(38));
        if (info.account.isEmpty() && !parts.value(31).trimmed().isEmpty())
            info.account = normalizedAccount(parts.value(31) + (parts.value(30).trimmed().isEmpty() ? QString() : u'/' + parts.value(30)));
        return info;
    }
    static const QRegularExpression keyword(u"/(NAME|IBAN|ACCW|REMI|EREF|ORDP|BENM|BIC|TRCD|PREF|MARF|CSID|ADDR)/"_s);
    if (text.startsWith(u'/') && keyword.match(text).hasMatch()) {
        auto it = keyword.globalMatch(text);
        QList<QRegularExpressionMatch> ms;
        while (it.hasNext())
            ms.append(it.next());
        for (int i = 0; i < ms.size(); ++i) {
            const qsizetype from = ms[i].capturedEnd(), to = i + 1 < ms.size() ? ms[i + 1].capturedStart() : text.size();
            QString v = text.mid(from, to - from).trimmed();
            while (v.endsWith(u'/'))
                v.chop(1);
            const QString key = ms[i].captured(1);
            if (key == u"NAME"_s && info.name.isEmpty())
                info.name = v.simplified();
            else if ((key == u"IBAN"_s || key == u"ACCW"_s) && info.account.isEmpty())
                info.account = normalizedAccount(v);
            else if (key == u"REMI"_s)
                info.remittance = v.simplified();
        }
        return info;
    }
    info.remittance = text.simplified();
    return info;
}

// One message from its :20: on; the reason in Slovak when it is refused.
QString readMessage(const QList<Field> &fields, qsizetype from, qsizetype to, Statement &s)
{
    s.messageVersion = u"MT940"_s;
    QString number;
    for (qsizetype i = from; i < to; ++i) {
        if (fields[i].tag == u"20"_s)
            s.id = fields[i].value.trimmed();
        else if (fields[i].tag == u"28C"_s || fields[i].tag == u"28"_s)
            number = fields[i].value.trimmed();
    }
    if (!number.isEmpty())
        s.id = s.id.isEmpty() ? number : s.id + u'/' + number;
    static const QRegularExpression movement(
        u"^(\\d{6})(\\d{4})?(R?[CD])([A-Z])?([0-9]+,[0-9]*)([NFS][A-Z0-9]{3})([^\\n]*?)(?://([^\\n]*))?(?:\\n(.*))?$"_s,
        QRegularExpression::DotMatchesEverythingOption);
    bool haveAccount = false, haveClosing = false;
    int position = 0;
    for (qsizetype i = from; i < to; ++i) {
        const Field &f = fields[i];
        if (f.tag == u"25"_s) {
            // "SK31...", "1987426375/1200" or an account followed by its currency.
            QString acct = f.value.section(u'\n', 0, 0).trimmed();
            static const QRegularExpression withCurrency(u"^(.*?)\\s*([A-Z]{3})$"_s);
            const auto m = withCurrency.match(acct);
            if (m.hasMatch() && !m.captured(1).isEmpty() && m.captured(1).back().isDigit()) {
                acct = m.captured(1);
                s.currency = m.captured(2);
            }
            s.iban = normalizedAccount(acct);
            haveAccount = !s.iban.isEmpty();
        } else if (f.tag == u"60F"_s || f.tag == u"60M"_s) {
            const Balance b = balanceOf(f.value);
            if (!b.valid)
                return u"Na riadku %1 nie je platný počiatočný zostatok (:%2:): „%3“."_s.arg(f.line).arg(f.tag, f.value.trimmed());
            if (s.currency.isEmpty())
                s.currency = b.currency;
        } else if (f.tag == u"62F"_s || f.tag == u"62M"_s) {
            const Balance b = balanceOf(f.value);
            if (!b.valid)
                return u"Na riadku %1 nie je platný konečný zostatok (:%2:): „%3“."_s.arg(f.line).arg(f.tag, f.value.trimmed());
            s.closingBalance = b.amount;
            s.closingDate = b.date;
            if (s.currency.isEmpty())
                s.currency = b.currency;
            haveClosing = true;
        } else if (f.tag == u"61"_s) {
            ++position;
            const QString label = u"položka %1"_s.arg(position);
            const auto m = movement.match(f.value.trimmed());
            if (!m.hasMatch())
                return u"Vo výpise %1 (riadok %2) nie je platný pohyb (:61:): „%3“."_s.arg(label).arg(f.line).arg(
                    f.value.section(u'\n', 0, 0).trimmed());
            const QDate value = dateOf(m.captured(1));
            QDate booked = value;
            if (!m.captured(2).isEmpty() && value.isValid()) {
                // The booking day has no year: the value day's, or its neighbour's across New Year.
                const int month = m.captured(2).left(2).toInt(), day = m.captured(2).mid(2).toInt();
                int year = value.year();
                if (month == 12 && value.month() == 1)
                    --year;
                else if (month == 1 && value.month() == 12)
                    ++year;
                booked = QDate(year, month, day);
            }
            if (!booked.isValid())
                return u"Vo výpise %1 (riadok %2) nie je platný dátum: „%3“."_s.arg(label).arg(f.line).arg(
                    m.captured(1) + m.captured(2));
            const std::optional<Money> amount = amountOf(m.captured(5));
            if (!amount)
                return u"Vo výpise %1 (riadok %2) nie je platná suma: „%3“."_s.arg(label).arg(f.line).arg(m.captured(5));
            const QString mark = m.captured(3);
            const bool credit = mark == u"C"_s || mark == u"RD"_s;
            StatementEntry e;
            e.label = label;
            e.date = booked;
            e.amount = credit ? *amount : -*amount;
            e.currency = s.currency;
            const QString own = m.captured(7).trimmed(), bank = m.captured(8).trimmed();
            e.reference = !bank.isEmpty()                         ? bank
                        : !own.isEmpty() && own != u"NONREF"_s ? own
                                                                 : QString();
            if (i + 1 < to && fields[i + 1].tag == u"86"_s) {
                const Information info = informationOf(fields[i + 1].value);
                e.counterpartyName = info.name;
                e.counterpartyAccount = info.account;
                e.remittance = info.remittance;
            }
            if (e.remittance.isEmpty())
                e.remittance = m.captured(9).simplified();
            s.entries.append(e);
        }
    }
    if (!haveAccount)
        return u"Vo výpise %1 chýba účet (:25:)."_s.arg(s.id);
    if (!haveClosing)
        return u"Vo výpise %1 chýba konečný zostatok (:62F:)."_s.arg(s.id);
    // Entries without the bank's reference: the statement's number (:20: is often made anew for
    // each download), its closing day and the place, as camt.053 has it.
    const QString sequence = number.isEmpty() ? s.id : number;
    for (int n = 0; n < s.entries.size(); ++n)
        if (s.entries[n].reference.isEmpty())
            s.entries[n].reference = positionReference(sequence, s.closingDate, n + 1);
    for (StatementEntry &e : s.entries)
        e.currency = s.currency;
    return {};
}

} // namespace

ReadResult readMt940(const QByteArray &bytes)
{
    ReadResult result;
    const QList<Field> fields = fieldsOf(decodeText(bytes));
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].tag == u"20"_s)
            starts.append(i);
    if (starts.isEmpty()) {
        result.error = fields.isEmpty() ? u"Súbor nie je bankový výpis vo formáte camt.053 ani MT940."_s
                                        : u"Súbor neobsahuje žiadny výpis (pole :20:)."_s;
        return result;
    }
    for (qsizetype k = 0; k < starts.size(); ++k) {
        Statement s;
        const QString error = readMessage(fields, starts[k], k + 1 < starts.size() ? starts[k + 1] : fields.size(), s);
        if (!error.isEmpty()) {
            result.error = error;
            result.statements.clear();
            return result;
        }
        result.statements.append(std::move(s));
    }
    return result;
}

} // namespace omra::bank
