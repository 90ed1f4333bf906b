#include "print/listings/change_listing.h"

#include "journal/line_history.h"
#include "platform/core/dates.h"
#include "platform/report/printouts.h"
#include "platform/report/record_source.h"
#include "print/parish_values.h"
#include "print/print_mode.h"
#include "print/printing.h"
#include "print/year_options.h"
#include "session/session.h"
#include "store/change_history.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

const QStringList &fieldNames()
{
    static const QStringList f = {u"cis"_s, u"datum"_s, u"cas"_s, u"kto"_s, u"akcia"_s,
                                  u"riadok"_s, u"zaznam"_s, u"pred"_s, u"po"_s};
    return f;
}

// --from/--to: a date, or nothing (the year's first or last day); a wrong one is an error.
bool periodOption(const QVariantMap &o, const QString &name, QDate &date, QString &error)
{
    if (!o.contains(name))
        return true;
    const QString text = o.value(name).toString();
    const std::optional<QDate> d = parseDate(text);
    if (!d || d->isNull()) {
        error = u"Voľba --%1: „%2“ nie je dátum (dd.mm.rrrr)."_s.arg(name, text);
        return false;
    }
    date = *d;
    return true;
}

// The changes of the days `from` to `to` of the session's open year.
report::PrintJob jobOn(Session &s, const QDate &from, const QDate &to)
{
    if (!s.year)
        return noOpenYear();
    report::PrintJob job;
    const int year = s.year->year();
    auto rows = std::make_shared<report::RowsSource>(fieldNames());
    int count = 0;
    for (const store::StoredChange &c : store::ChangeHistory(s.folder, year, {}).entries(from, to)) {
        if (c.state != u'A')
            continue;   // a change that never reached the tables
        ++count;
        rows->append({c.number, c.author.date.toString(u"dd.MM.yyyy"_s), c.author.time, c.author.who, c.entry.action,
                      c.entry.line > 0 ? QString::number(c.entry.line) : QString(), c.entry.record, c.entry.before,
                      c.entry.after});
    }
    job.records = rows;
    job.values = parishValues(s.year->udaje());
    job.values.insert(u"nrocn"_s, year);
    job.values.insert(u"obd_od"_s, from.toString(u"dd.MM.yyyy"_s));
    job.values.insert(u"obd_do"_s, to.toString(u"dd.MM.yyyy"_s));
    job.values.insert(u"pocet"_s, count);
    return job;
}

std::pair<QDate, QDate> menuPeriod(const Session &s) { return journal::changesPeriod(s); }

// "omra print zmeny": the period of the options on the year of `s` that the command opened.
report::PrintJob batchJob(Session *s, const QVariantMap &o)
{
    report::PrintJob job;
    QDate from, to;
    if (!periodOption(o, u"from"_s, from, job.error) || !periodOption(o, u"to"_s, to, job.error)) {
        job.wrongOption = true;
        return job;
    }
    if (!s || !s->year)
        return noOpenYear();
    // Without a period every change of the year's history.
    const auto [first, last] = journal::changesPeriod(*s);
    return jobOn(*s, from.isValid() ? from : first, to.isValid() ? to : std::max(last, QDate(s->year->year(), 12, 31)));
}

} // namespace

void addChangeListingPrintout(report::PrintoutRegistry &registry, Session *session)
{
    QList<report::PrintOption> options = yearOptions();
    options += QList<report::PrintOption>{{u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr), inak od prvej zmeny roka"_s},
                                          {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr), inak po poslednú zmenu roka"_s}};
    report::Printout p{u"zmeny"_s, u"Zmeny v denníku"_s, u"zmeny"_s, false, fieldNames(),
                  {u"nrocn"_s, u"obd_od"_s, u"obd_do"_s, u"pocet"_s, u"nazov1"_s, u"farnost"_s},
                  [session](const report::PrintRequest &r) { return batchJob(session, r.options); },
                  {{u"cis"_s, u"číslo zmeny v histórii roka"_s}, {u"datum"_s, u"dátum zmeny"_s}, {u"cas"_s, u"čas zmeny"_s},
                   {u"kto"_s, u"kto zmenu urobil (prihlásené meno)"_s}, {u"akcia"_s, u"čo sa urobilo"_s},
                   {u"riadok"_s, u"poradové číslo riadku denníka"_s}, {u"zaznam"_s, u"číslo záznamu"_s},
                   {u"pred"_s, u"zmenené údaje pred zmenou"_s}, {u"po"_s, u"zmenené údaje po zmene"_s},
                   {u"obd_od"_s, u"začiatok obdobia"_s}, {u"obd_do"_s, u"koniec obdobia"_s}, {u"pocet"_s, u"počet zmien"_s}},
                  options};
    if (session)
        p.preview = [session] {
            const auto [from, to] = menuPeriod(*session);
            return jobOn(*session, from, to);
        };
    registry.add(std::move(p));
}

void printChanges(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer)
{
    const auto [from, to] = menuPeriod(session);
    printChanges(session, registry, printer, from, to);
}

void printChanges(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer,
                  const QDate &from, const QDate &to)
{
    const report::Printout *p = registry.find(u"zmeny"_s);
    if (!p)
        return;
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&session, from, to] { return jobOn(session, from, to); };
    runPrintout(*p, req, printModeFrom(session.state.prn), printer, [&session](const QStringList &messages) {
        if (session.ui)
            session.ui->warn(u"Zmeny v denníku"_s, messages.join(u'\n'));
    });
}

} // namespace omra::print
