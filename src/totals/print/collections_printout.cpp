#include "totals/print/collections_printout.h"

#include "platform/report/printouts.h"
#include "platform/report/record_source.h"
#include "print/parish_values.h"
#include "print/printing.h"
#include "print/print_mode.h"
#include "print/year_options.h"
#include "session/session.h"
#include "store/open_year.h"
#include "totals/collections.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {

namespace {

const QStringList &fieldNames()
{
    static const QStringList f = {u"znak"_s, u"kod_p"_s, u"kod_v"_s, u"nazov"_s, u"prijate"_s, u"odoslane"_s,
                                  u"zostava"_s, u"posl_prijem"_s, u"posl_odosl"_s, u"prenos"_s};
    return f;
}

// The one builder: the session's open year (the menu, the preview, or the year "omra print"
// opened).
report::PrintJob jobOn(Session &s)
{
    if (!s.year)
        return print::noOpenYear();
    report::PrintJob job;
    auto rows = std::make_shared<report::RowsSource>(fieldNames());
    Money left;
    for (const CollectionBalance &c : collectionBalances(*s.year)) {
        rows->append({c.open() ? u"*"_s : QString(), c.receivedCode, c.sentCode, c.name, QVariant::fromValue(c.collected),
                      QVariant::fromValue(c.sent), QVariant::fromValue(c.toSend()), c.lastCollected, c.lastSent,
                      QVariant::fromValue(c.opening)});
        if (c.open())
            left += c.toSend();
    }
    job.records = rows;
    job.values = print::parishValues(s.year->udaje());
    job.values.insert(u"nrocn"_s, s.year->year());
    job.values.insert(u"dnes"_s, s.today());
    job.values.insert(u"zb_spolu"_s, QVariant::fromValue(left));
    return job;
}

// "omra print zbodosl" builds on the year of `session` that the command opened.
report::Printout collectionsPrintout(Session *session)
{
    return {u"zbodosl"_s, u"Zbierky - prehľad odoslania"_s, u"zbodosl"_s, false, fieldNames(),
            {u"nrocn"_s, u"dnes"_s, u"zb_spolu"_s, u"nazov1"_s, u"farnost"_s},
            [session](const report::PrintRequest &) { return session ? jobOn(*session) : print::noOpenYear(); },
            {{u"znak"_s, u"* pri zbierke, ktorú treba ešte odoslať"_s}, {u"kod_p"_s, u"kód prijatej zbierky (14..)"_s},
             {u"kod_v"_s, u"kód odoslanej zbierky (37..)"_s}, {u"prijate"_s, u"prijatá suma"_s},
             {u"prenos"_s, u"zostalo odoslať z minulého roka"_s}, {u"odoslane"_s, u"odoslaná suma"_s}, {u"zostava"_s, u"zostáva odoslať"_s},
             {u"posl_prijem"_s, u"dátum posledného príjmu"_s}, {u"posl_odosl"_s, u"dátum posledného odoslania"_s},
             {u"zb_spolu"_s, u"spolu zostáva odoslať"_s}},
            print::yearOptions()};
}

} // namespace

void addCollectionPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    report::Printout p = collectionsPrintout(session);
    if (session)
        p.preview = [session] { return jobOn(*session); };
    registry.add(std::move(p));
}

void printCollections(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer)
{
    const report::Printout *p = registry.find(u"zbodosl"_s);
    if (!p)
        return;
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&session] { return jobOn(session); };
    print::runPrintout(*p, req, print::printModeFrom(session.state.prn), printer, [&session](const QStringList &messages) {
        if (session.ui)
            session.ui->warn(u"Zbierky - prehľad odoslania"_s, messages.join(u'\n'));
    });
}

} // namespace omra::totals
