// The printouts of the program: each registers its name, its layout and how it builds its
// records and named values; the menu entries and "omra print" run them through
// print::runPrintout, which finds the layout file and applies the print mode.
#pragma once

#include "platform/report/document.h"
#include "platform/report/engine.h"
#include "platform/report/printer.h"
#include "platform/report/record_source.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>

namespace omra::report {

// What a printout's builder gives back.
struct PrintJob
{
    std::shared_ptr<RecordSource> records;   // null: a layout of one empty record
    QVariantMap values;                      // named values, JavaScript globals of the layout
    QString layout;                          // a layout other than the printout's own (doklad3)
    bool nothingToPrint = false;             // the printout decided to print nothing, silently
    QString error;                           // a Slovak message: nothing is printed
    bool wrongOption = false;                // the error is an option's value that selects
                                             // nothing (omra print: status 2)
    QStringList notices;                     // status texts the window shows while it prints
                                             // ("Neviem..."); not faults
    std::shared_ptr<void> keepAlive;         // anything the records need to live (tables)
    QString precededBy;                      // a printout whose pages come first when the
                                             // batch command prints this one (a worksheet)
};

// What a printout is asked for.
struct PrintRequest
{
    QString programDir;       // layouts and images are found here
    QVariantMap options;      // "--name value" of the batch command, or what a dialog chose
    // The job the caller made with the printout's own builder from its typed input (the menu's
    // choices on the open year); empty: the printout builds from `options`.
    std::function<PrintJob()> prepared = {};
};

// An option a printout takes in "omra print NAME --name value".
struct PrintOption
{
    QString name;    // "register" for --register
    QString value;   // the word for its value in the help ("ÚČET")
    QString help;    // one Slovak line
};

struct Printout
{
    QString name;                 // "prehlad"
    QString title;                // "Stručný prehľad záznamov"
    QString layout;               // the standard layout's name, "prehlad"
    bool alwaysPreview = false;   // a preview whatever the print mode
    // For the layout editor's list: the fields and the named values the layout can use.
    QStringList fields;
    QStringList values;
    // The job from the request's options ("omra print"). A printout of a year (one that takes
    // --year) builds on the open year of the session its registry was installed with; installed
    // without one, it checks its options only and gives either the wrong one (wrongOption) or
    // that no year is open, so that a wrong option is refused before a year is opened.
    std::function<PrintJob(const PrintRequest &)> build;
    // What a field or named value holds, in the treasurer's words ("druh dokladu").
    QHash<QString, QString> descriptions = {};
    // What "omra print NAME" takes besides --pdf and --text; anything else is refused.
    QList<PrintOption> options = {};
    // The batch command lays it out whole before writing it (pages of PrintJob::precededBy
    // may come first); else a PDF alone is written page by page.
    bool laidOutWhole = false;
    // The layout editor's preview on the run's open year (empty: the preview has no data).
    std::function<PrintJob()> preview = {};
};

// The printouts by name. The program puts its registry together at start and hands it to
// whoever looks printouts up; there is no registry of the process.
class PrintoutRegistry
{
public:
    void add(Printout p) { m_all[p.name] = std::move(p); }
    const Printout *find(const QString &name) const;
    // Also by layout name: the printout that runs a given standard layout (for the editor).
    const Printout *findByLayout(const QString &layout) const;
    const std::map<QString, Printout> &all() const { return m_all; }

private:
    std::map<QString, Printout> m_all;
};

struct PrintOutcome
{
    bool ok = false;            // the document was made (it may still have messages)
    bool printed = false;       // it was handed to the printer side
    QStringList messages;       // errors and expression problems, Slovak, naming the layout
    bool wrongOption = false;   // PrintJob::wrongOption
    QStringList notices;        // the printout's status texts (PrintJob::notices)
    QString precededBy;         // PrintJob::precededBy
    Document document;
    // The pages laid out as they are shown, when they were asked for so (then `document` has
    // none).
    std::shared_ptr<PagedDocument> paged;
};

// The file of a layout by its name ("doklad" -> ".../layouts/doklad.xml").
using LayoutLocator = std::function<QString(const QString &layoutName)>;

// Builds the printout's records, reads the layout file `locate` names, and runs it. With a
// sink the pages go to it one by one and the outcome's document keeps none.
// The document's info takes the printout's title, the period of its named values (ved_od and
// ved_do or obdobie_od and obdobie_do, else nrocn or rok: the year) and their parish (farnost,
// nazov1 or nazov, or the record field udaje.farnost or udaje.nazov1); what they do not name
// stays as `info` gives it.
PrintOutcome makeDocument(const Printout &p, const PrintRequest &request, const LayoutLocator &locate,
                          PageSink *sink = nullptr, DocumentInfo info = {});

// The same, with the pages laid out as they are shown (PrintOutcome::paged); the first page is
// laid out at once, so that the outcome's messages tell what it reported. With `countFirst` the
// run goes on to its end first (keeping no pages, each told to it; it does not stop the run), and
// the messages are those of the whole run: for printing without a preview.
PrintOutcome makePagedDocument(const Printout &p, const PrintRequest &request, const LayoutLocator &locate,
                               DocumentInfo info = {}, const PageReport &countFirst = {});

// A printer that writes PDF files: the batch command's printer.
class PdfPrinter : public PrinterPort
{
public:
    explicit PdfPrinter(QString path) : m_path(std::move(path)) {}
    void preview(const Document &doc, bool) override { write(doc); }
    bool printWithDialog(const Document &doc) override { return write(doc); }
    bool printDirect(const Document &doc) override { return write(doc); }
    const QString &error() const { return m_error; }
    bool written() const { return m_written; }
    // Told each page written (see writePdf).
    PageReport progress;

private:
    bool write(const Document &doc);
    QString m_path, m_error;
    bool m_written = false;
};

} // namespace omra::report
