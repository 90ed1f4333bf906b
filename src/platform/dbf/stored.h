// Values as a table file stores them: byte order of the header and memo blocks, numbers
// in ASCII, and the small helpers of the engine's sources. Only the engine includes this.
#pragma once

#include "platform/core/file_errors.h"
#include "platform/dbf/table.h"

#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace omra::dbf {

using namespace Qt::Literals::StringLiterals;

// The reason of the last failed system call, in Slovak.
inline QString sysError() { return systemReason(errno); }

inline uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
inline uint16_t le16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(u[0] | u[1] << 8);
}
inline uint32_t be32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}
inline void putLe32(char *p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i)); }
inline void putLe16(char *p, uint16_t v) { p[0] = char(v); p[1] = char(v >> 8); }
inline void putBe32(char *p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * (3 - i))); }

inline QString typeText(const FieldDef &f)
{
    const QChar t = QChar::fromLatin1(char(f.type));
    if (f.type == FieldType::Numeric || f.type == FieldType::Float)
        return u"%1(%2,%3)"_s.arg(t).arg(f.length).arg(f.decimals);
    return u"%1(%2)"_s.arg(t).arg(f.length);
}

// Parses the ASCII of an N or F field. Blank, '*' overflow and unreadable text give no value.
inline bool parseNumber(const char *p, int n, Decimal &out)
{
    int i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\0'))
        ++i;
    int end = n;
    while (end > i && (p[end - 1] == ' ' || p[end - 1] == '\0'))
        --end;
    if (i >= end)
        return false;
    bool neg = false;
    if (p[i] == '-' || p[i] == '+') {
        neg = p[i] == '-';
        ++i;
    }
    int64_t units = 0;
    int scale = 0;
    bool dot = false, digit = false;
    for (; i < end; ++i) {
        const char c = p[i];
        if (c == '.' || c == ',') {
            if (dot)
                return false;
            dot = true;
        } else if (c >= '0' && c <= '9') {
            if (units > (INT64_MAX - 9) / 10)
                return false;
            units = units * 10 + (c - '0');
            digit = true;
            if (dot)
                ++scale;
        } else if (c == ' ' && !digit) {
            continue;
        } else {
            return false;
        }
    }
    if (!digit)
        return false;
    out.units = neg ? -units : units;
    out.scale = scale;
    return true;
}

// A number field's bytes as cents, for the common shapes only (blanks, an optional minus,
// digits, at most two decimals, ending at the field's end); false sends it to the full parser.
inline bool parseCents(const char *p, int n, int64_t &cents)
{
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    int i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
        __builtin_memcpy(&w, p + i, 8);
        if (w != blanks)
            break;
    }
    while (i < n && p[i] == ' ')
        ++i;
    if (i == n) {
        cents = 0;
        return true;
    }
    bool neg = false;
    if (p[i] == '-') {
        neg = true;
        ++i;
    }
    if (n - i > 18 || i == n)
        return false;
    int64_t v = 0;
    int digits = 0;
    while (i < n && unsigned(p[i] - '0') < 10) {
        v = v * 10 + (p[i++] - '0');
        ++digits;
    }
    int scale = 0;
    if (i < n && p[i] == '.') {
        ++i;
        while (i < n && unsigned(p[i] - '0') < 10 && scale < 3) {
            v = v * 10 + (p[i++] - '0');
            ++scale;
            ++digits;
        }
    }
    if (i != n || digits == 0 || scale > 2)
        return false;
    for (; scale < 2; ++scale)
        v *= 10;
    cents = neg ? -v : v;
    return true;
}

// The usual shape of an amount in an N(w,2) field of 11 to 16 bytes, read without a loop:
// blanks, an optional minus, at most eight digits, a point and two digits, right-aligned.
// Anything else (more digits, other blanks, no point) is false and goes to parseCents.
inline bool fixedCents(const char *p, int n, int64_t &cents)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL, zeros = 0x3030303030303030ULL;
    const unsigned d1 = unsigned(p[n - 2] - '0'), d2 = unsigned(p[n - 1] - '0');
    if (p[n - 3] != '.' || d1 > 9 || d2 > 9)
        return false;
    // The bytes before the eight that end at the point must be blanks.
    uint64_t head, x;
    __builtin_memcpy(&head, p, 8);
    const int lead = n - 11;
    if (lead > 0 && ((head ^ (ones * ' ')) & ((uint64_t(1) << (8 * lead)) - 1)) != 0)
        return false;
    __builtin_memcpy(&x, p + lead, 8);   // the integer part, its first byte lowest
    const uint64_t z = x ^ (ones * ' ');
    const uint64_t nonBlank = (((z & low7) + low7) | z) & highs;
    int k = nonBlank ? __builtin_ctzll(nonBlank) / 8 : 8;
    bool neg = false;
    if (k < 8 && uint8_t(x >> (8 * k)) == '-') {
        neg = true;
        ++k;
    }
    int64_t units = 0;
    if (k < 8) {
        const uint64_t filled = k ? (uint64_t(1) << (8 * k)) - 1 : 0;
        x = (x & ~filled) | (zeros & filled);
        if ((x & 0xF0F0F0F0F0F0F0F0ULL) != zeros || ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) != zeros)
            return false;
        x = (x & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;
        x = (x & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
        units = int64_t((x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32);
    }
    const int64_t v = units * 100 + d1 * 10 + d2;
    cents = neg ? -v : v;
    return true;
}

inline Decimal rescale(Decimal d, int scale, bool *exact = nullptr)
{
    if (exact)
        *exact = true;
    while (d.scale < scale) {
        const bool negative = d.units < 0;
        if (__builtin_mul_overflow(d.units, int64_t(10), &d.units)) {
            // More digits than any field holds: the nearest representable value.
            d.units = negative ? INT64_MIN : INT64_MAX;
            if (exact)
                *exact = false;
        }
        ++d.scale;
    }
    while (d.scale > scale) {
        const int64_t q = d.units / 10, r = d.units % 10;
        if (r != 0 && exact)
            *exact = false;
        // round half away from zero
        d.units = q + (r >= 5 ? 1 : (r <= -5 ? -1 : 0));
        --d.scale;
    }
    return d;
}

inline bool hasMemoFields(const QList<FieldDef> &fields)
{
    for (const FieldDef &f : fields)
        if (f.type == FieldType::Memo)
            return true;
    return false;
}

// Flushes a file's data to disk or throws an Error naming it.
inline void syncOrThrow(int fd, const QString &what)
{
    if (::fdatasync(fd) != 0)
        throw Error(u"Súbor %1 sa nedá uložiť na disk: %2"_s.arg(userFileName(what), sysError()));
}

} // namespace omra::dbf
