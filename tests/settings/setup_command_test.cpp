// "omra setup" run by the real binary: the setup screens' listings, changes and refusals.
#include "support/omra_process.h"
#include "support/program_fixture.h"

using namespace omra;
using namespace omra::testing;

namespace {

QStringList setup(const QString &folder, const QStringList &args, int expectedCode = 0)
{
    const OmraRun o = runOmraIn(folder, QStringList{u"setup"_s} + args + QStringList{u"--year"_s, u"2026"_s});
    EXPECT_EQ(o.code, expectedCode) << o.err.toStdString();
    QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts) + o.err.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString &l) { return l.startsWith(u"QStandardPaths"_s); });   // Qt's own notes
    return lines;
}

} // namespace

TEST(SetupCommand, ListsAndChangesTheSetupThroughTheScreensRules)
{
    ProgramFixture f(2026);
    f.makeYear(2026, {{u"P"_s, Money::fromUnits(10)}, {u"B"_s, Money()}});
    f.addLine(2026, u"P"_s, Money::fromUnits(5), Money());

    EXPECT_EQ(setup(f.root(), {u"registers"_s}).mid(0, 3),
              (QStringList{u"naz\tnazov\tmena\tpoc_zost\tcislouctu\tbic\tbanka\tcd"_s, u"B\t\tEUR\t0,00\t\t\t\t1"_s,
                           u"P\t\tEUR\t10,00\t\t\t\t1"_s}));
    // A new account numbered by month, and a name for the current one.
    setup(f.root(), {u"registers"_s, u"--add"_s, u"naz=B1"_s, u"nazov=Termínovaný vklad"_s, u"cd=2"_s, u"--row"_s, u"B"_s,
                     u"nazov=Bežný účet"_s});
    QStringList rows = setup(f.root(), {u"registers"_s});
    EXPECT_TRUE(rows.contains(u"B1\tTermínovaný vklad\t\t0,00\t\t\t\t2"_s)) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(u"B\tBežný účet\tEUR\t0,00\t\t\t\t1"_s));

    // The cash register with a line keeps its code and stays; the status says it was refused.
    rows = setup(f.root(), {u"registers"_s, u"--row"_s, u"P"_s, u"naz=P9"_s}, 1);
    EXPECT_TRUE(rows.join(u'\n').contains(u"Na tomto účte boli pohyby, jeho kód „P“ nemožno zmeniť!"_s));
    rows = setup(f.root(), {u"registers"_s, u"--delete"_s, u"P"_s}, 1);
    EXPECT_TRUE(rows.contains(u"Na tomto účte boli pohyby, nemožno ho vymazať!"_s));
    setup(f.root(), {u"registers"_s, u"--delete"_s, u"B1"_s});
    EXPECT_EQ(setup(f.root(), {u"registers"_s}).size(), 3);

    // The community's wording, and a caption of the screen.
    EXPECT_TRUE(setup(f.root(), {u"settings"_s, u"pouziv=2"_s}).contains(u"pouziv=2"_s));
    EXPECT_TRUE(setup(f.root(), {u"captions"_s}).contains(u"V30=Energie         - komunita"_s));
    EXPECT_TRUE(setup(f.root(), {u"captions"_s, u"P13=Zvonček v nedeľu"_s}).contains(u"P13=Zvonček v nedeľu"_s));
    EXPECT_TRUE(setup(f.root(), {u"captions"_s, u"X99=nič"_s}, 1).contains(u"Neznámy stĺpec: X99 (U00 … U12, P13 … P24, V25 … V43)"_s));
}
