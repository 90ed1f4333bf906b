// The dump is formatted straight from the stored bytes into one buffer; the values of the usual
// shapes (text, amounts as stored, dates, logicals) need no conversion through QString, and the
// rest are read by Table::text().
#include "platform/dbf/dump.h"

#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <vector>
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

// Each byte of the table's code page as UTF-8, and which bytes a text cannot simply be copied
// with (not ASCII, or needing CSV quotes).
struct Utf8Table
{
    char bytes[256][4];
    uint8_t length[256];
    bool special[256];
    explicit Utf8Table(const Codec &codec)
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QByteArray u = codec.decode(&c, 1).toUtf8().left(4);
            std::memcpy(bytes[b], u.constData(), size_t(u.size()));
            length[b] = uint8_t(u.size());
            special[b] = b >= 0x80 || b == 0 || c == ',' || c == '"' || c == '\n' || c == '\r';
        }
    }
};

constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

// The bytes of `x` equal to `c` have their high bit set in the result (the lowest such bit is
// exact; bits above a match may be set as well).
inline uint64_t bytesEqual(uint64_t x, char c)
{
    const uint64_t y = x ^ (kOnes * uint8_t(c));
    return (y - kOnes) & ~y & kHighs;
}
inline uint64_t quoteBytes(uint64_t x)
{
    return bytesEqual(x, ',') | bytesEqual(x, '"') | bytesEqual(x, '\n') | bytesEqual(x, '\r');
}
// Bytes that are not copied as they are: not ASCII, NUL, or quoted in CSV.
inline uint64_t specialBytes(uint64_t x) { return (x & kHighs) | bytesEqual(x, '\0') | quoteBytes(x); }

// The position of the first special byte of p[i, n), or n.
inline int nextSpecial(const char *p, int i, int n, const Utf8Table &utf8)
{
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        if (const uint64_t m = specialBytes(x))
            return i + __builtin_ctzll(m) / 8;
    }
    while (i < n && !utf8.special[uint8_t(p[i])])
        ++i;
    return i;
}

// A text field: trailing blanks gone, quoted when CSV needs it. Writes at most 3 * n + 2 bytes
// (a quote doubled takes two, a letter of the code page at most three).
char *putText(char *w, const char *p, int n, const Utf8Table &utf8)
{
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    while (n >= 8) {
        uint64_t x;
        std::memcpy(&x, p + n - 8, 8);
        if (x != blanks)
            break;
        n -= 8;
    }
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    int special = nextSpecial(p, 0, n, utf8);
    if (special == n && (n == 0 || p[0] != ' ')) {
        std::memcpy(w, p, size_t(n));
        return w + n;
    }
    bool quote = n > 0 && p[0] == ' ';
    for (int i = special; i < n && !quote; ++i)
        quote = p[i] == ',' || p[i] == '"' || p[i] == '\n' || p[i] == '\r';
    if (quote)
        *w++ = '"';
    for (int i = 0; i < n;) {
        std::memcpy(w, p + i, size_t(special - i));
        w += special - i;
        if (special == n)
            break;
        const uint8_t b = uint8_t(p[special]);
        if (b == '"')
            *w++ = '"';
        std::memcpy(w, utf8.bytes[b], 4);
        w += utf8.length[b];
        i = special + 1;
        special = nextSpecial(p, i, n, utf8);
    }
    if (quote)
        *w++ = '"';
    return w;
}

bool blankNumber(const char *p, int n)
{
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    if (n >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
        return head == blanks && tail == blanks;
    }
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

// A number stored as Table::text() writes it (an optional minus, digits without a leading zero,
// exactly the field's decimals): copied as it is, at most n bytes. Null for any other shape.
char *putStoredNumber(char *w, const char *p, int n, int decimals)
{
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    if (i == n)
        return nullptr;
    const int start = i;
    if (p[i] == '-')
        ++i;
    const int digits = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    const int whole = i - digits;
    if (whole == 0 || (whole > 1 && p[digits] == '0'))
        return nullptr;
    if (decimals > 0) {
        if (i + 1 + decimals != n || p[i] != '.')
            return nullptr;
        for (int k = i + 1; k < n; ++k)
            if (p[k] < '0' || p[k] > '9')
                return nullptr;
    } else if (i != n) {
        return nullptr;
    }
    if (p[start] == '-') {   // "-0.00" reads as 0.00
        bool zero = true;
        for (int k = digits; k < n && zero; ++k)
            zero = p[k] == '0' || p[k] == '.';
        if (zero)
            return nullptr;
    }
    std::memcpy(w, p + start, size_t(n - start));
    return w + (n - start);
}

char *putDate(char *w, const char *p)
{
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return nullptr;
        v[i] = p[i] - '0';
    }
    if (!QDate::isValid(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]))
        return nullptr;
    const char d[10] = {p[6], p[7], '.', p[4], p[5], '.', p[0], p[1], p[2], p[3]};
    std::memcpy(w, d, 10);
    return w + 10;
}

enum class Shape : uint8_t { Text, Number, Date, Logical, Other };

struct Column
{
    int field;
    int offset;
    int length;
    int decimals;
    Shape shape;
};

} // namespace

void dumpCsv(const Table &t, bool withDeleted, QByteArray &whole)
{
    dumpCsv(t, withDeleted, [&whole](const char *bytes, qint64 n) { whole.append(bytes, n); });
}

void dumpCsv(const Table &t, bool withDeleted, const std::function<void(const char *bytes, qint64 n)> &write)
{
    QByteArray out;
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
    std::vector<Column> columns;
    qint64 bound = 2;   // the deleted mark and the end of the line
    for (int fi : shown) {
        const FieldDef &f = t.field(fi);
        Shape shape = Shape::Other;
        if (!nullable) {
            switch (f.type) {
            case FieldType::Char: shape = Shape::Text; break;
            case FieldType::Numeric: case FieldType::Float: shape = Shape::Number; break;
            case FieldType::Date: shape = f.length >= 8 ? Shape::Date : Shape::Other; break;
            case FieldType::Logical: shape = Shape::Logical; break;
            default: break;
            }
        }
        columns.push_back({fi, f.offset, f.length, f.decimals, shape});
        bound += 3 * qint64(f.length) + 12;
    }
    // Written through a pointer into room made ahead for a whole record; the values read by
    // Table::text() make more room for themselves.
    // One buffer of about a megabyte, handed on whenever it is full: the pages stay in the
    // cache, and a dump of any size needs no more memory.
    constexpr qint64 kChunk = qint64(1) << 20;
    qint64 used = out.size();
    out.resize(std::max(kChunk, used) + bound);
    auto room = [&](qint64 n) -> char * {
        if (used + n > out.size())
            out.resize(std::max(used + n, out.size() * 2));
        return out.data() + used;
    };
    const int n = t.recordCount();
    for (int r = 0; r < n; ++r) {
        const char *rec = t.recordData(r);
        const bool deleted = *rec == '*';
        if (deleted && !withDeleted)
            continue;
        char *w = room(bound);
        if (withDeleted && deleted)
            *w++ = '*';
        bool firstColumn = !withDeleted;
        for (const Column &c : columns) {
            if (!firstColumn)
                *w++ = ',';
            firstColumn = false;
            const char *p = rec + c.offset;
            if (c.shape == Shape::Number) {
                if (blankNumber(p, c.length))
                    continue;   // most amounts of a journal line
                if (char *done = putStoredNumber(w, p, c.length, c.decimals)) {
                    w = done;
                    continue;
                }
            } else if (c.shape == Shape::Text) {
                w = putText(w, p, c.length, utf8);
                continue;
            } else if (c.shape == Shape::Date) {
                if (std::memcmp(p, "        ", 8) == 0)
                    continue;
                if (char *done = putDate(w, p)) {
                    w = done;
                    continue;
                }
            } else if (c.shape == Shape::Logical) {
                if (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y')
                    *w++ = 'T';
                else if (*p == 'F' || *p == 'f' || *p == 'N' || *p == 'n')
                    *w++ = 'F';
                continue;
            }
            QByteArray v;
            appendCsv(v, t.text(r, c.field).toUtf8());
            used = w - out.constData();
            w = room(v.size() + bound);
            std::memcpy(w, v.constData(), size_t(v.size()));
            w += v.size();
        }
        *w++ = '\n';
        used = w - out.constData();
        if (used >= kChunk) {
            write(out.constData(), used);
            used = 0;
        }
    }
    if (used)
        write(out.constData(), used);
}

} // namespace omra::dbf
