#include "platform/xls/workbook.h"

#include "platform/core/files.h"
#include "platform/dbf/codec.h"

#include <QtEndian>
#include <cstring>

using namespace Qt::StringLiterals;

namespace omra::xls {

namespace {

// Record identifiers of BIFF5.
enum : uint16_t {
    kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
    kXf = 0x00E0, kStyle = 0x0293, kBoundsheet = 0x0085, kIndex = 0x020B, kDimensions = 0x0200,
    kWindow2 = 0x023E, kLabel = 0x0204, kNumber = 0x0203,
};

// Cell formats after the 15 style formats: general text, bold text, a number with two decimals.
enum : uint16_t { kXfText = 15, kXfBold = 16, kXfNumber = 17 };
constexpr uint16_t kFormatTwoDecimals = 2;   // the built-in "0.00"
constexpr int kMaxLabel = 255;

class Writer
{
public:
    QByteArray bytes;

    void u8(uint8_t v) { bytes.append(char(v)); }
    void u16(uint16_t v) { char b[2]; qToLittleEndian(v, b); bytes.append(b, 2); }
    void u32(uint32_t v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); }
    void f64(double v) { uint64_t u; std::memcpy(&u, &v, 8); char b[8]; qToLittleEndian(u, b); bytes.append(b, 8); }
    void raw(const QByteArray &b) { bytes.append(b); }

    // Starts a record; end() fills in its length.
    void begin(uint16_t id) { u16(id); m_lengthAt = bytes.size(); u16(0); }
    void end() { qToLittleEndian(uint16_t(bytes.size() - m_lengthAt - 2), bytes.data() + m_lengthAt); }

private:
    qsizetype m_lengthAt = 0;
};

void bof(Writer &w, uint16_t type)
{
    w.begin(kBof);
    w.u16(0x0500);   // BIFF5
    w.u16(type);
    w.u16(2412);     // build and year of Excel 5.0, by which readers tell it from Excel 95
    w.u16(1993);
    w.end();
}

void eof(Writer &w)
{
    w.begin(kEof);
    w.end();
}

void font(Writer &w, bool bold)
{
    w.begin(kFont);
    w.u16(200);               // 10 points, in twentieths
    w.u16(bold ? 0x0001 : 0); // bold as older readers look for it; no italic, strike-out or outline
    w.u16(0x7FFF);            // the window text colour
    w.u16(bold ? 700 : 400);
    w.u16(0);                 // no super- or subscript
    w.u8(0);                  // no underline
    w.u8(2);                  // a family without serifs
    w.u8(0xEE);               // Central European character set (Windows-1250)
    w.u8(0);
    const QByteArray name = "Arial"_ba;
    w.u8(uint8_t(name.size()));
    w.raw(name);
    w.end();
}

void xf(Writer &w, uint16_t fontIndex, uint16_t format, bool style, uint8_t usedAttributes)
{
    w.begin(kXf);
    w.u16(fontIndex);
    w.u16(format);
    w.u16(style ? 0xFFF5 : 0x0001);   // locked; a style format has no parent, a cell one has Normal
    w.u8(0x20);                       // general horizontal, bottom vertical alignment
    w.u8(usedAttributes);
    w.u32(0x000020C0);                // window text on window background, no pattern or bottom line
    w.u32(0);                         // no other border lines
    w.end();
}

QByteArray encode1250(const QString &text)
{
    static const dbf::Codec codec(0xC8);
    QByteArray out;
    const QString cut = text.left(kMaxLabel);
    for (QChar c : cut) {
        if (!codec.encode(QString(c), out))
            out.append('?');
    }
    return out;
}

} // namespace

void Sheet::setText(int row, int column, const QString &text)
{
    m_cells[{row, column}] = Text{encode1250(text), false};
}

void Sheet::setHeading(int row, int column, const QString &text)
{
    m_cells[{row, column}] = Text{encode1250(text), true};
}

void Sheet::setNumber(int row, int column, double value)
{
    m_cells[{row, column}] = value;
}

Sheet &Workbook::addSheet(const QString &name)
{
    return m_sheets.emplace_back(name);
}

QByteArray Workbook::workbookStream() const
{
    Writer w;
    bof(w, 0x0005);
    w.begin(kCodepage);
    w.u16(1250);
    w.end();
    w.begin(kWindow1);
    w.u16(0x0168); w.u16(0x001E); w.u16(0x3A5C); w.u16(0x2328);   // position and size, in twips
    w.u16(0x0038);                                                 // scroll bars and sheet tabs
    w.u16(0); w.u16(0); w.u16(1); w.u16(0x0258);                   // first sheet active and selected
    w.end();
    // Index 4 is skipped by readers, so the fifth record is font 5.
    font(w, false);
    font(w, true);
    font(w, false);
    font(w, false);
    font(w, false);
    xf(w, 0, 0, true, 0x00);
    for (int i = 1; i < 15; ++i)
        xf(w, 0, 0, true, 0xF4);
    xf(w, 0, 0, false, 0x00);
    xf(w, 1, 0, false, 0x08);
    xf(w, 0, kFormatTwoDecimals, false, 0x04);
    w.begin(kStyle);
    w.u16(0x8000);   // the built-in style Normal on format 0
    w.u8(0);
    w.u8(0xFF);
    w.end();

    std::vector<qsizetype> offsetAt;
    for (const Sheet &sheet : m_sheets) {
        w.begin(kBoundsheet);
        offsetAt.push_back(w.bytes.size());
        w.u32(0);    // the sheet's position, filled in below
        w.u16(0);    // a visible worksheet
        const QByteArray name = encode1250(sheet.name().left(31));
        w.u8(uint8_t(name.size()));
        w.raw(name);
        w.end();
    }
    eof(w);

    for (size_t s = 0; s < m_sheets.size(); ++s) {
        const Sheet &sheet = m_sheets[s];
        qToLittleEndian(uint32_t(w.bytes.size()), w.bytes.data() + offsetAt[s]);
        int rows = 0, columns = 0;
        for (const auto &[at, value] : sheet.m_cells) {
            rows = std::max(rows, at.first + 1);
            columns = std::max(columns, at.second + 1);
        }
        bof(w, 0x0010);
        w.begin(kIndex);
        w.u32(0); w.u16(0); w.u16(uint16_t(rows)); w.u32(0);
        w.end();
        w.begin(kDimensions);
        w.u16(0); w.u16(uint16_t(rows)); w.u16(0); w.u16(uint16_t(columns)); w.u16(0);
        w.end();
        for (const auto &[at, value] : sheet.m_cells) {
            if (const auto *text = std::get_if<Sheet::Text>(&value)) {
                w.begin(kLabel);
                w.u16(uint16_t(at.first)); w.u16(uint16_t(at.second));
                w.u16(text->bold ? kXfBold : kXfText);
                w.u16(uint16_t(text->bytes.size()));
                w.raw(text->bytes);
                w.end();
            } else {
                w.begin(kNumber);
                w.u16(uint16_t(at.first)); w.u16(uint16_t(at.second));
                w.u16(kXfNumber);
                w.f64(std::get<double>(value));
                w.end();
            }
        }
        w.begin(kWindow2);
        w.u16(s == 0 ? 0x06B6 : 0x00B6);   // grid, headers, zeros; the first sheet selected
        w.u16(0); w.u16(0);
        w.u32(0);
        w.end();
        eof(w);
    }
    return w.bytes;
}

QByteArray compoundDocument(const QString &streamName, QByteArray stream)
{
    constexpr int kSector = 512;
    constexpr uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    // A stream of at least 4096 bytes lives in ordinary sectors; no mini stream is needed.
    const qsizetype streamSize = std::max<qsizetype>(stream.size(), 4096);
    stream.append(QByteArray(streamSize - stream.size(), '\0'));
    const uint32_t streamSectors = uint32_t((streamSize + kSector - 1) / kSector);
    stream.append(QByteArray(qsizetype(streamSectors) * kSector - stream.size(), '\0'));
    uint32_t fatSectors = 1;
    while (fatSectors * 128 < streamSectors + 1 + fatSectors)
        ++fatSectors;
    const uint32_t directorySector = streamSectors;
    const uint32_t firstFat = streamSectors + 1;
    Q_ASSERT(fatSectors <= 109);   // the header holds the first 109 FAT sector numbers

    Writer w;
    w.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    w.raw(QByteArray(16, '\0'));
    w.u16(0x003E); w.u16(0x0003); w.u16(0xFFFE); w.u16(9); w.u16(6);
    w.raw(QByteArray(6, '\0'));
    w.u32(0);                 // directory sectors (always 0 in version 3)
    w.u32(fatSectors);
    w.u32(directorySector);
    w.u32(0);                 // transaction signature
    w.u32(4096);              // mini stream cutoff
    w.u32(kEndOfChain);       // no mini FAT
    w.u32(0);
    w.u32(kEndOfChain);       // no DIFAT sectors
    w.u32(0);
    for (uint32_t i = 0; i < 109; ++i)
        w.u32(i < fatSectors ? firstFat + i : kFree);

    w.raw(stream);

    auto entry = [&w](const QString &name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        QByteArray utf16(64, '\0');
        const int n = std::min<int>(int(name.size()), 31);
        for (int i = 0; i < n; ++i)
            qToLittleEndian(uint16_t(name.at(i).unicode()), utf16.data() + 2 * i);
        w.raw(utf16);
        w.u16(n ? uint16_t(2 * n + 2) : 0);
        w.u8(type);
        w.u8(1);              // black in the red-black tree
        w.u32(0xFFFFFFFF);    // no left sibling
        w.u32(0xFFFFFFFF);    // no right sibling
        w.u32(child);
        w.raw(QByteArray(16 + 4 + 8 + 8, '\0'));   // class, state, creation and modification times
        w.u32(start);
        w.u32(size);
        w.u32(0);
    };
    entry(u"Root Entry"_s, 5, 1, kEndOfChain, 0);
    entry(streamName, 2, 0xFFFFFFFF, 0, uint32_t(streamSize));
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    for (uint32_t i = 0; i < fatSectors * 128; ++i) {
        if (i < streamSectors)
            w.u32(i + 1 == streamSectors ? kEndOfChain : i + 1);
        else if (i == directorySector)
            w.u32(kEndOfChain);
        else if (i >= firstFat && i < firstFat + fatSectors)
            w.u32(kFatSector);
        else
            w.u32(kFree);
    }
    return w.bytes;
}

QByteArray Workbook::toBytes() const
{
    return compoundDocument(u"Book"_s, workbookStream());
}

QString Workbook::write(const QString &path) const
{
    return writeFileAtomically(path, toBytes());
}

} // namespace omra::xls
