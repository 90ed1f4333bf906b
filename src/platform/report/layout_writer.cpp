// Writing report layouts as XML, so that a written layout reads back as the same layout.
#include "platform/report/layout.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// Writes a Layout as indented XML in the form the layout reader accepts, and saves it to a file.
// toXml() goes through the layout from the root down and leaves bands and their elements to
// writeBand(). Many values equal to a default are left out, so the conditions here have to agree
// with the defaults of the layout types and with what the reader assumes for an absent attribute.
// Stored comments are written just before the element they belong to, or before the end tag of the
// one that closes after them.
QString num(double v)
{
    // The shortest text that reads back as the same number.
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    // A negative zero would be written with its sign. Other numbers stay as short as they can be,
    // without an exponent: 210 gives "210" and 215.9 gives "215.9".
    if (s == u"-0"_s) s = u"0"_s;
    return s;
}

// For settings that may also be unset, where false has to be written to differ from unset. Plain
// flags are written only when true.
QString boolText(bool b) { return b ? u"true"_s : u"false"_s; }

// Has to be called before the start tag of the comments' owner, because the reader gives comments
// to the next element it meets.
void writeComments(QXmlStreamWriter &w, const QStringList &comments)
{
    for (const QString &c : comments)
        w.writeComment(c);
}

void writeBand(QXmlStreamWriter &w, const Band &b)
{
    writeComments(w, b.comments);
    w.writeStartElement(u"band"_s);
    w.writeAttribute(u"type"_s, bandTypeName(b.type));
    w.writeAttribute(u"height"_s, num(b.height));
    if (!b.printWhen.isEmpty()) w.writeAttribute(u"print-when"_s, b.printWhen);
    if (b.newPageBefore) w.writeAttribute(u"new-page-before"_s, u"true"_s);
    if (b.newPageAfter) w.writeAttribute(u"new-page-after"_s, u"true"_s);
    for (const Element &e : b.elements) {
        // Indexed by the value of ElementKind, so the order of the tags must follow the order of
        // that enum. A new kind needs an entry here and a branch in readElement().
        static const char16_t *tags[] = {u"text", u"field", u"line", u"box", u"image"};
        writeComments(w, e.comments);
        w.writeStartElement(QString::fromUtf16(tags[int(e.kind)]));
        if (!e.name.isEmpty()) w.writeAttribute(u"name"_s, e.name);
        w.writeAttribute(u"x"_s, num(e.x));
        w.writeAttribute(u"y"_s, num(e.y));
        w.writeAttribute(u"width"_s, num(e.width));
        w.writeAttribute(u"height"_s, num(e.height));
        if (!e.printWhen.isEmpty()) w.writeAttribute(u"print-when"_s, e.printWhen);
        if (e.kind == ElementKind::Field) {
            w.writeAttribute(u"expression"_s, e.expression);
            // Indexed by the value of ValueFormat in the same way.
            static const char16_t *formats[] = {u"text", u"amount", u"date", u"integer"};
            if (e.format != ValueFormat::Text) w.writeAttribute(u"format"_s, QString::fromUtf16(formats[int(e.format)]));
            if (e.blankZero) w.writeAttribute(u"blank-zero"_s, u"true"_s);
        }
        // The reader refuses these attributes on other kinds, so a written line or image that
        // carried one could not be read back.
        if (e.kind == ElementKind::Text || e.kind == ElementKind::Field) {
            if (e.fontFamily) w.writeAttribute(u"font-family"_s, *e.fontFamily);
            if (e.fontSize) w.writeAttribute(u"font-size"_s, num(*e.fontSize));
            if (e.bold) w.writeAttribute(u"bold"_s, boolText(*e.bold));
            if (e.italic) w.writeAttribute(u"italic"_s, boolText(*e.italic));
            // Left and top alignment are not written, which relies on them being the defaults of
            // Element.
            if (e.align == HAlign::Center) w.writeAttribute(u"align"_s, u"center"_s);
            if (e.align == HAlign::Right) w.writeAttribute(u"align"_s, u"right"_s);
            if (e.valign == VAlign::Middle) w.writeAttribute(u"valign"_s, u"middle"_s);
            if (e.valign == VAlign::Bottom) w.writeAttribute(u"valign"_s, u"bottom"_s);
            if (e.border.any()) {
                QStringList parts;
                // Four sides shorten to "all"; left and bottom alone give "left bottom", which the
                // reader splits at the space.
                if (e.border.left && e.border.top && e.border.right && e.border.bottom) parts << u"all"_s;
                else {
                    if (e.border.left) parts << u"left"_s;
                    if (e.border.top) parts << u"top"_s;
                    if (e.border.right) parts << u"right"_s;
                    if (e.border.bottom) parts << u"bottom"_s;
                }
                w.writeAttribute(u"border"_s, parts.join(u' '));
            }
            // 0.2 has to be the default of Element, since a missing attribute reads back as that
            // default. An exact comparison is enough, as "0.2" parses to the same number as the
            // literal.
            if (e.borderWidth != 0.2) w.writeAttribute(u"border-width"_s, num(e.borderWidth));
            if (e.wrap) w.writeAttribute(u"wrap"_s, u"true"_s);
            if (e.padding != 0) w.writeAttribute(u"padding"_s, num(e.padding));
            if (e.minFontSize) w.writeAttribute(u"min-font-size"_s, num(*e.minFontSize));
        }
        // Images are left out because the reader knows no such attribute for them.
        if (e.stretch && e.kind != ElementKind::Image) w.writeAttribute(u"stretch"_s, u"true"_s);
        if ((e.kind == ElementKind::Line || e.kind == ElementKind::Box) && e.lineWidth != 0.2)
            w.writeAttribute(u"line-width"_s, num(e.lineWidth));
        if (e.kind == ElementKind::Line && e.dashed) w.writeAttribute(u"style"_s, u"dashed"_s);
        if (e.kind == ElementKind::Image) w.writeAttribute(u"file"_s, e.file);
        // Comes after all attributes, since writing content closes the start tag.
        if (e.kind == ElementKind::Text) w.writeCharacters(e.text);
        w.writeEndElement();
    }
    writeComments(w, b.endComments);
    w.writeEndElement();
}

} // namespace

QByteArray Layout::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    writeComments(w, comments);
    w.writeStartElement(u"layout"_s);
    w.writeAttribute(u"name"_s, name);
    const bool known = (pageName == u"A4"_s && pageWidth == 210 && pageHeight == 297)
                       || (pageName == u"A5"_s && pageWidth == 148 && pageHeight == 210)
                       || (pageName == u"A3"_s && pageWidth == 297 && pageHeight == 420)
                       || (pageName == u"Letter"_s && pageWidth == 215.9 && pageHeight == 279.4);
    if (known) {
        w.writeAttribute(u"page"_s, pageName);
    } else {
        w.writeAttribute(u"page-width"_s, num(pageWidth));
        w.writeAttribute(u"page-height"_s, num(pageHeight));
    }
    w.writeAttribute(u"orientation"_s, orientation == Orientation::Landscape ? u"landscape"_s : u"portrait"_s);
    w.writeAttribute(u"margin-left"_s, num(marginLeft));
    w.writeAttribute(u"margin-right"_s, num(marginRight));
    w.writeAttribute(u"margin-top"_s, num(marginTop));
    w.writeAttribute(u"margin-bottom"_s, num(marginBottom));

    writeComments(w, fontComments);
    w.writeStartElement(u"font"_s);
    w.writeAttribute(u"family"_s, font.family);
    w.writeAttribute(u"size"_s, num(font.size));
    if (font.bold) w.writeAttribute(u"bold"_s, u"true"_s);
    if (font.italic) w.writeAttribute(u"italic"_s, u"true"_s);
    w.writeEndElement();

    for (const Variable &v : variables) {
        writeComments(w, v.comments);
        w.writeStartElement(u"variable"_s);
        w.writeAttribute(u"name"_s, v.name);
        w.writeAttribute(u"kind"_s, v.kind == Variable::Kind::Sum ? u"sum"_s : u"count"_s);
        if (!v.expression.isEmpty()) w.writeAttribute(u"expression"_s, v.expression);
        w.writeAttribute(u"reset"_s, v.reset == Variable::Reset::Report ? u"report"_s
                                     : v.reset == Variable::Reset::Page ? u"page"_s : u"group"_s);
        if (!v.resetGroup.isEmpty()) w.writeAttribute(u"reset-group"_s, v.resetGroup);
        w.writeEndElement();
    }
    if (title) writeBand(w, *title);
    if (pageHeader) writeBand(w, *pageHeader);
    for (const Group &g : groups) {
        writeComments(w, g.comments);
        w.writeStartElement(u"group"_s);
        w.writeAttribute(u"name"_s, g.name);
        w.writeAttribute(u"expression"_s, g.expression);
        if (g.newPage) w.writeAttribute(u"new-page"_s, u"true"_s);
        if (g.header) writeBand(w, *g.header);
        if (g.continued) writeBand(w, *g.continued);
        if (g.footer) writeBand(w, *g.footer);
        writeComments(w, g.endComments);
        w.writeEndElement();
    }
    if (detail) writeBand(w, *detail);
    if (pageFooter) writeBand(w, *pageFooter);
    if (summary) writeBand(w, *summary);
    writeComments(w, endComments);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void Layout::saveFile(const QString &path) const
{
    // QSaveFile writes to a temporary file and puts it in place of the target on commit(), so a
    // failed save leaves the previous layout as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw LayoutError(u"Zostavu %1 nemožno zapísať: %2"_s.arg(path, fileDeviceReason(f, errno)));
    // The result isn't tested here because QSaveFile remembers a failed write and commit() then
    // returns false.
    f.write(toXml());
    if (!f.commit())
        throw LayoutError(u"Zostavu %1 nemožno zapísať: %2"_s.arg(path, fileDeviceReason(f, errno)));
}

} // namespace omra::report
