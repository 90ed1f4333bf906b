#include "statements/print/annual_printout.h"

#include "platform/core/dates.h"
#include "platform/report/printouts.h"
#include "print/period.h"
#include "print/print_mode.h"
#include "print/printing.h"
#include "print/year_options.h"
#include "platform/ui/ui_port.h"
#include "session/session.h"
#include "statements/annual_statement_year.h"
#include "statements/print/aid_printouts.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

const QString kName = u"rocvyk2"_s;

// Walks an empty statement just for its names, so the list follows forEachAnnualValue and needs no
// upkeep here.
QStringList valueNames()
{
    QStringList names;
    forEachAnnualValue(AnnualStatement{}, [&](const QString &n, const QVariant &) { names << n; });
    return names;
}

// Built on the first call and then shared; the keys are value names of the statement and have to
// be spelled as the layout receives them.
const QHash<QString, QString> &descriptions()
{
    static const QHash<QString, QString> d = {
        {u"mena"_s, u"mena výkazu"_s},
        {u"rx1"_s, u"Farnosť: / Komunita:"_s},
        {u"rx2"_s, u"nadpis výkazu"_s},
        {u"rx3"_s, u"za obdobie od ... do ..."_s},
        {u"rx4"_s, u"názov farnosti (tri riadky)"_s},
        {u"ry1"_s, u"za farnosť / za komunitu"_s},
        {u"ry2a"_s, u"zostavené dňa"_s},
        {u"ry2b"_s, u"zostavil"_s},
        {u"ry2c"_s, u"telefón zostavovateľa"_s},
        {u"ry3a"_s, u"schválené dňa"_s},
        {u"ry3b"_s, u"schválil"_s},
        {u"ry3c"_s, u"telefón schvaľovateľa"_s},
        {u"ra13"_s, u"príjmy spolu"_s},
        {u"rb23"_s, u"výdavky spolu"_s},
        {u"rl1"_s, u"daňová povinnosť"_s},
    };
    return d;
}

// Has three outcomes: an option not given yields a null date, meaning use the default; a readable
// date yields that date; a blank or unreadable one yields nullopt and sets the error. Callers
// therefore test the optional first and isNull afterwards.
std::optional<QDate> dateOption(const QVariantMap &o, const QString &name, QString &error)
{
    if (!o.contains(name))
        return QDate();
    const std::optional<QDate> d = parseDate(o.value(name).toString());
    if (!d || d->isNull()) {
        error = u"Voľba --%1 musí byť dátum v tvare dd.mm.rrrr."_s.arg(name);
        return std::nullopt;
    }
    return d;
}

report::PrintJob jobOf(const AnnualStatement &s)
{
    report::PrintJob job;
    job.values = annualValues(s);
    return job;
}

// The period of the statement's heading on the open year: the last one chosen, else the one the
// date dialog offers (the whole year, or up to today when that is earlier).
print::Period offeredPeriod(const Session &s)
{
    print::Period p{s.state.ved_od, s.state.ved_do};
    if (p.from.isNull() || p.to.isNull())
        p = print::defaultPeriod(s.year->year(), s.today());
    return p;
}

// "omra print rocvyk2": the period of the options (each date in place of the default's), on the
// year the command opened; --today, the day compiled and approved, is the session's day.
report::PrintJob batchJob(Session *s, const QVariantMap &o)
{
    report::PrintJob out;
    const std::optional<QDate> from = dateOption(o, u"from"_s, out.error);
    const std::optional<QDate> to = dateOption(o, u"to"_s, out.error);
    if (!from || !to) {
        out.wrongOption = true;
        return out;
    }
    if (!from->isNull() && !to->isNull() && *from > *to) {
        out.error = u"Obdobie od %1 do %2 je obrátené: --from musí byť skôr ako --to."_s.arg(
            from->toString(u"dd.MM.yyyy"_s), to->toString(u"dd.MM.yyyy"_s));
        out.wrongOption = true;
        return out;
    }
    if (!s || !s->year)
        return print::noOpenYear();
    print::Period p = offeredPeriod(*s);
    if (!from->isNull())
        p.from = *from;
    if (!to->isNull())
        p.to = *to;
    StatementTax tax;
    report::PrintJob job = jobOf(runAnnualStatement(*s, p.from, p.to, &tax));
    // The tax worksheet of the years that have one is printed first, as the menu prints it.
    job.precededBy = tax.worksheetLayout;
    return job;
}

// The layout editor's preview: the open year over the default period.
report::PrintJob previewJob(Session &s)
{
    if (!s.year)
        return print::noOpenYear();
    const print::Period p = offeredPeriod(s);
    return jobOf(runAnnualStatement(s, p.from, p.to));
}

// Several messages are shown as one warning, a line for each; a print run without messages shows
// nothing.
void warnOf(Session &session, const report::PrintOutcome &o, const QString &title)
{
    if (!o.messages.isEmpty())
        session.ui->warn(title, o.messages.join(u'\n'));
}

} // namespace

QList<report::PrintOption> annualOptions()
{
    return {{u"year"_s, u"ROK"_s, u"rok denníka"_s},
            {u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr)"_s},
            {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr)"_s},
            {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný (dd.mm.rrrr)"_s}};
}

report::Printout annualStatementPrintout(Session *session)
{
    report::Printout p{kName, u"Ročný výkaz o hospodárení"_s, kName, false, {}, valueNames(),
                       [session](const report::PrintRequest &r) { return batchJob(session, r.options); }, descriptions(),
                       annualOptions()};
    p.laidOutWhole = true;
    return p;
}

void addAnnualStatementPrintout(report::PrintoutRegistry &registry, Session *session)
{
    report::Printout p = annualStatementPrintout(session);
    if (session)
        p.preview = [session] { return previewJob(*session); };
    registry.add(std::move(p));
}

void runAnnualStatementPrint(Session &session, print::PeriodAsker &periods, report::PrinterPort &printer,
                             const report::PrintoutRegistry *registry)
{
    if (!session.year)
        return;
    const print::Period p = print::askPeriod(print::PeriodDialog::TitlePage, session.state, session.today(), periods,
                                             &session.year->omra(), session.ui);
    StatementTax tax;
    const AnnualStatement statement = runAnnualStatement(session, p.from, p.to, &tax);
    printTaxWorksheet(session, tax, printer, registry);
    const print::PrintMode mode = print::printModeFrom(session.state.prn);
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&statement] { return jobOf(statement); };
    warnOf(session, print::runPrintout(annualStatementPrintout(), req, mode, printer), u"Ročný výkaz o hospodárení"_s);
}

void printTaxWorksheet(Session &session, const StatementTax &tax, report::PrinterPort &printer,
                       const report::PrintoutRegistry *registry)
{
    const report::Printout *sheet = registry && !tax.worksheetLayout.isEmpty() ? registry->find(tax.worksheetLayout) : nullptr;
    if (!sheet)
        return;
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&session, &sheet] { return aidJobOn(session, sheet->name); };
    warnOf(session, print::runPrintout(*sheet, req, print::printModeFrom(session.state.prn), printer), sheet->title);
    session.year->goLast();
}

} // namespace omra::statements
