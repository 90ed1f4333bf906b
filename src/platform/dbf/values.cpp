// Field values: reading the fields of a record as text, numbers, dates and logicals, and
// setting values into the pending edit of a record, checked against the field.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <algorithm>
#include <cmath>

namespace omra::dbf {

// The digits are those of the units alone, and the point is then set in scale places from the
// right. Units -5 at scale 2 give "5", padded to "005" and returned as "-0.05", so a digit always
// stands before the point.
QString Decimal::toString() const
{
    const bool neg = units < 0;
    // Negating in uint64_t keeps the smallest int64_t value well defined, where a signed negation
    // would overflow.
    uint64_t mag = neg ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    QString digits = QString::number(mag);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - scale, u'.');
    }
    return neg ? u'-' + digits : digits;
}

// Strips trailing spaces and NUL characters but keeps leading ones, since only the right end of a
// field is padding. textEquals() therefore treats "AB" and "AB  " as equal.
QString trimRight(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    return n == s.size() ? s : s.left(n);
}

bool textEquals(const QString &a, const QString &b) { return trimRight(a) == trimRight(b); }

QString controlCharacterIn(const QString &text, bool lineBreaks)
{
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control || (lineBreaks && (c == u'\n' || c == u'\r')))
            continue;
        switch (c.unicode()) {
        case 0x09: return u"TAB"_s;
        case 0x0a: return u"LF"_s;
        case 0x0d: return u"CR"_s;
        case 0x1b: return u"ESC"_s;
        default: return u"U+%1"_s.arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        }
    }
    return {};
}

// Returns a copy of the stored bytes, undecoded and with their padding, so it outlives later
// changes to the record buffer.
QByteArray Table::raw(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    return QByteArray(d->recordBytes(rec) + f.offset, f.length);
}

bool Table::isBlank(int rec, const QString &name) const
{
    const int fi = d->fieldOrThrow(name);
    const FieldDef &f = d->fields[fi];
    // A memo is judged by its text, because what the record itself holds for it is not the
    // content.
    if (f.type == FieldType::Memo)
        return text(rec, fi).isEmpty();
    const char *p = d->recordBytes(rec) + f.offset;
    // NUL counts as blank as well as space, which is what lets the four zero bytes setBlank()
    // writes to an Integer field read as blank.
    for (int i = 0; i < f.length; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

// A null field, a blank or unreadable number and an invalid date all come back as a null string,
// so a caller can tell an empty number from "0". decimal() does not keep that difference.
QString Table::text(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    // The null test comes before the bytes are looked at, since a null field's bytes carry no
    // value.
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return QString();
    const char *p = record + f.offset;
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Varchar:
        return trimRight(d->codec.decode(p, f.length));
    case FieldType::Memo:
        return d->memoText(rec, fi);
    case FieldType::Numeric:
    case FieldType::Float: {
        Decimal v;
        if (!parseNumber(p, f.length, v))
            return QString();
        // Rescaling makes the text show the field's own number of decimals, however the digits
        // were stored: "12.5" in a field with two decimals reads as "12.50".
        return rescale(v, f.decimals).toString();
    }
    case FieldType::Date: {
        const QDate dt = date(rec, fi);
        return dt.isValid() ? dt.toString(u"dd.MM.yyyy"_s) : QString();
    }
    case FieldType::Logical:
        if (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y')
            return u"T"_s;
        return *p == 'F' || *p == 'f' || *p == 'N' || *p == 'n' ? u"F"_s : QString();   // blank or '?': unset
    case FieldType::Integer:
        return QString::number(int32_t(le32(p)));
    case FieldType::Currency:
    case FieldType::Double:
        return decimal(rec, fi).toString();
    case FieldType::DateTime: {
        const uint32_t jd = le32(p);
        if (jd == 0)
            return QString();
        // The first four bytes are the Julian day and the next four the milliseconds since
        // midnight. Day zero was returned as empty above.
        const QDateTime dt(QDate::fromJulianDay(jd), QTime(0, 0).addMSecs(int(le32(p + 4))));
        return dt.toString(u"dd.MM.yyyy hh:mm:ss"_s);
    }
    default:
        return QString::fromLatin1(QByteArray(p, f.length).toHex());
    }
}

// Gives every numeric type as units and scale. Null, blank or unparsable content and types without
// a numeric reading yield zero instead of an error, so use isBlank() where empty and zero must
// differ.
Decimal Table::decimal(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return Decimal{0, f.decimals};
    const char *p = record + f.offset;
    Decimal v;
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Char:
        if (!parseNumber(p, f.length, v))
            return Decimal{0, f.decimals};
        // A Char field keeps the scale found in its text, as it has no numeric format to be
        // brought to.
        return f.type == FieldType::Char ? v : rescale(v, f.decimals);
    case FieldType::Integer:
        return Decimal{int32_t(le32(p)), 0};
    case FieldType::Currency: {
        int64_t u = 0;
        // Copied with memcpy because a field's offset in the record need not be aligned for an
        // eight-byte read.
        std::memcpy(&u, p, 8);
        return Decimal{u, 4};
    }
    case FieldType::Double: {
        double x = 0;
        std::memcpy(&x, p, 8);
        // Shown with four decimals; a double field is never a stored amount of this program.
        if (!std::isfinite(x) || std::fabs(x) > 9e14)
            return Decimal{0, 4};
        // The limit of 9e14 keeps the scaled value within 9e18, below the int64_t maximum of about
        // 9.22e18. A value of 1.23456 becomes 12346 units at scale 4.
        return Decimal{int64_t(std::llround(x * 10000.0)), 4};
    }
    default:
        return Decimal{0, 0};
    }
}

// Fast path for amounts: it reads cents straight from the record bytes through the scan view.
// Whatever the view does not cover or its parsers decline goes on to moneySlow(), so a failure
// here is not yet an error.
Money Table::moneyStored(int rec, int fi) const
{
    const detail::ScanView &v = m_view;
    // The unsigned comparison rejects negative indexes along with those past the end, as -1 turns
    // into 4294967295.
    if (unsigned(rec) < unsigned(v.count) && unsigned(fi) < unsigned(v.fieldCount)) {
        const detail::ScanField &f = v.fields[fi];
        // The product is formed in 64 bits, because record number times record length can exceed
        // an int in a large table.
        const char *p = v.records + qint64(rec) * v.recordLength + f.offset;
        int64_t cents = 0;
        // fixedCents() is tried first, for fields marked twoDecimals; if it declines, parseCents()
        // still gets its turn on a field marked as a number.
        if ((f.twoDecimals && fixedCents(p, f.length, cents)) || (f.number && parseCents(p, f.length, cents)))
            return Money::fromCents(cents);
    }
    return moneySlow(rec, fi);
}

Money Table::moneySlow(int rec, int fi) const
{
    // At scale 2 the units are cents: a Currency value of 123400 units at scale 4 becomes 1234
    // cents.
    return Money::fromCents(rescale(decimal(rec, fi), 2).units);
}

// Drops the fraction toward zero without rounding: 1999 units at scale 2 give 19, and -1999 give
// -19.
int64_t Table::integer(int rec, int fi) const
{
    Decimal v = decimal(rec, fi);
    int64_t u = v.units;
    for (int i = 0; i < v.scale; ++i)
        u /= 10;
    return u;
}

// Takes the day from a Date or a DateTime field, dropping the time of the latter. Null, blank,
// malformed or impossible dates and other field types give an invalid QDate.
QDate Table::date(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return QDate();
    const char *p = record + f.offset;
    if (f.type == FieldType::DateTime) {
        const uint32_t jd = le32(p);
        return jd ? QDate::fromJulianDay(jd) : QDate();
    }
    // The length test protects the loop below, which reads eight bytes.
    if (f.type != FieldType::Date || f.length < 8)
        return QDate();
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return QDate();
        v[i] = p[i] - '0';
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int m = v[4] * 10 + v[5];
    const int day = v[6] * 10 + v[7];
    // "20240229" splits into 2024, 2 and 29 and is accepted; "20230229" has only digits too, but
    // QDate finds no such day.
    const QDate out(y, m, day);
    return out.isValid() ? out : QDate();
}

// Blank, '?' and the letters for false all give false here; text() is the call that separates
// unset from false.
bool Table::logical(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char c = d->recordBytes(rec)[f.offset];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

FieldTexts::FieldTexts(const Table &table, int field)
    : m_table(table), m_field(field)
{
    const FieldDef &f = table.field(field);
    const bool nullable = std::any_of(table.fields().begin(), table.fields().end(), [](const FieldDef &d) { return d.isSystem(); });
    m_raw = (f.type == FieldType::Char || f.type == FieldType::Varchar) && f.length <= 8 && !nullable;
    m_offset = f.offset;
    m_length = f.length;
    m_slots.assign(64, Slot{});
    m_shift = 64 - 6;
}

int FieldTexts::idOfKey(int rec, uint64_t key)
{
    const int id = slowIdOf(rec);
    if (2 * (m_used + 1) > m_slots.size()) {
        // Twice as many slots, the values seen placed again.
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        --m_shift;
        for (const Slot &o : old)
            if (o.id >= 0) {
                size_t i = slotOf(o.key);
                while (m_slots[i].id >= 0)
                    i = (i + 1) & (m_slots.size() - 1);
                m_slots[i] = o;
            }
    }
    size_t i = slotOf(key);
    while (m_slots[i].id >= 0)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = {key, id};
    ++m_used;
    return id;
}

int FieldTexts::slowIdOf(int rec)
{
    const QString t = m_table.text(rec, m_field);
    const auto it = m_byText.constFind(t);
    if (it != m_byText.constEnd())
        return *it;
    m_texts.push_back(t);
    return *m_byText.insert(t, int(m_texts.size()) - 1);
}

// The overloads by name look the column up on each call, so a loop over many records does better
// to find the index once and use the index overloads.
QString Table::text(int rec, const QString &n) const { return text(rec, d->fieldOrThrow(n)); }
Money Table::money(int rec, const QString &n) const { return money(rec, d->fieldOrThrow(n)); }
int64_t Table::integer(int rec, const QString &n) const { return integer(rec, d->fieldOrThrow(n)); }
Decimal Table::decimal(int rec, const QString &n) const { return decimal(rec, d->fieldOrThrow(n)); }
QDate Table::date(int rec, const QString &n) const { return date(rec, d->fieldOrThrow(n)); }
bool Table::logical(int rec, const QString &n) const { return logical(rec, d->fieldOrThrow(n)); }

// --- writing ---------------------------------------------------------------------------------

static QByteArray formatNumber(const TableImpl &t, const FieldDef &f, Decimal v)
{
    bool exact = true;
    const Decimal r = rescale(v, f.decimals, &exact);
    if (!exact)
        t.fail(u"hodnota %1 má viac desatinných miest, ako pole %2 %3 dovoľuje"_s.arg(v.toString(), f.name, typeText(f)));
    const QByteArray s = r.toString().toLatin1();
    if (s.size() > f.length)
        t.fail(u"hodnota %1 sa nezmestí do poľa %2 %3"_s.arg(v.toString(), f.name, typeText(f)));
    // The padding count cannot be negative, because a longer text has already gone to fail().
    return QByteArray(f.length - s.size(), ' ') + s;
}

// Places finished bytes into the pending edit. They must be exactly f.length long, since replace()
// would otherwise shift the fields behind this one. Callers convert and check first, so a refused
// value leaves the edit untouched.
static void putField(TableImpl &t, int rec, int fi, const QByteArray &bytes)
{
    const FieldDef &f = t.fields[fi];
    QByteArray &r = t.editable(rec);
    r.replace(f.offset, f.length, bytes);
}

// Accepts the forms text() produces and some others, converting by field type. Numbers, dates and
// logicals are passed to the typed setters, which hold the final range and type checks.
void Table::setText(int rec, int fi, const QString &value)
{
    const FieldDef &f = field(fi);
    d->requireWritable();
    d->checkRecord(rec);
    switch (f.type) {
    case FieldType::Char: {
        // Trailing blanks go before the length check, so a value that is too long only by its
        // padding still fits.
        QString v = trimRight(value);
        QByteArray bytes;
        if (!d->codec.encode(v, bytes))
            d->fail(u"text „%1“ poľa %2 obsahuje znak, ktorý sa nedá uložiť v kódovej stránke %3"_s.arg(v, f.name, QString::fromLatin1(d->codec.name())));
        // The length is compared after encoding, because the field's width is in bytes of the code
        // page and not in characters.
        if (bytes.size() > f.length)
            d->fail(u"text „%1“ je dlhší ako pole %2 %3"_s.arg(v, f.name, typeText(f)));
        bytes.append(QByteArray(f.length - bytes.size(), ' '));
        putField(*d, rec, fi, bytes);
        return;
    }
    case FieldType::Memo: {
        // The encoded bytes are thrown away; the trial only makes an unstorable character fail
        // now, before the edit is touched. The pending memo keeps the text itself, untrimmed.
        QByteArray probe;
        if (!d->codec.encode(value, probe))
            d->fail(u"text poľa %1 obsahuje znak, ktorý sa nedá uložiť v kódovej stránke %2"_s.arg(f.name, QString::fromLatin1(d->codec.name())));
        d->editable(rec);
        d->pendingMemo[{rec, fi}] = value;
        return;
    }
    case FieldType::Numeric:
    case FieldType::Float: {
        if (value.trimmed().isEmpty()) {
            // Empty text is stored as spaces and not as zero, so the field reads back as empty.
            putField(*d, rec, fi, QByteArray(f.length, ' '));
            return;
        }
        Decimal v;
        const QByteArray a = value.trimmed().toLatin1();
        if (!parseNumber(a.constData(), int(a.size()), v))
            d->fail(u"„%1“ nie je číslo pre pole %2"_s.arg(value, f.name));
        setDecimal(rec, f.name, v);
        return;
    }
    case FieldType::Date: {
        const QString t = value.trimmed();
        if (t.isEmpty()) {
            setDate(rec, f.name, QDate());
            return;
        }
        // The displayed form is tried first, then the form stored in the file, so "07.03.2024" and
        // "20240307" set the same day.
        QDate dt = QDate::fromString(t, u"dd.MM.yyyy"_s);
        if (!dt.isValid())
            dt = QDate::fromString(t, u"yyyyMMdd"_s);
        if (!dt.isValid())
            d->fail(u"„%1“ nie je dátum pre pole %2"_s.arg(value, f.name));
        setDate(rec, f.name, dt);
        return;
    }
    case FieldType::Logical: {
        const QString t = value.trimmed().toUpper();
        if (t.isEmpty() || t == u"?"_s) {
            // A space stores the third state, neither true nor false, which text() returns as an
            // empty string.
            putField(*d, rec, fi, QByteArray(1, ' '));
            return;
        }
        if (t == u"T"_s || t == u"Y"_s || t == u"A"_s || t == u".T."_s)
            setLogical(rec, f.name, true);
        else if (t == u"F"_s || t == u"N"_s || t == u".F."_s)
            setLogical(rec, f.name, false);
        else
            d->fail(u"„%1“ nie je logická hodnota pre pole %2"_s.arg(value, f.name));
        return;
    }
    default:
        d->fail(u"pole %1 typu %2 sa nedá zapisovať"_s.arg(f.name, QChar::fromLatin1(char(f.type))));
    }
}

void Table::setText(int rec, const QString &n, const QString &value) { setText(rec, d->fieldOrThrow(n), value); }

// The common way in for numbers: the money and integer setters and numeric text all end here.
// Numeric and Float fields store padded text, Integer fields four little-endian bytes.
void Table::setDecimal(int rec, const QString &n, Decimal value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        putField(*d, rec, fi, formatNumber(*d, f, value));
    } else if (f.type == FieldType::Integer) {
        bool exact = true;
        const Decimal r = rescale(value, 0, &exact);
        // A fraction is refused, though 1200 units at scale 2 pass as 12. The range must be
        // checked before the cast below, which would cut off the high bits.
        if (!exact || r.units < INT32_MIN || r.units > INT32_MAX)
            d->fail(u"hodnota %1 sa nezmestí do poľa %2"_s.arg(value.toString(), f.name));
        char b[4];
        putLe32(b, uint32_t(int32_t(r.units)));
        putField(*d, rec, fi, QByteArray(b, 4));
    } else {
        d->fail(u"pole %1 nie je číselné"_s.arg(f.name));
    }
}

// Cents are units at scale 2, so 1250 cents fit a field with one decimal as 12.5, while 1234 cents
// are refused there.
void Table::setMoney(int rec, int fi, Money value)
{
    setDecimal(rec, field(fi).name, Decimal{value.cents(), 2});
}
void Table::setMoney(int rec, const QString &n, Money value) { setDecimal(rec, n, Decimal{value.cents(), 2}); }
void Table::setInteger(int rec, const QString &n, int64_t value) { setDecimal(rec, n, Decimal{value, 0}); }

void Table::setDate(int rec, const QString &n, const QDate &value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type != FieldType::Date)
        d->fail(u"pole %1 nie je dátum"_s.arg(f.name));
    // An invalid date is the way to clear the field, not an error.
    if (!value.isValid()) {
        putField(*d, rec, fi, QByteArray(8, ' '));
        return;
    }
    // The stored year has four digits; a year past 9999 would make nine bytes and break the fixed
    // width putField() needs.
    if (value.year() < 1 || value.year() > 9999)
        d->fail(u"dátum poľa %1 je mimo rozsahu"_s.arg(f.name));
    putField(*d, rec, fi, QString::asprintf("%04d%02d%02d", value.year(), value.month(), value.day()).toLatin1());
}

void Table::setLogical(int rec, const QString &n, bool value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type != FieldType::Logical)
        d->fail(u"pole %1 nie je logické"_s.arg(f.name));
    putField(*d, rec, fi, QByteArray(1, value ? 'T' : 'F'));
}

void Table::setBlank(int rec, const QString &n)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    // An empty pending text stands for a cleared memo, while editable() makes sure the record has
    // a pending edit.
    if (f.type == FieldType::Memo) {
        d->editable(rec);
        d->pendingMemo[{rec, fi}] = QString();
        return;
    }
    // An Integer is cleared with zero bytes, because four spaces would read as the number
    // 538976288.
    putField(*d, rec, fi, f.type == FieldType::Integer ? QByteArray(4, '\0') : QByteArray(f.length, ' '));
}

// Fills the pending edit of a record from another table, matching fields by name, so the tables
// may differ in order, width and type. Unmatched target fields keep their values. If a setter
// refuses a value, the fields set before it stay in the edit.
void Table::copyFields(int rec, const Table &source, int from)
{
    for (int si = 0; si < source.fieldCount(); ++si) {
        const FieldDef &sf = source.field(si);
        if (sf.isSystem())
            continue;
        const int ti = fieldIndex(sf.name);
        if (ti < 0)
            continue;
        const FieldDef &tf = d->fields[ti];
        // Blank is carried over before any conversion, as decimal() would turn an empty number
        // into zero.
        if (source.isBlank(from, sf.name)) {
            setBlank(rec, tf.name);
            continue;
        }
        switch (tf.type) {
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Integer:
            // Text that is not a number blanks the target, but a number that parses and does not
            // fit still fails in setDecimal().
            if (sf.type == FieldType::Char || sf.type == FieldType::Memo) {
                const QString t = source.text(from, si).trimmed();
                Decimal v;
                const QByteArray a = t.toLatin1();
                if (parseNumber(a.constData(), int(a.size()), v))
                    setDecimal(rec, tf.name, v);
                else
                    setBlank(rec, tf.name);
            } else {
                setDecimal(rec, tf.name, source.decimal(from, si));
            }
            break;
        case FieldType::Date:
            // A DateTime source gives up its time here, as date() returns only the day.
            setDate(rec, tf.name, source.date(from, si));
            break;
        case FieldType::Logical:
            // Other source types go through setText(), which takes only its listed spellings and
            // fails on the rest.
            if (sf.type == FieldType::Logical)
                setLogical(rec, tf.name, source.logical(from, si));
            else
                setText(rec, ti, source.text(from, si));
            break;
        case FieldType::Char:
            // A date goes into text as yyyyMMdd, the stored form, not the dd.MM.yyyy of text().
            // Text sources keep their leading spaces; other values are trimmed.
            if (sf.type == FieldType::Date)
                setText(rec, ti, source.date(from, si).isValid() ? source.date(from, si).toString(u"yyyyMMdd"_s) : QString());
            else
                setText(rec, ti, source.text(from, si).trimmed().isEmpty() ? QString() : (sf.type == FieldType::Char || sf.type == FieldType::Memo ? source.text(from, si) : source.text(from, si).trimmed()));
            break;
        case FieldType::Memo:
            setText(rec, ti, source.text(from, si));
            break;
        default:
            break;
        }
    }
}

} // namespace omra::dbf
