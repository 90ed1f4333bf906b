// "omra values" run by the real binary on a program folder with a year of its own.
#include "support/program_fixture.h"

#include <QProcess>

using namespace omra;
using namespace omra::testing;

namespace {

struct Output { int code; QString out, err; };

// The arguments do not name the program folder; the binary gets it as its working directory. An
// exit that is not normal gives the code -1, which no case below expects.
Output runOmra(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(OMRA_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The column name drives the whole record: "p21" gives the code 2100 and the cash receipt side,
// "v41" the code 4100 and the payment side. The same amount goes to the cash side and to the
// column.
void addClassifiedLine(ProgramFixture &f, int year, const QString &column, Money amount)
{
    auto t = Table::open(f.root() + u"/DBF/omra" + QString::number(year) + u".dbf");
    const int r = t->appendBlank();
    t->setText(r, u"ucet"_s, u"P"_s);
    t->setDate(r, u"datum"_s, QDate(year, 2, 1));
    t->setText(r, u"stlp"_s, column.mid(1) + u"00"_s);
    const bool income = column.startsWith(u'p');
    t->setMoney(r, income ? u"pokl_p"_s : u"pokl_v"_s, amount);
    t->setMoney(r, column, amount);
    // The record has to be written before the binary starts, because a separate process reads the
    // table.
    t->commit(r);
}

} // namespace

TEST(ValuesCommand, PrintsTheNamedValuesOfAComputationOnAYear)
{
    ProgramFixture f(2025);
    addClassifiedLine(f, 2025, u"p21"_s, Money::fromUnits(1000));
    addClassifiedLine(f, 2025, u"v41"_s, Money::fromCents(25));
    const Output o = runOmra(f.root(), {u"values"_s, u"dp25"_s, u"--year"_s, u"2025"_s});
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
    // 1000 less 0.25 is 999.75, and 10 % of it is 99.975. Under the rules of 2024 the rate is 15
    // %, which gives 149.9625 further down.
    EXPECT_TRUE(lines.contains(u"dp500=999.75"_s)) << o.out.toStdString();
    EXPECT_TRUE(lines.contains(u"dp550=10"_s));
    EXPECT_TRUE(lines.contains(u"dp1050=99.975"_s));
    QStringList sorted = lines;
    sorted.sort();
    // Comparing all lines with their sorted copy checks the order of the whole output, not just
    // the three lines above.
    EXPECT_EQ(lines, sorted);
    // The same journal under the rules of another year.
    const Output y24 = runOmra(f.root(), {u"values"_s, u"dp24"_s, u"--year"_s, u"2025"_s});
    EXPECT_TRUE(y24.out.split(u'\n').contains(u"dp1050=149.9625"_s)) << y24.out.toStdString();
}

TEST(ValuesCommand, RefusesWhatItCannotRun)
{
    ProgramFixture f(2025);
    // Arguments that cannot be understood end with 2, a year the folder lacks ends with 1.
    // 31.02.2025 has the right form but is no calendar day, so it is refused as well.
    struct Case { QStringList args; int code; const char16_t *message; } cases[] = {
        {{u"values"_s, u"dp99"_s, u"--year"_s, u"2025"_s}, 2, u"Neznámy výpočet: dp99"},
        {{u"values"_s, u"dp25"_s}, 2, u"Použitie: omra values"},
        {{u"values"_s, u"dp25"_s, u"--year"_s, u"20x5"_s}, 2, u"nie je rok"},
        {{u"values"_s, u"dp25"_s, u"--year"_s, u"2025"_s, u"--today"_s, u"31.02.2025"_s}, 2, u"nie je dátum"},
        {{u"values"_s, u"dp25"_s, u"--year"_s, u"2019"_s}, 1, u"Rok 2019 neexistuje"},
    };
    for (const Case &c : cases) {
        const Output o = runOmra(f.root(), c.args);
        EXPECT_EQ(o.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf16(c.message))) << o.err.toStdString();
        // A refusal writes to the error stream only, so a caller reading the output never takes a
        // message for a value.
        EXPECT_TRUE(o.out.isEmpty());
    }
}
