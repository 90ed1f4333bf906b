// The annual statement's spreadsheet: its file name, its 161 columns in their places, and the
// values as python3-xlrd reads them back.
#include "platform/dbf/table.h"
#include "statements/annual_export.h"
#include "statements/annual_export_columns.h"
#include "support/omra_process.h"
#include "support/program_fixture.h"
#include "support/python_peer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::statements;
using namespace Qt::Literals::StringLiterals;

namespace {

// Column letters as a spreadsheet names them: 0 -> A, 43 -> AR.
QString letters(int column)
{
    // Counts in base 26 without a zero digit, from the last letter to the first. For column 43, c
    // starts at 44: 43 % 26 is 17, an R, then c becomes 43 / 26 = 1, an A, which gives AR. A
    // column of -1 starts at 0 and gives an empty text, so a name that columnOf does not find
    // fails the comparison.
    QString s;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// Both rows of the first sheet as texts; numbers with two decimals.
QList<QStringList> readRows(const QString &path)
{
    // Another library reads the file, so a mistake shared by a writer and reader of our own could
    // not hide. Numbers are printed with two decimals, so they can be compared as text with
    // amounts such as 0.00, and JSON carries the diacritics over.
    const char *script = R"(
import json, sys, xlrd
sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
rows = []
for r in range(sh.nrows):
    row = []
    for c in range(sh.ncols):
        cell = sh.cell(r, c)
        row.append('%.2f' % cell.value if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value)
    rows.append(row)
print(json.dumps(rows))
)";
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(omra::testing::runPython(script, {path})).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Finds a column by its name, so the tests below don't depend on counting positions. The result is
// -1 for an unknown name, which QList::value() turns into an empty text.
int columnOf(const QString &name)
{
    const auto &columns = annualExportColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return int(i);
    return -1;
}

} // namespace

TEST(AnnualExport, FileNameKeepsOnlyWhatAFileNameCanHold)
{
    // Spaces go, while hyphens inside the name and letters with diacritics stay. Path separators,
    // leading dots, wildcards, quotes and the tab are dropped, so no name can lead out of the
    // export folder. An empty name still gives a valid file name, with two hyphens in a row.
    const struct { QString farnost; int year; QString expected; } cases[] = {
        {u"Alfa Beta   "_s, 2025, u"RocnyVykaz-AlfaBeta-2025.XLS"_s},
        {u"Žilina - Bôrik"_s, 2026, u"RocnyVykaz-Žilina-Bôrik-2026.XLS"_s},
        {u"../../etc/x"_s, 2026, u"RocnyVykaz-etcx-2026.XLS"_s},
        {u"..\\A:B*C?D\"E<F>G|H\tI"_s, 2026, u"RocnyVykaz-ABCDEFGHI-2026.XLS"_s},
        {u".skryta"_s, 2026, u"RocnyVykaz-skryta-2026.XLS"_s},
        {QString(), 1111, u"RocnyVykaz--1111.XLS"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(annualExportFileName(c.farnost, c.year), c.expected) << c.farnost.toStdString();
}

TEST(AnnualExport, ColumnsStandWhereTheOfficeReadsThem)
{
    // Fatal, because a wrong total means that some columns have shifted and the places below would
    // fail one after the other.
    ASSERT_EQ(annualExportColumns().size(), 161u);
    // The places are mostly the first and last columns of the groups, so a column added or lost in
    // between shows up at the next border. The last, FE, is 6 * 26 + 5 = 161, which agrees with
    // the total.
    const struct { const char *letters; QString name; } places[] = {
        {"A", u"farnost"_s}, {"G", u"obdobie"_s}, {"H", u"a1"_s}, {"T", u"a13"_s}, {"U", u"b1"_s},
        {"AQ", u"b23"_s}, {"AR", u"c1a"_s}, {"AS", u"c1b"_s}, {"BE", u"c7b"_s}, {"BF", u"d1a"_s},
        {"BS", u"d7b"_s}, {"BT", u"e1x"_s}, {"BW", u"e1c"_s}, {"DG", u"e10c"_s}, {"DH", u"e11a"_s},
        {"DI", u"e11b"_s}, {"DJ", u"f1"_s}, {"DM", u"f4"_s}, {"DN", u"g1a"_s}, {"EC", u"g4d"_s},
        {"ED", u"j1x"_s}, {"EM", u"j5"_s}, {"EN", u"j6"_s}, {"EO", u"k1x"_s}, {"EV", u"k4"_s},
        {"EW", u"k5"_s}, {"EX", u"l1"_s}, {"EY", u"zostavil1"_s}, {"FB", u"schvalil1"_s},
        {"FD", u"schvalil3"_s}, {"FE", u"export"_s},
    };
    for (const auto &p : places)
        EXPECT_EQ(letters(columnOf(p.name)), QString::fromLatin1(p.letters)) << p.name.toStdString();
}

TEST(AnnualExport, XlrdReadsTheHeaderAndTheValues)
{
    ExportIdentity id;
    id.farnost = u"Rímskokatolícka farnosť Žilina-Bôrik"_s;
    // Five digits on purpose: the sheet must hold the number right-aligned in eight characters,
    // with three spaces in front.
    id.ico = u"12345"_s;
    id.dic = u"2020123456"_s;
    id.ucet = u"SK31 1200 0000 1987 4263 7541"_s;
    id.tel0 = u"041/123 45 67"_s;
    id.filialky = u"Ďurčiná, Ľubochňa"_s;
    id.verzia = u"2026.03"_s;

    NamedValues values;
    // The largest amount with eight digits before the decimal point, 99999999.99. Together with
    // the negative one below it shows that neither size nor sign is lost in the file.
    values.setMoney(u"ra1"_s, Money::fromCents(9999999999));
    values.setMoney(u"rb23"_s, Money::fromCents(-12345));
    values.setMoney(u"rg4b"_s, Money::fromCents(500));   // never exported: always 0
    // Longer than the 50 characters that the column takes, so the test sees where the text is cut.
    values.setText(u"re1x"_s, u"Zbierka na misie, zbierka pre Charitu, zbierka na kňazský seminár"_s);
    values.setDate(u"re1c"_s, QDate(2026, 3, 15));
    values.setText(u"ry2b"_s, u"Mária Nováková"_s);
    values.setText(u"ry3b"_s, QString());   // no one approves

    QTemporaryDir dir;
    const QString path = dir.filePath(u"v.xls"_s);
    // Lies outside the exported period, so the date of issue cannot be mixed up with the period's
    // end.
    const QDate today(2027, 1, 20);
    // write() returns the error text, so an empty one means success.
    ASSERT_EQ(annualExportWorkbook(id, values, QDate(2026, 1, 1), QDate(2026, 12, 31), today).write(path), QString());
    const QList<QStringList> rows = readRows(path);
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].size(), 161);
    // The header has the column names in capitals, in the order of the column list.
    for (int c = 0; c < 161; ++c)
        EXPECT_EQ(rows[0][c], annualExportColumns()[size_t(c)].name.toUpper());
    const QStringList &v = rows[1];
    auto at = [&](const QString &name) { return v.value(columnOf(name)); };
    EXPECT_EQ(at(u"farnost"_s), id.farnost);
    EXPECT_EQ(at(u"ico"_s), u"   12345"_s);
    EXPECT_EQ(at(u"dic"_s), u"2020123456"_s);
    EXPECT_EQ(at(u"filialky"_s), u"Ďurčiná, Ľubochňa"_s);
    EXPECT_EQ(at(u"obdobie"_s), u"01.01.2026-31.12.2026"_s);
    EXPECT_EQ(at(u"a1"_s), u"99999999.99"_s);
    EXPECT_EQ(at(u"b23"_s), u"-123.45"_s);
    // b1 was given no value. An amount that was not set comes out as zero and not as an empty
    // cell.
    EXPECT_EQ(at(u"b1"_s), u"0.00"_s);
    EXPECT_EQ(at(u"g4b"_s), u"0.00"_s);
    EXPECT_EQ(at(u"e1x"_s), values.text(u"re1x"_s).left(50));
    EXPECT_EQ(at(u"e1c"_s), u"15.03.2026"_s);
    // A date that was not set leaves the dots with blanks between them, ten characters as in a
    // real date.
    EXPECT_EQ(at(u"e2c"_s), u"  .  .    "_s);
    EXPECT_EQ(at(u"zostavil1"_s), u"20.01.2027"_s);
    EXPECT_EQ(at(u"zostavil2"_s), u"Mária Nováková"_s);
    // The date of approval is written even though no one approves and the name beside it stays
    // empty.
    EXPECT_EQ(at(u"schvalil1"_s), u"20.01.2027"_s);
    EXPECT_EQ(at(u"schvalil2"_s), QString());
    EXPECT_EQ(at(u"export"_s), u"Exportované z programu Omra v. 2026.03"_s);
}


// The batch export of the sample year: the file lands in Exporty under the parish's name, and
// every amount in it is the one the annual statement computes for the same year.
TEST(AnnualExport, BatchExportWritesTheStatementsOwnFigures)
{
    omra::testing::ProgramFixture f(0);
    // The first run creates the data folder with the sample year, which the export then reads.
    ASSERT_EQ(omra::testing::runOmraIn(f.root(), {u"open"_s}).code, 0);
    // Both runs below get the same year and the same day, so their figures must agree.
    const QStringList args = {u"--year"_s, u"1111"_s, u"--today"_s, u"20.01.2026"_s};
    const omra::testing::OmraRun exported = omra::testing::runOmraIn(f.root(), QStringList{u"export"_s} + args);
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.err.contains(u"pre formuláre BÚ"_s));
    EXPECT_TRUE(exported.err.contains(u"v adresári  Exporty"_s));
    // Messages go to the error output and the path alone to standard output, which lets another
    // program take it from there.
    const QString path = exported.out.trimmed();
    EXPECT_TRUE(path.startsWith(QDir(f.root()).absolutePath() + u"/Exporty/RocnyVykaz-"_s)) << path.toStdString();
    EXPECT_TRUE(path.endsWith(u"-1111.XLS"_s));
    const QList<QStringList> rows = readRows(path);
    ASSERT_EQ(rows.size(), 2);

    const omra::testing::OmraRun values = omra::testing::runOmraIn(f.root(), QStringList{u"values"_s, u"rocnyvykaz"_s} + args);
    ASSERT_EQ(values.code, 0) << values.err.toStdString();
    QMap<QString, QString> computed;
    // Each line has the form name=value. It is split at the first equals sign, so a value may
    // contain further ones.
    for (const QString &line : values.out.split(u'\n', Qt::SkipEmptyParts))
        computed.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    int numbers = 0;
    for (size_t c = 0; c < annualExportColumns().size(); ++c) {
        const ExportColumn &col = annualExportColumns()[c];
        if (col.kind != ExportColumn::Kind::Number)
            continue;
        // The check comes before the lookup because operator[] on a QMap would quietly insert an
        // empty value for an unknown name.
        ASSERT_TRUE(computed.contains(col.source)) << col.source.toStdString();
        EXPECT_EQ(rows[1][int(c)], computed[col.source]) << col.name.toStdString();
        // Counts the amounts other than zero. Without it an export full of zeros would agree with
        // a statement full of zeros and the test would pass.
        numbers += computed[col.source] != u"0.00"_s;
    }
    EXPECT_GT(numbers, 5) << "the sample year fills the statement";
}

TEST(AnnualExport, IdentificationNumbersNeverFilledInAreLeftBlank)
{
    // A number field typed empty is stored as 0; the office's form must not read it as the
    // parish's number.
    omra::testing::ProgramFixture f;
    auto udaje = dbf::Table::open(f.path(u"DBF/udaje.dbf"_s));
    // Ten digits can go beyond 32 bits, hence the wider type for both numbers.
    struct Case { qint64 ico, dic; const char16_t *icoText, *dicText; };
    for (const Case &c : {Case{0, 0, u"", u""}, Case{12345, 2021234567, u"12345", u"2021234567"}}) {
        udaje->setInteger(0, u"ico"_s, c.ico);
        udaje->setInteger(0, u"dic"_s, c.dic);
        udaje->commit(0);
        // Reads from the same open table, after the commit. The number comes back here without
        // padding; the spaces in front are added when the sheet is filled.
        const ExportIdentity id = readExportIdentity(*udaje);
        EXPECT_EQ(id.ico, QString::fromUtf16(c.icoText)) << c.ico;
        EXPECT_EQ(id.dic, QString::fromUtf16(c.dicText)) << c.dic;
    }
}

TEST(AnnualExport, AnExportThatCannotBeWrittenSaysSoAndChangesNothing)
{
    omra::testing::ProgramFixture f(0);
    // The data are made before the folder name is blocked, so the export is the only step that can
    // fail.
    ASSERT_EQ(omra::testing::runOmraIn(f.root(), {u"open"_s}).code, 0);
    QFile blocker(f.root() + u"/Exporty"_s);   // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const omra::testing::OmraRun o = omra::testing::runOmraIn(f.root(), {u"export"_s, u"--year"_s, u"1111"_s});
    // The failure shows in three ways: exit code 1, a message that names the folder, and an empty
    // standard output, so a caller that reads the path from there gets none.
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains(u"Exporty"_s)) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(u"nebol vyexportovaný"_s));
    EXPECT_TRUE(o.out.isEmpty());
}

// For the years whose statement the tax worksheet precedes (2012 to 2021), the batch print puts
// the worksheet on the first pages of the same file, and the export says how to get it.
TEST(AnnualExport, TheTaxWorksheetComesFirstInTheBatchPrintAndTheExportNamesIt)
{
    omra::testing::ProgramFixture f(2019);
    f.makeYear(2025);
    struct Case { int year; bool worksheet; };
    for (const Case c : {Case{2019, true}, Case{2025, false}}) {
        const QString year = QString::number(c.year);
        const omra::testing::OmraRun printed =
            omra::testing::runOmraIn(f.root(), {u"print"_s, u"rocvyk2"_s, u"--year"_s, year, u"--text"_s, u"-"_s});
        EXPECT_EQ(printed.code, 0) << c.year << printed.err.toStdString();
        const QString firstPage = printed.out.section(u"\npage 2 of"_s, 0, 0);
        EXPECT_EQ(firstPage.contains(u"Pomôcka k daňovému priznaniu"_s), c.worksheet) << c.year;
        EXPECT_EQ(printed.err.contains(u"Prvá strana: Pomôcka k daňovému priznaniu (DPPO) za rok 2019 (dp19)."_s), c.worksheet)
            << printed.err.toStdString();
        EXPECT_TRUE(printed.out.contains(u"Ročný výkaz"_s)) << c.year;

        const omra::testing::OmraRun exported = omra::testing::runOmraIn(f.root(), {u"export"_s, u"--year"_s, year});
        EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
        EXPECT_EQ(exported.err.contains(u"omra print dp19 --year 2019"_s), c.worksheet) << exported.err.toStdString();
    }
}
