#include "platform/dbf/codec.h"
#include "platform/dbf/codepage_tables.h"

#include <QHash>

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

// Letters with no decomposition to a Latin base, as the Slovak reader would write them. Upper
// case takes the same form with its first letter capitalized.
const QHash<char32_t, QString> &latinForms()
{
    static const QHash<char32_t, QString> forms = [] {
        QHash<char32_t, QString> f;
        auto add = [&](const char16_t *from, std::initializer_list<const char16_t *> to) {
            const QList<uint> cs = QString::fromUtf16(from).toUcs4();
            auto t = to.begin();
            for (uint c : cs)
                f.insert(c, QString::fromUtf16(*t++));
        };
        // Cyrillic (Russian, Ukrainian, Belarusian, Bulgarian, Serbian, Macedonian).
        add(u"абвгдежзийклмнопрстуфхцчшщъыьэюяёєіїґўђјљњћџѓќѕ",
            {u"a", u"b", u"v", u"g", u"d", u"e", u"ž", u"z", u"i", u"j", u"k", u"l", u"m", u"n", u"o", u"p",
             u"r", u"s", u"t", u"u", u"f", u"ch", u"c", u"č", u"š", u"šč", u"", u"y", u"", u"e", u"ju", u"ja",
             u"jo", u"je", u"i", u"ji", u"g", u"u", u"đ", u"j", u"lj", u"nj", u"ć", u"dž", u"g", u"k", u"dz"});
        // Greek.
        add(u"αβγδεζηθικλμνξοπρσςτυφχψω",
            {u"a", u"b", u"g", u"d", u"e", u"z", u"i", u"th", u"i", u"k", u"l", u"m", u"n", u"x", u"o", u"p",
             u"r", u"s", u"s", u"t", u"y", u"f", u"ch", u"ps", u"o"});
        // Latin letters that do not decompose.
        add(u"øæœħıŀŧŋðþſ", {u"o", u"ae", u"oe", u"h", u"i", u"l", u"t", u"n", u"d", u"th", u"s"});
        return f;
    }();
    return forms;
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

bool Codec::canEncode(char32_t c) const
{
    if (c < 0x80)
        return true;
    if (c > 0xFFFF)
        return false;
    return reverseOf(m_high).byteOf[c] != 0;
}

QString Codec::nearestForm(const QString &text) const
{
    bool fits = true;
    for (QChar c : text)
        if (!canEncode(c.unicode())) {
            fits = false;
            break;
        }
    if (fits)
        return text;
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (canEncode(c)) {
            out.append(QString::fromUcs4(&c, 1));
            continue;
        }
        // A letter of its own form; else its base without the accents the page lacks, the base
        // itself transliterated when need be.
        auto latin = [](char32_t ch, QString &into) {
            const char32_t lower = QChar::toLower(ch);
            const auto it = latinForms().constFind(lower);
            if (it == latinForms().cend())
                return false;
            QString t = *it;
            if (lower != ch && !t.isEmpty())
                t[0] = t[0].toUpper();
            into.append(t);
            return true;
        };
        QString form;
        if (!latin(c, form)) {
            const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
            for (char32_t d : decomposed.toUcs4()) {
                if (QChar::category(d) == QChar::Mark_NonSpacing)
                    continue;
                if (canEncode(d))
                    form.append(QString::fromUcs4(&d, 1));
                else if (!latin(d, form)) {
                    form.clear();
                    break;
                }
            }
            if (form.isEmpty())
                form = QString(u'?');
        }
        out.append(form);
    }
    return out;
}

} // namespace omra::dbf
