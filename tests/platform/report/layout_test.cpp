#include "platform/report/layout.h"
#include "platform/report/placeholder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace omra::report;
using namespace Qt::Literals::StringLiterals;

// Reads a file by its path relative to the source tree. A failure to open is recorded without
// stopping, since a fatal assertion cannot be used in a function that returns a value. The empty
// bytes returned then make `fromXml()` throw.
static QByteArray readSource(const QString &rel)
{
    QFile f(QStringLiteral(OMRA_SOURCE_DIR) + u'/' + rel);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
    return f.readAll();
}

TEST(LayoutXml, ExampleReadsWithEveryPart)
{
    const Layout l = Layout::fromXml(readSource(u"data/layouts/ukazka.xml"_s), u"ukazka.xml"_s);
    EXPECT_EQ(l.name, u"ukazka"_s);
    EXPECT_DOUBLE_EQ(l.paperWidth(), 210);
    EXPECT_DOUBLE_EQ(l.marginLeft, 15);
    // Fatal on purpose: the optional parts are dereferenced below, and a missing one would crash
    // the run instead of failing the test.
    ASSERT_TRUE(l.title && l.pageHeader && l.detail && l.pageFooter && l.summary);
    ASSERT_EQ(l.groups.size(), 1u);
    EXPECT_EQ(l.groups[0].expression, u"stlp.substring(0, 2)"_s);
    ASSERT_EQ(l.variables.size(), 4u);
    EXPECT_EQ(l.variables[2].reset, Variable::Reset::Group);
    EXPECT_EQ(l.variables[3].kind, Variable::Kind::Count);
    EXPECT_TRUE(l.title->elements[1].text.contains(u"ľščťžýáíéúäôň"_s));
    const Element &amount = l.detail->elements[3];
    EXPECT_EQ(amount.format, ValueFormat::Amount);
    EXPECT_TRUE(amount.blankZero);
    EXPECT_EQ(amount.align, HAlign::Right);
    // `fontFor()` gives the font an element ends up with; the two checks take elements from
    // different bands.
    EXPECT_EQ(l.fontFor(l.pageHeader->elements[0]).bold, true);
    EXPECT_EQ(l.fontFor(l.detail->elements[0]).size, 9);
}

TEST(LayoutXml, RoundTripKeepsEverything)
{
    Layout l = Layout::fromXml(readSource(u"data/layouts/ukazka.xml"_s), u"ukazka.xml"_s);
    // Touch the less common parts too, so that the writer must keep them.
    l.orientation = Orientation::Landscape;
    l.pageWidth = 100.5;
    l.pageName.clear();
    l.detail->printWhen = u"suma != 0"_s;
    l.detail->newPageAfter = true;
    l.groups[0].newPage = true;
    l.groups[0].continued = l.groups[0].header;
    l.groups[0].continued->type = BandType::GroupContinued;
    Element e;
    e.kind = ElementKind::Image;
    e.file = u"obr/znak.png"_s;
    e.x = 1.23456789;
    l.summary->elements.push_back(e);
    l.detail->elements[0].border = {true, false, true, false};
    l.detail->elements[0].valign = VAlign::Bottom;
    l.pageHeader->elements[0].text = u"<&> \"x\" \u00A0ľ"_s;

    const Layout back = Layout::fromXml(l.toXml(), u"kopia.xml"_s);
    EXPECT_EQ(back, l) << l.toXml().toStdString();
}

TEST(LayoutXml, BadFilesGiveSlovakMessageWithFileAndLine)
{
    struct Case { const char *xml; const char16_t *expect; } cases[] = {
        {"<layout><band type=\"detail\" height=\"5\">\n<field x=\"1\"/></band></layout>", u"riadok 2: prvok <field> potrebuje atribút \"expression\""},
        {"<layout>\n\n<band type=\"detail\" height=\"abc\"/></layout>", u"riadok 3: atribút \"height\""},
        {"<layout><band type=\"nic\" height=\"5\"/></layout>", u"neznámy druh pásma \"nic\""},
        {"<layout><band type=\"detail\" height=\"5\"><text colour=\"red\"/></band></layout>", u"nemá atribút \"colour\""},
        {"<layout><band type=\"detail\" height=\"5\"/><band type=\"detail\" height=\"5\"/></layout>", u"je v zostave dvakrát"},
        {"<layout><variable name=\"s\" expression=\"a\" reset=\"group\" reset-group=\"g\"/></layout>", u"skupinou \"g\""},
        // The XML parser's own texts are English: each is said in Slovak.
        {"<layout><band type=\"detail\" height=\"5\"></layout>", u"chybný zápis XML: koncová značka nepatrí k otvorenému prvku"},
        {"<layout><band type=\"detail\" height=\"5\">", u"chybný zápis XML: súbor sa končí predčasne"},
        {"<layout><band type=\"detail\" height=\"5\" height=\"6\"/></layout>", u"atribút „height“ je v prvku dvakrát"},
        {"<layout><band type=\"detail\" height=\"5\" print-when=\"a & b\"/></layout>", u"chybný zápis XML: "},
        {"<zostava/>", u"očakáva sa prvok <layout>"},
        {"", u"neobsahuje zostavu"},
        {"<layout page=\"B7\"/>", u"neznámy formát strany"},
        {"<layout margin-left=\"150\" margin-right=\"150\"/>", u"okraje sú väčšie"},
        {"<layout><group name=\"g\" expression=\"x\"><band type=\"detail\" height=\"1\"/></group></layout>", u"len groupHeader, groupContinued a groupFooter"},
        // An element off the paper would vanish from the print without a word.
        {"<layout>\n<band type=\"detail\" height=\"5\">\n<text name=\"cislo\" x=\"400\">x</text></band></layout>",
         u"pásmo detail, prvok \"cislo\", riadok 3 leží mimo strany: vodorovne od 400,0 do 410,0 mm"},
        {"<layout><band type=\"summary\" height=\"5\"><line x=\"-15\" width=\"-10\"/></band></layout>",
         u"prvok č. 1, riadok 1 leží mimo strany"},
        {"<layout><band type=\"title\" height=\"5\"><field y=\"290\" expression=\"a\"/></band></layout>",
         u"prvok č. 1 (a), riadok 1 leží mimo strany: zvislo"},
        {"<layout><variable name=\"1x\" expression=\"a\"/></layout>", u"nie je platný identifikátor"},
        {"<layout orientation=\"sideways\"/>", u"orientácia musí byť portrait alebo landscape, je \"sideways\""},
        {"<layout><band type=\"detail\" height=\"5\"><field expression=\"a\" format=\"euro\"/></band></layout>",
         u"formát musí byť text, amount, date alebo integer, je \"euro\""},
        // A repeating band of no height would print every voucher over the last one.
        {"<layout>\n<band type=\"detail\" height=\"0\">\n<text>x</text></band></layout>", u"riadok 2: pásmo detail má nulovú výšku"},
        {"<layout><group name=\"g\" expression=\"x\"><band type=\"groupFooter\" height=\"0\"><text>x</text></band></group></layout>",
         u"pásmo groupFooter má nulovú výšku"},
        {"<layout><band type=\"pageHeader\" height=\"0\"><line width=\"5\"/></band></layout>", u"pásmo pageHeader má nulovú výšku"},
        {"<layout><band type=\"detail\" height=\"5\"><line style=\"dotted\"/></band></layout>", u"štýl čiary musí byť solid alebo dashed"},
    };
    for (const Case &c : cases) {
        try {
            Layout::fromXml(QByteArray(c.xml), u"zly.xml"_s);
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const LayoutError &e) {
            EXPECT_TRUE(e.message().startsWith(u"Chyba v zostave zly.xml"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.expect))) << e.message().toStdString();
        }
    }
}

// A file that cannot be opened is reported with the same exception type as a faulty one, so a
// caller needs just one handler.
TEST(LayoutXml, MissingFileIsNamed)
{
    try {
        Layout::fromFile(u"/nikde/zostava.xml"_s);
        ADD_FAILURE();
    } catch (const LayoutError &e) {
        EXPECT_TRUE(e.message().contains(u"/nikde/zostava.xml"_s));
    }
}

// The counterpart of the zero-height cases above: a title with a text in it may have no height,
// and so may a detail band as long as it is empty.
TEST(LayoutXml, NoHeightIsFineWhereABandPrintsOnceOrHoldsNothing)
{
    const Layout l = Layout::fromXml("<layout><band type=\"title\" height=\"0\"><text>x</text></band>"
                                     "<band type=\"detail\" height=\"0\"/></layout>", u"nula.xml"_s);
    EXPECT_EQ(l.title->height, 0);
    EXPECT_TRUE(l.detail->elements.empty());
}

TEST(LayoutXml, CommentsStayWhereTheyWereWhenWrittenBack)
{
    // The layout editor wrote layouts without the comments that explain them.
    const QByteArray xml = R"X(<?xml version="1.0" encoding="UTF-8"?>
<!-- The voucher, two to a sheet. -->
<layout name="k">
  <!-- the default font -->
  <font family="DejaVu Sans" size="9"/>
  <!-- totals -->
  <variable name="s" expression="suma"/>
  <!-- one voucher -->
  <band type="detail" height="5">
    <!-- the amount -->
    <field name="suma" expression="suma" width="20" padding="1" min-font-size="7"/>
    <line width="100" style="dashed"/>
    <!-- after the last element -->
  </band>
  <group name="g" expression="x">
    <!-- group head -->
    <band type="groupHeader" height="4"/>
  </group>
  <!-- the end -->
</layout>
)X";
    const Layout l = Layout::fromXml(xml, u"k.xml"_s);
    const QByteArray written = l.toXml();
    // Listed in the order of writing, not of reading: the group stands after the detail band in
    // the source but is written before it. Each comment has to travel with the part it explains.
    const QStringList expected{u" The voucher, two to a sheet. "_s, u" the default font "_s, u" totals "_s,
                               u" group head "_s, u" one voucher "_s, u" the amount "_s,
                               u" after the last element "_s, u" the end "_s};
    // Each search starts where the last comment was found, so one written too early is not found
    // and counts as out of order. Taking the maximum keeps the position when a search gives -1,
    // and the remaining comments are still checked from the right place.
    qsizetype at = 0;
    for (const QString &c : expected) {
        const qsizetype found = written.indexOf((u"<!--"_s + c + u"-->"_s).toUtf8(), at);
        EXPECT_GE(found, 0) << c.toStdString() << " missing or out of order in\n" << written.toStdString();
        at = std::max(at, found);
    }
    const Layout back = Layout::fromXml(written, u"k.xml"_s);
    EXPECT_EQ(back, l);
    // A comment belongs to the element that follows it, and its text is kept with the spaces
    // around it.
    EXPECT_EQ(back.detail->elements[0].comments, QStringList{u" the amount "_s});
    EXPECT_EQ(back.detail->elements[0].padding, 1);
    EXPECT_EQ(back.detail->elements[0].minFontSize, 7);
    EXPECT_TRUE(back.detail->elements[1].dashed);
}

TEST(LayoutEditorPlaceholders, ShowWhatAFieldHoldsInTheTreasurersWords)
{
    // Descriptions by variable name. One has an example after a comma, which must not appear in
    // the label.
    const QHash<QString, QString> d{{u"cslovom"_s, u"suma slovom"_s}, {u"ncislo"_s, u"číslo dokladu, napr. P1-15"_s},
                                    {u"farnost"_s, u"farnosť"_s}};
    auto field = [](const char16_t *expr, const char16_t *name = u"") {
        Element e;
        e.kind = ElementKind::Field;
        e.expression = QString::fromUtf16(expr);
        e.name = QString::fromUtf16(name);
        return e;
    };
    // The cases fix an order of preference. A described variable wins, even over the element's
    // name: `ncislo + crok` named `cislo` gives the description of `ncislo` up to the comma.
    // Without a description the element's name is shown, as with `podpis`; without a name, the
    // first variable. Function names, method names and quoted text do not count as variables, so
    // `_suma(Math.abs(x))` gives `x`. An expression with no variable at all, like `1 + 2`, falls
    // back to a fixed word.
    const struct { Element e; const char16_t *shown; } cases[] = {
        {field(u"cslovom"), u"[Suma slovom]"},
        {field(u"ncislo + crok", u"cislo"), u"[Číslo dokladu]"},
        {field(u"_empty(farnost) ? nazov1 : farnost"), u"[Farnosť]"},
        {field(u"caky == 'Výdavkový' ? 'Prijal' : 'Zaplatil'", u"podpis"), u"[podpis]"},
        {field(u"popis"), u"[popis]"},
        {field(u"'Stĺpec ' + stlp.substring(0, 2)"), u"[stlp]"},
        {field(u"_suma(Math.abs(x))"), u"[x]"},
        {field(u"1 + 2"), u"[výraz]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placeholderText(c.e, d), QString::fromUtf16(c.shown)) << c.e.expression.toStdString();
}
