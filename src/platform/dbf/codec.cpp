/*
 * Converts text through a table of 128 code points for the bytes from 0x80 up, while lower bytes
 * map to themselves. The constructor picks the table from the mark byte. Decoding indexes it
 * directly; encoding needs the inverse, which is built once per code page and then shared by all
 * codecs.
 */
#include "platform/dbf/codec.h"
#include "platform/dbf/codepage_tables.h"

#include <array>

namespace omra::dbf {

namespace {

// Unicode -> byte for the upper half of one code page; 0 where the page has no byte.
struct Reverse
{
    // Indexed by a whole UTF-16 unit, 64 KiB per page. Zero can mean "no byte" because real
    // entries start at 0x80.
    std::array<uint8_t, 0x10000> byteOf{};
    explicit Reverse(const uint16_t *high)
    {
        for (int i = 0; i < 128; ++i)
            if (high[i] != 0xFFFD)
                byteOf[high[i]] = uint8_t(0x80 + i);
    }
};

// The page is recognized by the address of its table, not by its contents; an address not listed
// gets the Windows-1250 inverse.
const Reverse &reverseOf(const uint16_t *high)
{
    // Built once each, on first use; function-local statics are thread-safe.
    if (high == codepages::cp852) { static const Reverse r(high); return r; }
    if (high == codepages::cp1252) { static const Reverse r(high); return r; }
    if (high == codepages::cp437) { static const Reverse r(high); return r; }
    if (high == codepages::cp850) { static const Reverse r(high); return r; }
    if (high == codepages::kamenicky) { static const Reverse r(high); return r; }
    static const Reverse r(codepages::cp1250);
    return r;
}

} // namespace

Codec::Codec(uint8_t mark)
{
    switch (mark) {
    case 0x64: case 0x1F: case 0x22: case 0x23: case 0x40:
        m_high = codepages::cp852; m_name = "852"; break;
    case 0x03: case 0x57: case 0x58: case 0x59:
        m_high = codepages::cp1252; m_name = "1252"; break;
    case 0x01:
        m_high = codepages::cp437; m_name = "437"; break;
    case 0x02:
        m_high = codepages::cp850; m_name = "850"; break;
    case 0x68:
        m_high = codepages::kamenicky; m_name = "895"; break;
    default:
        m_high = codepages::cp1250; m_name = "1250"; break;
    }
}

QString Codec::decode(const char *bytes, int length) const
{
    QString out(length, Qt::Uninitialized);
    QChar *dst = out.data();
    for (int i = 0; i < length; ++i) {
        // char may be signed, and a negative value would pass the test below and miss the table.
        const uint8_t b = uint8_t(bytes[i]);
        dst[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(char16_t(m_high[b - 0x80]));
    }
    return out;
}

bool Codec::encode(const QString &text, QByteArray &out) const
{
    const Reverse *rev = nullptr;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // Fetched at the first character above ASCII, so plain ASCII text does not build an
        // inverse table.
        if (!rev)
            rev = &reverseOf(m_high);
        const uint8_t b = rev->byteOf[u];
        if (b == 0)
            return false;
        out.append(char(b));
    }
    return true;
}

} // namespace omra::dbf
