// Reading report layouts from XML (the format is described in layout.h), with a Slovak message
// naming the file and line of the first mistake.
#include "platform/report/layout.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

class Reader
{
public:
    // Blank input is noted before parsing, so that read() can say the file holds no layout.
    // Otherwise the parser would report an XML error for it.
    Reader(const QByteArray &xml, const QString &file) : x(xml), file(file), blank(xml.trimmed().isEmpty()) {}

    // Uses the line the parser has reached, which is past the start tag once children are read. A
    // check made that late needs failAt with a line saved earlier.
    [[noreturn]] void fail(const QString &what) { failAt(int(x.lineNumber()), what); }
    [[noreturn]] void failAt(int line, const QString &what)
    {
        throw LayoutError(u"Chyba v zostave %1, riadok %2: %3"_s.arg(file).arg(line).arg(what));
    }

    Layout read()
    {
        Layout l;
        l.name = QFileInfo(file).completeBaseName();
        l.source.path = file;
        if (blank)
            fail(u"súbor neobsahuje zostavu"_s);
        if (!nextStart())
            fail(u"súbor neobsahuje zostavu"_s);
        l.comments = takeComments();
        if (x.name() != u"layout"_s)
            fail(u"očakáva sa prvok <layout>, je <%1>"_s.arg(x.name()));
        attrs(u"layout"_s, {u"name"_s, u"page"_s, u"page-width"_s, u"page-height"_s, u"orientation"_s,
                            u"margin-left"_s, u"margin-right"_s, u"margin-top"_s, u"margin-bottom"_s});
        if (has(u"name"_s)) l.name = str(u"name"_s);
        if (has(u"page"_s)) {
            const QString p = str(u"page"_s);
            l.pageName = p;
            if (p == u"A4"_s) { l.pageWidth = 210; l.pageHeight = 297; }
            else if (p == u"A5"_s) { l.pageWidth = 148; l.pageHeight = 210; }
            else if (p == u"A3"_s) { l.pageWidth = 297; l.pageHeight = 420; }
            else if (p == u"Letter"_s) { l.pageWidth = 215.9; l.pageHeight = 279.4; }
            else fail(u"neznámy formát strany \"%1\""_s.arg(p));
        }
        if (has(u"page-width"_s)) { l.pageWidth = mm(u"page-width"_s, 10, 2000); l.pageName.clear(); }
        if (has(u"page-height"_s)) { l.pageHeight = mm(u"page-height"_s, 10, 2000); l.pageName.clear(); }
        if (has(u"orientation"_s)) {
            l.orientation = oneOf<Orientation>(str(u"orientation"_s), u"orientácia"_s,
                                  {{u"portrait", Orientation::Portrait}, {u"landscape", Orientation::Landscape}});
        }
        l.marginLeft = mmOr(u"margin-left"_s, l.marginLeft);
        l.marginRight = mmOr(u"margin-right"_s, l.marginRight);
        l.marginTop = mmOr(u"margin-top"_s, l.marginTop);
        l.marginBottom = mmOr(u"margin-bottom"_s, l.marginBottom);
        if (l.marginLeft + l.marginRight >= l.paperWidth() || l.marginTop + l.marginBottom >= l.paperHeight())
            fail(u"okraje sú väčšie ako strana"_s);

        QSet<QString> groupNames;
        while (nextStart()) {
            const QString n = x.name().toString();
            if (n == u"font"_s) {
                l.fontComments = takeComments();
                attrs(n, {u"family"_s, u"size"_s, u"bold"_s, u"italic"_s});
                if (has(u"family"_s)) l.font.family = str(u"family"_s);
                if (has(u"size"_s)) l.font.size = num(u"size"_s, 1, 200);
                if (has(u"bold"_s)) l.font.bold = boolean(u"bold"_s);
                if (has(u"italic"_s)) l.font.italic = boolean(u"italic"_s);
                endEmpty(n);
            } else if (n == u"variable"_s) {
                l.variables.push_back(readVariable());
            } else if (n == u"band"_s) {
                Band b = readBand();
                std::optional<Band> *slot = nullptr;
                switch (b.type) {
                case BandType::Title: slot = &l.title; break;
                case BandType::PageHeader: slot = &l.pageHeader; break;
                case BandType::Detail: slot = &l.detail; break;
                case BandType::PageFooter: slot = &l.pageFooter; break;
                case BandType::Summary: slot = &l.summary; break;
                default: fail(u"pásmo %1 patrí do prvku <group>"_s.arg(bandTypeName(b.type)));
                }
                if (*slot) fail(u"pásmo %1 je v zostave dvakrát"_s.arg(bandTypeName(b.type)));
                *slot = std::move(b);
            } else if (n == u"group"_s) {
                Group g = readGroup();
                if (groupNames.contains(g.name)) fail(u"skupina \"%1\" je v zostave dvakrát"_s.arg(g.name));
                groupNames.insert(g.name);
                l.groups.push_back(std::move(g));
            } else {
                fail(u"neznámy prvok <%1>"_s.arg(n));
            }
        }
        l.endComments = takeComments();
        for (const auto &v : l.variables)
            if (v.reset == Variable::Reset::Group && !groupNames.contains(v.resetGroup))
                throw LayoutError(u"Chyba v zostave %1: premenná \"%2\" sa nuluje skupinou \"%3\", ktorá v zostave nie je"_s
                                      .arg(file, v.name, v.resetGroup));
        if (x.hasError()) fail(xmlError());
        if (const QStringList off = l.offPageElements(); !off.isEmpty())
            throw LayoutError(u"Chyba v zostave %1: %2"_s.arg(file, off.join(u"; "_s)));
        return l;
    }

private:
    QXmlStreamReader x;
    QString file;
    bool blank;
    QStringList comments;   // read since the last start element was taken

    // Empties the list as it hands it over, so a comment belongs to one element only. An element's
    // reader calls it before going to the children, or the first child would get the parent's
    // comments.
    QStringList takeComments() { return std::exchange(comments, {}); }

    QString xmlError()
    {
        return u"chybný zápis XML: %1"_s.arg(slovakXmlError(x.error(), x.errorString()));
    }

    // What the XML parser found wrong, in Slovak (its own text is English).
    static QString slovakXmlError(QXmlStreamReader::Error error, const QString &text)
    {
        if (error == QXmlStreamReader::PrematureEndOfDocumentError)
            return u"súbor sa končí predčasne, niektorý prvok nie je uzavretý"_s;
        struct Known { const char16_t *pattern, *slovak; };
        static const Known known[] = {
            {u"^Opening and ending tag mismatch", u"koncová značka nepatrí k otvorenému prvku"},
            {u"^Extra content at end of document", u"za koncom zostavy (</layout>) je ešte ďalší obsah"},
            {u"^Invalid XML character", u"v súbore je znak, ktorý XML nedovoľuje"},
            {u"^Encountered incorrectly encoded content", u"text nie je zapísaný v kódovaní UTF-8"},
            {u"^Attribute '(.*)' redefined", u"atribút „%1“ je v prvku dvakrát"},
            {u"^Entity '(.*)' not declared", u"neznámy odkaz &%1; (znak & sa píše &amp;amp;)"},
            {u"^Undeclared entity", u"neznámy odkaz začínajúci znakom & (znak & sa píše &amp;amp;)"},
            {u"^Invalid character reference", u"neplatný odkaz na znak (&#…;)"},
            {u"^Expected (.*), but got '(.*)'", u"očakáva sa %1, v súbore je „%2“"},
            {u"^Unexpected '(.*)'", u"nečakané „%1“ (znak < sa v texte píše &amp;lt;)"},
            {u"^Start tag expected", u"očakáva sa začiatok prvku"},
            {u"^XML declaration not at start of document", u"hlavička <?xml …?> nie je na začiatku súboru"},
            {u"^Sequence ']]>' not allowed in content", u"postupnosť ]]> nie je v texte dovolená"},
            {u"^Invalid document", u"súbor nie je dokument XML"},
        };
        for (const Known &k : known) {
            const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf16(k.pattern)).match(text);
            if (!m.hasMatch())
                continue;
            QString out = QString::fromUtf16(k.slovak);
            for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                out = out.arg(m.captured(i));
            return out;
        }
        return u"súbor nie je správne zapísané XML"_s;
    }

    // Moves to the next start element inside the current element; false at its end.
    bool nextStart()
    {
        // An end tag seen here belongs to the element whose children are being listed, provided
        // that each child returned earlier was read up to its own end tag.
        while (!x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                // Indentation between elements is skipped, but other text is a mistake here. The
                // message quotes at most 40 characters of it.
                if (!x.isWhitespace()) fail(u"neočakávaný text \"%1\""_s.arg(x.text().toString().left(40)));
                break;
            case QXmlStreamReader::Comment: comments << x.text().toString(); break;
            case QXmlStreamReader::Invalid: fail(xmlError());
            default: break;
            }
        }
        if (x.hasError()) fail(xmlError());
        return false;
    }

    // A comment inside an element that holds nothing else is dropped with it.
    void endEmpty(const QString &n)
    {
        // Comments already waiting are put aside and restored afterwards, so only those found
        // inside the element are lost. The call also moves the parser to the end tag, so
        // attributes have to be read before it.
        const QStringList before = takeComments();
        if (nextStart()) fail(u"prvok <%1> nemá mať vnorené prvky"_s.arg(n));
        comments = before;
    }

    // An unknown attribute fails rather than being ignored, so a misspelt name can't silently
    // leave a default in force. A new attribute has to be added to the list its reader passes
    // here.
    void attrs(const QString &elem, std::initializer_list<QString> allowed)
    {
        for (const auto &a : x.attributes()) {
            bool ok = false;
            for (const auto &n : allowed) ok = ok || a.name() == n;
            if (!ok) fail(u"prvok <%1> nemá atribút \"%2\""_s.arg(elem, a.name().toString()));
        }
    }
    // The parser keeps attributes only while it stands on the start element, so this and the
    // helpers built on it work only before the next move.
    bool has(const QString &a) { return x.attributes().hasAttribute(a); }
    // A missing attribute gives an empty string, the same as an empty one. Where the difference
    // matters, has() is asked first.
    QString str(const QString &a) { return x.attributes().value(a).toString(); }
    // Tests only that the attribute is there. An empty value passes, which is why expressions are
    // tested for blank text by their own readers.
    QString need(const QString &a, const QString &elem)
    {
        if (!has(a)) fail(u"prvok <%1> potrebuje atribút \"%2\""_s.arg(elem, a));
        return str(a);
    }
    double num(const QString &a, double lo, double hi)
    {
        bool ok = false;
        const double v = str(a).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(u"atribút \"%1\" má byť číslo s desatinnou bodkou, je \"%2\""_s.arg(a, str(a)));
        // Both limits are allowed values: with a range of 1 to 200, 200 passes and 200.5 fails.
        if (v < lo || v > hi)
            fail(u"atribút \"%1\" = %2 je mimo rozsahu %3 až %4"_s.arg(a, str(a)).arg(lo).arg(hi));
        return v;
    }
    // The default range admits negative values, which suits positions and the extents of a line.
    // Callers that need a size pass 0 or more as the lower limit.
    double mm(const QString &a, double lo = -2000, double hi = 2000) { return num(a, lo, hi); }
    // For margins: 0 to 1000, or the default passed in when the attribute is absent.
    double mmOr(const QString &a, double def) { return has(a) ? mm(a, 0, 1000) : def; }
    // The value named by `word` among `choices`; any other word fails naming `what` and the words
    // it may be ("orientácia musí byť portrait alebo landscape, je ...").
    template <typename E>
    E oneOf(const QString &word, const QString &what, std::initializer_list<std::pair<const char16_t *, E>> choices)
    {
        QStringList words;
        for (const auto &[w, value] : choices) {
            if (word == QString::fromUtf16(w)) return value;
            words << QString::fromUtf16(w);
        }
        // Reached only when no word matched, so the list is complete. Three words give "left,
        // center alebo right", a single one stands alone. The comparison above is exact, so "Left"
        // is refused too.
        const QString allowed = words.size() > 1 ? words.mid(0, words.size() - 1).join(u", "_s) + u" alebo "_s + words.last() : words.value(0);
        fail(u"%1 musí byť %2, je \"%3\""_s.arg(what, allowed, word));
    }
    // Only the exact lower-case words count; "1", "TRUE" or an empty value fail.
    bool boolean(const QString &a)
    {
        const QString v = str(a);
        if (v == u"true"_s) return true;
        if (v == u"false"_s) return false;
        fail(u"atribút \"%1\" má byť true alebo false, je \"%2\""_s.arg(a, v));
    }

    Variable readVariable()
    {
        attrs(u"variable"_s, {u"name"_s, u"kind"_s, u"expression"_s, u"reset"_s, u"reset-group"_s});
        Variable v;
        v.comments = takeComments();
        v.source.line = int(x.lineNumber());
        v.name = need(u"name"_s, u"variable"_s);
        // Letters here are ASCII only, with underscore and dollar sign; digits may follow but not
        // lead. "total_1" passes, while "1total", "súčet" and an empty name fail. The pattern is
        // static so that it is compiled once.
        static const QRegularExpression ident(u"^[A-Za-z_$][A-Za-z0-9_$]*$"_s);
        if (!ident.match(v.name).hasMatch()) fail(u"meno premennej \"%1\" nie je platný identifikátor"_s.arg(v.name));
        // An absent attribute is replaced by the default word and goes through the same table. One
        // present but empty is not absent, so it fails.
        v.kind = oneOf<Variable::Kind>(has(u"kind"_s) ? str(u"kind"_s) : u"sum"_s, u"druh premennej"_s,
                       {{u"sum", Variable::Kind::Sum}, {u"count", Variable::Kind::Count}});
        v.expression = str(u"expression"_s);
        // A count can do without an expression, as it has nothing to add up.
        if (v.kind == Variable::Kind::Sum && v.expression.trimmed().isEmpty())
            fail(u"premenná \"%1\" potrebuje výraz, ktorý sčíta"_s.arg(v.name));
        v.reset = oneOf<Variable::Reset>(has(u"reset"_s) ? str(u"reset"_s) : u"report"_s, u"nulovanie premennej"_s,
                        {{u"report", Variable::Reset::Report}, {u"page", Variable::Reset::Page}, {u"group", Variable::Reset::Group}});
        v.resetGroup = str(u"reset-group"_s);
        // Only the presence of a group name can be tested here. Whether such a group exists is
        // settled in read(), when all groups are known.
        if (v.reset == Variable::Reset::Group && v.resetGroup.isEmpty())
            fail(u"premenná \"%1\" sa nuluje skupinou, ale chýba atribút \"reset-group\""_s.arg(v.name));
        endEmpty(u"variable"_s);
        return v;
    }

    Group readGroup()
    {
        attrs(u"group"_s, {u"name"_s, u"expression"_s, u"new-page"_s});
        Group g;
        g.comments = takeComments();
        g.source.line = int(x.lineNumber());
        g.name = need(u"name"_s, u"group"_s);
        g.expression = need(u"expression"_s, u"group"_s);
        if (g.expression.trimmed().isEmpty()) fail(u"skupina \"%1\" má prázdny výraz"_s.arg(g.name));
        if (has(u"new-page"_s)) g.newPage = boolean(u"new-page"_s);
        while (nextStart()) {
            if (x.name() != u"band"_s) fail(u"v prvku <group> môže byť len <band>, je <%1>"_s.arg(x.name()));
            Band b = readBand();
            std::optional<Band> *slot = b.type == BandType::GroupHeader      ? &g.header
                                        : b.type == BandType::GroupContinued ? &g.continued
                                        : b.type == BandType::GroupFooter    ? &g.footer
                                                                             : nullptr;
            if (!slot)
                fail(u"v skupine môže byť len groupHeader, groupContinued a groupFooter, je %1"_s.arg(bandTypeName(b.type)));
            if (*slot) fail(u"pásmo %1 je v skupine \"%2\" dvakrát"_s.arg(bandTypeName(b.type), g.name));
            *slot = std::move(b);
        }
        g.endComments = takeComments();
        return g;
    }

    Band readBand()
    {
        attrs(u"band"_s, {u"type"_s, u"height"_s, u"print-when"_s, u"new-page-before"_s, u"new-page-after"_s});
        Band b;
        b.comments = takeComments();
        // Saved before the elements are read, because the zero height test below runs when the
        // parser is already at the band's end tag.
        b.source.line = int(x.lineNumber());
        const QString t = need(u"type"_s, u"band"_s);
        const std::optional<BandType> type = bandTypeFromName(t);
        if (!type) fail(u"neznámy druh pásma \"%1\""_s.arg(t));
        b.type = *type;
        // Called for its check alone: it gives the message about a missing attribute, where mm()
        // would complain about an empty number.
        need(u"height"_s, u"band"_s);
        b.height = mm(u"height"_s, 0, 2000);
        b.printWhen = str(u"print-when"_s);
        if (has(u"new-page-before"_s)) b.newPageBefore = boolean(u"new-page-before"_s);
        if (has(u"new-page-after"_s)) b.newPageAfter = boolean(u"new-page-after"_s);
        while (nextStart())
            b.elements.push_back(readElement());
        b.endComments = takeComments();
        // Elements of a band with no height would print each record (or page) over the last.
        const bool repeats = b.type != BandType::Title && b.type != BandType::Summary;
        if (repeats && b.height <= 0 && !b.elements.empty())
            failAt(b.source.line, u"pásmo %1 má nulovú výšku a opakuje sa: jeho prvky by sa tlačili cez seba; "
                                  u"zadajte výšku pásma (atribút \"height\") väčšiu ako 0"_s.arg(bandTypeName(b.type)));
        return b;
    }

    Element readElement()
    {
        const QString n = x.name().toString();
        Element e;
        e.comments = takeComments();
        e.source.line = int(x.lineNumber());
        if (n == u"text"_s) e.kind = ElementKind::Text;
        else if (n == u"field"_s) e.kind = ElementKind::Field;
        else if (n == u"line"_s) e.kind = ElementKind::Line;
        else if (n == u"box"_s) e.kind = ElementKind::Box;
        else if (n == u"image"_s) e.kind = ElementKind::Image;
        else fail(u"neznámy prvok <%1> v pásme"_s.arg(n));

        const bool textual = e.kind == ElementKind::Text || e.kind == ElementKind::Field;
        // The permitted names depend on the kind, so they are collected at run time and checked
        // here instead of in attrs(), which takes a fixed list. Later code can then ask has()
        // without asking for the kind: "wrap" on an image has already failed.
        QStringList allowed{u"name"_s, u"x"_s, u"y"_s, u"width"_s, u"height"_s, u"print-when"_s};
        if (textual)
            allowed << u"font-family"_s << u"font-size"_s << u"bold"_s << u"italic"_s << u"align"_s
                    << u"valign"_s << u"border"_s << u"border-width"_s << u"wrap"_s << u"stretch"_s
                    << u"padding"_s << u"min-font-size"_s;
        if (e.kind == ElementKind::Field) allowed << u"expression"_s << u"format"_s << u"blank-zero"_s;
        if (e.kind == ElementKind::Line || e.kind == ElementKind::Box) allowed << u"line-width"_s << u"stretch"_s;
        if (e.kind == ElementKind::Line) allowed << u"style"_s;
        if (e.kind == ElementKind::Image) allowed << u"file"_s;
        for (const auto &a : x.attributes())
            if (!allowed.contains(a.name().toString()))
                fail(u"prvok <%1> nemá atribút \"%2\""_s.arg(n, a.name().toString()));

        e.name = str(u"name"_s);
        e.x = has(u"x"_s) ? mm(u"x"_s) : 0;
        e.y = has(u"y"_s) ? mm(u"y"_s) : 0;
        // A line's width and height may be negative, so width="-50" is accepted for a line and
        // fails for a box. A missing extent is 0 for a line, while the other kinds keep the
        // default of Element.
        if (e.kind == ElementKind::Line) {
            e.width = has(u"width"_s) ? mm(u"width"_s) : 0;
            e.height = has(u"height"_s) ? mm(u"height"_s) : 0;
        } else {
            e.width = has(u"width"_s) ? mm(u"width"_s, 0, 2000) : e.width;
            e.height = has(u"height"_s) ? mm(u"height"_s, 0, 2000) : e.height;
        }
        e.printWhen = str(u"print-when"_s);
        // The font settings stay unset when their attributes are absent, and the writer then
        // leaves them out again. For bold and italic, unset is a third state beside true and
        // false.
        if (has(u"font-family"_s)) e.fontFamily = str(u"font-family"_s);
        if (has(u"font-size"_s)) e.fontSize = num(u"font-size"_s, 1, 200);
        if (has(u"bold"_s)) e.bold = boolean(u"bold"_s);
        if (has(u"italic"_s)) e.italic = boolean(u"italic"_s);
        if (has(u"align"_s))
            e.align = oneOf<HAlign>(str(u"align"_s), u"zarovnanie"_s,
                            {{u"left", HAlign::Left}, {u"center", HAlign::Center}, {u"right", HAlign::Right}});
        if (has(u"valign"_s))
            e.valign = oneOf<VAlign>(str(u"valign"_s), u"zvislé zarovnanie"_s,
                             {{u"top", VAlign::Top}, {u"middle", VAlign::Middle}, {u"bottom", VAlign::Bottom}});
        if (has(u"border"_s)) {
            // The words add up: "left top" sets two sides and leaves the others as they were.
            // "none" sets nothing, and it doesn't take back a side named beside it.
            const QStringList parts = str(u"border"_s).split(u' ', Qt::SkipEmptyParts);
            for (const auto &p : parts) {
                if (p == u"none"_s) continue;
                else if (p == u"all"_s) e.border = {true, true, true, true};
                else if (p == u"left"_s) e.border.left = true;
                else if (p == u"top"_s) e.border.top = true;
                else if (p == u"right"_s) e.border.right = true;
                else if (p == u"bottom"_s) e.border.bottom = true;
                else fail(u"neznámy okraj \"%1\" (none, all, left, top, right, bottom)"_s.arg(p));
            }
        }
        if (has(u"border-width"_s)) e.borderWidth = num(u"border-width"_s, 0, 20);
        if (has(u"wrap"_s)) e.wrap = boolean(u"wrap"_s);
        if (has(u"stretch"_s)) e.stretch = boolean(u"stretch"_s);
        if (has(u"line-width"_s)) e.lineWidth = num(u"line-width"_s, 0, 20);
        if (has(u"padding"_s)) e.padding = num(u"padding"_s, 0, 100);
        if (has(u"min-font-size"_s)) e.minFontSize = num(u"min-font-size"_s, 1, 200);
        if (has(u"style"_s))
            e.dashed = oneOf<bool>(str(u"style"_s), u"štýl čiary"_s, {{u"solid", false}, {u"dashed", true}});

        if (e.kind == ElementKind::Field) {
            e.expression = need(u"expression"_s, n);
            if (e.expression.trimmed().isEmpty()) fail(u"prvok <field> má prázdny výraz"_s);
            // A field without a format is plain text, and the writer relies on this by leaving
            // that format out.
            e.format = oneOf<ValueFormat>(has(u"format"_s) ? str(u"format"_s) : u"text"_s, u"formát"_s,
                             {{u"text", ValueFormat::Text}, {u"amount", ValueFormat::Amount},
                              {u"date", ValueFormat::Date}, {u"integer", ValueFormat::Integer}});
            if (has(u"blank-zero"_s)) e.blankZero = boolean(u"blank-zero"_s);
        }
        if (e.kind == ElementKind::Image) e.file = need(u"file"_s, n);

        if (e.kind == ElementKind::Text) {
            // Fixed text: the element's character content.
            QString t;
            // The content may come in several pieces, for example around a comment, so they are
            // joined: "ab", a comment and "cd" give "abcd". Spaces and line breaks are kept.
            // nextStart() can't be used, as it refuses text. The loop ends on the element's own
            // end tag, where readBand() expects the parser to be.
            while (!x.atEnd()) {
                const auto tok = x.readNext();
                if (tok == QXmlStreamReader::Characters) t += x.text();
                else if (tok == QXmlStreamReader::EndElement) break;
                else if (tok == QXmlStreamReader::StartElement) fail(u"v prvku <text> môže byť len text"_s);
                else if (tok == QXmlStreamReader::Invalid) fail(xmlError());
            }
            e.text = t;
        } else {
            endEmpty(n);
        }
        return e;
    }
};

} // namespace

// Nothing is opened here. The file name serves for messages, for the source path and as the name
// of a layout that gives none.
Layout Layout::fromXml(const QByteArray &xml, const QString &fileName)
{
    return Reader(xml, fileName).read();
}

Layout Layout::fromFile(const QString &path)
{
    QFile f(path);
    // Tested separately so that a missing file gets a plain message of its own, without a system
    // reason.
    if (!f.exists())
        throw LayoutError(u"Zostava %1 neexistuje."_s.arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw LayoutError(u"Zostavu %1 nemožno otvoriť: %2"_s.arg(path, fileDeviceReason(f, errno)));
    return fromXml(f.readAll(), path);
}

} // namespace omra::report
