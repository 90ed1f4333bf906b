#include "platform/core/shipped_files.h"
#include "platform/report/document_text.h"
#include "platform/report/printouts.h"
#include "platform/ui/scripted_ui.h"
#include "print/form_customization.h"
#include "print/printing.h"
#include "shell/program_lock.h"
#include "support/omra_process.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace omra::report;
using namespace omra::print;
using namespace Qt::Literals::StringLiterals;
using omra::testing::OmraRun;
using omra::testing::runOmraIn;

namespace {

// Records what reached the printer side.
struct FakePrinter : PrinterPort
{
    // One entry per call, in order, so comparing the whole list also proves that nothing else was
    // called.
    QStringList calls;
    QString lastText;
    void preview(const Document &d, bool withDialog) override
    {
        calls << (withDialog ? u"preview+dialog"_s : u"preview"_s);
        remember(d);
    }
    bool printWithDialog(const Document &d) override { calls << u"dialog"_s; remember(d); return true; }
    bool printDirect(const Document &d) override { calls << u"direct"_s; remember(d); return true; }
    // Joins the texts of the first page only. It reads page 0 without asking, so every document
    // that reaches this printer must have at least one page, even an empty one.
    void remember(const Document &d)
    {
        lastText.clear();
        for (const auto &it : d.pages.at(0).items) lastText += it.text;
    }
};

// Creates the missing parent folders and replaces a file that is already there, which is how the
// tests simulate an edited copy. The file is closed on return, so the next read sees the full
// content. A failed ASSERT leaves only this helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Builds a layout whose only field prints the given text followed by the job's nadpis value:
// "standard" with the default "!" comes out as "standard!". The text goes unescaped into a quoted
// expression inside an XML attribute, so it must hold no quotes and no markup characters.
QByteArray layoutSaying(const char *text)
{
    return QByteArray("<layout><band type=\"title\" height=\"5\"><field width=\"150\" expression=\"'") + text + "' + nadpis\"/></band></layout>";
}

// Makes a printout whose job carries a single value, nadpis, taken from the request's options or
// "!" when they don't give it. It has no records, so what is printed depends on the layout alone.
Printout printout(const QString &name, const QString &layout)
{
    Printout p;
    p.name = name;
    p.layout = layout;
    p.build = [](const PrintRequest &r) {
        PrintJob j;
        j.values = {{u"nadpis"_s, r.options.value(u"nadpis"_s, u"!"_s)}};
        return j;
    };
    return p;
}

} // namespace

TEST(PrintModes, EachModeLeadsWhereItSays)
{
    Document doc;
    // The fake printer reads page 0, so the document needs one, although its content plays no part
    // here.
    doc.pages.emplace_back();
    // Each row holds the stored setting, the flag that forces a preview, and the single call
    // expected. With the flag set, mode 4 turns from "direct" into "preview", while mode 3 turns
    // from "dialog" into "preview+dialog".
    const struct { int stored; bool always; const char16_t *call; } cases[] = {
        {1, false, u"preview+dialog"}, {2, false, u"preview"}, {3, false, u"dialog"}, {4, false, u"direct"},
        // An unset or damaged setting asks most.
        {0, false, u"preview+dialog"}, {7, false, u"preview+dialog"},
        // The denomination lists always show a preview; printing from it asks in modes 1 and 3.
        {1, true, u"preview+dialog"}, {2, true, u"preview"}, {3, true, u"preview+dialog"}, {4, true, u"preview"},
    };
    for (const auto &c : cases) {
        FakePrinter p;
        sendToPrinter(doc, printModeFrom(c.stored), p, c.always);
        EXPECT_EQ(p.calls, QStringList{QString::fromUtf16(c.call)}) << c.stored << " " << c.always;
    }
    EXPECT_EQ(printModeText(PrintMode::Direct), u"hneď tlačiť"_s);
}

TEST(PrintLayouts, UsersCopyWinsAndFactoryCopyIsMadeOnce)
{
    QTemporaryDir dir;
    const QString prog = dir.path();
    writeFile(prog + u"/layouts/prehlad.xml"_s, layoutSaying("standard"));
    writeFile(prog + u"/layouts/prehla2.xml"_s, layoutSaying("standard2"));
    writeFile(prog + u"/tlac0/prehlad_.xml"_s, layoutSaying("factory"));
    const Printout overview = printout(u"prehlad"_s, u"prehlad"_s);
    const Printout withDates = printout(u"prehla2"_s, u"prehla2"_s);
    // The options are empty, so every text printed with this request ends in the default "!".
    const PrintRequest req{prog, {}, {}};

    FakePrinter p;
    runPrintout(overview, req, PrintMode::Direct, p);
    // The factory copy already lies in tlac0 here, yet the standard layout is printed: tlac0 is
    // only the source for new copies and is not searched when printing.
    EXPECT_EQ(p.lastText, u"standard!"_s);   // no copy in tlac yet

    const auto &forms = omra::print::customizableForms();
    ASSERT_EQ(forms.size(), 12u);   // the program's ten and the two tax-return worksheets
    const auto form = std::find_if(forms.begin(), forms.end(), [](const auto &f) { return f.label == u"Prehľad"_s; });
    ASSERT_NE(form, forms.end());
    // Copies tlac0/prehlad_.xml to tlac/prehlad_.xml. From here on the same printout with the same
    // request finds that copy first, so its text changes from "standard!" to "factory!".
    const CopyResult made = omra::print::prepareFormForEditing(prog, *form);
    ASSERT_EQ(made.error, QString());
    EXPECT_EQ(made.path, prog + u"/tlac/prehlad_.xml"_s);

    runPrintout(overview, req, PrintMode::Direct, p);
    EXPECT_EQ(p.lastText, u"factory!"_s);
    // The overview with date selection has its own layout and is not affected.
    runPrintout(withDates, req, PrintMode::Direct, p);
    EXPECT_EQ(p.lastText, u"standard2!"_s);

    // The user edits the copy; a second press opens it without overwriting it.
    writeFile(made.path, layoutSaying("mine"));
    // Only the path is compared here; that the content survived shows in the next print, which
    // must say "mine!" and not "factory!".
    EXPECT_EQ(omra::print::prepareFormForEditing(prog, *form).path, made.path);
    runPrintout(overview, req, PrintMode::Direct, p);
    EXPECT_EQ(p.lastText, u"mine!"_s);

    // Deleting the copy brings the standard layout back.
    QFile::remove(made.path);
    runPrintout(overview, req, PrintMode::Direct, p);
    EXPECT_EQ(p.lastText, u"standard!"_s);
}

// An installed program: the standard layouts and the factory copies are read where they were
// installed, the user's copies are made and kept in the user's folder; a newer version's
// factory copy changes no copy the user has.
TEST(PrintLayouts, ShippedLayoutsApartFromTheUsersFolder)
{
    QTemporaryDir shipped, user;
    writeFile(shipped.path() + u"/layouts/prehlad.xml"_s, layoutSaying("standard"));
    writeFile(shipped.path() + u"/tlac0/prehlad_.xml"_s, layoutSaying("factory"));
    omra::setShippedFilesDir(shipped.path());
    // The shipped folder is a process-wide setting. The destructor resets it even when an ASSERT
    // leaves the test early, and since this object is declared after the temporary folders, it
    // does so before they are deleted. Without it, later tests would look for layouts in a folder
    // that is gone.
    struct Restore { ~Restore() { omra::setShippedFilesDir({}); } } restore;
    const Printout overview = printout(u"prehlad"_s, u"prehlad"_s);
    // The request names the user's folder, which has no layouts of its own, so the "standard!"
    // below can only come from the shipped folder.
    const PrintRequest req{user.path(), {}, {}};

    FakePrinter p;
    EXPECT_TRUE(runPrintout(overview, req, PrintMode::Direct, p).ok);
    EXPECT_EQ(p.lastText, u"standard!"_s);
    const CopyResult made = prepareCustomCopy(user.path(), u"prehlad_"_s);
    ASSERT_EQ(made.error, QString());
    EXPECT_EQ(made.path, user.path() + u"/tlac/prehlad_.xml"_s);
    writeFile(made.path, layoutSaying("mine"));

    writeFile(shipped.path() + u"/tlac0/prehlad_.xml"_s, layoutSaying("factory of the next version"));
    // The factory file has just changed, but a copy exists, so the call only returns its path. The
    // print after it still says "mine!".
    EXPECT_EQ(prepareCustomCopy(user.path(), u"prehlad_"_s).path, made.path);
    runPrintout(overview, req, PrintMode::Direct, p);
    EXPECT_EQ(p.lastText, u"mine!"_s);
    // Making and using the copy must not write into the installed folder, which may be read-only
    // for the user.
    EXPECT_FALSE(QFileInfo::exists(shipped.path() + u"/tlac"_s));
}

TEST(PrintLayouts, FailuresAreNamedAndNothingIsPrinted)
{
    QTemporaryDir dir;
    const QString prog = dir.path();
    // The folder is still empty, so there is no tlac0 file to copy. The result then has an empty
    // path and an error naming the copy, and no half-made file is left in tlac.
    const CopyResult missing = prepareCustomCopy(prog, u"dennik1_"_s);
    EXPECT_TRUE(missing.path.isEmpty());
    EXPECT_TRUE(missing.error.contains(u"dennik1_"_s)) << missing.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prog + u"/tlac/dennik1_.xml"_s));
    // From "Úprava formulárov" the message names the button the treasurer pressed.
    const auto &forms = omra::print::customizableForms();
    const auto left = std::find_if(forms.begin(), forms.end(), [](const auto &f) { return f.copyName == u"dennik1_"_s; });
    ASSERT_NE(left, forms.end());
    const CopyResult fromDialog = omra::print::prepareFormForEditing(prog, *left);
    EXPECT_TRUE(fromDialog.error.contains(u"„Denník - ľavá strana“"_s)) << fromDialog.error.toStdString();
    EXPECT_TRUE(fromDialog.error.contains(u"tlac0/dennik1_.xml"_s)) << fromDialog.error.toStdString();

    FakePrinter p;
    // There is neither a standard layout nor a copy under this name. The run has to stop before
    // the printer and give exactly one message, with the name of the file it looked for.
    PrintOutcome o = runPrintout(printout(u"dennik1"_s, u"dennik1"_s), {prog, {}, {}}, PrintMode::Direct, p);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(p.calls.isEmpty());
    ASSERT_EQ(o.messages.size(), 1);
    EXPECT_TRUE(o.messages[0].contains(u"dennik1.xml"_s)) << o.messages[0].toStdString();

    writeFile(prog + u"/layouts/zly.xml"_s, "<layout><band type=\"detail\"/></layout>");
    // This layout exists but its band has no height, so it fails while being read, not while being
    // found.
    o = runPrintout(printout(u"zly"_s, u"zly"_s), {prog, {}, {}}, PrintMode::Direct, p);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.messages.value(0).contains(u"potrebuje atribút \"height\""_s)) << o.messages.value(0).toStdString();

    // No layout "x" exists either. Because the build error is the only message expected, the test
    // also fixes that a failed job ends the run without a second complaint about the layout.
    Printout failing = printout(u"x"_s, u"x"_s);
    failing.build = [](const PrintRequest &) { PrintJob j; j.error = u"Nie je otvorený rok."_s; return j; };
    o = runPrintout(failing, {prog, {}, {}}, PrintMode::Direct, p);
    EXPECT_EQ(o.messages, QStringList{u"Nie je otvorený rok."_s});
    // The same fake printer served all three failed runs, so an empty list here covers each of
    // them.
    EXPECT_TRUE(p.calls.isEmpty());
}

TEST(PrintCommand, WritesPdfOfARegisteredPrintoutOrReportsWhy)
{
    omra::testing::ProgramFixture fx(0);   // a program folder of its own, not the build's
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"u.pdf"_s);
    OmraRun r = runOmraIn(fx.root(), {u"print"_s, u"ukazka"_s, u"--pdf"_s, pdf, u"--riadky"_s, u"80"_s});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"3 strany"_s)) << r.out.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");

    r = runOmraIn(fx.root(), {u"print"_s, u"neexistuje"_s, u"--pdf"_s, dir.filePath(u"n.pdf"_s)});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(u"Neznáma zostava: neexistuje"_s)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"n.pdf"_s)));

    // A file that cannot be written is told with its reason in Slovak, not in the system's English.
    const QString nowhere = dir.filePath(u"chyba/u.pdf"_s);
    r = runOmraIn(fx.root(), {u"print"_s, u"ukazka"_s, u"--pdf"_s, nowhere});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(u"Súbor %1 nemožno zapísať: súbor alebo priečinok neexistuje"_s.arg(nowhere))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"No such file"_s));

    // A device that takes no byte (a node of its own like /dev/full, where one can be made): the
    // writes are checked to the last, and the device is written to, never replaced by a file.
    const QString full = dir.filePath(u"full"_s);
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        for (const QString &option : {u"--pdf"_s, u"--text"_s}) {
            r = runOmraIn(fx.root(), {u"print"_s, u"ukazka"_s, option, full});
            EXPECT_EQ(r.code, 1) << option.toStdString() << ": " << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(u"na disku nie je dosť voľného miesta"_s)) << option.toStdString() << ": " << r.err.toStdString();
            EXPECT_FALSE(QFileInfo(full).isFile()) << option.toStdString();
        }
        // The standard output on such a device: the command's last write is checked too.
        for (const QStringList &command : {QStringList{u"print"_s, u"ukazka"_s, u"--text"_s, u"-"_s}, QStringList{u"help"_s}}) {
            QProcess p;
            p.setWorkingDirectory(fx.root());
            p.setStandardOutputFile(full);
            p.start(QStringLiteral(OMRA_BINARY), command);
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), 1) << command.join(u' ').toStdString();
            EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(u"na štandardný výstup"_s)) << command.join(u' ').toStdString();
        }
    }
}

TEST(PrintLayouts, MessagesComeBeforeThePagesAndABrokenCopySaysHowToGoBack)
{
    // The warning about a faulty expression used to come only after the preview was closed, and
    // a broken copy of the user's left no word about how to get the standard form back.
    QTemporaryDir dir;
    const QString prog = dir.path();
    writeFile(prog + u"/layouts/prehlad.xml"_s, layoutSaying("standard"));
    writeFile(prog + u"/tlac/prehlad_.xml"_s,
              "<layout><band type=\"title\" height=\"5\"><field width=\"150\" expression=\"bum()\"/></band></layout>");
    QStringList order;
    struct OrderedPrinter : FakePrinter
    {
        QStringList *order;
        void preview(const Document &d, bool withDialog) override { *order << u"preview"_s; FakePrinter::preview(d, withDialog); }
    } p;
    p.order = &order;
    const ShowMessages show = [&order](const QStringList &m) { order << u"warning: "_s + m.join(u" | "_s); };
    PrintOutcome o = runPrintout(printout(u"prehlad"_s, u"prehlad"_s), {prog, {}, {}}, PrintMode::Preview, p, show);
    ASSERT_EQ(order.size(), 2) << order.join(u'\n').toStdString();
    EXPECT_TRUE(order[0].contains(u"tlac/prehlad_.xml, riadok 1"_s) && order[0].contains(u"neznámy názov „bum“"_s)
                && order[0].contains(u"Tlačí sa podľa vašej upravenej kópie"_s)
                && order[0].contains(u"tlačidlom „Pôvodný“ pri formulári „Prehľad“"_s)) << order[0].toStdString();
    EXPECT_EQ(order[1], u"preview"_s);
    EXPECT_EQ(p.lastText, QString());   // the faulty element prints nothing

    // A copy that cannot be read: nothing to preview, and the same advice.
    order.clear();
    writeFile(prog + u"/tlac/prehlad_.xml"_s, "<layout><band/></layout>");
    o = runPrintout(printout(u"prehlad"_s, u"prehlad"_s), {prog, {}, {}}, PrintMode::Preview, p, show);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(order.size(), 1);
    EXPECT_TRUE(order[0].contains(u"Pôvodný"_s) && order[0].contains(u"Nič sa nevytlačilo"_s)
                && !order[0].contains(u"Tlačí sa"_s)) << order[0].toStdString();

    // A copy no button edits: the advice names the file to remove.
    writeFile(prog + u"/layouts/prehla2.xml"_s, layoutSaying("standard2"));
    writeFile(prog + u"/tlac/prehla2_.xml"_s, "<layout><band/></layout>");
    o = runPrintout(printout(u"prehla2"_s, u"prehla2"_s), {prog, {}, {}}, PrintMode::Preview, p, show);
    EXPECT_TRUE(o.messages.last().contains(u"vrátite, keď tento súbor odstránite"_s)) << o.messages.last().toStdString();
}

// A printout of a year opens it as every year command does: locked, the statement table made
// when it is missing (before, a statement of such a year failed), a damaged table named. A wrong
// --year, --today or option of the printout is refused before the year is opened, and so changes
// nothing.
TEST(PrintCommand, APrintoutOfAYearOpensItAsTheYearCommandsDo)
{
    omra::testing::ProgramFixture fx(2025);
    QTemporaryDir dir;
    const QString text = dir.filePath(u"z.txt"_s);
    ASSERT_TRUE(QFile::remove(fx.path(u"DBF/vykaz.dbf"_s)));
    struct Case { QStringList args; int code; QString said; bool opened; } cases[] = {
        {{u"prehlad"_s}, 2, u"Chýba voľba --year"_s, false},
        {{u"prehlad"_s, u"--year"_s, u"20x5"_s}, 2, u"Voľba --year: „20x5“ nie je rok"_s, false},
        {{u"dp25"_s, u"--year"_s, u"2025"_s, u"--today"_s, u"32.01.2025"_s}, 2, u"Voľba --today: „32.01.2025“ nie je dátum"_s, false},
        {{u"prehla2"_s, u"--year"_s, u"2025"_s, u"--from"_s, u"31.02.2025"_s}, 2, u"Voľba --from musí byť dátum"_s, false},
        {{u"doklad"_s, u"--year"_s, u"2025"_s, u"--from"_s, u"5"_s, u"--to"_s, u"2"_s}, 2, u"je obrátený"_s, false},
        {{u"zmeny"_s, u"--year"_s, u"2025"_s, u"--to"_s, u"1.13.2025"_s}, 2, u"Voľba --to: „1.13.2025“ nie je dátum"_s, false},
        {{u"prehlad"_s, u"--year"_s, u"2019"_s}, 1, u"Rok 2019 neexistuje"_s, false},
        {{u"rocvyk2"_s, u"--year"_s, u"2025"_s, u"--today"_s, u"10.01.2026"_s}, 0, u"Zostava rocvyk2: "_s, true},
    };
    for (const Case &c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        QFile::remove(text);
        const OmraRun r = runOmraIn(fx.root(), QStringList{u"print"_s} + c.args + QStringList{u"--text"_s, text});
        EXPECT_EQ(r.code, c.code) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.said) || r.err.contains(c.said)) << what << ": " << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(text), c.code == 0) << what;
        EXPECT_EQ(fx.exists(u"DBF/vykaz.dbf"_s), c.opened) << what;
    }

    // Another copy works with the data: the year is not opened.
    {
        omra::shell::ProgramLock other(fx.root());
        ASSERT_TRUE(other.acquire());
        const OmraRun r = runOmraIn(fx.root(), {u"print"_s, u"zbodosl"_s, u"--year"_s, u"2025"_s, u"--text"_s, text});
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.contains(u"iba jeden program"_s)) << r.err.toStdString();
    }

    // A journal whose header is cut short: named, nothing printed.
    QFile journal(fx.path(u"DBF/omra2025.dbf"_s));
    ASSERT_TRUE(journal.resize(20));
    QFile::remove(text);
    const OmraRun r = runOmraIn(fx.root(), {u"print"_s, u"poklad"_s, u"--year"_s, u"2025"_s, u"--text"_s, text});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"omra2025.dbf je poškodená"_s)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(text));
}

TEST(PrintCommand, AcceptsOnlyThePrintoutsOfTheProgram)
{
    // A path given as the name used to be run as a layout file.
    omra::testing::ProgramFixture fx(0);
    QTemporaryDir dir;
    for (const QString &name : {u"../../tmp/x"_s, u"layouts/ukazka"_s, u"doklad_"_s}) {
        const OmraRun r = runOmraIn(fx.root(), {u"print"_s, name, u"--pdf"_s, dir.filePath(u"n.pdf"_s)});
        EXPECT_EQ(r.code, 2) << name.toStdString();
        EXPECT_TRUE(r.err.contains(u"Neznáma zostava: "_s + name) && r.err.contains(u"doklad, doklad3"_s)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"n.pdf"_s)));
    }
}


namespace {

// The example listing over `count` rows, a new code every `perCode` of them.
Printout exampleListing(int count, int perCode)
{
    Printout p;
    p.name = u"ukazka"_s;
    p.title = u"Ukážka"_s;
    p.layout = u"ukazka"_s;
    p.build = [count, perCode](const PrintRequest &) {
        PrintJob j;
        auto rows = std::make_shared<RowsSource>(QStringList{u"stlp"_s, u"popis"_s, u"suma"_s, u"datum"_s});
        for (int i = 0; i < count; ++i)
            rows->append({u"%1%2"_s.arg(13 + i / perCode).arg(i % 3, 2, 10, QChar(u'0')), u"Riadok %1"_s.arg(i), i * 1.5,
                          QDate(2025, 1 + i % 12, 1 + i % 28)});
        j.records = rows;
        j.values = {{u"nadpis"_s, u"Zoznam"_s}};
        return j;
    };
    return p;
}

} // namespace

// A long printout shows the pages laid out so far on the printer's progress, and the pages that
// reach the printer are the same as without it ("Strana 3 z N" on every page).
TEST(PrintModes, ALongPrintoutShowsItsPagesAsTheyAreLaidOut)
{
    struct Printer : FakePrinter
    {
        omra::ui::UiPort *ui = nullptr;
        Document doc;
        omra::ui::UiPort *progressUi() const override { return ui; }
        bool printDirect(const Document &d) override { doc = d; return true; }
    };
    const Printout p = exampleListing(200, 60);
    const PrintRequest req{QStringLiteral(OMRA_SOURCE_DIR) + u"/data"_s, {}, {}};
    omra::ui::ScriptedUi ui;
    Printer plain, shown;
    shown.ui = &ui;
    ASSERT_TRUE(runPrintout(p, req, PrintMode::Direct, plain).ok);
    ASSERT_TRUE(runPrintout(p, req, PrintMode::Direct, shown).ok);
    ASSERT_GE(plain.doc.pages.size(), 3u);
    EXPECT_EQ(documentText(shown.doc), documentText(plain.doc));
    EXPECT_EQ(ui.progressBegun, QStringList{u"Pripravujú sa strany zostavy Ukážka"_s});
}

// Without a preview, the desktop's printer is given the pages as they are laid out, never the
// document whole; they must be the pages of the whole run, the count known before the first one
// (the printer dialog offers the range) and every message told before printing. A printout laid
// out whole keeps the Document calls.
TEST(PrintModes, PrintingWithoutAPreviewStreamsThePagesOfTheWholeRun)
{
    struct Streaming : FakePrinter
    {
        omra::ui::UiPort *ui = nullptr;
        Document doc;
        bool lazy = false, countKnownFirst = false;
        bool laysOutAsShown() const override { return true; }
        omra::ui::UiPort *progressUi() const override { return ui; }
        bool printWithDialog(const Document &d) override { calls << u"dialog"_s; doc = d; return true; }
        bool printDirect(const Document &d) override { calls << u"direct"_s; doc = d; return true; }
        bool printPages(PagedDocument &pages, bool withDialog) override
        {
            calls << (withDialog ? u"pages+dialog"_s : u"pages"_s);
            lazy = !pages.whole();
            countKnownFirst = pages.countKnown();
            doc = pages.frame();
            // Asked out of order first, as the printer dialog's range may, then streamed.
            pages.page(pages.knownPages() - 1);
            pages.page(1);
            return pages.forEachPage(0, std::numeric_limits<int>::max(), [&](int, const Page &p) {
                doc.pages.push_back(p);
                return true;
            });
        }
    };
    Printout p = exampleListing(400, 90);
    // The example listing prints "Strana N z M"; the other layout has no count, and an expression
    // that fails only on its later pages.
    QTemporaryDir dir;
    writeFile(dir.path() + u"/layouts/ukazka.xml"_s, [] {
        QFile f(QStringLiteral(OMRA_SOURCE_DIR) + u"/data/layouts/ukazka.xml"_s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    writeFile(dir.path() + u"/layouts/bezpoctu.xml"_s,
              "<layout><band type=\"detail\" height=\"20\">"
              "<field width=\"150\" expression=\"suma > 500 ? bum() : popis\"/></band></layout>");
    const PrintRequest req{dir.path(), {}, {}};
    for (const QString &layout : {u"ukazka"_s, u"bezpoctu"_s}) {
        SCOPED_TRACE(layout.toStdString());
        p.layout = layout;
        p.laidOutWhole = false;
        const PrintOutcome whole = makeDocument(p, req);
        ASSERT_TRUE(whole.ok);
        ASSERT_GE(whole.document.pages.size(), 5u);
        if (layout == u"ukazka"_s)
            ASSERT_TRUE(documentText(whole.document).contains(u" z %1"_s.arg(whole.document.pages.size())));
        else
            ASSERT_TRUE(whole.messages.join(u' ').contains(u"bum"_s)) << whole.messages.join(u'\n').toStdString();

        const struct { PrintMode mode; bool laidOutWhole; const char16_t *call; } cases[] = {
            {PrintMode::Direct, false, u"pages"},
            {PrintMode::Dialog, false, u"pages+dialog"},
            {PrintMode::Direct, true, u"direct"},
            {PrintMode::Dialog, true, u"dialog"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.call).toStdString());
            omra::ui::ScriptedUi ui;
            Streaming printer;
            printer.ui = &ui;
            p.laidOutWhole = c.laidOutWhole;
            QStringList shown;
            const PrintOutcome o = runPrintout(p, req, c.mode, printer, [&](const QStringList &m) { shown = m; });
            ASSERT_TRUE(o.ok);
            EXPECT_EQ(printer.calls, QStringList{QString::fromUtf16(c.call)});
            EXPECT_EQ(printer.lazy, !c.laidOutWhole);
            if (!c.laidOutWhole)
                EXPECT_TRUE(printer.countKnownFirst);
            EXPECT_EQ(documentText(printer.doc), documentText(whole.document));
            EXPECT_EQ(shown, whole.messages);
            EXPECT_EQ(ui.progressBegun,
                      c.laidOutWhole ? QStringList{} : QStringList{u"Pripravujú sa strany zostavy Ukážka"_s});
        }
    }
}
