// The dump is formatted straight from the stored bytes into one buffer; the values of the usual
// shapes (text, amounts as stored, dates, logicals) need no conversion through QString, and the
// rest are read by Table::text().
#include "platform/dbf/dump.h"

#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <array>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace omra::dbf {

namespace {

void appendCsv(QByteArray &out, const QByteArray &v)
{
    const bool quote = v.contains(',') || v.contains('"') || v.contains('\n') || v.contains('\r') || v.startsWith(' ')
                       || v.endsWith(' ');
    if (!quote) {
        out += v;
        return;
    }
    out += '"';
    for (char c : v) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Each byte of the table's code page as UTF-8.
struct Utf8Table
{
    std::array<QByteArray, 256> bytes;
    explicit Utf8Table(const Codec &codec)
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            bytes[size_t(b)] = codec.decode(&c, 1).toUtf8();
        }
    }
};

// A text field: trailing blanks gone, quoted when CSV needs it.
void appendText(QByteArray &out, const char *p, int n, const Utf8Table &utf8)
{
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    bool quote = n > 0 && p[0] == ' ';
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        quote = quote || c == ',' || c == '"' || c == '\n' || c == '\r';
        ascii = ascii && uint8_t(c) < 0x80 && c != '\0';
    }
    if (quote)
        out += '"';
    if (ascii && !quote) {
        out.append(p, n);
    } else {
        for (int i = 0; i < n; ++i) {
            if (p[i] == '"')
                out += '"';
            out += utf8.bytes[uint8_t(p[i])];
        }
    }
    if (quote)
        out += '"';
}

// A number stored as Table::text() writes it (an optional minus, digits without a leading zero,
// exactly the field's decimals): copied as it is. False for any other shape.
bool appendStoredNumber(QByteArray &out, const char *p, int n, int decimals)
{
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    if (i == n)
        return false;
    const int start = i;
    if (p[i] == '-')
        ++i;
    const int digits = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    const int whole = i - digits;
    if (whole == 0 || (whole > 1 && p[digits] == '0'))
        return false;
    if (decimals > 0) {
        if (i + 1 + decimals != n || p[i] != '.')
            return false;
        for (int k = i + 1; k < n; ++k)
            if (p[k] < '0' || p[k] > '9')
                return false;
    } else if (i != n) {
        return false;
    }
    if (p[start] == '-') {   // "-0.00" reads as 0.00
        bool zero = true;
        for (int k = digits; k < n && zero; ++k)
            zero = p[k] == '0' || p[k] == '.';
        if (zero)
            return false;
    }
    out.append(p + start, n - start);
    return true;
}

bool appendDate(QByteArray &out, const char *p)
{
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v[i] = p[i] - '0';
    }
    if (!QDate::isValid(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]))
        return false;
    const char d[10] = {p[6], p[7], '.', p[4], p[5], '.', p[0], p[1], p[2], p[3]};
    out.append(d, 10);
    return true;
}

} // namespace

void dumpCsv(const Table &t, bool withDeleted, QByteArray &out)
{
    out += QByteArrayLiteral("pole,typ,šírka,desatinné\n");
    QList<int> shown;
    bool nullable = false;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const FieldDef &f = t.field(i);
        if (f.isSystem()) {
            nullable = true;
            continue;
        }
        shown << i;
        appendCsv(out, f.name.toUtf8());
        out += ',';
        out += char(f.type);
        out += ',' + QByteArray::number(f.length) + ',' + QByteArray::number(f.decimals) + '\n';
    }
    out += '\n';
    if (withDeleted)
        out += QByteArrayLiteral("zmazaný");
    for (int k = 0; k < shown.size(); ++k) {
        if (k || withDeleted)
            out += ',';
        appendCsv(out, t.field(shown[k]).name.toUtf8());
    }
    out += '\n';

    const Utf8Table utf8{Codec(uint8_t(t.codePage()))};
    const int n = t.recordCount();
    out.reserve(out.size() + qint64(n) * (t.recordLength() + 8));
    for (int r = 0; r < n; ++r) {
        const char *rec = t.recordData(r);
        const bool deleted = *rec == '*';
        if (deleted && !withDeleted)
            continue;
        if (withDeleted && deleted)
            out += '*';
        for (int k = 0; k < shown.size(); ++k) {
            if (k || withDeleted)
                out += ',';
            const int fi = shown[k];
            const FieldDef &f = t.field(fi);
            const char *p = rec + f.offset;
            if (!nullable) {
                bool done = true;
                switch (f.type) {
                case FieldType::Char:
                    appendText(out, p, f.length, utf8);
                    break;
                case FieldType::Numeric:
                case FieldType::Float: {
                    int i = 0;
                    while (i < f.length && p[i] == ' ')
                        ++i;
                    done = i == f.length || appendStoredNumber(out, p, f.length, f.decimals);
                    break;
                }
                case FieldType::Date:
                    done = (f.length >= 8 && std::memcmp(p, "        ", 8) == 0) || (f.length >= 8 && appendDate(out, p));
                    break;
                case FieldType::Logical:
                    if (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y')
                        out += 'T';
                    else if (*p == 'F' || *p == 'f' || *p == 'N' || *p == 'n')
                        out += 'F';
                    break;
                default:
                    done = false;
                }
                if (done)
                    continue;
            }
            appendCsv(out, t.text(r, fi).toUtf8());
        }
        out += '\n';
    }
}

} // namespace omra::dbf
