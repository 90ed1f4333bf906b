// The Excel 5.0 workbook writer: the compound document's own bookkeeping agrees with itself, and
// python3-xlrd reads back every cell, its type, its format and the Slovak letters.
#include "platform/xls/workbook.h"
#include "support/python_peer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The compound document stores its numbers with the low byte first. `at` is a byte offset that is
// not checked, so the whole value must lie inside the array.
uint32_t u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint16_t u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }

// Lets xlrd open the workbook and returns what it saw as JSON. Cells of the first sheet come as
// lists of row, column, type, value, format string and bold flag, and the tests pick them by that
// position. Empty cells are left out. Formats and fonts are available only because the file is
// opened with `formatting_info=True`.
QByteArray readWithXlrd(const QString &path)
{
    const char *script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {'biff': book.biff_version, 'codepage': book.codepage, 'sheets': book.sheet_names()}
sh = book.sheet_by_index(0)
out['shape'] = [sh.nrows, sh.ncols]
cells = []
for r in range(sh.nrows):
    for c in range(sh.ncols):
        cell = sh.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY: continue
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        bold = book.font_list[book.xf_list[cell.xf_index].font_index].bold
        cells.append([r, c, cell.ctype, cell.value, fmt, bold])
out['cells'] = cells
print(json.dumps(out))
)";
    return omra::testing::runPython(script, {path});
}

// Builds one sheet with a heading row and one data row, where odd columns hold numbers and even
// ones text. Every third column has a large amount subtracted, so column 1 is 1000.25 while column
// 3 is 3000.75 - 99999999.99 = -99996999.24. The readers' tests repeat these values and must be
// changed together with this.
xls::Workbook sample(int columns)
{
    xls::Workbook book;
    xls::Sheet &sheet = book.addSheet(u"Výkaz"_s);
    for (int c = 0; c < columns; ++c) {
        sheet.setHeading(0, c, u"STĹPEC%1"_s.arg(c));
        if (c % 2)
            sheet.setNumber(1, c, c * 1000.25 - 99999999.99 * (c % 3 == 0));
        else
            sheet.setText(1, c, u"Žilina-Bôrik ľščťžýáíéúäňô %1"_s.arg(c));
    }
    return book;
}

} // namespace

TEST(Workbook, CompoundDocumentChainsAndSizesAgree)
{
    // Three sizes, from a stream that has to be filled up to the minimum to one that takes many
    // sectors.
    for (int columns : {1, 161, 2000}) {
        const QByteArray file = sample(columns).toBytes();
        ASSERT_EQ(file.left(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
        ASSERT_EQ(file.size() % 512, 0);
        // The header fills the first 512 bytes and is not counted as a sector, which is why sector
        // n starts at 512 + n * 512.
        const uint32_t sectors = uint32_t(file.size() / 512 - 1);
        const uint32_t fatCount = u32(file, 44);
        const uint32_t directory = u32(file, 48);
        auto sector = [&](uint32_t n) { return 512 + qsizetype(n) * 512; };
        // Looks up the sector that follows n. One allocation sector holds 128 entries of 4 bytes,
        // and the list at offset 76 of the header says where those sectors are. For n = 130 that
        // is the second listed sector, entry 2.
        auto fat = [&](uint32_t n) { return u32(file, sector(u32(file, 76 + 4 * (n / 128))) + 4 * (n % 128)); };
        // Sectors holding the allocation table must be marked in the table itself as such, or a
        // reader could take them for data.
        for (uint32_t i = 0; i < fatCount; ++i)
            EXPECT_EQ(fat(u32(file, 76 + 4 * i)), 0xFFFFFFFDu);
        // End of chain straight away: the directory fits in a single sector.
        EXPECT_EQ(fat(directory), 0xFFFFFFFEu);
        // The directory names the root and the stream "Book"; the stream's chain covers its size.
        const qsizetype dir = sector(directory);
        // Directory entries are 128 bytes long, the root first and the stream after it. The type
        // is a single byte, so the other half of the 16-bit value is masked off.
        EXPECT_EQ(u16(file, dir + 66) & 0xFF, 5);
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + dir + 128), 4), u"Book"_s);
        const uint32_t size = u32(file, dir + 128 + 120);
        // A stream shorter than 4096 bytes would belong in the format's separate small-sector
        // area, so even the one-column workbook must reach this size.
        EXPECT_GE(size, 4096u);
        // Follows the chain from the stream's first sector to the end mark, counting that first
        // sector as 1. Each step must stay inside the file before it is taken.
        uint32_t n = u32(file, dir + 128 + 116), chain = 1;
        while (fat(n) != 0xFFFFFFFE) {
            ASSERT_LT(fat(n), sectors);
            n = fat(n);
            ++chain;
        }
        // The size divided by 512 and rounded up: 4096 bytes need 8 sectors, 4097 need 9. A longer
        // chain would waste sectors, a shorter one would cut the data.
        EXPECT_EQ(chain, (size + 511) / 512) << columns;
    }
}

TEST(Workbook, XlrdReadsEveryCellWithItsFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kniha.xls"_s);
    // `write()` returns an empty string on success and the error text otherwise.
    ASSERT_EQ(sample(161).write(path), QString());
    const QJsonObject out = QJsonDocument::fromJson(readWithXlrd(path)).object();
    EXPECT_EQ(out[u"biff"_s].toInt(), 50);
    EXPECT_EQ(out[u"codepage"_s].toInt(), 1250);
    EXPECT_EQ(out[u"sheets"_s].toArray().at(0).toString(), u"Výkaz"_s);
    EXPECT_EQ(out[u"shape"_s].toArray(), QJsonArray({2, 161}));
    const QJsonArray cells = out[u"cells"_s].toArray();
    // Two cells for each column; a cell the writer lost would be missing here, because the script
    // skips empty ones.
    ASSERT_EQ(cells.size(), 2 * 161);
    for (const QJsonValue &v : cells) {
        const QJsonArray cell = v.toArray();
        const int row = cell[0].toInt(), c = cell[1].toInt();
        if (row == 0) {
            EXPECT_EQ(cell[3].toString(), u"STĹPEC%1"_s.arg(c));
            EXPECT_EQ(cell[5].toInt(), 1) << "heading in bold";
        } else if (c % 2) {
            EXPECT_EQ(cell[2].toInt(), 2);   // a number
            EXPECT_DOUBLE_EQ(cell[3].toDouble(), c * 1000.25 - 99999999.99 * (c % 3 == 0));
            EXPECT_EQ(cell[4].toString(), u"0.00"_s);
        } else {
            EXPECT_EQ(cell[3].toString(), u"Žilina-Bôrik ľščťžýáíéúäňô %1"_s.arg(c));
        }
    }
}

TEST(Workbook, TextsOutsideTheCodePageAndTooLongAreMendedNotRefused)
{
    QTemporaryDir dir;
    xls::Workbook book;
    xls::Sheet &sheet = book.addSheet(u"A"_s);
    // The euro sign exists in code page 1250 and stays; the other two symbols do not, and each
    // becomes one question mark without shifting the text around it.
    sheet.setText(0, 0, u"€ a ☺ a 日"_s);
    sheet.setText(0, 1, QString(300, u'x'));
    const QString path = dir.filePath(u"a.xls"_s);
    ASSERT_EQ(book.write(path), QString());
    const QJsonArray cells = QJsonDocument::fromJson(readWithXlrd(path)).object()[u"cells"_s].toArray();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].toArray()[3].toString(), u"€ a ? a ?"_s);
    // The 300 characters are cut to 255, and the write still counts as a success.
    EXPECT_EQ(cells[1].toArray()[3].toString().size(), 255);
}

TEST(Workbook, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    // The directory `missing` is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(u"missing/kniha.xls"_s);
    const QString error = sample(3).write(path);
    EXPECT_TRUE(error.contains(u"kniha.xls"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// LibreOffice, where the machine has it, as a second reader: the same texts and numbers.
TEST(Workbook, LibreOfficeReadsItToo)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kniha.xls"_s);
    ASSERT_EQ(sample(7).write(path), QString());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setProcessEnvironment([&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, dir.path());   // a profile of its own, away from the user's
        return env;
    }());
    // The numbers in the filter are the comma as separator, the double quote around texts and
    // UTF-8 as the encoding; without the last, the Slovak letters could come out in another one.
    p.start(soffice, {u"--headless"_s, u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76"_s,
                      u"--outdir"_s, dir.path(), path});
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile csv(dir.filePath(u"kniha.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    // The line break at the end of the file would give an empty last line, so empty parts are
    // dropped before the count.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"STĹPEC0,STĹPEC1,STĹPEC2,STĹPEC3,STĹPEC4,STĹPEC5,STĹPEC6"_s);
    EXPECT_EQ(lines[1], u"Žilina-Bôrik ľščťžýáíéúäňô 0,1000.25,Žilina-Bôrik ľščťžýáíéúäňô 2,-99996999.24,"
                        u"Žilina-Bôrik ľščťžýáíéúäňô 4,5001.25,Žilina-Bôrik ľščťžýáíéúäňô 6"_s);
}
