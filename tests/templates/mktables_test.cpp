// The generator of the shipped tables: what its text form means, and that a mistake in a
// source stops the build with the file and line instead of shipping a wrong value.
#include "support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes small source texts into a temporary folder, runs the generator on them as a separate
// process, and judges it by its exit code, its error text and the table it leaves. One test reads
// a good table back field by field; the other feeds one mistake at a time. Each test gets its own
// fixture and so its own folder, which goes away with it.
struct GeneratorRun
{
    int exitCode = -1;
    QString errors;
};

class Generator : public ::testing::Test
{
protected:
    // The file closes when f goes out of scope, so the text is on disk before the generator
    // starts.
    QString write(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }

    GeneratorRun generate(const QString &source, const QString &output)
    {
        QProcess p;
        // The generator is found relative to the program folder, so it must be built there before
        // these tests run.
        p.start(QStringLiteral(OMRA_PROGRAM_DIR) + u"/../tools/mktables/omra-mktables"_s, {u"table"_s, source, output});
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QTemporaryDir dir;
};

TEST_F(Generator, ReadsFieldsRowsNamedAndQuotedCells)
{
    // The backslash joins the two lines into one definition of seven fields. rows.txt names this
    // file without a folder, and both lie side by side.
    write(u"base.txt"_s, u"# a comment\nkod C(4) | nazov C(20) | min N(3,0) \\\n | suma N(12,2) | zdan L | datum D | pozn M\n"_s);
    // Unnamed cells follow @columns, so nazov comes before kod here; the others are set by name.
    // In the raw string \n stays two characters, which the generator must turn into a line break.
    const QString src = write(u"rows.txt"_s, uR"(@fields base.txt
@columns nazov | kod
Zvonček | 1300 | suma=-12.5 | zdan=T \
  | datum=05.01.1111
# blanks and a "|" survive quoting; a left-out field is 0, false or empty
"  a | b" | pozn=prvý\ndruhý
)"_s);
    const QString out = dir.filePath(u"out.db0"_s);
    const GeneratorRun run = generate(src, out);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    auto t = omra::dbf::Table::open(out, omra::dbf::Table::Mode::ReadOnly);
    ASSERT_EQ(t->fieldCount(), 7);
    // Two records from three lines of cells, since the first record continues after its backslash.
    ASSERT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->text(0, u"kod"_s), u"1300"_s);
    EXPECT_EQ(t->text(0, u"nazov"_s), u"Zvonček"_s);
    EXPECT_EQ(t->money(0, u"suma"_s), omra::Money::fromCents(-1250));
    EXPECT_TRUE(t->logical(0, u"zdan"_s));
    EXPECT_EQ(t->date(0, u"datum"_s), QDate(1111, 1, 5));
    EXPECT_EQ(t->text(1, u"nazov"_s), u"  a | b"_s);
    EXPECT_TRUE(t->text(1, u"kod"_s).isEmpty());
    EXPECT_EQ(t->integer(1, u"min"_s), 0);
    // A left-out number must be stored as a real 0, which integer() alone does not show.
    EXPECT_FALSE(t->isBlank(1, u"min"_s));
    EXPECT_FALSE(t->logical(1, u"zdan"_s));
    EXPECT_TRUE(t->date(1, u"datum"_s).isNull());
    EXPECT_EQ(t->text(1, u"pozn"_s), u"prvý\ndruhý"_s);
}

TEST_F(Generator, MistakesNameTheLineAndWriteNothing)
{
    struct Case { const char16_t *source; int line; const char16_t *says; };
    const Case cases[] = {
        {u"kod C(4)\n\n12345\n", 3, u"dlhší"},
        {u"zdan L\nX\n", 2, u"nie je T ani F"},
        {u"n N(5,1)\n1.25\n", 2, u"desatinných"},
        {u"n N(5,0)\n1,5\n", 2, u"nie je číslo"},
        {u"d D\n31.02.2026\n", 2, u"nie je dátum"},
        {u"a C(2) | b C(2)\nx | y | z\n", 2, u"viac hodnôt"},
        {u"a C(2) | b C(2)\nx | a=y\n", 2, u"dve hodnoty"},
        {u"a C(2) | a C(3)\n", 1, u"dvakrát"},
        {u"# layout\na Q(2)\n", 2, u"nie je pole"},
        {u"a C(2)\n@columns b\n", 2, u"nie je"},
        {u"a C(2)\nж\n", 2, u"kódovej stránke"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.source);
        SCOPED_TRACE(text.toStdString());
        // A new number for each case keeps an earlier output from disturbing the check that none
        // was written.
        const QString src = write(u"bad%1.txt"_s.arg(++n), text);
        const QString out = dir.filePath(u"bad%1.db0"_s.arg(n));
        const GeneratorRun run = generate(src, out);
        EXPECT_EQ(run.exitCode, 1);
        // The first case must report bad1.txt:3: in its errors.
        EXPECT_TRUE(run.errors.contains(u"bad%1.txt:%2:"_s.arg(n).arg(c.line))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf16(c.says))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
