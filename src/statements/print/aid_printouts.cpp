#include "statements/print/aid_printouts.h"

#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "platform/report/printouts.h"
#include "print/printing.h"
#include "print/year_options.h"
#include "session/session.h"
#include "settings/identification_values.h"
#include "store/ico_text.h"
#include "statements/aid_computations.h"
#include "statements/financial_statements.h"
#include "statements/tax_return.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

// The member whose rules a worksheet layout shows: dp21b is 2021, dpNN is 20NN.
int memberOfLayout(const QString &layout)
{
    // Needs its own case because "21b" is not a number and toInt would give 0; the other names
    // parse after "dp", so "dp25" gives 25.
    if (layout == u"dp21b"_s)
        return 21;
    return layout.mid(2).toInt();
}

// Members for which taxLayout gives an empty name have no worksheet and are left out, so they are
// not registered either.
QStringList worksheetLayouts()
{
    QStringList names;
    for (int m : taxMembers())
        if (!taxLayout(m).isEmpty())
            names << taxLayout(m);
    return names;
}

using print::yearOptions;

QStringList headerNames()
{
    return {u"nazov"_s, u"adresa1"_s, u"adresa2"_s, u"ico"_s, u"dic"_s, u"rok"_s, u"obdobie_od"_s,
            u"obdobie_do"_s, u"zostavil"_s, u"telefon"_s, u"dnes"_s};
}

// The names of the values a worksheet receives, for the layout editor's list.
QStringList worksheetValueNames(int member)
{
    QStringList names = headerNames();
    names << u"pravidla"_s;
    // Only the names and kinds matter here, not the amounts. The list is complete only while
    // taxReturn sets the same names, with the same kinds, for empty totals as for real ones.
    const NamedValues v = taxReturn(member, {});
    for (const auto &[name, value] : v.all()) {
        names << name;
        // Has to follow the same rule as aidLayoutValues, which adds the "x" text for decimals
        // alone.
        if (std::holds_alternative<Decimal>(value))
            names << name + u'x';
    }
    return names;
}

QStringList uznoValueNames()
{
    QStringList names = headerNames();
    // Default inputs stand for an empty code table and no record of last year; the zero results
    // still carry their names.
    const NamedValues v = financialStatements({});
    for (const auto &[name, value] : v.all())
        names << name;
    return names;
}

} // namespace

QVariantMap aidHeaderValues(const settings::IdentificationRecord &id, int year, const QDate &today)
{
    const settings::Signatories who = settings::signatories(id);
    return {
        {u"nazov"_s, settings::joinedName(id).trimmed()},
        {u"adresa1"_s, id.adresa1},
        {u"adresa2"_s, id.adresa2},
        {u"ico"_s, store::icoText(id.ico)},
        {u"dic"_s, id.dic ? QString::number(id.dic) : QString()},
        {u"rok"_s, year},
        {u"obdobie_od"_s, QDate(year, 1, 1)},
        {u"obdobie_do"_s, QDate(year, 12, 31)},
        {u"zostavil"_s, who.compiler},
        {u"telefon"_s, who.compilerPhone},
        {u"dnes"_s, today},
    };
}

QVariantMap aidLayoutValues(const NamedValues &values)
{
    QVariantMap map = values.toVariantMap();
    for (const auto &[name, value] : values.all())
        if (const Decimal *d = std::get_if<Decimal>(&value))
            map.insert(name + u'x', d->roundedToCents().toString());
    return map;
}

report::PrintJob aidJobOn(Session &s, const QString &layout)
{
    if (!s.year)
        return print::noOpenYear();
    report::PrintJob job;
    store::OpenYear &year = *s.year;
    const settings::IdentificationRecord id = settings::readIdentification(year.udaje());
    const QDate today = s.today();
    try {
        NamedValues values;
        if (layout == u"uzno22"_s) {
            values = financialStatementsOfYear(year, today);
        } else {
            const int member = memberOfLayout(layout);
            values = taxReturn(member, yearTotals(year));
            values.setInteger(u"pravidla"_s, 2000 + member);
        }
        job.values = aidHeaderValues(id, year.year(), today);
        const QVariantMap computed = aidLayoutValues(values);
        for (auto it = computed.begin(); it != computed.end(); ++it)
            job.values.insert(it.key(), it.value());
    } catch (const dbf::Error &e) {
        job.error = e.message();
    }
    return job;
}

namespace {

// "omra print": the aid on the year of `session` that the command opened.
std::function<report::PrintJob(const report::PrintRequest &)> batchJob(Session *session, const QString &layout)
{
    return [session, layout](const report::PrintRequest &) { return session ? aidJobOn(*session, layout) : print::noOpenYear(); };
}

} // namespace

void addAidPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    auto add = [&registry, session](report::Printout p) {
        if (session)
            p.preview = [session, layout = p.layout] { return aidJobOn(*session, layout); };
        registry.add(std::move(p));
    };
    for (const QString &layout : worksheetLayouts()) {
        const int member = memberOfLayout(layout);
        add({layout, u"Pomôcka k daňovému priznaniu (DPPO) za rok %1"_s.arg(2000 + member), layout, false, {},
             worksheetValueNames(member), batchJob(session, layout), {},
             yearOptions()});
    }
    add({u"uzno22"_s, u"Pomôcka k účtovnej závierke (UZNO)"_s, u"uzno22"_s, false, {}, uznoValueNames(),
         batchJob(session, u"uzno22"_s), {}, yearOptions()});
}

void printAid(Session &session, const report::PrintoutRegistry &registry, const QString &layout,
              report::PrinterPort &printer)
{
    const report::Printout *p = registry.find(layout);
    if (!p || !session.year)
        return;
    report::PrintRequest req;
    req.programDir = session.folder.root();
    req.prepared = [&session, &layout] { return aidJobOn(session, layout); };
    const report::PrintOutcome outcome = print::runPrintout(*p, req, print::printModeFrom(session.state.prn), printer);
    if (!outcome.messages.isEmpty() && session.ui)
        session.ui->warn(p->title, outcome.messages.join(u'\n'));
}

} // namespace omra::statements
