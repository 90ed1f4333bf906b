// Writing a Document as text.
#include "platform/report/document_text.h"

#include <QDir>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// Writes 12.5 as "12.5" and 190 as "190": the zeros are cut only down to the decimal point, then
// the point itself goes. A tiny negative such as -0.001 rounds to minus zero, which the test for 0
// turns into a plain "0".
QString mm(double v)
{
    const double r = std::round(v * 100) / 100;
    QString s = QString::number(r == 0 ? 0.0 : r, 'f', 2);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

// Quotes and backslashes get a backslash in front, and a line break becomes the two characters \n,
// so a text of several lines still takes one line of output.
QString quoted(const QString &t)
{
    QString out = u"\""_s;
    for (QChar c : t) {
        if (c == u'"' || c == u'\\') out += u'\\';
        if (c == u'\n') { out += u"\\n"_s; continue; }
        out += c;
    }
    return out + u'"';
}

QString alignText(HAlign a)
{
    return a == HAlign::Center ? u"center"_s : a == HAlign::Right ? u"right"_s : u"left"_s;
}

QString valignText(VAlign a)
{
    return a == VAlign::Middle ? u"middle"_s : a == VAlign::Bottom ? u"bottom"_s : u"top"_s;
}

QString itemLine(const DrawItem &it, const QDir &base, bool relative)
{
    const QRectF &r = it.rect;
    QString line;
    const QString origin = mm(r.x()) + u' ' + mm(r.y());
    const QString size = mm(r.width()) + u'x' + mm(r.height());
    switch (it.kind) {
    case DrawItem::Kind::Text: {
        line = u"text "_s + origin + u' ' + size + u' ' + quoted(it.font.family) + u' '
               + QString::number(it.font.size);
        if (it.font.bold) line += u" bold"_s;
        if (it.font.italic) line += u" italic"_s;
        line += u' ' + alignText(it.align) + u' ' + valignText(it.valign);
        if (it.wrap) line += u" wrap"_s;
        break;
    }
    case DrawItem::Kind::Line:
        line = u"line "_s + origin + u" -> "_s + mm(r.right()) + u' ' + mm(r.bottom()) + u" w"_s + mm(it.penWidth);
        if (it.dashed) line += u" dashed"_s;
        if (it.color.isValid()) line += u" colour "_s + it.color.name();
        break;
    case DrawItem::Kind::Box:
        line = u"box "_s + origin + u' ' + size + u" w"_s + mm(it.penWidth);
        if (it.color.isValid()) line += u" colour "_s + it.color.name();
        if (it.fill.isValid()) line += u" fill "_s + it.fill.name();
        break;
    case DrawItem::Kind::Image: {
        QString path = it.imagePath;
        if (relative) {
            const QString rel = base.relativeFilePath(path);
            if (!rel.startsWith(u".."_s)) path = rel;
        }
        line = u"image "_s + origin + u' ' + size + u' ' + path;
        break;
    }
    }
    if (!it.element.isEmpty()) line += u" #"_s + it.element;
    if (it.kind == DrawItem::Kind::Text) line += u' ' + quoted(it.text);
    return line;
}

} // namespace

QString documentText(const Document &doc, const QString &baseDir)
{
    const QDir base(baseDir);
    QString out;
    out += u"document "_s + doc.title + u'\n';
    out += u"info title "_s + quoted(doc.info.title) + u" author "_s + quoted(doc.info.author) + u" subject "_s
           + quoted(doc.info.subject) + u" language "_s + doc.info.language + u'\n';
    out += u"paper "_s + mm(doc.paperSize.width()) + u'x' + mm(doc.paperSize.height())
           + (doc.landscape ? u" landscape\n"_s : u" portrait\n"_s);
    const int n = int(doc.pages.size());
    for (int i = 0; i < n; ++i) {
        out += u"page %1 of %2\n"_s.arg(i + 1).arg(n);
        for (const DrawItem &it : doc.pages[size_t(i)].items)
            out += u"  "_s + itemLine(it, base, !baseDir.isEmpty()) + u'\n';
    }
    for (const QString &m : doc.messages)
        out += u"message "_s + QString(m).replace(u'\n', u' ') + u'\n';
    return out;
}

} // namespace omra::report
