// Fonts of the PDF writer: glyph lookup, advances and the subset of the font file.
#include "platform/report/pdf_font.h"

#include <QFont>
#include <QtEndian>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// Turns a font Qt has picked into what a PDF needs to embed it. The constructor reads the raw
// TrueType tables into metrics scaled to 1000 units per em. run() then maps texts to glyph ids,
// and in doing so records in m_used and m_unicode which glyphs occurred and for what text.
// widths(), toUnicode() and subset() build their output from those records, so they belong after
// the last run(). The byte helpers read and write big-endian numbers, the order TrueType files
// use.
quint16 u16(const QByteArray &t, qsizetype at)
{
    // A read past the end gives 0, so a short or absent table yields zeros instead of reading
    // outside the array.
    return at + 2 <= t.size() ? qFromBigEndian<quint16>(t.constData() + at) : 0;
}
// Reinterprets the same 16 bits as signed: 0xFF38 becomes -200, as a descent is stored.
qint16 s16(const QByteArray &t, qsizetype at) { return qint16(u16(t, at)); }
quint32 u32(const QByteArray &t, qsizetype at)
{
    return at + 4 <= t.size() ? qFromBigEndian<quint32>(t.constData() + at) : 0;
}
// No bounds check, unlike the readers: the caller must know that the bytes exist. subset() relies
// here on the minimum table sizes the constructor tested.
void put16(QByteArray &t, qsizetype at, quint16 v) { qToBigEndian(v, t.data() + at); }
void put32(QByteArray &t, qsizetype at, quint32 v) { qToBigEndian(v, t.data() + at); }
void append16(QByteArray &t, quint16 v) { char b[2]; qToBigEndian(v, b); t.append(b, 2); }
void append32(QByteArray &t, quint32 v) { char b[4]; qToBigEndian(v, b); t.append(b, 4); }

// Sums the table as big-endian 32-bit words, wrapping on overflow. Missing bytes of the last word
// count as zero, so the result is the same before and after padding: 00 00 00 01 80 gives 1 +
// 0x80000000 = 0x80000001.
quint32 checksum(const QByteArray &t)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? quint8(t[i + k]) : 0);
        sum += word;
    }
    return sum;
}

const char hexDigits[] = "0123456789ABCDEF";

} // namespace

PdfFont::PdfFont(const Font &font)
{
    QFont q(font.family);
    q.setPointSizeF(12);
    q.setBold(font.bold);
    q.setItalic(font.italic);
    m_raw = QRawFont::fromFont(q);
    if (!m_raw.isValid())
        return;
    const QByteArray head = m_raw.fontTable("head"), hhea = m_raw.fontTable("hhea"), maxp = m_raw.fontTable("maxp");
    const QByteArray hmtx = m_raw.fontTable("hmtx"), post = m_raw.fontTable("post");
    // The sizes cover the highest offsets read or patched later: hhea 34 + 2 = 36 and maxp 4 + 2 =
    // 6. Returning here leaves m_valid false and m_advances empty, so run() must not be called on
    // such a font.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || m_raw.fontTable("glyf").isEmpty())
        return;   // not a TrueType font with outlines (e.g. CFF): the caller falls back
    m_unitsPerEm = std::max<int>(16, u16(head, 18));
    // With 2048 units per em, an ascent of 1854 becomes 905.27.
    const double k = 1000.0 / m_unitsPerEm;
    m_bbox = {s16(head, 36) * k, s16(head, 38) * k, s16(head, 40) * k, s16(head, 42) * k};
    m_ascent = s16(hhea, 4) * k;
    // The table stores the descent as a negative number; here it is kept positive.
    m_descent = -s16(hhea, 6) * k;
    m_lineGap = s16(hhea, 8) * k;
    // The angle is a signed 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
    m_italicAngle = post.size() >= 8 ? qint32(u32(post, 4)) / 65536.0 : 0;
    m_numGlyphs = u16(maxp, 4);
    const int hMetrics = std::max<int>(1, u16(hhea, 34));
    m_advances.resize(size_t(m_numGlyphs));
    // Glyphs beyond the last full metric share its advance: with 3 metrics, glyph 10 reads offset
    // 4 * 2 = 8.
    for (int g = 0; g < m_numGlyphs; ++g)
        m_advances[size_t(g)] = u16(hmtx, 4 * std::min(g, hMetrics - 1));
    m_name = QString(m_raw.familyName() + (font.bold ? u"-Bold"_s : QString()) + (font.italic ? u"-Oblique"_s : QString()))
                 .remove(u' ');
    // Glyph 0 stands in for characters the font lacks. Having it here also keeps the set
    // non-empty, which subset() needs for its maximum.
    m_used.insert(0);
    m_valid = true;
}

const PdfFont::Run &PdfFont::run(const QString &text)
{
    auto it = m_runs.find(text);
    if (it != m_runs.end())
        return *it;
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
    Run r;
    r.hex.reserve(glyphs.size() * 4 + 2);
    r.hex.append('<');
    double units = 0;
    qsizetype pos = 0;
    for (quint32 g : glyphs) {
        // One glyph a character; the two halves of a pair of surrogates give one glyph.
        const qsizetype len = pos < text.size() && text[pos].isHighSurrogate() ? 2 : 1;
        // An id outside the table would index past m_advances, so it falls back to glyph 0.
        if (g >= quint32(m_numGlyphs)) g = 0;
        for (int shift = 12; shift >= 0; shift -= 4)
            r.hex.append(hexDigits[(g >> shift) & 0xF]);
        units += m_advances[size_t(g)];
        // The first text seen for a glyph stays its text. Glyph 0 is in the set from the start and
        // so gets no entry in m_unicode.
        if (!m_used.contains(g)) {
            m_used.insert(g);
            m_unicode.insert(g, text.mid(pos, len));
        }
        pos += len;
    }
    r.hex.append('>');
    r.width = units * 1000.0 / m_unitsPerEm;
    // Bounds the cache. Dropping it loses no glyphs, since m_used and m_unicode are kept apart
    // from it.
    if (m_runs.size() > 50000)
        m_runs.clear();
    // The reference points into the hash and holds until the next run(), which may rehash or clear
    // it.
    return *m_runs.insert(text, r);
}

QByteArray PdfFont::widths() const
{
    std::vector<quint32> used(m_used.begin(), m_used.end());
    std::sort(used.begin(), used.end());
    QByteArray out = "[";
    // Consecutive ids share one group: the used glyphs 0, 36 and 37 give "[0 [500] 36 [667 667]
    // ]".
    for (size_t i = 0; i < used.size();) {
        size_t j = i;
        while (j + 1 < used.size() && used[j + 1] == used[j] + 1) ++j;
        out += QByteArray::number(used[i]) + " [";
        for (size_t k = i; k <= j; ++k) {
            if (k > i) out += ' ';
            out += QByteArray::number(qRound(m_advances[used[k]] * 1000.0 / m_unitsPerEm));
        }
        out += "] ";
        i = j + 1;
    }
    out += ']';
    return out;
}

QByteArray PdfFont::toUnicode() const
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::map<quint32, QString> sorted;
    for (auto it = m_unicode.cbegin(); it != m_unicode.cend(); ++it)
        sorted.emplace(it.key(), it.value());
    auto it = sorted.begin();
    while (it != sorted.end()) {
        QByteArray chunk;
        int n = 0;
        // A bfchar block may hold at most 100 entries, so 250 glyphs are split into 100, 100 and
        // 50.
        for (; it != sorted.end() && n < 100; ++it, ++n) {
            chunk += '<' + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <";
            // Each UTF-16 unit gives four digits, so a surrogate pair becomes eight: D83DDE00.
            for (QChar c : it->second)
                chunk += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
            chunk += ">\n";
        }
        out += QByteArray::number(n) + " beginbfchar\n" + chunk + "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

QByteArray PdfFont::subset() const
{
    const QByteArray head0 = m_raw.fontTable("head"), loca = m_raw.fontTable("loca"), glyf = m_raw.fontTable("glyf");
    const bool longLoca = s16(head0, 50) == 1;
    auto glyphAt = [&](quint32 g) -> QByteArray {
        // loca has one entry more than there are glyphs, and the end of glyph g is entry g + 1.
        if (g + 1 > quint32(m_numGlyphs)) return {};
        // The short form of loca stores half the offset, hence the doubling.
        const quint32 a = longLoca ? u32(loca, 4 * g) : 2u * u16(loca, 2 * g);
        const quint32 b = longLoca ? u32(loca, 4 * (g + 1)) : 2u * u16(loca, 2 * (g + 1));
        return b > a && b <= quint32(glyf.size()) ? glyf.mid(a, b - a) : QByteArray();
    };
    // The used glyphs with the parts of composite glyphs.
    QSet<quint32> keep = m_used;
    std::vector<quint32> todo(m_used.begin(), m_used.end());
    while (!todo.empty()) {
        const QByteArray g = glyphAt(todo.back());
        todo.pop_back();
        // A negative contour count marks a composite glyph; its parts start after the 10-byte
        // header.
        if (g.size() < 10 || s16(g, 0) >= 0) continue;
        qsizetype at = 10;
        for (;;) {
            const quint16 flags = u16(g, at), part = u16(g, at + 2);
            if (at + 4 > g.size()) break;
            // The check against keep also ends the walk when composites refer to each other.
            if (part < m_numGlyphs && !keep.contains(part)) { keep.insert(part); todo.push_back(part); }
            // The flags give the record's length: 0x0029 means word arguments, one scale and more
            // parts to follow, so 4 + 4 + 2 = 10 bytes.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008) at += 2;
            else if (flags & 0x0040) at += 4;
            else if (flags & 0x0080) at += 8;
            if (!(flags & 0x0020)) break;
        }
    }
    // Everything above the highest kept glyph is cut off. Those below keep their ids, because the
    // page streams already contain them.
    const quint32 count = *std::max_element(keep.begin(), keep.end()) + 1;
    QByteArray newGlyf, newLoca, newHmtx;
    const QByteArray hmtx0 = m_raw.fontTable("hmtx"), hhea0 = m_raw.fontTable("hhea");
    const int hMetrics = std::max<int>(1, u16(hhea0, 34));
    for (quint32 g = 0; g < count; ++g) {
        // A dropped glyph gets the same offset as its successor, which means no outline.
        append32(newLoca, quint32(newGlyf.size()));
        if (keep.contains(g)) {
            newGlyf += glyphAt(g);
            while (newGlyf.size() % 4) newGlyf.append('\0');
        }
        append16(newHmtx, m_advances[g]);
        // Past the full metrics, hmtx holds bare side bearings of two bytes: with 3 metrics, glyph
        // 5 is at 12 + 2 * 2 = 16.
        const qsizetype lsb = int(g) < hMetrics ? 4 * g + 2 : 4 * hMetrics + 2 * (g - hMetrics);
        append16(newHmtx, u16(hmtx0, lsb));
    }
    append32(newLoca, quint32(newGlyf.size()));
    QByteArray head = head0, hhea = hhea0, maxp = m_raw.fontTable("maxp");
    put32(head, 8, 0);       // checkSumAdjustment, set below
    put16(head, 50, 1);      // long offsets in loca
    // newHmtx has a full advance and bearing pair for each glyph, so the metric count equals the
    // glyph count.
    put16(hhea, 34, quint16(count));
    put16(maxp, 4, quint16(count));

    // The map sorts by tag, the order the table directory requires.
    std::map<QByteArray, QByteArray> tables{{"glyf", newGlyf}, {"loca", newLoca}, {"head", head},
                                            {"hhea", hhea}, {"hmtx", newHmtx}, {"maxp", maxp}};
    // The glyphs' hinting instructions depend on these tables, so they are copied unchanged if
    // present.
    for (const char *tag : {"cvt ", "fpgm", "prep"})
        if (const QByteArray t = m_raw.fontTable(tag); !t.isEmpty())
            tables[tag] = t;
    const quint16 n = quint16(tables.size());
    quint16 pow = 1, log = 0;
    // The largest power of two not above n, for the directory's search fields: 9 tables give 8 and
    // 3, then 128 and 16.
    while (pow * 2 <= n) { pow *= 2; ++log; }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, n);
    append16(out, quint16(pow * 16));
    append16(out, log);
    append16(out, quint16(n * 16 - pow * 16));
    quint32 offset = 12 + 16 * n;
    QByteArray data;
    qsizetype headAt = 0;
    for (const auto &[tag, t] : tables) {
        out += tag;
        append32(out, checksum(t));
        append32(out, offset + quint32(data.size()));
        append32(out, quint32(t.size()));
        if (tag == "head") headAt = offset + data.size();
        data += t;
        while (data.size() % 4) data.append('\0');
    }
    out += data;
    // The sum over the whole file is taken while the adjustment field is still 0; the field then
    // brings the total to the fixed constant.
    put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

} // namespace omra::report
