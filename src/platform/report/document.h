// A paginated printout: pages of draw items in millimetres, drawn by one renderer on any device.
#pragma once

#include "platform/report/layout.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace omra::report {

struct DrawItem
{
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    // From the page's top-left corner, in mm. A line runs from rect.topLeft() to
    // rect.bottomRight() (width or height may be 0 or negative).
    QRectF rect;
    QString text;              // Text
    Font font;                 // Text
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;
    double penWidth = 0.2;     // Line, Box (mm)
    bool dashed = false;       // Line
    QColor color;              // Line, Box: the stroke's colour (invalid: black)
    QColor fill;               // Box: filled with it (invalid: not filled); with penWidth 0, no frame
    QString imagePath;         // Image: absolute path
    QString element;           // the name of the layout element it comes from, if it has one
};

struct Page
{
    std::vector<DrawItem> items;
};

// What a PDF says of itself, for a reader's title bar, its document properties and a screen
// reader; empty parts are left out.
struct DocumentInfo
{
    QString title;                  // the printout's Slovak title ("Zbierky")
    QString author;                 // the parish
    QString subject;                // the period ("Rok 2025", "Obdobie 01.03.2025 – 30.06.2025")
    QString language = QStringLiteral("sk-SK");
};

struct Document
{
    QString title;                  // the layout's name
    DocumentInfo info;
    QSizeF paperSize{210, 297};     // mm, as printed
    bool landscape = false;
    std::vector<Page> pages;
    // What went wrong while the layout ran (expression errors, missing images), in Slovak,
    // each naming the layout and the element. Empty when all went well.
    QStringList messages;
    // The run was stopped (it took too long): the pages are not whole and are not printed.
    bool stopped = false;
};

// Told each page written or printed, the number done so far; false stops the work before
// anything leaves it (no file is written, nothing is sent to the printer).
using PageReport = std::function<bool(int pagesDone)>;

// The text of work stopped that way.
QString pdfStoppedMessage(const QString &path);

// Where the pages of a run go, each as soon as it is complete, so that a long print need not
// hold all its pages at once (see runLayout with a sink).
class PageSink
{
public:
    virtual ~PageSink() = default;
    // The document's title, paper and orientation, before any page.
    virtual void begin(const Document &frame) = 0;
    virtual void page(const Page &page) = 0;
    // After the last page: the run's messages, and whether it was stopped (its pages are not
    // whole and must not be printed).
    virtual void end(const QStringList &messages, bool stopped) = 0;
};

} // namespace omra::report
