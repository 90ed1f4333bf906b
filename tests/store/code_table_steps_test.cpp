// The code-table steps on rows in memory: the renumbering of collections and contributions with
// the journal re-coded through it, and the marks and names of the later steps.
#include "store/code_table_steps.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra::store;

namespace {

// Builds a code row the way the steps expect to find it: stl is the first two digits and typ
// follows from the number, so 1403 gives stl 14 and typ P, while 3704 gives stl 37 and typ V. The
// members ord, del and kod_ are left as CodeRecord starts them; a test that needs a mark sets it
// afterwards.
CodeRecord row(const QString &kod, const QString &nazov, int rec)
{
    CodeRecord r;
    r.rec = rec;
    r.kod = kod;
    r.stl = kod.left(2);
    // The border is the whole four-digit code, so 2499 is still P and 2500 is the first V.
    r.typ = kod.toInt() < 2500 ? u"P"_s : u"V"_s;
    r.nazov = nazov;
    return r;
}

// Rows as a short text "kod nazov ord del" per row, in stored order, for one group.
QStringList group(const CodeLadderData &d, const QString &prefix)
{
    // The prefix may also be a whole code: "3704" picks the rows of that one code. An empty mark
    // leaves two spaces before the T or F, as in "1405 Vlastný názov  F", and expected texts must
    // keep both. All four values go in with one arg call, so a percent sign in a name is not taken
    // for a place marker.
    QStringList out;
    for (const CodeRecord &r : d.codes)
        if (r.kod.startsWith(prefix))
            out.append(u"%1 %2 %3 %4"_s.arg(r.kod, r.nazov, r.ord, r.del ? u"T"_s : u"F"_s));
    return out;
}

// Takes the present code of each line in journal order, so the result can be compared position by
// position with the lines put in. The code before the step is in stlp_ and is checked apart.
QStringList codesOf(const CodeLadderData &d)
{
    QStringList out;
    for (const JournalCode &j : d.journal)
        out.append(j.stlp);
    return out;
}

} // namespace

// Runs step 74 on codes alone. Similar names are told apart by their position, so the order of the
// input rows is part of the test: swapping two seminar rows would change which of them becomes
// 1420.
TEST(CodeSteps, RenumberingFollowsTheRulesInStoredOrderAndAddsTheMissingRows)
{
    CodeLadderData d;
    // Input rows are numbered from 0 upwards. The last loop of the test relies on this, as it
    // knows the added rows by their negative rec.
    int rec = 0;
    for (const auto &[kod, name] : std::initializer_list<std::pair<QString, QString>>{
             {u"1400"_s, u"Zbierky"_s},
             {u"1401"_s, u"Zbierka na seminár"_s},
             {u"1402"_s, u"Iná zbierka"_s},
             {u"1403"_s, u"Seminár - jeseň"_s},
             {u"1404"_s, u"Zbierka na stavbu DC"_s},
             {u"1405"_s, u"seminár 3"_s},
             {u"1406"_s, u"Tretia zbierka"_s},
             {u"1407"_s, u"Diecézna zbierka"_s},
             {u"1408"_s, u"Seminár 4"_s},
             {u"1410"_s, u"Pri Božom hrobe"_s},
             {u"1600"_s, u"Príspevky"_s},
             {u"1601"_s, u"Príspevky zo štátneho rozpočtu"_s},
             {u"1602"_s, u"Grant"_s},
             {u"1603"_s, u"Príspevky zo štátneho rozpočtu"_s},
         })
        d.codes.push_back(row(kod, name, rec++));
    // The false result concerns the journal, not the code rows, which the checks below show to
    // have changed.
    ASSERT_FALSE(applyCodeStep(74, d)) << "no journal lines, nothing to re-code";

    // The seminar rows 1401, 1403, 1405 and 1408 become 1420, 1421, 1422 and 1428 in turn; the
    // fourth keeps its own name and gets F. Unrecognised names are counted on from 1492, and both
    // building collections, 1404 and 1407, end on the same code 1491. Renumbered rows keep their
    // places and the added ones follow, so the list is not in code order.
    EXPECT_EQ(group(d, u"14"_s), (QStringList{
        u"1400 Zbierky na odoslanie E0 T"_s,
        u"1420 Zbierka na seminár E2 T"_s,
        u"1492 Iná zbierka E9 F"_s,
        u"1421 Zbierka na seminár I. E2 T"_s,
        u"1491 Mimor. zbierka na stavbu Diec. centra E8 F"_s,
        u"1422 Zbierka na seminár II. E2 T"_s,
        u"1493 Tretia zbierka E9 F"_s,
        u"1491 Mimor. zbierka na stavbu Diec. centra E8 F"_s,
        u"1428 Seminár 4 E2 F"_s,
        u"1410 Zbierka pri Božom hrobe E1 T"_s,   // its code already: kept
        // added because no row received them
        u"1430 Zbierka na charitu E3 T"_s,
        u"1431 Zbierka na charitu I. E3 T"_s,
        u"1432 Zbierka na charitu II. E3 T"_s,
        u"1440 Zbierka na masmédiá E4 T"_s,
        u"1450 Zbierka Obulus sv. Petra E5 T"_s,
        u"1460 Zbierka na misie E6 T"_s,
        u"1470 Zbierka na Katolícku univerzitu E7 T"_s,
    }));
    // The second row of the same name cannot take 1620 again, so it goes to 1628 with F. Grant
    // matches no known name and becomes 1691. 1610 and 1630 are added, as no input row received
    // them.
    EXPECT_EQ(group(d, u"16"_s), (QStringList{
        u"1600 Príspevky F1 T"_s,
        u"1620 Príspevky zo štátneho rozpočtu F2 T"_s,
        u"1691 Grant F1 F"_s,
        u"1628 Príspevky zo štátneho rozpočtu F2 F"_s,
        u"1610 Príspevky z fondov EÚ F1 T"_s,
        u"1630 Príspevky od samosprávy (VÚC, obec, mesto) F3 T"_s,
    }));
    // The sent collections get their base row and the rows no row received.
    const QStringList sent = group(d, u"37"_s);
    // Asserted rather than expected, because first() and last() need a list that is not empty.
    ASSERT_EQ(sent.size(), 12);
    EXPECT_EQ(sent.first(), u"3710 Zbierka pri Božom hrobe - odoslanie E1 T"_s);
    EXPECT_EQ(sent.last(), u"3791 Mimor. zbierka na stavbu DC - odoslanie E8 T"_s);
    // An input row keeps its earlier code in kod_, even 1410, whose code did not change. An added
    // row had no earlier code, so its kod_ must be empty.
    for (const CodeRecord &r : d.codes)
        EXPECT_EQ(r.kod_.isEmpty(), r.rec < 0) << r.kod.toStdString();
}

// Each line is re-coded once, by the code it had before: 1410 moves away to 1492 while 1401
// moves to 1410.
TEST(CodeSteps, TheJournalIsRecodedByItsOldCodesAndTwiceAYearCollectionsAreSplit)
{
    // The texts in expected stand in the same order as lines, one for each; what names the case in
    // a failure message.
    struct Case { const char *what; QList<std::pair<QString, QDate>> lines; QStringList expected; };
    // In the chain case, replacing code after code over the whole journal would carry the 1401
    // line through 1410 on to 1492. The charity cases show when 1430 is split: two lines on either
    // side of the turn from July to August give 1431 and 1432, while one line or three lines stay
    // together on 1430.
    const QList<Case> cases = {
        {"chain", {{u"1401"_s, QDate(2010, 2, 1)}, {u"1410"_s, QDate(2010, 3, 1)}, {u"2100"_s, QDate(2010, 3, 1)}},
         {u"1410"_s, u"1492"_s, u"2100"_s}},
        {"two charity lines", {{u"1403"_s, QDate(2010, 4, 1)}, {u"1403"_s, QDate(2010, 10, 1)}}, {u"1431"_s, u"1432"_s}},
        {"July and August", {{u"1403"_s, QDate(2010, 7, 31)}, {u"1403"_s, QDate(2010, 8, 1)}}, {u"1431"_s, u"1432"_s}},
        {"three charity lines", {{u"1403"_s, QDate(2010, 4, 1)}, {u"1403"_s, QDate(2010, 6, 1)}, {u"1403"_s, QDate(2010, 10, 1)}},
         {u"1430"_s, u"1430"_s, u"1430"_s}},
        {"one line", {{u"1403"_s, QDate(2010, 10, 1)}}, {u"1430"_s}},
    };
    for (const Case &c : cases) {
        // The step changes its data in place, so each case starts from fresh tables.
        CodeLadderData d;
        // 2100 lies outside the renumbered groups and shows that such a line keeps its code.
        d.codes = {row(u"1401"_s, u"Zbierka pri Božom hrobe"_s, 0), row(u"1403"_s, u"Charita"_s, 1),
                   row(u"1410"_s, u"Zbierka na povodne"_s, 2), row(u"2100"_s, u"Nájomné"_s, 3)};
        for (const auto &[code, date] : c.lines)
            d.journal.push_back({code, {}, date});
        EXPECT_TRUE(applyCodeStep(74, d)) << c.what;
        EXPECT_EQ(codesOf(d), c.expected) << c.what;
        // The earlier code is kept for each line, also for 2100, where it equals the new one.
        for (size_t i = 0; i < d.journal.size(); ++i)
            EXPECT_EQ(d.journal[i].stlp_, c.lines[int(i)].first) << c.what;
    }
}

TEST(CodeSteps, TheFirstSchemeRenamesOnlyTheOldNamesAndRecodesTheAutumnCollections)
{
    // Step 73 on rows of three kinds: old default names, which are replaced; a name of the user's
    // own, which stays; and empty names, which are filled in.
    CodeLadderData d;
    d.codes = {row(u"1403"_s, u"Zbierky na odoslanie - Zbierka na charitu - jar"_s, 0),
               row(u"1404"_s, u"Zbierky na odoslanie - Zbierka na charitu - jeseň"_s, 1),
               row(u"1407"_s, u"Zbierky na odoslanie - Zbierka na masmédiá"_s, 2),
               row(u"1405"_s, u"Vlastný názov"_s, 3),
               row(u"3704"_s, u""_s, 4),
               row(u"1408"_s, u""_s, 5)};
    // The lines carry no dates, as the outcome here depends on the code alone.
    d.journal = {{u"1404"_s, {}, {}}, {u"1407"_s, {}, {}}, {u"3704"_s, {}, {}}, {u"1403"_s, {}, {}}, {u"1405"_s, {}, {}}};
    EXPECT_TRUE(applyCodeStep(73, d));
    // The autumn lines of 1404 join 1403, and the 1407 line moves to the freed 1404. It must not
    // be taken further to 1403, so each line is re-coded once here too. 3704 goes to 3703 in the
    // same way.
    EXPECT_EQ(codesOf(d), (QStringList{u"1403"_s, u"1404"_s, u"3703"_s, u"1403"_s, u"1405"_s}));
    // Codes stay with their rows and the names change: 1404 now carries the name that 1407 had.
    // 1405 keeps its name and its empty mark. 1409 and 1410 are added at the end, with F, unlike
    // the rows that step 74 adds.
    EXPECT_EQ(group(d, u"14"_s), (QStringList{
        u"1403 Zbierka na charitu E3 F"_s, u"1404 Zbierka na masmédiá E4 F"_s, u"1407 Mimor. zbierka na Haiti E7 F"_s,
        u"1405 Vlastný názov  F"_s, u"1408 Mimor. zbierka na Katolícku univerzitu E8 F"_s,
        u"1409 Mimor. zbierka na stavbu DC E9 F"_s, u"1410 Mimor. zbierka na povodne E0 F"_s}));
    // The row keeps the code 3704 under its new name although its journal line has moved to 3703.
    EXPECT_EQ(group(d, u"3704"_s), QStringList{u"3704 Zbierka na masmédiá - odoslanie E4 F"_s});
}

TEST(CodeSteps, CollectionMarksOfTheSecondAndThirdSchemeByTheLastTwoDigits)
{
    struct Case { QString kod; QString before, after75, after85; };
    // The marks change from one scheme to the next: 1410 gets E4 from step 75 and E2 from step 85.
    // Codes outside the bands of a scheme keep what they had: 1405 keeps X in step 75 and becomes
    // E0 in step 85, and 1500, not a collection, keeps Q through both.
    const QList<Case> cases = {
        {u"1400"_s, u"E0"_s, u"E0"_s, u"E0"_s}, {u"1405"_s, u"X"_s, u"X"_s, u"E0"_s},
        {u"1410"_s, u""_s, u"E4"_s, u"E2"_s}, {u"1421"_s, u""_s, u"E5"_s, u"E3"_s},
        {u"3722"_s, u""_s, u"E8"_s, u"E7"_s}, {u"1431"_s, u""_s, u"E3"_s, u"E1"_s},
        {u"1432"_s, u""_s, u"E0"_s, u"E8"_s}, {u"1448"_s, u""_s, u"E6"_s, u"E4"_s},
        {u"1450"_s, u""_s, u"E7"_s, u"E5"_s}, {u"1460"_s, u""_s, u"E9"_s, u"E6"_s},
        {u"3778"_s, u""_s, u"E1"_s, u"E9"_s}, {u"1485"_s, u"E5"_s, u"E5"_s, u"E0"_s},
        {u"1490"_s, u""_s, u"E0"_s, u"E0"_s}, {u"1491"_s, u""_s, u"E2"_s, u"E0"_s},
        {u"3799"_s, u""_s, u"E0"_s, u"E0"_s}, {u"1500"_s, u"Q"_s, u"Q"_s, u"Q"_s},
    };
    for (const Case &c : cases) {
        CodeLadderData d;
        d.codes = {row(c.kod, u"x"_s, 0)};
        d.codes[0].ord = c.before;
        applyCodeStep(75, d);
        EXPECT_EQ(d.codes[0].ord, c.after75) << c.kod.toStdString();
        // Step 85 runs on the result of step 75, so a mark that 75 left alone arrives here
        // unchanged, such as E5 on 1485, and must still become E0.
        applyCodeStep(85, d);
        EXPECT_EQ(d.codes[0].ord, c.after85) << c.kod.toStdString();
    }
}

TEST(CodeSteps, StepsRunBelowTheirNumberAndFromTheirYear)
{
    struct Case { int version, year; QList<int> runs; };
    // Read together, the cases fix the first years: 82 and 83 are left out for 2012 and run for
    // 2013, while 85 and 86 are left out for 2013 and run for 2016. The last case has the highest
    // version, so no step is left whatever the year.
    const QList<Case> cases = {
        {71, 2012, {72, 73, 74, 75, 76, 81, 84}},
        {81, 2012, {84}},
        {84, 2014, {}},
        {81, 2016, {82, 83, 84, 85, 86}},
        {71, 2013, {72, 73, 74, 75, 76, 81, 82, 83, 84}},
        {86, 2026, {}},
    };
    for (const Case &c : cases) {
        QList<int> runs;
        int version = c.version;
        // Plays an upgrade without touching data. The version rises to each step that has run, so
        // the next one is judged from there; the order of codeSteps() therefore counts, as a lower
        // number after a higher one would be passed over.
        for (const CodeStep &s : codeSteps())
            if (stepRuns(s, version, c.year)) {
                runs.append(s.number);
                version = s.number;
            }
        EXPECT_EQ(runs, c.runs) << c.version << " " << c.year;
    }
}
