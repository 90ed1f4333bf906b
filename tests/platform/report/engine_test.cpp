#include "platform/core/money.h"
#include "platform/dbf/table.h"
#include "platform/report/document_text.h"
#include "platform/report/engine.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/renderer.h"
#include "platform/report/script.h"
#include "platform/report/text_fit.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::report;
using namespace Qt::Literals::StringLiterals;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString and not in the unnamed one below. It makes a failed comparison show readable
// text.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The second argument is only a label for the source of the XML; no file of that name is read. A
// test that checks the file name in a message calls Layout::fromXml itself.
Layout parse(const char *xml)
{
    return Layout::fromXml(QByteArray(xml), u"test.xml"_s);
}

// Every text of the document, page by page, pages separated by "|".
QStringList texts(const Document &doc)
{
    QStringList out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) out << u"|"_s;
        // Lines, boxes and images are passed over, and so are empty texts. A field that prints
        // blank therefore leaves no entry in the list, and the expected lists below are shorter
        // than the number of fields in their layouts.
        for (const DrawItem &it : doc.pages[p].items)
            if (it.kind == DrawItem::Kind::Text && !it.text.isEmpty())
                out << it.text;
    }
    return out;
}

// Six records already in order of stlp, as the group tests need: two of 1301, one each of 1302 and
// 2610, two of 2501. The amounts add up to 19,16.
RowsSource journal()
{
    RowsSource s({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    const struct { const char16_t *stlp, *popis; double suma; } rows[] = {
        {u"1301", u"a", 1.10}, {u"1301", u"b", 2.20}, {u"1302", u"c", 0.30},
        {u"2501", u"d", 10.00}, {u"2501", u"e", 0.01}, {u"2610", u"f", 5.55},
    };
    int day = 1;
    // The day goes up with each row, so the dates run from 1 to 6 March 2025.
    for (const auto &r : rows)
        s.append({QString::fromUtf16(r.stlp), QString::fromUtf16(r.popis), r.suma, QDate(2025, 3, day++)});
    return s;
}

} // namespace

// The outer group follows the first two characters of the code, the inner one the whole code. From
// 1301 to 1302 only the inner group closes, so sk starts again while sc runs on to 1,10 + 2,20 +
// 0,30 = 3,60. From 1302 to 2501 both close, the inner footer before the outer one, and the
// headers then open in the opposite order.
TEST(ReportEngine, TwoGroupLevelsWithSumsPerGroup)
{
    const Layout l = parse(R"X(<layout>
      <variable name="sc" expression="suma" reset="group" reset-group="stlpec"/>
      <variable name="sk" expression="suma" reset="group" reset-group="kod"/>
      <variable name="n" kind="count" reset="group" reset-group="kod"/>
      <variable name="vsetko" expression="suma"/>
      <group name="stlpec" expression="stlp.substring(0, 2)">
        <band type="groupHeader" height="5"><field width="150" expression="'S' + stlp.substring(0, 2)"/></band>
        <band type="groupFooter" height="5"><field width="150" expression="'s=' + _suma(sc)"/></band>
      </group>
      <group name="kod" expression="stlp">
        <band type="groupHeader" height="5"><field width="150" expression="'K' + stlp"/></band>
        <band type="groupFooter" height="5"><field width="150" expression="'k=' + _suma(sk) + '/' + n + '/' + popis"/></band>
      </group>
      <band type="detail" height="5"><field width="150" expression="popis"/></band>
      <band type="summary" height="5"><field width="150" expression="vsetko" format="amount"/></band>
    </layout>)X");
    const RowsSource src = journal();
    const Document d = runLayout(l, src);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    // A footer sees the last record of its group (popis) and its group's totals.
    const QStringList expect{u"S13"_s, u"K1301"_s, u"a"_s, u"b"_s, u"k=3,30/2/b"_s, u"K1302"_s, u"c"_s,
                             u"k=0,30/1/c"_s, u"s=3,60"_s, u"S25"_s, u"K2501"_s, u"d"_s, u"e"_s,
                             u"k=10,01/2/e"_s, u"s=10,01"_s, u"S26"_s, u"K2610"_s, u"f"_s, u"k=5,55/1/f"_s,
                             u"s=5,55"_s, u"19,16"_s};
    EXPECT_EQ(texts(d), expect);
}

// A group's value that names more than the record's fields is found again for every record,
// also where those fields do not change.
TEST(ReportEngine, AGroupOnTheRowNumberChangesWithEqualRecords)
{
    const Layout l = parse(R"X(<layout>
      <group name="g" expression="stlp + (_row > 2)">
        <band type="groupHeader" height="5"><field width="150" expression="'G' + _row"/></band>
      </group>
      <band type="detail" height="5"><field width="150" expression="stlp"/></band>
    </layout>)X");
    RowsSource src({u"stlp"_s});
    for (int i = 0; i < 4; ++i)
        src.append({u"x"_s});
    EXPECT_EQ(texts(runLayout(l, src)), (QStringList{u"G1"_s, u"x"_s, u"x"_s, u"G3"_s, u"x"_s, u"x"_s}));
}

TEST(ReportEngine, PagesBreakWithPageSumsAndPageCount)
{
    // 20 mm of room per page between header and footer: four 5 mm records per page.
    const Layout l = parse(R"X(<layout page-width="100" page-height="40" margin-top="5" margin-bottom="5">
      <variable name="strana" expression="suma" reset="page"/>
      <variable name="spolu" expression="suma"/>
      <band type="title" height="5"><text>Titul</text></band>
      <band type="pageHeader" height="5"><text>Hlavička</text></band>
      <band type="detail" height="5"><field width="150" expression="popis + ':' + _suma(spolu)"/></band>
      <band type="pageFooter" height="5"><field width="150" expression="_page + '/' + _pages + ' ' + _suma(strana)"/></band>
      <band type="summary" height="10"><field width="150" expression="'spolu ' + _suma(spolu)"/></band>
    </layout>)X");
    const RowsSource src = journal();
    const Document d = runLayout(l, src);
    ASSERT_EQ(d.pages.size(), 3u);
    // The summary does not open the last page alone: the last record goes with it.
    const QStringList expect{u"Titul"_s, u"Hlavička"_s, u"a:1,10"_s, u"b:3,30"_s, u"c:3,60"_s, u"1/3 3,60"_s, u"|"_s,
                             u"Hlavička"_s, u"d:13,60"_s, u"e:13,61"_s, u"2/3 10,01"_s, u"|"_s,
                             u"Hlavička"_s, u"f:19,16"_s, u"spolu 19,16"_s, u"3/3 5,55"_s};
    EXPECT_EQ(texts(d), expect);
    // The page footer sits at the bottom margin.
    EXPECT_DOUBLE_EQ(d.pages[0].items.back().rect.top(), 30);
}

// A new page comes between groups but not before the first one, otherwise the list would start
// with a separator. The condition drops the records of 0,30 and 0,01, so c and e are absent while
// their groups still print.
TEST(ReportEngine, GroupsOnNewPagesAndBandOptions)
{
    const Layout l = parse(R"X(<layout page-width="100" page-height="100">
      <group name="s" expression="stlp.substring(0, 1)" new-page="true">
        <band type="groupHeader" height="5"><field width="150" expression="'G' + stlp[0]"/></band>
      </group>
      <band type="detail" height="5" print-when="suma &gt;= 1"><field width="150" expression="popis"/></band>
      <band type="summary" height="5" new-page-before="true"><text>koniec</text></band>
    </layout>)X");
    const RowsSource src = journal();
    EXPECT_EQ(texts(runLayout(l, src)),
              (QStringList{u"G1"_s, u"a"_s, u"b"_s, u"|"_s, u"G2"_s, u"d"_s, u"f"_s, u"|"_s, u"koniec"_s}));
}

TEST(ReportEngine, LongGroupRepeatsItsHeadingWithTheCarriedSumAndKeepsItsTotal)
{
    // 15 mm of room under the page header: three 5 mm bands a page.
    const Layout l = parse(R"X(<layout page-width="100" page-height="30" margin-top="5" margin-bottom="5">
      <variable name="sc" expression="suma" reset="group" reset-group="stlpec"/>
      <band type="pageHeader" height="5"><text>H</text></band>
      <group name="stlpec" expression="stlp.substring(0, 2)">
        <band type="groupHeader" height="5"><field width="150" expression="'S' + stlp.substring(0, 2)"/></band>
        <band type="groupContinued" height="5"><field width="150" expression="'S' + stlp.substring(0, 2) + ' prenos ' + _suma(sc)"/></band>
        <band type="groupFooter" height="5"><field width="150" expression="'s=' + _suma(sc)"/></band>
      </group>
      <band type="detail" height="5"><field width="150" expression="popis"/></band>
    </layout>)X");
    RowsSource src({u"stlp"_s, u"popis"_s, u"suma"_s});
    for (int i = 1; i <= 5; ++i)
        src.append({u"1301"_s, QString(QChar(u'a' + i - 1)), double(i)});
    src.append({u"2501"_s, u"f"_s, 6.0});
    const Document d = runLayout(l, src);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    // c does not fit: the next page repeats the heading with a + b; e goes on with its total, and
    // the heading of 25 goes with its line rather than stay alone at the bottom.
    EXPECT_EQ(texts(d), (QStringList{u"H"_s, u"S13"_s, u"a"_s, u"b"_s, u"|"_s,
                                     u"H"_s, u"S13 prenos 3,00"_s, u"c"_s, u"d"_s, u"|"_s,
                                     u"H"_s, u"S13 prenos 10,00"_s, u"e"_s, u"s=15,00"_s, u"|"_s,
                                     u"H"_s, u"S25"_s, u"f"_s, u"s=6,00"_s}));
}

// Adding 0.1 a thousand times in binary floating point does not give exactly 100. Here each value
// is rounded to cents first, so the sum is 100,00 + 1 234 567,89 = 1 234 667,89, and the strict
// comparison in the second field would print false on the slightest remainder.
TEST(ReportEngine, SumsAreExactInCents)
{
    const Layout l = parse(R"X(<layout><variable name="s" expression="suma"/>
      <band type="summary" height="5"><field width="150" expression="s" format="amount"/><field width="150" expression="s === 1234667.89"/></band></layout>)X");
    RowsSource src({u"suma"_s});
    for (int i = 0; i < 1000; ++i) src.append({0.1});
    src.append({1234567.891});   // rounded to 1 234 567,89 before it is added
    src.append({-0.004});        // rounds to nothing
    src.append({QString()});     // an empty value adds nothing
    // The thousands are parted by no-break spaces, written as 00A0 escapes because an ordinary
    // space would look the same here and fail the comparison.
    EXPECT_EQ(texts(runLayout(l, src)), (QStringList{u"1\u00A0234\u00A0667,89"_s, u"true"_s}));
}

// A field named alone prints what the script holds: what an expression assigned to it, too.
TEST(ReportEngine, AFieldNamedAloneShowsWhatAnExpressionAssignedToIt)
{
    const Layout l = parse(R"X(<layout><variable name="n" kind="count" expression="(popis = 'z', true)"/>
      <band type="detail" height="5"><field width="50" expression="popis"/><field width="50" expression="n"/></band></layout>)X");
    RowsSource src({u"popis"_s});
    src.append({u"a"_s});
    src.append({u"b"_s});
    EXPECT_EQ(texts(runLayout(l, src)), (QStringList{u"z"_s, u"1"_s, u"z"_s, u"2"_s}));

    // What the page header made of the first record's value is not what the records show,
    // also when their values are equal (the second is set again); a date that an expression
    // changed in place shows as changed.
    const struct
    {
        const char *header, *detail;
        QVariant value;
        QStringList expected;
    } cases[] = {
        {"(popis = 'z')", "popis", u"a"_s, {u"z"_s, u"a"_s, u"a"_s}},
        {"popis.setDate(5) &amp;&amp; _datum(popis)", "popis\" format=\"date", QDate(2025, 12, 31),
         {u"05.12.2025"_s, u"05.12.2025"_s, u"05.12.2025"_s}},
    };
    for (const auto &c : cases) {
        const QByteArray xml = QByteArray("<layout><band type=\"pageHeader\" height=\"5\"><field width=\"50\" expression=\"")
                               + c.header + "\"/></band><band type=\"detail\" height=\"5\"><field width=\"50\" expression=\""
                               + c.detail + "\"/></band></layout>";
        RowsSource twice({u"popis"_s});
        twice.append({c.value});
        twice.append({c.value});
        EXPECT_EQ(texts(runLayout(parse(xml.constData()), twice)), c.expected) << c.header;
    }
    // So for a variable whose value stays the same.
    const Layout sum = parse(R"X(<layout><variable name="s" expression="0"/>
      <band type="detail" height="5"><field width="50" expression="s"/><field width="50" expression="(s = 5, 'x')"/></band></layout>)X");
    RowsSource two({u"popis"_s});
    two.append({u"a"_s});
    two.append({u"b"_s});
    EXPECT_EQ(texts(runLayout(sum, two)), (QStringList{u"0"_s, u"x"_s, u"0"_s, u"x"_s}));
}

// A field that the detail shows alone is still there for the other expressions that read it:
// conditions of printing, and the script's global object (also for a group's value).
TEST(ReportEngine, AFieldShownAloneIsReadByTheExpressionsThatNeedIt)
{
    const struct
    {
        const char *band;
        QStringList expected;
    } cases[] = {
        {R"X(<band type="detail" height="5"><field width="50" expression="popis" print-when="popis"/></band>)X",
         {u"a"_s, u"c"_s}},
        {R"X(<band type="detail" height="5" print-when="popis"><field width="50" expression="popis"/></band>)X",
         {u"a"_s, u"c"_s}},
        {R"X(<band type="detail" height="5"><field width="50" expression="popis"/><field width="50" expression="this['po' + 'pis'] + '!'"/></band>)X",
         {u"a"_s, u"a!"_s, u"!"_s, u"c"_s, u"c!"_s}},
        {R"X(<group name="g" expression="this['po' + 'pis']"><band type="groupHeader" height="5"><field width="50" expression="'G'"/></band></group>
             <band type="detail" height="5"><field width="50" expression="popis"/></band>)X",
         {u"G"_s, u"a"_s, u"G"_s, u"G"_s, u"c"_s}},
    };
    RowsSource src({u"popis"_s});
    for (const char16_t *p : {u"a", u"", u"c"})
        src.append({QString::fromUtf16(p)});
    for (const auto &c : cases) {
        const QByteArray xml = QByteArray("<layout>") + c.band + "</layout>";
        const Document d = runLayout(parse(xml.constData()), src);
        EXPECT_EQ(texts(d), c.expected) << c.band;
        EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    }
}

TEST(ReportEngine, ExpressionErrorPrintsNothingAndIsReportedWithFileAndLine)
{
    // A failing expression used to print its English error text onto the form ("Error: bum")
    // and to be reported without the file and line of the element.
    const Layout l = Layout::fromXml(R"X(<layout name="chybna">
      <band type="detail" height="5">
        <field name="zly" width="150" expression="neznama + 1"/>
        <field width="150" expression="popis.toUpperCase("/>
        <field name="slovom" width="150" expression="(function () { throw new Error('bum'); })()"/>
        <field width="150" expression="popis"/>
      </band></layout>)X", u"/program/tlac/chybna_.xml"_s);
    const RowsSource src = journal();
    const Document d = runLayout(l, src, {}, {u"/program"_s, {}});
    const QStringList t = texts(d);
    ASSERT_EQ(t.size(), 6);   // only the sound field prints
    EXPECT_EQ(t[0], u"a"_s);
    ASSERT_EQ(d.messages.size(), 3) << d.messages.join(u'\n').toStdString();
    EXPECT_EQ(d.messages[0], u"Zostava chybna (tlac/chybna_.xml, riadok 3), detail, prvok \"zly\": "
                             u"neznámy názov „neznama“ vo výraze „neznama + 1“"_s);
    EXPECT_TRUE(d.messages[1].contains(u"riadok 4), detail, prvok č. 2 (popis.toUpperCase()"_s)
                && d.messages[1].contains(u"chybný zápis"_s)) << d.messages[1].toStdString();
    EXPECT_TRUE(d.messages[2].contains(u"riadok 5), detail, prvok \"slovom\": výraz skončil chybou „bum“"_s))
        << d.messages[2].toStdString();
}

// One record runs through the number and date formats and the helper functions. The zero with
// blank-zero prints nothing and so has no entry in the expected list, which holds nine texts for
// ten fields.
TEST(ReportEngine, FormatsAndHelpers)
{
    const Layout l = parse(R"X(<layout><band type="detail" height="5">
      <field width="150" expression="suma" format="amount"/>
      <field width="150" expression="0" format="amount" blank-zero="true"/>
      <field width="150" expression="datum" format="date"/>
      <field width="150" expression="_datum(ved_od) + '-' + _datum(prazdny)"/>
      <field width="150" expression="_suma(-1234.567) + '|' + _suma(1e6) + '|' + _suma0(0.004)"/>
      <field width="150" expression="_padl(7, 4, '0') + _padr('ab', 3, '.') + '|' + _padl('abcdef', 3) + '|' + _trim('  x ') + '|' + _substr('Pokladňa', 2, 3) + _right('abc', 2) + _left('abc', 1)"/>
      <field width="150" expression="_empty('  ') + ',' + _empty(0) + ',' + _empty('a') + ',' + _iif(pokl &gt; 1, 'A', 'N') + _rok(datum) + _mesiac(datum) + _den(datum)"/>
      <field width="150" expression="2.6" format="integer"/>
      <field width="150" expression="nadpis"/>
      <field width="150" expression="datum.setDate(5) &amp;&amp; _datum(datum)"/>
    </band></layout>)X");
    RowsSource src({u"suma"_s, u"datum"_s});
    src.append({12345.5, QDate(2025, 12, 31)});
    // Values passed beside the records are used in expressions by name, like fields. An invalid
    // date prints as nothing, and a Money value compares as a number, so 2,50 > 1 picks the A.
    const QVariantMap values{{u"ved_od"_s, QDate(2025, 1, 1)}, {u"prazdny"_s, QDate()},
                             {u"pokl"_s, QVariant::fromValue(Money::fromCents(250))}, {u"nadpis"_s, u"Zbierky"_s}};
    const Document d = runLayout(l, src, values);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    // _suma0 leaves out an amount that rounds to zero, hence the text ending in a bar. _padl cuts
    // a text longer than its width, abcdef to abc, and _substr counts from one, so 2 and 3 take
    // okl out of Pokladňa. The last field changes the day to 5; setDate returns a non-zero time,
    // so the && goes on to print the changed date.
    EXPECT_EQ(texts(d), (QStringList{u"12\u00A0345,50"_s, u"31.12.2025"_s, u"01.01.2025-"_s,
                                     u"-1\u00A0234,57|1\u00A0000\u00A0000,00|"_s, u"0007ab.|abc|x|oklbca"_s,
                                     u"true,true,false,A20251231"_s, u"3"_s, u"Zbierky"_s,
                                     u"05.12.2025"_s}));
}

// A report may be a title alone, with no detail band for its one record. With no records at all
// the page still comes out with its header and summary, but without the group footer, since no
// group was ever opened.
TEST(ReportEngine, OneRecordTitlePageAndEmptySource)
{
    const Layout title = parse(R"X(<layout><band type="title" height="20"><field width="150" expression="'Denník ' + _datum(ved_od)"/></band></layout>)X");
    RowsSource one({u"x"_s});
    one.append({1});
    const QVariantMap v{{u"ved_od"_s, QDate(2025, 1, 1)}};
    EXPECT_EQ(texts(runLayout(title, one, v)), QStringList{u"Denník 01.01.2025"_s});

    const Layout list = parse(R"X(<layout><band type="pageHeader" height="5"><text>H</text></band>
      <group name="g" expression="x"><band type="groupFooter" height="5"><text>GF</text></band></group>
      <band type="detail" height="5"><field width="150" expression="x"/></band>
      <band type="summary" height="5"><text>S</text></band></layout>)X");
    const RowsSource none({u"x"_s});
    const Document d = runLayout(list, none);
    EXPECT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(texts(d), (QStringList{u"H"_s, u"S"_s}));

    // With no record a field is empty, not an error.
    const Layout fieldInSummary = parse(R"X(<layout><band type="summary" height="5"><field width="150" expression="'[' + _suma(x) + ']'"/></band></layout>)X");
    const Document e = runLayout(fieldInSummary, none);
    EXPECT_TRUE(e.messages.isEmpty()) << e.messages.join(u'\n').toStdString();
    EXPECT_EQ(texts(e), QStringList{u"[]"_s});
}

// The text wraps to more than its band's 5 mm and the band grows with it. The upright line has
// stretch set too, so it must reach as far down as the text, and the second record must start
// exactly where the first text ends.
TEST(ReportEngine, StretchingTextGrowsItsBand)
{
    const Layout l = parse(R"X(<layout><band type="detail" height="5">
      <field expression="popis" width="20" wrap="true" stretch="true"/>
      <line x="25" y="0" width="0" height="5" stretch="true"/>
    </band></layout>)X");
    RowsSource src({u"popis"_s});
    src.append({u"Dlhý popis, ktorý sa do dvadsiatich milimetrov nezmestí na jeden riadok"_s});
    src.append({u"krátky"_s});
    const Document d = runLayout(l, src);
    const auto &items = d.pages[0].items;
    // Two items for each of two records: 0 and 1 are the text and line of the long one, 2 and 3
    // those of the short one.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_GT(items[0].rect.height(), 10);
    EXPECT_DOUBLE_EQ(items[1].rect.height(), items[0].rect.height());
    EXPECT_DOUBLE_EQ(items[2].rect.top(), items[0].rect.bottom());
}

TEST(ReportEngine, ElementsBelowAStretchedTextMoveDown)
{
    // A name that wraps pushes the lines under it down, twice over for a second wrapped text;
    // the amount beside it stays on the first line.
    const Layout l = parse(R"X(<layout><band type="detail" height="20">
      <field name="meno" expression="meno" width="20" wrap="true" stretch="true"/>
      <text width="150" name="vedla" x="30" y="0">suma</text>
      <field name="adresa" y="5" expression="adresa" width="20" wrap="true" stretch="true"/>
      <text width="150" name="dole" y="12">podpis</text>
      <box name="ramik" y="17" width="20" height="3" stretch="true"/>
    </band></layout>)X");
    const QString longText = u"Dlhý text, ktorý sa do dvadsiatich milimetrov nezmestí"_s;
    RowsSource src({u"meno"_s, u"adresa"_s});
    src.append({longText, longText});
    src.append({u"krátky"_s, u"krátka"_s});
    const Document d = runLayout(l, src);
    const auto &items = d.pages[0].items;
    // Five items a record, in layout order, so 0 to 4 belong to the long texts and 5 to 9 to the
    // short ones.
    ASSERT_EQ(items.size(), 10u);
    // Growth is counted from the 5 mm both texts take on a single line. If they grew by 8 and 6
    // mm, the signature at 12 would land 12 + 8 + 6 = 26 mm below the top of the record.
    const double grow1 = items[0].rect.height() - 5, grow2 = items[2].rect.height() - 5;
    ASSERT_GT(grow1, 3);
    ASSERT_GT(grow2, 3);
    // This element starts at the same height as the stretched name, beside it and not under it, so
    // it must not move.
    EXPECT_DOUBLE_EQ(items[1].rect.top(), items[0].rect.top());
    EXPECT_NEAR(items[2].rect.top(), items[0].rect.bottom(), 1e-9);
    EXPECT_NEAR(items[3].rect.top(), items[0].rect.top() + 12 + grow1 + grow2, 1e-9);
    // A stretching box below moves down and keeps its height: the band grew by the same amount.
    EXPECT_NEAR(items[4].rect.top(), items[0].rect.top() + 17 + grow1 + grow2, 1e-9);
    EXPECT_NEAR(items[4].rect.height(), 3, 1e-9);
    // The next record starts under the moved elements.
    EXPECT_NEAR(items[5].rect.top(), items[0].rect.top() + 20 + grow1 + grow2, 1e-9);
    // The short texts of the second record do not grow, so its signature is back at plain 12 mm. A
    // shift carried over from the first record would show here.
    EXPECT_NEAR(items[8].rect.top(), items[5].rect.top() + 12, 1e-9);
}

// Runs one layout over a real table three ways: all records, a chosen list and an empty list. The
// second table is joined by the code in stlp and read in expressions under the prefix nast. Code
// 9999 has no partner there, so its name prints empty and the record is kept.
TEST(ReportEngine, DbfTableWithRelationsAndSelection)
{
    QTemporaryDir dir;
    const QString omraPath = dir.filePath(u"omra2025.dbf"_s), nastPath = dir.filePath(u"nast2025.dbf"_s);
    dbf::Table::create(omraPath, {dbf::FieldDef::text(u"stlp"_s, 4), dbf::FieldDef::text(u"popis"_s, 30),
                                  dbf::FieldDef::number(u"pokl_p"_s, 12, 2), dbf::FieldDef::date(u"datum"_s),
                                  dbf::FieldDef::logical(u"ok"_s)});
    dbf::Table::create(nastPath, {dbf::FieldDef::text(u"stlp"_s, 4), dbf::FieldDef::text(u"nazov"_s, 40)});
    auto omraT = dbf::Table::open(omraPath);
    auto nastT = dbf::Table::open(nastPath);
    const struct { const char16_t *stlp, *popis; int64_t cents; } rows[] = {
        {u"1301", u"Zbierka", 12050}, {u"2501", u"Elektrina", 99}, {u"9999", u"Bez kódu", 1}};
    for (const auto &r : rows) {
        const int rec = omraT->appendBlank();
        omraT->setText(rec, u"stlp"_s, QString::fromUtf16(r.stlp));
        omraT->setText(rec, u"popis"_s, QString::fromUtf16(r.popis));
        omraT->setMoney(rec, u"pokl_p"_s, Money::fromCents(r.cents));
        omraT->setDate(rec, u"datum"_s, QDate(2025, 5, 1));
        omraT->commit(rec);
    }
    for (auto [k, n] : {std::pair{u"1301"_s, u"Zbierky – ľudové"_s}, std::pair{u"2501"_s, u"Energie"_s}}) {
        const int rec = nastT->appendBlank();
        nastT->setText(rec, u"stlp"_s, k);
        nastT->setText(rec, u"nazov"_s, n);
        nastT->commit(rec);
    }
    // Record numbers start at zero, so this marks Elektrina, the second row.
    omraT->markDeleted(1);

    const Layout l = parse(R"X(<layout><variable name="s" expression="pokl_p"/>
      <band type="detail" height="5"><field width="150" expression="popis + '|' + nast.nazov + '|' + _suma(pokl_p) + '|' + _datum(datum) + '|' + ok"/></band>
      <band type="summary" height="5"><field width="150" expression="s" format="amount"/></band></layout>)X");
    DbfSource all(*omraT);
    all.addRelation(u"nast"_s, *nastT, u"stlp"_s, u"stlp"_s);
    EXPECT_EQ(all.count(), 2);   // the deleted record is left out
    EXPECT_TRUE(all.fieldNames().contains(u"nast.nazov"_s));
    // The total leaves out the deleted record as well: 120,50 + 0,01 = 120,51. The logical field
    // was never set and reads as false.
    EXPECT_EQ(texts(runLayout(l, all)), (QStringList{u"Zbierka|Zbierky – ľudové|120,50|01.05.2025|false"_s,
                                                      u"Bez kódu||0,01|01.05.2025|false"_s, u"120,51"_s}));

    // An explicit list decides both the order and the choice. Record 2 comes before record 1, and
    // record 1 prints although it is marked deleted, which makes the sum 0,01 + 0,99 = 1,00.
    DbfSource chosen(*omraT, std::vector<int>{2, 1});
    chosen.addRelation(u"nast"_s, *nastT, u"stlp"_s, u"stlp"_s);
    EXPECT_EQ(texts(runLayout(l, chosen)), (QStringList{u"Bez kódu||0,01|01.05.2025|false"_s,
                                                         u"Elektrina|Energie|0,99|01.05.2025|false"_s, u"1,00"_s}));

    // An empty selection: the fields are the empty values of their types.
    DbfSource none(*omraT, std::vector<int>{});
    none.addRelation(u"nast"_s, *nastT, u"stlp"_s, u"stlp"_s);
    const Layout summary = parse(R"X(<layout><band type="summary" height="5">
      <field width="150" expression="'[' + popis + '|' + pokl_p + '|' + _datum(datum) + '|' + nast.nazov + '|' + ok + ']'"/></band></layout>)X");
    const Document d = runLayout(summary, none);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    // Text, date and the joined name are empty, the number is 0 and the logical value false, so
    // the expression still evaluates without an error message.
    EXPECT_EQ(texts(d), QStringList{u"[|0|||false]"_s});
}

TEST(ReportRenderer, PdfAndPngOfTheExampleLayout)
{
    const Layout l = Layout::fromFile(QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/ukazka.xml"_s);
    RowsSource src({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    // The first two digits of the code step from 13 to 15 every forty rows and the last two cycle
    // through 00, 01 and 02. Every seventh text is long, and the day stays within 1 to 28 so that
    // the date is valid in any month.
    for (int i = 0; i < 120; ++i)
        src.append({u"%1%2"_s.arg(13 + i / 40).arg(i % 3, 2, 10, QChar(u'0')),
                    i % 7 == 0 ? u"Zbierka na opravu kostola svätého Martina – príspevok farníkov z Ľubice a Šoporne"_s
                               : u"Položka č. %1 ťažký účet"_s.arg(i),
                    (i % 5) * 10.25, QDate(2025, 1 + i % 12, 1 + i % 28)});
    const Document d = runLayout(l, src, {{u"nadpis"_s, u"Rozpis podľa stĺpcov – ĽŠČŤŽÝÁÍÉÚÄÔŇ"_s}});
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join(u'\n').toStdString();
    EXPECT_GE(d.pages.size(), 3u);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"ukazka.pdf"_s);
    // An empty string means success; a failure would come back as its text.
    EXPECT_EQ(writePdf(d, pdf), QString());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after Page matters: without it the count would also take in /Type /Pages, the
    // node of the page tree.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), qsizetype(d.pages.size()));
    const QImage img = renderPageImage(d, 0, 100);
    // A4 is 210 mm wide, and 210 / 25.4 * 100 dots per inch is 826.8, rounded to 827.
    EXPECT_EQ(img.width(), 827);
    int dark = 0;
    // Every second pixel in both directions is enough to tell a drawn page from a blank one.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    // For looking at the output by eye: the variable names a folder that receives the first and
    // last page and the PDF. Nothing is checked here.
    if (qEnvironmentVariableIsSet("OMRA_KEEP_PNG")) {
        writePng(d, 0, qEnvironmentVariable("OMRA_KEEP_PNG") + u"/page1.png"_s, 150);
        writePng(d, int(d.pages.size()) - 1, qEnvironmentVariable("OMRA_KEEP_PNG") + u"/last.png"_s, 150);
        writePdf(d, qEnvironmentVariable("OMRA_KEEP_PNG") + u"/ukazka.pdf"_s);
    }
}

TEST(ReportEngine, AnEndlessOrGreedyExpressionStopsThePrintWithinOneLimit)
{
    // A user's layout with endless loops or an expression that eats memory must not hang the
    // program or take its memory: the first one is stopped, and with it the whole print, however
    // many such fields follow.
    const struct { const char *what; QString expression; QString reason; } cases[] = {
        {"endless", u"(function () { while (true) {} })()"_s, u"príliš dlho"_s},
        {"doubling string", u"(function () { var s = 'abcdefgh'; while (true) s = s + s; })()"_s, u"priveľa pamäte"_s},
        {"large arrays", u"(function () { var a = []; while (true) a.push(new Uint8Array(1 << 26)); })()"_s,
         u"priveľa pamäte"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString fields;
        for (int i = 0; i < 20; ++i)
            fields += u"<field width=\"5\" expression=\"%1\"/>"_s.arg(c.expression.toHtmlEscaped());
        const Layout l = parse((u"<layout name=\"slucka\"><band type=\"detail\" height=\"5\">"_s + fields
                                + u"<field width=\"150\" expression=\"x\"/></band></layout>"_s)
                                   .toUtf8()
                                   .constData());
        RowsSource src({u"x"_s});
        for (int i = 0; i < 50; ++i) src.append({i});
        QElapsedTimer t;
        t.start();
        const Document d = runLayout(l, src);
        EXPECT_LT(t.elapsed(), 2 * Script::timeLimitMs);
        EXPECT_TRUE(d.stopped);
        ASSERT_EQ(d.messages.size(), 1);
        EXPECT_TRUE(d.messages[0].contains(c.reason)) << d.messages[0].toStdString();
    }
}

TEST(ReportRenderer, ImagesFromTheProgramFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"obr"_s);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(u"obr/znak.png"_s)));
    const Layout l = parse(R"X(<layout name="obrazky" page-width="100" page-height="50" margin-left="0" margin-top="0">
      <band type="title" height="20"><image x="10" y="10" width="20" height="20" file="obr/znak.png"/>
      <image name="chyba" x="50" y="10" width="20" height="20" file="obr/nie.png"/></band></layout>)X");
    const Document d = runLayout(l, RowsSource({}, {QVariantList{}}), {}, {dir.path(), {}});
    ASSERT_EQ(d.messages.size(), 1);
    EXPECT_TRUE(d.messages[0].contains(u"prvok \"chyba\""_s) && d.messages[0].contains(u"obr/nie.png"_s)) << d.messages[0].toStdString();
    const QImage page = renderPageImage(d, 0, 254);   // 10 pixels a millimetre
    // Kept in proportion: 20 x 10 mm from (10, 10) mm.
    EXPECT_EQ(page.pixelColor(150, 120), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(150, 250), QColor(Qt::white));
    EXPECT_NE(page.pixelColor(600, 100), QColor(Qt::red));
}

TEST(ReportEngine, LongTextsShrinkThenBreakAndAreNeverCut)
{
    // A 50-character name on a voucher used to be cut in the middle of a letter.
    const Layout l = parse(R"X(<layout><band type="detail" height="20">
      <field name="t" x="0" y="0" width="60" height="5" font-size="10" expression="t"/>
      <field name="p" x="0" y="10" width="30" height="9" font-size="12" padding="1.5" border="all" align="right" expression="p"/>
      </band></layout>)X");
    RowsSource src({u"t"_s, u"p"_s});
    src.append({u"Kratky"_s, u"12,00"_s});
    src.append({u"Farnosť Narodenia Panny Márie, Bratislava-Petržalka"_s, u"1 999 999,99"_s});
    src.append({u"Rímskokatolícka cirkev, farnosť svätého Martina z Tours, Príkladná Ves nad Dunajom"_s, u"x"_s});
    const Document d = runLayout(l, src);
    // The pointers lead into the pages of d, so d has to stay alive and unchanged while they are
    // used. Items are sorted by the name of their element, since records may fall on different
    // pages.
    std::vector<const DrawItem *> t, p;
    for (const auto &page : d.pages)
        for (const DrawItem &it : page.items)
            if (it.kind == DrawItem::Kind::Text) (it.element == u"t"_s ? t : p).push_back(&it);
    ASSERT_EQ(t.size(), 3u);
    // Measures the widest line in millimetres, independently of the engine. The font is tied to a
    // tiny image set to 1200 dots per inch, fine enough that rounding to whole dots hardly
    // matters; 47244 dots a metre is the same density.
    auto widest = [](const DrawItem &it) {
        QFont f(it.font.family);
        f.setPointSizeF(it.font.size);
        QImage dev(4, 4, QImage::Format_RGB32);
        dev.setDotsPerMeterX(47244);   // 1200 dpi
        dev.setDotsPerMeterY(47244);
        const QFontMetricsF fm(QFont(f, &dev), &dev);
        double w = 0;
        for (const QString &line : it.text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
        return w / 1200 * 25.4;
    };
    // A short text keeps its size; a long one shrinks, within the floor; a longer one breaks
    // into lines at the floor. No line is wider than the element.
    EXPECT_EQ(t[0]->font.size, 10);
    EXPECT_LT(t[1]->font.size, 10);
    EXPECT_GE(t[1]->font.size, 6.5);
    EXPECT_FALSE(t[1]->text.contains(u'\n'));
    EXPECT_EQ(t[2]->font.size, 6.5);   // two thirds of 10, in half points
    EXPECT_TRUE(t[2]->text.contains(u'\n'));
    // simplified() turns the inserted line breaks back into single spaces, so the comparison
    // proves that breaking lost no word.
    EXPECT_EQ(t[2]->text.simplified(), src.value(2, 0).toString());
    for (const DrawItem *it : t)
        EXPECT_LE(widest(*it), 60 + 0.01) << it->text.toStdString();
    // The amount keeps its distance from the box around it.
    ASSERT_EQ(p.size(), 3u);
    // The padding of 1.5 mm comes off every side, 30 - 3 = 27 wide and 9 - 3 = 6 high. The
    // position adds the 10 mm page margins, and the element's own y of 10.
    EXPECT_EQ(p[0]->rect, QRectF(1.5 + 10, 10 + 1.5 + 10, 27, 6));
    EXPECT_LE(widest(*p[1]), 27 + 0.01);
}

// Six characters repeated two million times give the 12 000 000 of the message. The time bound
// catches an attempt to wrap such a text after all, and the next field of the same band must still
// print.
TEST(ReportEngine, HugeTextPrintsNothingAndTheRunEnds)
{
    const Layout l = parse(R"X(<layout name="velky"><band type="detail" height="5">
      <field name="obrovsky" width="150" stretch="true" wrap="true" expression="'slovo '.repeat(2000000)"/>
      <field width="150" expression="'ok'"/></band></layout>)X");
    QElapsedTimer timer;
    timer.start();
    const Document d = runLayout(l, RowsSource({}, {QVariantList{}}));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(texts(d), QStringList{u"ok"_s});
    ASSERT_EQ(d.messages.size(), 1);
    EXPECT_TRUE(d.messages[0].contains(u"prvok \"obrovsky\": text má 12000000 znakov"_s)) << d.messages[0].toStdString();
    // A refused element is not a stopped run, so the flag stays false.
    EXPECT_FALSE(d.stopped);
}

TEST(ReportRenderer, PdfHoldsTheTextsInFontSubsetsThatReadersCanExtract)
{
    // Qt's PDF engine set every glyph apart and wrote files several times the size of other
    // programs'; our own writer sets each text as one string in an embedded font subset.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"obr"_s);
    QImage logo(30, 20, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(dir.filePath(u"obr/znak.png"_s)));
    const Layout l = parse(R"X(<layout name="skuska" orientation="landscape"><band type="detail" height="20">
      <field width="150" expression="popis" font-size="11"/>
      <text x="160" width="60" bold="true" align="right">Príjmový doklad ✂ €</text>
      <line y="8" width="200" style="dashed"/><box y="10" width="50" height="8"/>
      <image x="230" width="30" height="20" file="obr/znak.png"/></band></layout>)X");
    RowsSource src({u"popis"_s});
    src.append({u"Ľubica – Žilina, Bôrik: ďakujeme"_s});
    src.append({u"Druhý riadok"_s});
    const QString pdf = dir.filePath(u"s.pdf"_s);
    DocumentInfo about{u"Príjmový doklad"_s, u"Farnosť Ťažké"_s, u"Rok 2025"_s};
    ASSERT_EQ(writePdf(runLayout(l, src, {}, {dir.path(), about}), pdf), QString());
    auto run = [](const QString &tool, const QStringList &args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
    EXPECT_TRUE(text.contains(u"Ľubica – Žilina, Bôrik: ďakujeme"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Príjmový doklad ✂ €"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Druhý riadok"_s));
    const QString fonts = run(u"pdffonts"_s, {pdf});
    EXPECT_EQ(fonts.count(u"CID TrueType      Identity-H       yes yes yes"_s), 2) << fonts.toStdString();
    const QString info = run(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(u"841.89 x 595.276 pts"_s)) << info.toStdString();
    // A reader and a screen reader name it by its Slovak title, not the layout's name.
    for (const QString &line : {u"Title:           Príjmový doklad"_s, u"Author:          Farnosť Ťažké"_s,
                                u"Subject:         Rok 2025"_s, u"Creator:         Omra"_s})
        EXPECT_TRUE(info.contains(line)) << info.toStdString();
    QFile raw(pdf);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains("/Lang <FEFF0073006B002D0053004B>")) << "no /Lang sk-SK";
    EXPECT_TRUE(bytes.contains("/DisplayDocTitle true"));
    EXPECT_LT(QFileInfo(pdf).size(), 60000);   // the whole DejaVu Sans alone is 700 kB
    // Drawn where the page image shows it: the box's left edge and the image.
    const QString png = dir.filePath(u"s"_s);
    run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"254"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, png});
    const QImage page(png + u"-1.png"_s);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(qGray(page.pixel(100, 250)), 128);                        // x 10 mm, y 25 mm: the box
    EXPECT_EQ(page.pixelColor(2500, 200).green() > 60 && page.pixelColor(2500, 200).red() < 60, true);   // the image
}

// The same layout and source are run three times: into a whole document, into a collecting sink
// and into a PDF file. The first run is the measure for the other two.
TEST(ReportEngine, PagesGoToASinkOneByOneAsTheDocumentWouldHoldThem)
{
    // A long listing used to be held in memory whole before its PDF was written.
    const Layout l = Layout::fromFile(QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/ukazka.xml"_s);
    RowsSource src({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    for (int i = 0; i < 300; ++i)
        src.append({u"%1%2"_s.arg(13 + i / 100).arg(i % 3, 2, 10, QChar(u'0')), u"Riadok %1"_s.arg(i), i * 1.5,
                    QDate(2026, 1, 1).addDays(i % 300)});
    const Document whole = runLayout(l, src, {{u"nadpis"_s, u"Denník"_s}});
    ASSERT_GT(whole.pages.size(), 3u);

    // Rebuilds a document from the calls of the sink: begin hands over the frame without pages,
    // page adds them in order, and end brings the messages.
    struct Collect : PageSink
    {
        Document doc;
        int beganWith = -1, ended = 0;
        void begin(const Document &frame) override { doc = frame; beganWith = int(frame.pages.size()); }
        void page(const Page &p) override { doc.pages.push_back(p); }
        // A stopped run adds 100 and a finished one 1, so the later check for exactly 1 proves
        // both that end came once and that the run was not stopped.
        void end(const QStringList &m, bool stopped) override { doc.messages = m; ended += stopped ? 100 : 1; }
    } sink;
    const Document frame = runLayout(l, src, {{u"nadpis"_s, u"Denník"_s}}, {}, sink);
    // The pages went to the sink, so the returned document carries none.
    EXPECT_TRUE(frame.pages.empty());
    EXPECT_EQ(sink.beganWith, 0);
    EXPECT_EQ(sink.ended, 1);
    EXPECT_EQ(documentText(sink.doc), documentText(whole));   // with "Strana 1 z N" on every page

    // Written as a PDF page by page.
    QTemporaryDir dir;
    PdfFileSink pdf(dir.filePath(u"l.pdf"_s));
    runLayout(l, src, {{u"nadpis"_s, u"Denník"_s}}, {}, pdf);
    EXPECT_TRUE(pdf.written()) << pdf.error().toStdString();
    EXPECT_EQ(pdf.pages(), int(whole.pages.size()));
    QProcess info;
    info.start(u"pdfinfo"_s, {dir.filePath(u"l.pdf"_s)});
    info.waitForFinished(30000);
    // The tool pads its labels with spaces to a fixed column, so the text has to match them
    // exactly.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(u"Pages:           %1"_s.arg(whole.pages.size())));
}

// The progress of a PDF is told each page; stopped, it leaves the file that was there (or none).
TEST(ReportRenderer, AStoppedPdfLeavesNoFileAndTheOldOneAsItWas)
{
    Document d;
    d.pages.resize(4);
    for (Page &p : d.pages) {
        DrawItem t;
        t.rect = QRectF(20, 20, 100, 10);
        t.text = u"Strana"_s;
        p.items.push_back(t);
    }
    QTemporaryDir dir;
    struct Case { int stopAt; bool before; };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{2, true}, Case{4, true}}) {
        const QString path = dir.filePath(u"z%1%2.pdf"_s.arg(c.stopAt).arg(c.before));
        if (c.before) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QList<int> told;
        const QString err = writePdf(d, path, [&](int done) {
            told.append(done);
            return c.stopAt == 0 || done < c.stopAt;
        });
        const std::string what = path.toStdString();
        if (c.stopAt == 0) {
            EXPECT_EQ(err, QString()) << what;
            EXPECT_EQ(told, (QList<int>{1, 2, 3, 4})) << what;
            EXPECT_TRUE(QFileInfo(path).size() > 100) << what;
            continue;
        }
        EXPECT_EQ(err, u"Zápis bol zastavený, súbor %1 sa nezapísal."_s.arg(path)) << what;
        EXPECT_EQ(told.size(), c.stopAt) << what << ": nothing after the stop";
        QFile left(path);
        EXPECT_EQ(left.exists(), c.before) << what;
        if (c.before && left.open(QIODevice::ReadOnly))
            EXPECT_EQ(left.readAll(), QByteArray("old")) << what;
    }
}

namespace {

// What differs between two pages, item by item; empty when they are the same.
std::string pageDifference(const Page &a, const Page &b)
{
    if (a.items.size() != b.items.size())
        return "items " + std::to_string(a.items.size()) + " vs " + std::to_string(b.items.size());
    for (size_t i = 0; i < a.items.size(); ++i) {
        const DrawItem &x = a.items[i], &y = b.items[i];
        if (x.kind != y.kind || x.rect != y.rect || x.text != y.text || !(x.font == y.font) || x.align != y.align
            || x.valign != y.valign || x.wrap != y.wrap || x.penWidth != y.penWidth || x.dashed != y.dashed
            || x.color != y.color || x.fill != y.fill || x.imagePath != y.imagePath || x.element != y.element)
            return "item " + std::to_string(i) + ": \"" + x.text.toStdString() + "\" vs \"" + y.text.toStdString() + '"';
    }
    return {};
}

RowsSource longJournal(int lines, bool longTexts)
{
    RowsSource s({u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
    for (int i = 0; i < lines; ++i)
        s.append({u"%1%2"_s.arg(13 + i / 150).arg(i % 3, 2, 10, QChar(u'0')),
                  longTexts && i % 7 == 0 ? u"Riadok %1 s dlhým popisom, ktorý sa na jeden riadok stĺpca nezmestí a zalomí sa"_s.arg(i)
                                          : u"Riadok %1"_s.arg(i),
                  (i % 41) * 1.5, QDate(2026, 1, 1).addDays(i % 300)});
    return s;
}

} // namespace

// The preview lays pages out as they are shown, from where each page began: whatever the order
// they are asked in, they are the pages of the whole run.
TEST(ReportEngine, PagesLaidOutWhenAskedForAreThoseOfTheWholeRun)
{
    const Layout example = Layout::fromFile(QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/ukazka.xml"_s);
    // Groups that begin on a new page and repeat their heading with the carried sum; a title page.
    const Layout groups = parse(R"X(<layout page-width="100" page-height="60" margin-top="5" margin-bottom="5">
      <variable name="sc" expression="suma" reset="group" reset-group="s"/>
      <variable name="vsetko" expression="suma"/>
      <band type="title" height="10" new-page-after="true"><text width="90">Titul</text></band>
      <band type="pageHeader" height="5"><field width="90" expression="'Strana ' + _page"/></band>
      <group name="s" expression="stlp.substring(0, 2)" new-page="true">
        <band type="groupHeader" height="5"><field width="90" expression="'S' + stlp.substring(0, 2)"/></band>
        <band type="groupContinued" height="5"><field width="90" expression="'prenos ' + _suma(sc)"/></band>
        <band type="groupFooter" height="5"><field width="90" expression="'spolu ' + _suma(sc)"/></band>
      </group>
      <band type="detail" height="5"><field width="90" expression="popis" wrap="true" stretch="true"/></band>
      <band type="summary" height="5"><field width="90" expression="'celkom ' + _suma(vsetko)"/></band>
    </layout>)X");
    // An expression that assigns: the script carries a count from record to record.
    const Layout assigning = parse(R"X(<layout page-width="100" page-height="40">
      <band type="pageHeader" height="5"><field width="90" expression="'Strana ' + _page + ' z ' + _pages"/></band>
      <band type="detail" height="5"><field width="90" expression="(n = (typeof n == 'undefined' ? 0 : n) + 1) + ' ' + popis"/></band>
    </layout>)X");
    const struct { const char *name; const Layout &layout; bool longTexts; } cases[] = {
        {"example listing", example, true}, {"groups on new pages", groups, true}, {"assigning", assigning, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto src = std::make_shared<RowsSource>(longJournal(700, c.longTexts));
        const QVariantMap values{{u"nadpis"_s, u"Denník"_s}};
        const Document whole = runLayout(c.layout, *src, values);
        const int n = int(whole.pages.size());
        ASSERT_GT(n, 12);

        PagedDocument paged(c.layout, src, values, {});
        const std::vector<int> order = {0, 1, n - 1, n / 2, n / 2 - 1, n / 2 - 2, 2, n - 2, n - 1, 5, 4, 3};
        for (int i : order) {
            const Page *p = paged.page(i);
            ASSERT_NE(p, nullptr) << "page " << i;
            EXPECT_EQ(pageDifference(*p, whole.pages[size_t(i)]), "") << "page " << i;
        }
        EXPECT_TRUE(paged.countKnown());
        EXPECT_EQ(paged.knownPages(), n);
        EXPECT_EQ(paged.page(n), nullptr);
        EXPECT_EQ(paged.frame().messages, whole.messages);

        // Every page in order, as the printer and the PDF take them, from a fresh run.
        PagedDocument again(c.layout, src, values, {});
        int next = 0;
        EXPECT_TRUE(again.forEachPage(0, std::numeric_limits<int>::max(), [&](int i, const Page &p) {
            EXPECT_EQ(i, next);
            EXPECT_EQ(pageDifference(p, whole.pages[size_t(i)]), "") << "page " << i;
            ++next;
            return true;
        }));
        EXPECT_EQ(next, n);
        // A range, and a stop asked for halfway.
        next = 3;
        EXPECT_TRUE(again.forEachPage(3, 6, [&](int i, const Page &p) {
            EXPECT_EQ(i, next++);
            EXPECT_EQ(pageDifference(p, whole.pages[size_t(i)]), "") << "page " << i;
            return true;
        }));
        EXPECT_EQ(next, 7);
        int taken = 0;
        EXPECT_FALSE(again.forEachPage(1, n, [&](int, const Page &) { return ++taken < 2; }));
        EXPECT_EQ(taken, 2);
    }
}

// The page count is counted by a pass that skips the texts that cannot change a band's height:
// it counts the pages the printing pass prints, also where texts stretch their bands.
TEST(ReportEngine, ThePageCountIsThatOfThePagesPrinted)
{
    const QString xml = QString::fromUtf8(R"X(<layout page-width="100" page-height="50" margin-top="5" margin-bottom="5">
      <variable name="s" expression="suma"/>
      <band type="pageFooter" height="5"><field width="90" expression="'z ' + _pages"/></band>
      <band type="detail" height="5">
        <field width="20" expression="_suma(suma)"/>
        <field x="20" width="40" expression="popis" wrap="true" stretch="true"/>
        <field x="60" width="30" expression="popis" print-when="suma &gt; 30"/>
      </band>
      <band type="summary" height="5"><field width="90" expression="_suma(s)"/></band>
    </layout>)X");
    const RowsSource src = longJournal(200, true);
    const Document counted = runLayout(Layout::fromXml(xml.toUtf8(), u"a.xml"_s), src);
    const QString known = QString::number(counted.pages.size());
    const Document fixed = runLayout(Layout::fromXml(QString(xml).replace(u"_pages"_s, known).toUtf8(), u"a.xml"_s), src);
    EXPECT_EQ(texts(counted), texts(fixed));
    EXPECT_TRUE(texts(counted).contains(u"z "_s + known));
}

// Whether a line fits its width is answered without shaping it when the characters' advances
// leave room enough: the answer is the one the shaped width gives, just above and below it.
TEST(ReportEngine, ALineFitsExactlyWhereItsShapedWidthFits)
{
    QImage dev(4, 4, QImage::Format_RGB32);
    dev.setDotsPerMeterX(47244);   // 1200 dpi, as the engine measures
    dev.setDotsPerMeterY(47244);
    const Font font;
    QFont q(font.family);
    q.setPointSizeF(font.size);
    const QFontMetricsF fm(QFont(q, &dev), &dev);
    const char16_t *lines[] = {
        u"Príjem zo zbierky č. 12 – farnosť Ľubica",
        u"AVATAR Tomáš „Wawa“ LTV, Ťažký ťah: ďalšie ľščťžýáíé",
        u"……—€ 1 234,50 ‰ • ‘x’",
        u"Suma\tspolu\t1 234,50",                 // a tab goes to its stop
        u"Zme\u0301na s\u030Cervene\u0301ho",      // letters with combining marks
        u"Vo\u00ADda a ΑΒΓ Ж",                     // a soft hyphen, other scripts
    };
    for (const char16_t *l : lines) {
        const QString text = QString::fromUtf16(l);
        const double exact = fm.horizontalAdvance(text) / 1200 * 25.4;
        for (const double d : {-0.05, -0.01, -0.002, 0.002, 0.01, 0.05, 0.3}) {
            const FittedText f = fitText(font, text, exact * (1 + d), 100, 6, true, true);
            EXPECT_EQ(f.text.contains(u'\n'), d < 0) << text.toStdString() << " at " << d;
        }
    }
}
