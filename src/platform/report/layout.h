// Report layouts: the banded page model of every printout, read from and written to XML.
//
// WHERE LAYOUTS LIVE (all paths relative to the program folder)
//
//   layouts/NAME.xml    the standard layout of a printout, shipped with the program
//   tlac0/NAME_.xml     the factory copy of a customizable layout (name + "_"), shipped
//   tlac/NAME_.xml      the user's customized copy; when it exists it is run instead of
//                       layouts/NAME.xml (see print/layout_files.h)
//   images of <image> elements are files relative to the program folder, e.g. "obr/znak.png"
//
// A layout is one file; there is no companion file.
//
// THE XML FORMAT
//
// The file is UTF-8 XML. Lengths are millimetres written with a decimal point ("12.5"); font
// sizes are points; booleans are "true" or "false". Unknown elements or attributes are errors
// (so a typo is reported instead of silently ignored). Every attribute not marked (required) is
// optional and has the default given here. Comments are kept: a layout written back (by the
// layout editor) carries each comment before the part it stood before.
//
//   <layout name="prehlad"                 name of the layout (for messages); default the file name
//           page="A4"                      A4 | A5 | A3 | Letter, or give page-width/page-height
//           page-width="210" page-height="297"   (mm, portrait sizes; override "page")
//           orientation="portrait"         portrait | landscape (landscape swaps width and height)
//           margin-left="10" margin-right="10" margin-top="10" margin-bottom="10">
//     <font family="DejaVu Sans" size="9" bold="false" italic="false"/>   the default font
//     <variable .../>*                     see VARIABLES
//     <band type="title" .../>?            once, at the top of the first page
//     <band type="pageHeader" .../>?       at the top of every page (below the title on page 1)
//     <group .../>*                        outermost first; see GROUPS
//     <band type="detail" .../>?           once per record
//     <band type="pageFooter" .../>?       at the bottom of every page
//     <band type="summary" .../>?          once, after the last record
//   </layout>
//
// BANDS
//
//   <band type="detail"                    (required) title | pageHeader | groupHeader |
//                                          groupContinued | groupFooter | detail |
//                                          pageFooter | summary
//         height="5"                       (required) mm; more than 0 for a band that repeats
//                                          and holds elements (pageHeader, groupHeader,
//                                          groupContinued, detail, groupFooter, pageFooter)
//         print-when="expr"                printed only when the expression is true
//         new-page-before="false"          start a new page before the band (unless the page
//                                          holds nothing but its header yet)
//         new-page-after="false">          start a new page after the band
//     elements...
//   </band>
//
// Bands are placed one under another from the top margin; when a band does not fit above the
// page footer, the page footer is drawn, a new page starts and the page header comes first.
// A band higher than a whole page is drawn cut off at the page bottom. A layout whose record
// source has one record prints its detail band once (a title page is such a layout, or one with
// only a title band).
//
// GROUPS
//
//   <group name="stlpec"                   (required) name used by variables' reset-group
//          expression="stlp.substring(0,2)"  (required) a new group starts when its value changes
//          new-page="false">                 each group (after the first) starts on a new page
//     <band type="groupHeader" .../>?      before the first record of each group
//     <band type="groupContinued" .../>?   at the top of every further page the group runs on to,
//                                          under the page header (and the outer groups' own):
//                                          the heading again, "… (pokračovanie)", with what the
//                                          group carries over ("Prenos"); its variables hold the
//                                          records of the group on the pages before
//     <band type="groupFooter" .../>?      after the last record of each group
//   </group>
//
// Groups nest in the order written: the first is the outermost. When a group's value changes,
// the footers of it and of every inner group are printed (innermost first, still with the values
// of the last record of the old group), then the headers (outermost first, with the new record).
// The records must come in the order of the groups; the engine does not sort.
//
// KEEPING TOGETHER
//
// A group's header never stands alone at the bottom of a page: it goes to the next page with the
// group's first record. A group's last record and its footer stay on one page, and so do the last
// record and the summary: a total never opens a page alone. (When they would not fit on an empty
// page together they are placed as they come.)
//
// ELEMENTS (inside a band; x, y are from the band's top-left corner inside the margins)
//
// An element must lie on the paper: between its left edge (x = -margin-left) and its right edge,
// and between its band's top and the paper's bottom (y = page height - margin-top). A layout with
// an element wholly beyond that is not read (the message names the element); one that only
// reaches past an edge prints cut off there, and the editor warns of it.
//
//   Common attributes:  x="0" y="0" width="10" height="5" (mm)   name="..." (for messages and
//   the editor)   print-when="expr"
//   Text-like (<text>, <field>) attributes:
//     font-family, font-size, bold, italic   override the layout's default font
//     align="left"      left | center | right
//     valign="top"      top | middle | bottom
//     border="none"     none | all | any of left top right bottom separated by blanks
//     border-width="0.2"  mm
//     wrap="false"      break the text into lines at the element's width
//     stretch="false"   grow the element (and its band) to the height of its wrapped text;
//                       the elements whose top lies at or below its bottom in the layout move
//                       down by as much (elements beside it stay where they are)
//     padding="0"       mm the text keeps from the element's edges (its border stays outside)
//     min-font-size     pt; default two thirds of the font's size, at least 6 (or the size
//                       itself when smaller)
//
//   A text is never cut: one that is wider than its element (inside the padding) is drawn in
//   a smaller font, in half points down to min-font-size; when it is still too wide it breaks
//   into lines at that size (between words, inside a word only when one word is too wide), and
//   the lines run below the element when they do not fit in it (stretch grows the band instead).
//
//   <text ...>Peňažný denník</text>        fixed text
//   <field expression="popis"              (required) a JavaScript expression
//          format="text"                   text | amount | date | integer
//          blank-zero="false"/>            amount/integer: print nothing for zero
//       amount:  "1 234,50" with a decimal comma and U+00A0 between thousands, "-12,00"
//       date:    "05.03.2026" (a Date value; an empty date prints nothing)
//       integer: the value rounded to a whole number
//       text:    the value as text (null and undefined print nothing)
//   <line x y width height line-width="0.2" style="solid"/>
//       a line from (x, y) to (x+width, y+height): height 0 is horizontal, width 0 vertical;
//       style solid | dashed
//   <box x y width height line-width="0.2" stretch="false"/>
//       a rectangle's border; stretch="true" grows a box (or a line) with its band
//   <image x y width height file="obr/znak.png"/>   (file required) scaled into the rectangle,
//       keeping its proportions
//
// EXPRESSIONS
//
// Every expression is JavaScript, evaluated with these globals:
//   - the fields of the current record under their names (popis, pokl_p, datum, ...): texts
//     without trailing blanks, numbers (money in euros, e.g. 12.5), dates as Date (null when
//     empty), logicals as true/false; fields of a related record as alias.field (nast.nazov,
//     ucpok.nazov)
//   - the named values handed over by the printout (nstrana, pokl_poc, nadpis, ved_od, ...)
//   - the variables of the layout under their names
//   - _page (number of the current page, from 1), _pages (number of pages of the document),
//     _row (number of the current record, from 1)
//   - helpers (their names begin with "_" so that no field hides them): _suma(x) "1 234,50";
//     _suma0(x) as _suma but "" for zero; _datum(d) "05.03.2026" ("" for an empty date);
//     _cislo(x) whole number as text; _padl(s, n, c=" ") and _padr(s, n, c=" ") pad to n
//     characters (cutting longer texts to their first n); _trim(s), _ltrim(s), _rtrim(s);
//     _left(s, n), _right(s, n); _substr(s, from1, n) with the first character at 1;
//     _empty(x) true for "", 0, false, null and blank text; _iif(c, a, b); _rok(d), _mesiac(d),
//     _den(d) parts of a date (0 for an empty date)
// An expression that fails does not stop the print: the element prints nothing, and the run
// reports the layout file, the line, the element and what is wrong, in Slovak. A field's text
// longer than 10 000 characters prints nothing either, and so reported. One evaluation that runs longer than 3 seconds (an endless
// loop) is stopped, and that expression fails at once for the rest of the print. A band that
// takes longer than 10 seconds to lay out stops the whole print, with a message.
// A field hides a named value of the same name. Date values are shared between records: change
// a copy (new Date(datum)), not the value itself.
//
// VARIABLES
//
//   <variable name="spolu"                 (required) a JavaScript identifier
//             kind="sum"                   sum | count
//             expression="pokl_p"          sum: (required) the summed value; count: counts the
//                                          records where it is true (all records without it)
//             reset="report"               report | page | group
//             reset-group="stlpec"/>       the group (by name) for reset="group"
//
// A variable takes in each record before that record's detail band is printed, so the detail
// shows the running value and a group footer, page footer or summary shows the total of its
// records. Sums are exact: every evaluated value is rounded to cents (value x 100 to the nearest
// whole number) and the cents are added as integers; the JavaScript value is cents / 100.
// A page variable restarts on every page: the page footer shows the records of that page.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace omra::report {

// A layout that cannot be read: the Slovak message names the file and the line.
class LayoutError : public std::runtime_error
{
public:
    explicit LayoutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Where a part of a layout stands in its file, for messages. It is not part of what the layout
// is: two layouts that differ only in it are equal.
struct SourceLine
{
    int line = 0;
    bool operator==(const SourceLine &) const { return true; }
};

enum class ElementKind { Text, Field, Line, Box, Image };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class ValueFormat { Text, Amount, Date, Integer };
enum class BandType { Title, PageHeader, GroupHeader, GroupContinued, GroupFooter, Detail, PageFooter, Summary };

struct Font
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool operator==(const Font &) const = default;
};

struct Borders
{
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Borders &) const = default;
};

struct Element
{
    ElementKind kind = ElementKind::Text;
    QString name;
    double x = 0, y = 0, width = 10, height = 5;
    QString printWhen;

    // text and field
    QString text;                     // <text>
    QString expression;               // <field>
    ValueFormat format = ValueFormat::Text;
    bool blankZero = false;
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<bool> bold, italic;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    Borders border;
    double borderWidth = 0.2;
    bool wrap = false;
    bool stretch = false;             // also for line and box
    double padding = 0;               // the text keeps this distance (mm) from the element's edges
    std::optional<double> minFontSize;   // the smallest size a too long text shrinks to

    // line and box
    double lineWidth = 0.2;
    bool dashed = false;              // line
    // image
    QString file;

    QStringList comments;             // the XML comments written just before the element
    SourceLine source;

    bool operator==(const Element &) const = default;
};

struct Band
{
    BandType type = BandType::Detail;
    double height = 5;
    QString printWhen;
    bool newPageBefore = false;
    bool newPageAfter = false;
    std::vector<Element> elements;
    QStringList comments;             // before the band
    QStringList endComments;          // after its last element
    SourceLine source;
    bool operator==(const Band &) const = default;
};

struct Group
{
    QString name;
    QString expression;
    bool newPage = false;
    std::optional<Band> header;
    std::optional<Band> continued;    // the heading again on each page the group continues on
    std::optional<Band> footer;
    QStringList comments;
    QStringList endComments;
    SourceLine source;
    bool operator==(const Group &) const = default;
};

struct Variable
{
    enum class Kind { Sum, Count };
    enum class Reset { Report, Page, Group };
    QString name;
    Kind kind = Kind::Sum;
    QString expression;
    Reset reset = Reset::Report;
    QString resetGroup;
    QStringList comments;
    SourceLine source;
    bool operator==(const Variable &) const = default;
};

enum class Orientation { Portrait, Landscape };

struct Layout
{
    QString name;
    QString pageName = QStringLiteral("A4");   // informative; the sizes below rule
    double pageWidth = 210, pageHeight = 297;  // portrait size in mm
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10, marginRight = 10, marginTop = 10, marginBottom = 10;
    Font font;
    std::vector<Variable> variables;
    std::optional<Band> title, pageHeader, detail, pageFooter, summary;
    std::vector<Group> groups;
    QStringList comments;             // before <layout>
    QStringList fontComments;         // before <font>
    QStringList endComments;          // before </layout>
    // The file it was read from, as given to fromXml or fromFile (not part of what it is).
    struct SourceFile
    {
        QString path;
        bool operator==(const SourceFile &) const { return true; }
    } source;

    // The page as printed (orientation applied), in mm.
    double paperWidth() const { return orientation == Orientation::Landscape ? pageHeight : pageWidth; }
    double paperHeight() const { return orientation == Orientation::Landscape ? pageWidth : pageHeight; }
    double contentWidth() const { return paperWidth() - marginLeft - marginRight; }

    // The element's font: the layout's default with the element's overrides.
    Font fontFor(const Element &e) const;

    // Every band in printing order of kinds (title, page header, group headers, detail, group
    // footers, page footer, summary); pointers stay valid until the layout changes.
    std::vector<Band *> bands();
    std::vector<const Band *> bands() const;

    // The elements that lie wholly off the paper (with `partly`, also those that reach past its
    // edge), each as a Slovak sentence naming the band, the element, its line and where it
    // lies; empty when there is none. An element wholly off the paper never prints, so a layout
    // with one is not read; the editor warns of both.
    QStringList offPageElements(bool partly = false) const;

    // Reads a layout. `fileName` only names the source in messages. Throws LayoutError.
    static Layout fromXml(const QByteArray &xml, const QString &fileName);
    static Layout fromFile(const QString &path);
    QByteArray toXml() const;
    // Writes atomically; throws LayoutError with a Slovak message when the file cannot be written.
    void saveFile(const QString &path) const;

    bool operator==(const Layout &) const = default;
};

// Slovak name of a band kind for messages and the editor ("detail", "hlavička strany", ...).
QString bandTypeLabel(BandType t);
// The XML spelling of a band kind ("pageHeader").
QString bandTypeName(BandType t);
// The band kind of an XML spelling; none for an unknown one.
std::optional<BandType> bandTypeFromName(const QString &name);

} // namespace omra::report
