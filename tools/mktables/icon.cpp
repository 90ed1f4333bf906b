/*
 * Turns a line-based drawing description into images, and packs images into the bytes of an .ico
 * file. drawIcon reads the lines once, sorting them into a list of sizes and a list of commands,
 * then replays the commands on a fresh image for each size. The values of a command are checked
 * through Reader only while it is drawn, and the first bad one ends the work with a SourceError
 * naming its line. icoBytes takes finished images and builds the whole file in memory, leaving the
 * writing to its caller.
 */
#include "icon.h"
#include "source.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace omra::mktables {

namespace {

struct Command
{
    int line = 0;
    QStringList words;
};

// Checked access to the words of one command: index 0 is the command name, its values start at 1.
// It keeps references, so the path and the command must outlive it.
class Reader
{
public:
    Reader(const QString &path, const Command &c) : m_path(path), m_cmd(c) {}

    int count() const { return int(m_cmd.words.size()); }
    qreal number(int i) const
    {
        bool ok = false;
        const qreal v = word(i).toDouble(&ok);
        if (!ok)
            failAt(m_path, m_cmd.line, u"„%1“ nie je číslo"_s.arg(word(i)));
        return v;
    }
    // An invalid QColor stands for "none".
    QColor colour(int i) const
    {
        const QString w = word(i);
        if (w == u"none"_s)
            return QColor();
        static const QRegularExpression re(u"^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"_s);
        if (!re.match(w).hasMatch())
            failAt(m_path, m_cmd.line, u"„%1“ nie je farba #rrggbb, #aarrggbb ani none"_s.arg(w));
        return QColor::fromString(w);
    }
    // number() and colour() fetch their words here too, so a command that is too short ends in an
    // error naming it, not in an index past the end of the list.
    QString word(int i) const
    {
        if (i >= count())
            failAt(m_path, m_cmd.line, u"príkazu %1 chýbajú hodnoty"_s.arg(m_cmd.words.value(0)));
        return m_cmd.words[i];
    }
    [[noreturn]] void error(const QString &what) const { failAt(m_path, m_cmd.line, what); }

private:
    const QString &m_path;
    const Command &m_cmd;
};

// Takes the fill from the word at fillAt and the outline colour and width from the two after it.
// The pen is switched off explicitly when there is no outline, because the commands of an image
// share one painter and the pen of an earlier command would still be set. After an outline of
// "none" no width is read.
void setPenAndBrush(QPainter &p, const Reader &r, int fillAt)
{
    const QColor fill = r.colour(fillAt);
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (r.count() > fillAt + 1) {
        const QColor outline = r.colour(fillAt + 1);
        if (outline.isValid())
            p.setPen(QPen(outline, r.number(fillAt + 2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
    } else {
        p.setPen(Qt::NoPen);
    }
}

void draw(QPainter &p, const QString &path, const Command &c)
{
    const Reader r(path, c);
    const QString what = c.words[0];
    if (what == u"box"_s || what == u"ellipse"_s) {
        int at = 5;
        qreal radius = 0;
        // "round r" pushes the fill two words on: in "box 2 2 28 28 round 4 #ff0000" the radius is
        // word 6 and the fill word 7, while without it the fill is word 5.
        if (r.count() > 5 && r.word(5) == u"round"_s) {
            radius = r.number(6);
            at = 7;
        }
        setPenAndBrush(p, r, at);
        const QRectF rect(r.number(1), r.number(2), r.number(3), r.number(4));
        if (what == u"ellipse"_s)
            p.drawEllipse(rect);
        else if (radius > 0)
            p.drawRoundedRect(rect, radius, radius);
        else
            p.drawRect(rect);
    } else if (what == u"line"_s) {
        p.setPen(QPen(r.colour(5), r.number(6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.number(1), r.number(2)), QPointF(r.number(3), r.number(4)));
    } else if (what == u"polygon"_s) {
        // Only the name and the fill are handed over, so no outline is looked for; the next word
        // is already a point. The temporary command lives until the call returns, which is as long
        // as the Reader needs it.
        setPenAndBrush(p, Reader(path, Command{c.line, c.words.mid(0, 2)}), 1);
        QPolygonF poly;
        for (int i = 2; i < r.count(); ++i) {
            const QStringList xy = r.word(i).split(u',');
            bool okx = false, oky = false;
            if (xy.size() == 2)
                poly << QPointF(xy[0].toDouble(&okx), xy[1].toDouble(&oky));
            // A word that does not split into exactly two parts leaves both flags false and is
            // refused here as well.
            if (!okx || !oky)
                r.error(u"„%1“ nie je bod x,y"_s.arg(r.word(i)));
        }
        if (poly.size() < 3)
            r.error(u"mnohouholník potrebuje aspoň tri body"_s);
        p.drawPolygon(poly);
    } else {
        r.error(u"neznámy príkaz %1"_s.arg(what));
    }
}

} // namespace

QList<QImage> drawIcon(const QString &path, const QList<int> &only)
{
    const QStringList lines = readSourceLines(path);
    QList<int> sizes;
    QList<Command> commands;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        const QStringList words = t.split(u' ', Qt::SkipEmptyParts);
        if (words[0] == u"sizes"_s) {
            for (int k = 1; k < words.size(); ++k) {
                // toInt() gives 0 for a word that is not a number, so the range check refuses it
                // too.
                const int s = words[k].toInt();
                if (s < 1 || s > 256)
                    failAt(path, i + 1, u"veľkosť %1 nie je 1 až 256"_s.arg(words[k]));
                sizes.append(s);
            }
        } else {
            commands.append({i + 1, words});
        }
    }
    if (sizes.isEmpty())
        throw SourceError(u"%1: chýba riadok sizes"_s.arg(path));
    // The caller's sizes replace the listed ones, but the description must still have its sizes
    // line. They are not held to the limit of 256 above.
    if (!only.isEmpty())
        sizes = only;

    QList<QImage> images;
    for (int s : sizes) {
        QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 32-unit grid to the pixels of this size, outline widths included: at 48 the
        // factor is 1.5, so x = 10 lands on pixel 15.
        p.scale(s / 32.0, s / 32.0);
        for (const Command &c : commands)
            draw(p, path, c);
        // Painting has to be finished before the pixels are converted. The result has straight,
        // not premultiplied, alpha.
        p.end();
        images.append(img.convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

QByteArray icoBytes(const QList<QImage> &images)
{
    auto le16 = [](QByteArray &b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    auto le32 = [](QByteArray &b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };

    QList<QByteArray> bitmaps;
    for (const QImage &src : images) {
        const QImage img = src.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        QByteArray b;
        // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
        le32(b, 40);
        le32(b, quint32(w));
        le32(b, quint32(2 * h));
        le16(b, 1);
        le16(b, 32);
        le32(b, 0);
        // Mask rows hold one bit per pixel and are padded to 4 bytes: a width of 16 gives 4 bytes,
        // 48 gives 8.
        const int maskStride = ((w + 31) / 32) * 4;
        le32(b, quint32(w * h * 4 + maskStride * h));
        le32(b, 0);
        le32(b, 0);
        le32(b, 0);
        le32(b, 0);
        // Rows go bottom up, as a bitmap with a positive height stores them; the mask below must
        // keep the same order.
        for (int y = h - 1; y >= 0; --y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                b.append(char(qBlue(row[x])));
                b.append(char(qGreen(row[x])));
                b.append(char(qRed(row[x])));
                b.append(char(qAlpha(row[x])));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray mask(maskStride, '\0');
            const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            // A set bit marks a fully transparent pixel, the leftmost pixel being the highest bit:
            // x = 10 sets 0x20 in byte 1. Partly transparent pixels stay 0.
            for (int x = 0; x < w; ++x)
                if (qAlpha(row[x]) == 0)
                    mask[x / 8] = char(uchar(mask[x / 8]) | (0x80 >> (x % 8)));
            b.append(mask);
        }
        bitmaps.append(b);
    }

    QByteArray out;
    le16(out, 0);
    le16(out, 1);
    le16(out, quint16(images.size()));
    // The bitmaps start after the 6-byte header and one 16-byte entry per image, so with three
    // images the first is at 54. They are appended below in the order of the entries, which the
    // offsets rely on.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int w = images[i].width(), h = images[i].height();
        // One byte cannot hold 256, so the format writes that size as 0.
        out.append(char(w >= 256 ? 0 : w));
        out.append(char(h >= 256 ? 0 : h));
        out.append('\0');
        out.append('\0');
        le16(out, 1);
        le16(out, 32);
        le32(out, quint32(bitmaps[i].size()));
        le32(out, offset);
        offset += quint32(bitmaps[i].size());
    }
    for (const QByteArray &b : bitmaps)
        out.append(b);
    return out;
}

} // namespace omra::mktables
