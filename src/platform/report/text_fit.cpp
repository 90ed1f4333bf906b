// Measuring and breaking texts.
#include "platform/report/text_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// Text is measured at the resolution of the PDF writer, in device pixels turned into mm.
constexpr double measureDpi = 1200;
constexpr double pxPerMm = measureDpi / 25.4;

QPaintDevice *measureDevice()
{
    static QImage device = [] {
        QImage img(4, 4, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(std::lround(measureDpi / 0.0254)));
        img.setDotsPerMeterY(int(std::lround(measureDpi / 0.0254)));
        return img;
    }();
    return &device;
}

// A font at one size with its metrics, set up once (the font files are looked at).
struct Measured
{
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;   // of single-line texts already measured, px
    std::vector<double> advances = {};        // of the characters below U+0250 alone, px; -1 not yet known
    QHash<char16_t, double> punctuation = {};  // of the dashes, quotes and the euro sign alone
};

Measured &measured(const Font &f, double size)
{
    // A printout uses a few fonts: looked up by comparing, without building a key.
    struct Known
    {
        QString family;
        double size;
        bool bold, italic;
        Measured *m;
    };
    static std::vector<Known> all;
    for (const Known &k : all)
        if (k.size == size && k.bold == f.bold && k.italic == f.italic && k.family == f.family)
            return *k.m;
    QFont q(f.family);
    q.setPointSizeF(size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    QFont onDevice(q, measureDevice());
    all.push_back({f.family, size, f.bold, f.italic, new Measured{onDevice, QFontMetricsF(onDevice, measureDevice()), {}}});
    return *all.back().m;
}

double widthPx(Measured &m, const QString &text)
{
    auto it = m.widths.find(text);
    if (it != m.widths.end())
        return *it;
    double w = 0;
    for (const QString &line : text.split(u'\n'))
        w = std::max(w, m.metrics.horizontalAdvance(line));
    if (m.widths.size() > 20000)
        m.widths.clear();
    m.widths.insert(text, w);
    return w;
}

// Whether a line of text is at most `widthPx` wide. Measuring a line shapes it, which a long
// listing does for every record; the characters' own advances added up, with room for more
// than any kerning of a pair adds, answer most lines at once. Only characters that the Latin
// fonts hold and set one by one are added so (no tabs, no marks, nothing from other scripts).
bool fitsOneLine(Measured &m, const QString &line, double widthPx)
{
    // A line's height is more than the font's em: 0.15 of it is more than a pair is kerned apart.
    const double room = 0.15 * m.metrics.height();
    if (m.advances.empty())
        m.advances.assign(0x250, -1);
    double bound = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        // Latin letters and the punctuation of texts: dashes, quotes, the euro sign.
        const bool punctuation = (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205e) || u == 0x20ac;
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || (u >= 0x250 && !punctuation)) {
            bound = -1;
            break;
        }
        double &a = punctuation ? *m.punctuation.insert(u, m.punctuation.value(u, -1)) : m.advances[u];
        if (a < 0)
            a = m.metrics.horizontalAdvance(c);
        bound += a + room;
        if (bound > widthPx)
            break;
    }
    if (bound >= 0 && bound <= widthPx)
        return true;
    return m.metrics.horizontalAdvance(line) <= widthPx;
}

// The lines of `text` at a width: between words, inside a word only when it is wider alone.
QStringList breakLines(Measured &m, const QString &text, double widthPx)
{
    QStringList out;
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty() || fitsOneLine(m, paragraph, widthPx)) {
            out << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m.font, measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

// As the painter sets lines: each line's height, and the font's leading between lines.
double heightMm(Measured &m, int lines)
{
    return (lines * m.metrics.height() + std::max(0, lines - 1) * m.metrics.leading()) / pxPerMm;
}

} // namespace

double fontFloor(const Element &e, double size)
{
    const double floor = e.minFontSize ? *e.minFontSize : std::max(6.0, std::floor(size * 2 / 3 * 2) / 2);
    return std::min(floor, size);
}

FittedText fitText(const Font &font, const QString &text, double widthMm, double heightMmAvail,
                   double floorPt, bool wrap, bool grows)
{
    FittedText out{text, font.size, 0, false};
    if (text.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // No font database without a GUI application: a plain estimate of one line per line.
        out.heightMm = (text.count(u'\n') + 1) * font.size * 0.3528 * 1.2;
        return out;
    }
    out.measured = true;
    const double w = std::max(widthMm, 0.1) * pxPerMm;
    Measured *m = &measured(font, font.size);
    if (!wrap) {
        double width = widthPx(*m, text);
        if (width <= w) {
            out.heightMm = heightMm(*m, int(text.count(u'\n')) + 1);
            return out;
        }
        // The width grows with the size, nearly in proportion: start from the size that would
        // just fit, in half points, and go down while it is still too wide.
        double size = std::floor(font.size * w / width * 2) / 2;
        for (size = std::max(size, floorPt); size > floorPt; size -= 0.5) {
            m = &measured(font, size);
            if (widthPx(*m, text) <= w) break;
        }
        size = std::max(size, floorPt);
        m = &measured(font, size);
        out.fontSize = size;
        if (widthPx(*m, text) <= w) {
            out.heightMm = heightMm(*m, int(text.count(u'\n')) + 1);
            return out;
        }
        const QStringList lines = breakLines(*m, text, w);
        out.text = lines.join(u'\n');
        out.heightMm = heightMm(*m, int(lines.size()));
        return out;
    }
    QStringList lines = breakLines(*m, text, w);
    double size = font.size;
    while (!grows && heightMm(*m, int(lines.size())) > heightMmAvail + 1e-6 && size - 0.5 >= floorPt - 1e-9) {
        size -= 0.5;
        m = &measured(font, size);
        lines = breakLines(*m, text, w);
    }
    out.fontSize = size;
    out.text = lines.join(u'\n');
    out.heightMm = heightMm(*m, int(lines.size()));
    return out;
}

} // namespace omra::report
