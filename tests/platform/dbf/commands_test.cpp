// "omra dump" and "omra check" run by the real binary on real files.
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// A code of -1 marks a process that crashed, so it can match none of the exit codes the tests
// expect (0, 1 and 3).
struct Output { int code; QString out, err; };

Output runOmra(const QString &folder, const QStringList &args)
{
    QProcess p;
    // Relative names in the arguments resolve against this folder, and the tests expect names such
    // as DBF/omra2026.dbf back in the output.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(OMRA_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Three records with different needs: record 0 has a comma, a date and a true logical; record 1
// has quotes, a negative amount and a two-line memo; record 2 ends up deleted.
void makeTable(const QString &path)
{
    Table::create(path, {FieldDef::text(u"popis"_s, 30), FieldDef::number(u"suma"_s, 12, 2), FieldDef::date(u"datum"_s),
                         FieldDef::logical(u"zdan"_s), FieldDef::memo(u"pozn"_s)});
    // The handle is local, so the table is closed on return. Otherwise the child process would
    // find it in use.
    auto t = Table::open(path);
    const QStringList texts{u"Zbierka, nedeľa"_s, u"Ťava \"z púšte\""_s, u"zmazaný"_s};
    for (int i = 0; i < texts.size(); ++i) {
        const int r = t->appendBlank();
        t->setText(r, u"popis"_s, texts[i]);
        t->setMoney(r, u"suma"_s, Money::fromCents(i == 1 ? -1050 : 12345));
        if (i == 0)
            t->setDate(r, u"datum"_s, QDate(2026, 3, 1));
        t->setLogical(r, u"zdan"_s, i == 0);
        t->setText(r, u"pozn"_s, i == 1 ? u"dva\nriadky"_s : QString());
        t->commit(r);
    }
    // Marking keeps the record in the file, which is why "check" later still reports 3 records.
    t->markDeleted(2);
}

} // namespace

TEST(Commands, DumpPrintsStructureAndRecordsAsCsv)
{
    QTemporaryDir dir;
    makeTable(dir.filePath(u"omra2026.dbf"_s));
    const Output r = runOmra(dir.path(), {u"dump"_s, u"omra2026.dbf"_s});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The structure comes first, then an empty line, the header row and the records. Record 2 is
    // deleted and does not appear; inner quotes are doubled and a missing date is an empty value.
    EXPECT_EQ(r.out, u"pole,typ,šírka,desatinné\n"
                     u"popis,C,30,0\nsuma,N,12,2\ndatum,D,8,0\nzdan,L,1,0\npozn,M,10,0\n\n"
                     u"popis,suma,datum,zdan,pozn\n"
                     u"\"Zbierka, nedeľa\",123.45,01.03.2026,T,\n"
                     u"\"Ťava \"\"z púšte\"\"\",-10.50,,F,\"dva\nriadky\"\n"_s);
    // The name in capitals must find the lower-case file even where file names are case-sensitive.
    // The option adds a first column that holds a star for a deleted record.
    const Output d = runOmra(dir.path(), {u"dump"_s, u"OMRA2026.DBF"_s, u"--deleted"_s});
    EXPECT_EQ(d.code, 0);
    EXPECT_TRUE(d.out.contains(u"zmazaný,popis,suma"_s));
    EXPECT_TRUE(d.out.endsWith(u"*,zmazaný,123.45,,F,\n"_s)) << d.out.toStdString();
}

TEST(Commands, DumpAndCheckReportDamage)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"DBF"_s);
    makeTable(dir.filePath(u"DBF/omra2026.dbf"_s));
    makeTable(dir.filePath(u"DBF/nast2026.dbf"_s));
    makeTable(dir.filePath(u"omra1111.DBF"_s));
    Table::create(dir.filePath(u"kontr.dbo"_s), {FieldDef::text(u"m"_s, 15)});
    const Output ok = runOmra(dir.path(), {u"check"_s});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains(u"DBF/omra2026.dbf: v poriadku (3 záznamy)"_s)) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains(u"kontr.dbo: v poriadku"_s));
    EXPECT_TRUE(ok.out.contains(u"Všetky tabuľky (4) sú v poriadku."_s));

    // The journal's memo file cut short, and an amount overflowed into asterisks.
    const QString memo = Table::memoPathFor(dir.filePath(u"DBF/omra2026.dbf"_s));
    QFile::resize(memo, 512 + 8);
    QFile codes(dir.filePath(u"DBF/nast2026.dbf"_s));
    ASSERT_TRUE(codes.open(QIODevice::ReadWrite));
    QByteArray b = codes.readAll();
    const int at = b.indexOf("123.45");
    b.replace(at - 6, 12, QByteArray(12, '*'));
    codes.seek(0);
    codes.write(b);
    codes.close();

    const Output bad = runOmra(dir.path(), {u"check"_s});
    EXPECT_EQ(bad.code, 1);
    // The faults on the error stream, the sound tables on the output.
    EXPECT_TRUE(bad.err.contains(u"DBF/omra2026.dbf: CHYBA:"_s)) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(u"DBF/nast2026.dbf: CHYBA: pole suma"_s)) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(u"Poškodených tabuliek: 2 z 4."_s));
    EXPECT_FALSE(bad.out.contains(u"CHYBA"_s)) << bad.out.toStdString();
    const Output one = runOmra(dir.path(), {u"check"_s, u"omra1111.DBF"_s});
    EXPECT_EQ(one.code, 0);

    const Output dump = runOmra(dir.path(), {u"dump"_s, u"DBF/omra2026.dbf"_s});
    EXPECT_EQ(dump.code, 1);
    EXPECT_TRUE(dump.err.contains(u"omra2026.dbf"_s)) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.contains(u"\"Zbierka, nedeľa\""_s));   // what is sound is still shown
    const Output missing = runOmra(dir.path(), {u"dump"_s, u"DBF/nic.dbf"_s});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(u"nic.dbf"_s));
}

// What "check" calls damage and what it does not: records past the header's count and an
// unknown deletion byte are damage; a table that a running program holds is in use, not damaged.
TEST(Commands, CheckTellsDamageFromATableInUse)
{
    QTemporaryDir dir;
    const QString counted = dir.filePath(u"omra2026.dbf"_s), marked = dir.filePath(u"nast2026.dbf"_s),
                  held = dir.filePath(u"ucpok2026.dbf"_s);
    for (const QString &p : {counted, marked, held})
        makeTable(p);
    auto patch = [](const QString &path, const std::function<void(QByteArray &, int header, int length)> &change) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        change(b, uint8_t(b[8]) | uint8_t(b[9]) << 8, uint8_t(b[10]) | uint8_t(b[11]) << 8);
        f.seek(0);
        f.write(b);
    };
    patch(counted, [](QByteArray &b, int, int) { b[4] = 1; });                    // 3 records, counted 1
    patch(marked, [](QByteArray &b, int header, int length) { b[header + length] = 'X'; });   // record 2
    auto holder = Table::open(held);   // this process holds it, as the running program would

    const Output r = runOmra(dir.path(), {u"check"_s, u"omra2026.dbf"_s, u"nast2026.dbf"_s, u"ucpok2026.dbf"_s});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"omra2026.dbf: CHYBA: hlavička uvádza 1 záznamov"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"nast2026.dbf: CHYBA: 1 záznamov má neznámy znak zmazania (prvý záznam č. 2"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"ucpok2026.dbf: používa sa"_s)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"ucpok2026.dbf: CHYBA"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"Poškodených tabuliek: 2 z 3."_s)) << r.err.toStdString();

    // A folder under a table's name, and a table of one record that counts none.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"DBF/omra2025.dbf"_s));
    const QString captions = dir.filePath(u"DBF/nast_obr.dbf"_s);
    Table::create(captions, {FieldDef::text(u"p19"_s, 20)});
    {
        auto t = Table::open(captions);
        t->setText(t->appendBlank(), u"p19"_s, u"Pôžičky"_s);
        t->commitAll();
    }
    patch(captions, [](QByteArray &b, int, int) { b[4] = 0; });
    const Output more = runOmra(dir.path(), {u"check"_s, u"DBF/omra2025.dbf"_s, u"DBF/nast_obr.dbf"_s});
    EXPECT_EQ(more.code, 1);
    EXPECT_TRUE(more.err.contains(u"omra2025.dbf: CHYBA:"_s)) << more.err.toStdString();
    EXPECT_TRUE(more.err.contains(u"nast_obr.dbf: CHYBA: tabuľka jedného záznamu"_s)) << more.err.toStdString();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"prog/DBF/omra2024.dbf"_s)));
    makeTable(dir.filePath(u"prog/DBF/omra2026.dbf"_s));
    const Output all = runOmra(dir.filePath(u"prog"_s), {u"check"_s});
    EXPECT_TRUE(all.err.contains(u"DBF/omra2024.dbf: CHYBA:"_s)) << all.err.toStdString();
    EXPECT_EQ(all.code, 1);

    const Output inUse = runOmra(dir.path(), {u"check"_s, u"ucpok2026.dbf"_s});
    EXPECT_EQ(inUse.code, 3) << inUse.out.toStdString();
    EXPECT_FALSE(inUse.out.contains(u"v poriadku"_s)) << inUse.out.toStdString();
}

// An anchor of a history whose table is gone (here one that does not verify either): the line
// names the history once, as every other line of the check names its table.
TEST(Commands, CheckNamesAGoneHistoryOnce)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"DBF"_s);
    makeTable(dir.filePath(u"DBF/omra2026.dbf"_s));
    auto write = [&dir](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(u"pristup.kluc"_s, QByteArray(64, 'a') + '\n');
    write(u"hist2026.kotva"_s, "omra-kotva 1 2026 3 - 00\n");
    const Output r = runOmra(dir.path(), {u"check"_s});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"hist2026.dbf: CHYBA: kotva histórie"_s)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"CHYBA: hist2026.dbf:"_s)) << r.err.toStdString();
}
