// Writing PDF files.
#include "platform/report/pdf_writer.h"
#include "platform/core/file_errors.h"
#include "platform/core/files.h"

#include <cerrno>

#include "platform/report/pdf_font.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// Streams a Document, laid out in millimetres from the top left, into a PDF file in points from
// the bottom left. Writer puts out each page as it arrives, and images while the content of the
// page that first shows them is being built. Fonts, resources and the page tree wait for finish(),
// since the glyphs used are known only then; object numbers reserved beforehand let pages refer to
// them. PdfFileSink drives Writer through begin(), page() and end(), and commits the temporary
// file only if everything succeeded. A missing font travels as a NoFont exception to the sink or
// to writePdfDocument().
constexpr double ptPerMm = 72 / 25.4;

// Thrown by fontFor() when neither the requested font nor the default one can be embedded.
struct NoFont
{
};

// A number as PDF writes it: at most three decimals, no trailing zeros.
void num(QByteArray &out, double v)
{
    char buf[32];
    const double r = std::round(v * 1000) / 1000;
    // The comparison turns a negative zero into plain zero, so -0.0004 is written as "0" and not
    // "-0". Stripping zeros stops at the decimal point: 12.500 becomes "12.5", and 100.000 keeps
    // its own zeros as "100".
    int n = std::snprintf(buf, sizeof buf, "%.3f", r == 0 ? 0.0 : r);
    while (n > 0 && buf[n - 1] == '0') --n;
    if (n > 0 && buf[n - 1] == '.') --n;
    out.append(buf, n);
}

QByteArray compressed(const QByteArray &data)
{
    // qCompress gives a zlib stream behind four bytes of length.
    return qCompress(data, pdfCompressionLevel).mid(4);
}

// A hex string of UTF-16 with a byte order mark, which needs no escaping of brackets or
// backslashes: "Až" gives <FEFF0041017E>.
QByteArray textString(const QString &s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

class Writer
{
public:
    Writer(QFileDevice &file, const Document &frame) : f(&file), info(frame.info)
    {
        W = frame.paperSize.width() * ptPerMm;
        H = frame.paperSize.height() * ptPerMm;
        put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        catalog = reserve();
        pagesId = reserve();
        resources = reserve();
        infoId = reserve();
    }

    // A page, written at once (null: a blank page).
    void addPage(const Page *p)
    {
        // Building the content may write image objects of its own or throw NoFont, so it is done
        // before any object of this page is started.
        const QByteArray content = p ? pageContent(*p, H) : QByteArray();
        const int contentId = reserve();
        stream(contentId, "", content);
        const int pageId = reserve();
        QByteArray page = "<< /Type /Page /Parent " + ref(pagesId) + " /MediaBox [0 0 ";
        num(page, W);
        page += ' ';
        num(page, H);
        page += "] /Resources " + ref(resources) + " /Contents " + ref(contentId) + " >>";
        object(pageId, page);
        pageIds.push_back(pageId);
    }

    int pageCount() const { return int(pageIds.size()); }

    // The fonts and images the pages used, the page tree and the cross-reference table.
    QString finish()
    {
        if (pageIds.empty())
            addPage(nullptr);
        QByteArray fontDict = "<<", imageDict = "<<";
        for (size_t i = 0; i < fonts.size(); ++i)
            fontDict += " /F" + QByteArray::number(int(i)) + ' ' + ref(writeFont(*fonts[i]));
        for (const auto &[id, name] : images)
            imageDict += " /" + name + ' ' + ref(id);
        object(resources, "<< /ProcSet [/PDF /Text /ImageC] /Font " + fontDict + " >> /XObject " + imageDict + " >> >>");
        QByteArray kids = "<< /Type /Pages /Count " + QByteArray::number(int(pageIds.size())) + " /Kids [";
        for (int id : pageIds) kids += ref(id) + ' ';
        object(pagesId, kids + "] >>");
        // The language of the text and the title (not the file name) in the reader's title bar.
        QByteArray cat = "<< /Type /Catalog /Pages " + ref(pagesId);
        if (!info.language.isEmpty())
            cat += " /Lang " + textString(info.language);
        object(catalog, cat + " /ViewerPreferences << /DisplayDocTitle true >> >>");
        QByteArray about = "<< /Title " + textString(info.title.isEmpty() ? u"Omra"_s : info.title);
        if (!info.author.isEmpty())
            about += " /Author " + textString(info.author);
        if (!info.subject.isEmpty())
            about += " /Subject " + textString(info.subject);
        object(infoId, about + " /Creator (Omra) /Producer (Omra) /CreationDate (D:"
                           + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss"_s).toLatin1() + "Z) >>");
        const qint64 xref = written;
        QByteArray table = "xref\n0 " + QByteArray::number(int(offsets.size()) + 1) + "\n0000000000 65535 f \n";
        for (qint64 o : offsets)
            table += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
        put(table);
        put("trailer\n<< /Size " + QByteArray::number(int(offsets.size()) + 1) + " /Root " + ref(catalog) + " /Info "
            + ref(infoId) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        return ok ? QString() : error();
    }

private:
    QFileDevice *f = nullptr;
    DocumentInfo info;
    double W = 0, H = 0;
    int catalog = 0, pagesId = 0, resources = 0, infoId = 0;
    std::vector<int> pageIds;
    // Bytes handed to the file so far, the source of all offsets in the cross-reference table.
    qint64 written = 0;
    // Once false it stays false, and put() writes nothing more.
    bool ok = true;
    std::vector<qint64> offsets;   // by object number - 1
    // Held by pointer, so a reference to a font survives growth of the vector.
    std::vector<std::unique_ptr<PdfFont>> fonts;
    QHash<QString, int> fontIndex;   // family|bold|italic -> fonts
    // Object number and resource name, in the order the images were written.
    std::vector<std::pair<int, QByteArray>> images;
    // Object 0 marks a path that could not be read, so it is not tried again.
    QHash<QString, std::pair<int, QSize>> imageIds;   // path -> object, pixel size

    QString error() const { return u"Súbor %1 nemožno zapísať: %2"_s.arg(f->fileName(), fileDeviceReason(*f, errno)); }

    void put(const QByteArray &b)
    {
        if (!ok) return;
        if (f->write(b) != b.size()) ok = false;
        written += b.size();
    }
    // Numbers start at 1. The offset stays 0 until object() or stream() fills it in, so each
    // reserved number must be written before finish() builds the table.
    int reserve()
    {
        offsets.push_back(0);
        return int(offsets.size());
    }
    static QByteArray ref(int id) { return QByteArray::number(id) + " 0 R"; }
    void object(int id, const QByteArray &body)
    {
        // The offset must be recorded before the object's first byte is put out.
        offsets[size_t(id - 1)] = written;
        put(QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n");
    }
    void stream(int id, const QByteArray &dict, const QByteArray &data, bool compress = true)
    {
        const QByteArray body = compress ? compressed(data) : data;
        offsets[size_t(id - 1)] = written;
        // /Length is the size after compression, the bytes that really follow.
        put(QByteArray::number(id) + " 0 obj\n<< /Length " + QByteArray::number(body.size())
            + QByteArray(compress ? " /Filter /FlateDecode" : "") + (dict.isEmpty() ? QByteArray() : QByteArray(" ") + dict) + " >>\nstream\n");
        put(body);
        put("\nendstream\nendobj\n");
    }

    // Returns an index into fonts, which also forms the name /F in the content stream. A fallback
    // is filed under the requested key, so later texts in that font find it directly.
    int fontFor(const Font &font)
    {
        const QString key = font.family + u'|' + QChar(font.bold ? u'b' : u'-') + QChar(font.italic ? u'i' : u'-');
        auto it = fontIndex.find(key);
        if (it != fontIndex.end()) return *it;
        auto pf = std::make_unique<PdfFont>(font);
        if (!pf->valid()) {
            // A font that is not TrueType: the program's own font in its place.
            Font fallback = font;
            fallback.family = Font().family;
            pf = std::make_unique<PdfFont>(fallback);
            if (!pf->valid()) throw NoFont{};
        }
        fonts.push_back(std::move(pf));
        return fontIndex.insert(key, int(fonts.size()) - 1).value();
    }

    int writeFont(const PdfFont &font)
    {
        // A six-letter tag names the subset, as readers expect of a subset's name.
        static int serial = 0;
        QByteArray tag;
        // Base-26 digits, lowest first. The first call in the process, with one font, has v = 1 +
        // 7919 = 7920 and gives "QSLAAA". The serial runs on across documents.
        for (int v = ++serial + int(fonts.size()) * 7919, k = 0; k < 6; ++k, v /= 26) tag += char('A' + v % 26);
        const QByteArray name = tag + '+' + font.postScriptName().toLatin1();
        // All five numbers are taken first, because the objects refer to each other.
        const int type0 = reserve(), cid = reserve(), descriptor = reserve(), file = reserve(), cmap = reserve();
        const QByteArray sub = font.subset();
        // /Length1 is the font file's size before compression, unlike /Length.
        stream(file, "/Length1 " + QByteArray::number(sub.size()), sub);
        stream(cmap, "", font.toUnicode());
        QByteArray desc = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [";
        for (double v : font.bbox()) { num(desc, v); desc += ' '; }
        desc += "] /ItalicAngle ";
        num(desc, font.italicAngle());
        desc += " /Ascent ";
        num(desc, font.ascent());
        desc += " /Descent ";
        // PDF expects the descent below the baseline as a negative number, while the font keeps it
        // positive.
        num(desc, -font.descent());
        desc += " /CapHeight ";
        num(desc, font.ascent());
        desc += " /StemV 80 /FontFile2 " + ref(file) + " >>";
        object(descriptor, desc);
        // The identity mapping makes character ids equal glyph ids, which holds because subset()
        // does not renumber glyphs.
        object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                        + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                        + ref(descriptor) + " /CIDToGIDMap /Identity /W " + font.widths() + " >>");
        // Identity-H reads two bytes per character, matching the four hex digits run() writes for
        // each glyph.
        object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
                          + ref(cid) + "] /ToUnicode " + ref(cmap) + " >>");
        return type0;
    }

    // The image of a file as an XObject (once per file); none when it cannot be read.
    const std::pair<int, QSize> *image(const QString &path)
    {
        auto it = imageIds.find(path);
        // The pointer leads into the hash and holds until the next image is inserted.
        if (it != imageIds.end()) return it->first ? &*it : nullptr;
        QImage img(path);
        if (img.isNull()) { imageIds.insert(path, {0, {}}); return nullptr; }
        // On white paper: a transparent part is white.
        QImage rgb(img.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read.
            QPainter p(&rgb);
            p.drawImage(0, 0, img);
        }
        QByteArray pixels;
        pixels.reserve(rgb.width() * rgb.height() * 3);
        // Scan lines are padded to four bytes, which PDF does not expect: at a width of 5, 15
        // bytes are taken from a line of 16.
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        const int id = reserve();
        stream(id, "/Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height "
                       + QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels);
        images.emplace_back(id, "Im" + QByteArray::number(int(images.size())));
        return &*imageIds.insert(path, {id, rgb.size()});
    }

    // Greedy breaking at blanks, for a text the engine could not measure (no font database).
    QStringList wrapped(PdfFont &font, double size, const QString &text, double widthPt)
    {
        QStringList out;
        for (const QString &para : text.split(u'\n')) {
            QString line;
            for (const QString &word : para.split(u' ')) {
                const QString tryLine = line.isEmpty() ? word : line + u' ' + word;
                // A word that alone is wider than the box still gets a line, and sticks out.
                // Widths are thousandths of the font size: 5000 at 10 pt is 50 pt.
                if (!line.isEmpty() && font.run(tryLine).width * size / 1000 > widthPt) {
                    out << line;
                    line = word;
                } else {
                    line = tryLine;
                }
            }
            // Also runs for an empty paragraph, so blank lines keep their height.
            out << line;
        }
        return out;
    }

    QByteArray pageContent(const Page &page, double H)
    {
        QByteArray c;
        c.reserve(int(page.items.size()) * 48);
        double lineWidth = -1;
        bool dashed = false, gray = false;
        auto setStroke = [&](double w, bool dash, bool isGray) {
            if (w != lineWidth) { num(c, w); c += " w\n"; lineWidth = w; }
            if (dash != dashed) {
                if (dash) { c += '['; num(c, 3 * ptPerMm); c += ' '; num(c, 2 * ptPerMm); c += "] 0 d\n"; }
                else c += "[] 0 d\n";
                dashed = dash;
            }
            if (isGray != gray) { c += isGray ? "0.5 G\n" : "0 G\n"; gray = isGray; }
        };
        // A colour as the operator `op` sets it ("rg" for filling, "RG" for stroking).
        auto colour = [&](const QColor &q, const char *op) {
            num(c, q.redF()); c += ' '; num(c, q.greenF()); c += ' '; num(c, q.blueF()); c += ' ';
            c += op; c += '\n';
        };
        for (const DrawItem &it : page.items) {
            const QRectF r(it.rect.x() * ptPerMm, it.rect.y() * ptPerMm, it.rect.width() * ptPerMm, it.rect.height() * ptPerMm);
            switch (it.kind) {
            case DrawItem::Kind::Text: {
                if (it.text.isEmpty()) break;
                const int fi = fontFor(it.font);
                PdfFont &font = *fonts[size_t(fi)];
                const double size = it.font.size;
                const QStringList lines = it.wrap ? wrapped(font, size, it.text, r.width()) : it.text.split(u'\n');
                const double ascent = font.ascent() * size / 1000, height = (font.ascent() + font.descent()) * size / 1000;
                const double gap = font.lineGap() * size / 1000;
                const double total = lines.size() * height + (lines.size() - 1) * gap;
                double top = r.top();
                if (it.valign == VAlign::Middle) top += (r.height() - total) / 2;
                else if (it.valign == VAlign::Bottom) top += r.height() - total;
                c += "BT /F" + QByteArray::number(fi) + ' ';
                num(c, size);
                c += " Tf\n";
                for (int i = 0; i < lines.size(); ++i) {
                    const PdfFont::Run &run = font.run(lines[i]);
                    const double w = run.width * size / 1000;
                    double x = r.left();
                    if (it.align == HAlign::Right) x = r.right() - w;
                    else if (it.align == HAlign::Center) x = r.left() + (r.width() - w) / 2;
                    c += "1 0 0 1 ";
                    num(c, x);
                    c += ' ';
                    num(c, H - (top + ascent + i * (height + gap)));
                    c += " Tm " + run.hex + " Tj\n";
                }
                c += "ET\n";
                break;
            }
            case DrawItem::Kind::Line: {
                setStroke(std::max(it.penWidth, 0.1) * ptPerMm, it.dashed, false);
                if (it.color.isValid()) { c += "q "; colour(it.color, "RG"); }
                num(c, r.left()); c += ' '; num(c, H - r.top()); c += " m ";
                num(c, r.right()); c += ' '; num(c, H - r.bottom()); c += " l S\n";
                if (it.color.isValid()) c += "Q\n";
                break;
            }
            case DrawItem::Kind::Box: {
                if (it.fill.isValid()) {
                    c += "q ";
                    colour(it.fill, "rg");
                    num(c, r.left()); c += ' '; num(c, H - r.bottom()); c += ' ';
                    num(c, r.width()); c += ' '; num(c, r.height()); c += " re f Q\n";
                    if (it.penWidth <= 0)
                        break;
                }
                setStroke(std::max(it.penWidth, 0.1) * ptPerMm, false, false);
                if (it.color.isValid()) { c += "q "; colour(it.color, "RG"); }
                num(c, r.left()); c += ' '; num(c, H - r.bottom()); c += ' ';
                num(c, r.width()); c += ' '; num(c, r.height()); c += " re S\n";
                if (it.color.isValid()) c += "Q\n";
                break;
            }
            case DrawItem::Kind::Image: {
                const auto *img = image(it.imagePath);
                if (!img) {
                    // As on the screen: a grey dashed frame where the missing image would be.
                    setStroke(0.2 * ptPerMm, true, true);
                    num(c, r.left()); c += ' '; num(c, H - r.bottom()); c += ' ';
                    num(c, r.width()); c += ' '; num(c, r.height()); c += " re S\n";
                    break;
                }
                const QSizeF s = QSizeF(img->second).scaled(r.size(), Qt::KeepAspectRatio);
                QByteArray name;
                for (const auto &[id, n] : images)
                    if (id == img->first) name = n;
                c += "q ";
                num(c, s.width()); c += " 0 0 "; num(c, s.height()); c += ' ';
                num(c, r.left()); c += ' '; num(c, H - r.top() - s.height());
                c += " cm /" + name + " Do Q\n";
                break;
            }
            }
        }
        return c;
    }
};

} // namespace

QString pdfStoppedMessage(const QString &path)
{
    return u"Zápis bol zastavený, súbor %1 sa nezapísal."_s.arg(path);
}

QString writePdfDocument(const Document &doc, const QString &path, const PageReport &progress)
{
    PdfFileSink sink(path);
    sink.progress = progress;
    sink.m_throwNoFont = true;   // the caller writes through Qt's engine instead
    try {
        sink.begin(doc);
        for (const Page &p : doc.pages)
            sink.page(p);
        sink.end(doc.messages, false);
    } catch (const NoFont &) {
        return u"no font"_s;
    }
    return sink.error();
}

// The output: a new file put in place when whole (QSaveFile), or a device or pipe written to
// as it is.
struct PdfFileSink::State
{
    std::unique_ptr<QFileDevice> output;
    std::unique_ptr<Writer> writer;
    explicit State(const QString &path)
    {
        if (isSpecialFile(path))
            output = std::make_unique<QFile>(path);
        else
            output = std::make_unique<QSaveFile>(path);
    }
    QFileDevice &file() { return *output; }
    void cancel()
    {
        if (auto *save = qobject_cast<QSaveFile *>(output.get()))
            save->cancelWriting();
        else
            output->close();
    }
    bool commit()
    {
        if (auto *save = qobject_cast<QSaveFile *>(output.get()))
            return save->commit();
        // The last write and the close tell whether everything arrived.
        const bool flushed = output->flush();
        output->close();
        return flushed && output->error() == QFileDevice::NoError;
    }
};

PdfFileSink::PdfFileSink(QString path) : m_path(std::move(path)) {}
// Defined here because the header knows State only by name, and deleting it needs the full type.
PdfFileSink::~PdfFileSink() = default;

void PdfFileSink::begin(const Document &frame)
{
    m_state = std::make_unique<State>(m_path);
    if (!m_state->file().open(QIODevice::WriteOnly)) {
        m_error = u"Súbor %1 nemožno zapísať: %2"_s.arg(m_path, fileDeviceReason(m_state->file(), errno));
        return;
    }
    m_state->writer = std::make_unique<Writer>(m_state->file(), frame);
}

void PdfFileSink::page(const Page &page)
{
    if (!m_state || !m_state->writer || !m_error.isEmpty())
        return;
    try {
        m_state->writer->addPage(&page);
        ++m_pages;
        if (progress && !progress(m_pages))
            m_error = pdfStoppedMessage(m_path);   // end() then leaves no file
    } catch (const NoFont &) {
        if (m_throwNoFont) throw;
        m_error = u"Súbor %1 nemožno zapísať: v systéme nie je písmo TrueType, ktoré by sa dalo vložiť."_s.arg(m_path);
    }
}

void PdfFileSink::end(const QStringList &, bool stopped)
{
    if (!m_state || !m_state->writer || !m_error.isEmpty() || stopped) {
        // A print that was stopped leaves no half file behind.
        if (m_state) m_state->cancel();
        return;
    }
    try {
        m_error = m_state->writer->finish();
    } catch (const NoFont &) {
        if (m_throwNoFont) throw;
        m_error = u"Súbor %1 nemožno zapísať: v systéme nie je písmo TrueType, ktoré by sa dalo vložiť."_s.arg(m_path);
    }
    if (!m_error.isEmpty()) {
        m_state->cancel();
        return;
    }
    if (!m_state->commit())
        m_error = u"Súbor %1 nemožno zapísať: %2"_s.arg(m_path, fileDeviceReason(m_state->file(), errno));
    m_written = m_error.isEmpty();
}

} // namespace omra::report
