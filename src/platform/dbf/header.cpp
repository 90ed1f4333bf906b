// The header and field list of a table file: reading one, and building a new file.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace omra::dbf {

namespace {

// A field's name as the program uses it: without surrounding blanks, in lower case. An ASCII
// name (every name the program's tables have) is made in one piece.
QString fieldName(const char *d, int length)
{
    char lower[11];
    int from = 0, to = length;
    bool ascii = true;
    for (int i = 0; i < length; ++i)
        ascii = ascii && uchar(d[i]) < 0x80;
    if (!ascii)
        return QString::fromLatin1(d, length).trimmed().toLower();
    while (from < to && (d[from] == ' ' || (d[from] >= '\t' && d[from] <= '\r')))
        ++from;
    while (to > from && (d[to - 1] == ' ' || (d[to - 1] >= '\t' && d[to - 1] <= '\r')))
        --to;
    for (int i = from; i < to; ++i)
        lower[i - from] = d[i] >= 'A' && d[i] <= 'Z' ? char(d[i] + ('a' - 'A')) : d[i];
    return QString::fromLatin1(lower, to - from);
}

} // namespace

ParsedHeader parseHeader(const QByteArray &bytes, qint64 fileSize, const QString &name, char lastByte)
{
    ParsedHeader h;
    if (bytes.size() < 32) {
        h.problems << u"neúplná hlavička (%1 bajtov)"_s.arg(bytes.size());
        return h;
    }
    const char *b = bytes.constData();
    h.version = uint8_t(b[0]);
    h.declaredCount = le32(b + 4);
    h.headerLength = le16(b + 8);
    h.recordLength = le16(b + 10);
    h.codePageMark = uint8_t(b[29]);
    if (h.headerLength < 33) {
        h.problems << u"dĺžka hlavičky %1 je príliš malá"_s.arg(h.headerLength);
        return h;
    }
    const int limit = int(std::min<qint64>(h.headerLength, bytes.size()));
    if (h.headerLength > fileSize)
        h.problems << u"hlavička (%1 bajtov) je dlhšia ako súbor (%2 bajtov)"_s.arg(h.headerLength).arg(fileSize);
    int pos = 32;
    int offset = 1;
    bool terminated = false;
    while (pos < limit) {
        if (b[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + 32 > limit) {
            h.problems << u"popis poľa na pozícii %1 presahuje hlavičku"_s.arg(pos);
            break;
        }
        const char *d = b + pos;
        FieldDef f;
        int nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0)
            ++nameLen;
        f.name = fieldName(d, nameLen);
        f.type = FieldType(d[11]);
        f.length = uint8_t(d[16]);
        f.decimals = uint8_t(d[17]);
        f.flags = uint8_t(d[18]);
        if (f.type == FieldType::Char) {
            f.length += f.decimals * 256;   // long text fields keep the high byte in "decimals"
            f.decimals = 0;
        }
        static const char known[] = "CNFDLMIBYTGPVQW0@+O";
        if (!std::strchr(known, char(f.type)) || char(f.type) == 0)
            h.problems << u"pole %1 má neznámy typ '%2'"_s.arg(f.name, QChar::fromLatin1(d[11]));
        if (f.length <= 0)
            h.problems << u"pole %1 má nulovú dĺžku"_s.arg(f.name);
        const int fixedLength = f.type == FieldType::Integer ? 4
                                : (f.type == FieldType::Double || f.type == FieldType::Currency || f.type == FieldType::DateTime) ? 8
                                : f.type == FieldType::Date ? 8 : 0;
        if (fixedLength && f.length != fixedLength) {
            h.problems << u"pole %1 typu %2 má dĺžku %3 namiesto %4"_s.arg(f.name, QChar::fromLatin1(d[11])).arg(f.length).arg(fixedLength);
            f.type = FieldType::Char;   // read as its bytes, never past them
        }
        if ((f.type == FieldType::Numeric || f.type == FieldType::Float) && (f.decimals > 18 || (f.decimals > 0 && f.decimals >= f.length))) {
            h.problems << u"pole %1 má neplatný počet desatinných miest (%2)"_s.arg(f.name).arg(f.decimals);
            f.decimals = std::clamp(f.length - 2, 0, 18);
        }
        f.offset = offset;
        offset += f.length;
        h.fields.append(f);
        pos += 32;
    }
    if (!terminated && h.problems.isEmpty())
        h.problems << u"chýba koniec zoznamu polí"_s;
    if (h.recordLength < 1)
        h.problems << u"dĺžka záznamu je nulová"_s;
    if (offset > h.recordLength && h.recordLength >= 1) {
        h.problems << u"polia (%1 bajtov) presahujú dĺžku záznamu (%2 bajtov)"_s.arg(offset).arg(h.recordLength);
        while (!h.fields.isEmpty() && h.fields.last().offset + h.fields.last().length > h.recordLength)
            h.fields.removeLast();
    }
    if (h.recordLength >= 1 && fileSize >= h.headerLength) {
        const qint64 present = (fileSize - h.headerLength) / h.recordLength;
        if (present < qint64(h.declaredCount)) {
            h.problems << u"hlavička uvádza %1 záznamov, súbor obsahuje len %2"_s.arg(h.declaredCount).arg(present);
            h.usableCount = int(present);
        } else {
            h.usableCount = int(h.declaredCount);
            const qint64 end = h.headerLength + qint64(h.declaredCount) * h.recordLength;
            qint64 rest = fileSize - end;
            if (rest > 0 && lastByte == 0x1A)
                --rest;   // the end-of-file mark
            // One record is appended at a time and counted after it is written: the bytes of one
            // record past the count are an append that was interrupted. More is not ours.
            if (rest > h.recordLength)
                h.problems << u"hlavička uvádza %1 záznamov, za nimi je však ešte %2 bajtov (celých záznamov: %3), "
                              u"ktoré hlavička nezapočítava"_s.arg(h.declaredCount).arg(rest).arg(rest / h.recordLength);
            else if (rest > 0) {
                h.uncounted = rest;
                h.notes << u"za posledným záznamom je %1 bajtov, ktoré hlavička nezapočítava; "
                           u"nečítajú sa (prerušené pridávanie)"_s.arg(rest);
            }
        }
        if (offset < h.recordLength)
            h.notes << u"záznam (%1 bajtov) je dlhší ako jeho polia (%2 bajtov)"_s.arg(h.recordLength).arg(offset);
    }
    Q_UNUSED(name);
    return h;
}

// The first 512 bytes hold the header, so the next free block is number 8 with the 64-byte blocks
// of Fpt (stored high byte first) and number 1 otherwise.
QByteArray emptyMemoFile(MemoKind kind)
{
    QByteArray m(512, '\0');
    if (kind == MemoKind::Fpt) {
        putBe32(m.data(), 512 / 64);
        m[6] = 0;
        m[7] = 64;
    } else {
        putLe32(m.data(), 1);
    }
    return m;
}

// Widths of the fixed-size types are overwritten, whatever the caller passed; only text and number
// widths are checked. Lower-casing comes before the duplicate check, so names that differ only in
// case clash.
QList<FieldDef> layoutFields(const QList<FieldDef> &in, uint8_t version, const QString &file)
{
    QList<FieldDef> out;
    QHash<QString, int> seen;
    int offset = 1;
    for (FieldDef f : in) {
        f.name = f.name.toLower();
        bool nameOk = !f.name.isEmpty() && f.name.size() <= 10;
        // isLetterOrNumber() accepts accented letters too, hence the extra ASCII limit.
        for (QChar c : f.name)
            nameOk = nameOk && (c.isLetterOrNumber() || c == u'_') && c.unicode() < 0x80;
        if (!nameOk)
            throw Error(u"Tabuľka %1: neplatný názov poľa „%2“"_s.arg(file, f.name));
        if (seen.contains(f.name))
            throw Error(u"Tabuľka %1: pole %2 je uvedené dvakrát"_s.arg(file, f.name));
        seen.insert(f.name, 1);
        switch (f.type) {
        case FieldType::Char:
            if (f.length < 1 || f.length > 254)
                throw Error(u"Tabuľka %1: textové pole %2 musí mať dĺžku 1 až 254"_s.arg(file, f.name));
            f.decimals = 0;
            break;
        case FieldType::Numeric:
        case FieldType::Float:
            // Decimals need room for the point and one digit before it: 5,3 is accepted, 5,4 is
            // not.
            if (f.length < 1 || f.length > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
                throw Error(u"Tabuľka %1: číselné pole %2 má neplatný rozmer %3,%4"_s.arg(file, f.name).arg(f.length).arg(f.decimals));
            break;
        case FieldType::Date: f.length = 8; f.decimals = 0; break;
        case FieldType::Logical: f.length = 1; f.decimals = 0; break;
        case FieldType::Memo: f.length = versionHasBacklink(version) ? 4 : 10; f.decimals = 0; break;
        case FieldType::Integer: f.length = 4; f.decimals = 0; break;
        case FieldType::Double: case FieldType::Currency: case FieldType::DateTime:
            // Kept when a table that has them is altered; this program never writes them.
            f.length = 8;
            f.decimals = f.type == FieldType::Double ? f.decimals : 0;
            break;
        default:
            throw Error(u"Tabuľka %1: pole %2 typu %3 sa nedá vytvoriť"_s.arg(file, f.name, QChar::fromLatin1(char(f.type))));
        }
        f.offset = offset;
        offset += f.length;
        out.append(f);
    }
    // offset has grown into the full record length, deleted mark included, which the header stores
    // in 16 bits.
    if (offset > 65535)
        throw Error(u"Tabuľka %1: záznam je dlhší ako 65535 bajtov"_s.arg(file));
    return out;
}

QByteArray buildTableHeader(uint8_t version, uint8_t codePageMark, const QList<FieldDef> &fields, qint64 count)
{
    int recordLength = 1;
    for (const FieldDef &f : fields)
        recordLength += f.length;
    // Three fields give 32 + 96 + 1 = 129 bytes, or 392 with the extra 263, which stay zero.
    const int headerLength = 32 + 32 * int(fields.size()) + 1 + (versionHasBacklink(version) ? 263 : 0);
    QByteArray out(headerLength, '\0');
    char *h = out.data();
    h[0] = char(version);
    const QDate today = QDate::currentDate();
    h[1] = char(today.year() - 1900);
    h[2] = char(today.month());
    h[3] = char(today.day());
    putLe32(h + 4, uint32_t(count));
    putLe16(h + 8, uint16_t(headerLength));
    putLe16(h + 10, uint16_t(recordLength));
    const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.type == FieldType::Memo; });
    if (versionHasBacklink(version) && hasMemo)
        h[28] = 0x02;
    h[29] = char(codePageMark);
    const bool writeOffsets = versionHasBacklink(version) || version == 0xF5;
    for (int i = 0; i < fields.size(); ++i) {
        char *d = h + 32 + 32 * i;
        const QByteArray n = fields[i].name.toUpper().toLatin1();
        std::memcpy(d, n.constData(), size_t(std::min<qsizetype>(n.size(), 10)));
        d[11] = char(fields[i].type);
        if (writeOffsets)
            putLe32(d + 12, uint32_t(fields[i].offset));
        d[16] = char(fields[i].length & 0xFF);
        d[17] = char(fields[i].type == FieldType::Char ? fields[i].length >> 8 : fields[i].decimals);
        d[18] = char(fields[i].flags);
    }
    h[32 + 32 * fields.size()] = 0x0D;
    return out;
}

// Each record must already be as long as the fields plus the deleted mark; this is not checked,
// and a wrong length would shift the records after it. The 0x1A at the end is the mark parseHeader
// leaves out when it counts trailing bytes.
QByteArray buildTableFile(uint8_t version, uint8_t codePageMark, const QList<FieldDef> &fields,
                          const std::vector<QByteArray> &records)
{
    QByteArray out = buildTableHeader(version, codePageMark, fields, qint64(records.size()));
    for (const QByteArray &r : records)
        out.append(r);
    out.append('\x1A');
    return out;
}

} // namespace omra::dbf
