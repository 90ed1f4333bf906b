// Drawing pages of a Document.
#include "platform/report/renderer.h"
#include "platform/core/file_errors.h"
#include "platform/core/files.h"

#include <cerrno>

#include "platform/report/pdf_writer.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSaveFile>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

// Paints the pages of a Document, whose measures are in millimetres, onto any paint device.
// drawPage does all the drawing here; the image and Qt PDF paths only prepare a device of the
// right size and resolution and call it. PDF output first goes to writePdfDocument and comes to
// Qt's engine only when that reports that it has no font.
static QFont fontFor(const Font &f, QPaintDevice *device)
{
    QFont q(f.family);
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    return QFont(q, device);
}

void drawPage(QPainter &p, const Document &doc, int index, double dpi, QPointF origin)
{
    if (index < 0 || index >= int(doc.pages.size()))
        return;
    drawPage(p, doc.pages[size_t(index)], dpi, origin);
}

void drawPage(QPainter &p, const Page &page, double dpi, QPointF origin)
{
    const double k = dpi / 25.4;
    auto px = [&](QPointF mm) { return origin + mm * k; };
    auto rect = [&](const QRectF &mm) { return QRectF(px(mm.topLeft()), mm.size() * k); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawItem &it : page.items) {
        switch (it.kind) {
        case DrawItem::Kind::Text: {
            if (it.text.isEmpty()) break;
            p.setFont(fontFor(it.font, p.device()));
            p.setPen(Qt::black);
            int flags = it.align == HAlign::Center ? Qt::AlignHCenter : it.align == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
            flags |= it.valign == VAlign::Middle ? Qt::AlignVCenter : it.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
            if (it.wrap) flags |= Qt::TextWordWrap;
            // Unclipped: the engine has fitted the text into its element, and a text that does
            // not fit even so is printed whole rather than cut.
            p.drawText(rect(it.rect), flags, it.text);
            break;
        }
        case DrawItem::Kind::Line:
        case DrawItem::Kind::Box: {
            if (it.kind == DrawItem::Kind::Box && it.fill.isValid())
                p.fillRect(rect(it.rect), it.fill);
            if (it.kind == DrawItem::Kind::Box && it.fill.isValid() && it.penWidth <= 0)
                break;
            QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
            pen.setWidthF(std::max(it.penWidth * k, 0.5));
            pen.setCapStyle(Qt::FlatCap);
            if (it.dashed) {
                // Dashes of 3 mm with gaps of 2 mm, in units of the pen's width.
                const double w = pen.widthF();
                pen.setDashPattern({3 * k / w, 2 * k / w});
            }
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (it.kind == DrawItem::Kind::Line)
                p.drawLine(px(it.rect.topLeft()), px(it.rect.bottomRight()));
            else
                p.drawRect(rect(it.rect));
            break;
        }
        case DrawItem::Kind::Image: {
            // Read once, and again when the file has changed (a new logo).
            static QHash<QString, QImage> cache;
            const QString key = it.imagePath + u'|' + QString::number(QFileInfo(it.imagePath).lastModified().toMSecsSinceEpoch());
            auto found = cache.find(key);
            if (found == cache.end())
                found = cache.insert(key, QImage(it.imagePath));
            const QRectF r = rect(it.rect);
            if (found->isNull()) {
                QPen pen(Qt::gray);
                pen.setStyle(Qt::DashLine);
                p.setPen(pen);
                p.drawRect(r);
                break;
            }
            QSizeF s = QSizeF(found->size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), *found);
            break;
        }
        }
    }
    p.restore();
}

QImage renderPageImage(const Document &doc, int index, double dpi)
{
    static const Page blank;
    return renderPageImage(index >= 0 && index < int(doc.pages.size()) ? doc.pages[size_t(index)] : blank, doc.paperSize, dpi);
}

QImage renderPageImage(const Page &page, QSizeF paperSize, double dpi)
{
    const QSize size(int(std::lround(paperSize.width() / 25.4 * dpi)),
                     int(std::lround(paperSize.height() / 25.4 * dpi)));
    QImage img(size, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    drawPage(p, page, dpi);
    return img;
}

bool writePng(const Document &doc, int index, const QString &path, double dpi)
{
    return renderPageImage(doc, index, dpi).save(path, "PNG");
}

// Through Qt's PDF engine: for a system without a TrueType font to embed.
static QString writePdfWithQt(const Document &doc, const QString &path, const PageReport &progress)
{
    // A device or pipe is written to as it is; a file is put in place when whole.
    std::unique_ptr<QFileDevice> out;
    if (isSpecialFile(path))
        out = std::make_unique<QFile>(path);
    else
        out = std::make_unique<QSaveFile>(path);
    QFileDevice &file = *out;
    if (!file.open(QIODevice::WriteOnly))
        return u"Súbor %1 nemožno zapísať: %2"_s.arg(path, fileDeviceReason(file, errno));
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(doc.info.title.isEmpty() ? doc.title : doc.info.title);
        pdf.setCreator(u"Omra"_s);
        pdf.setResolution(1200);
        // The paper in portrait with the orientation given separately, as printers expect it.
        const QSizeF portrait = doc.landscape ? doc.paperSize.transposed() : doc.paperSize;
        pdf.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter), doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&pdf))
            return u"Súbor %1 nemožno zapísať."_s.arg(path);
        const int n = std::max<int>(1, int(doc.pages.size()));
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                pdf.newPage();
            drawPage(p, doc, i, pdf.resolution());
            if (progress && !progress(i + 1)) {
                p.end();
                if (auto *save = qobject_cast<QSaveFile *>(out.get()))
                    save->cancelWriting();
                return pdfStoppedMessage(path);
            }
        }
        p.end();
    }
    auto *save = qobject_cast<QSaveFile *>(&file);
    const bool written = save ? save->commit() : file.flush() && (file.close(), file.error() == QFileDevice::NoError);
    if (!written)
        return u"Súbor %1 nemožno zapísať: %2"_s.arg(path, fileDeviceReason(file, errno));
    return {};
}

QString writePdf(const Document &doc, const QString &path, const PageReport &progress)
{
    const QString err = writePdfDocument(doc, path, progress);
    return err == u"no font"_s ? writePdfWithQt(doc, path, progress) : err;
}

} // namespace omra::report
