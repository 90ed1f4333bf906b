#include "print/listings/listing_print.h"

#include "journal/code_lists.h"
#include "journal/register_list.h"
#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "platform/report/printouts.h"
#include "platform/ui/ui_port.h"
#include "print/listings/listing_source.h"
#include "print/print_mode.h"
#include "print/printing.h"
#include "print/year_options.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

// A fixed list, not derived from the tables: ListingSource also delivers fields that are not named
// here, such as the tlac.* captions. A new riadok.* value has to be added in both places.
QStringList listingFieldNames()
{
    QStringList names = {u"por_c"_s, u"ucet"_s, u"cid"_s, u"datum"_s, u"stlp"_s, u"popis"_s, u"nazov2"_s,
                         u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s, u"prieb_v"_s, u"prieb_p"_s};
    // The p/v split after 24 is the one columnField uses; the two must agree, or a name listed
    // here would have no amount behind it.
    for (int c = 13; c <= 24; ++c)
        names << u"p%1"_s.arg(c);
    for (int c = 25; c <= 43; ++c)
        names << u"v%1"_s.arg(c);
    names << u"nast.kod"_s << u"nast.nazov"_s << u"ucpok.naz"_s << u"ucpok.nazov"_s << u"ucpok.poc_zost"_s
          << u"ucpok.mena"_s << u"udaje.nazov1"_s << u"udaje.nazov2"_s << u"udaje.nazov3"_s << u"udaje.farnost"_s
          << u"udaje.adresa1"_s << u"udaje.adresa2"_s << u"udaje.dekanat"_s << u"udaje.dieceza"_s
          << u"riadok.stlpec"_s << u"riadok.suma"_s << u"riadok.nazov_stlpca"_s << u"riadok.doklad"_s;
    return names;
}

QStringList listingValueNames(const ListingEntry &e)
{
    QStringList names = {u"nstrana"_s, u"pokl_poc"_s, u"ucet_poc"_s, u"nadpis"_s, u"ved_od"_s, u"ved_do"_s,
                         u"rokdenika"_s, u"nrocn"_s, u"mciszan"_s, u"lavstrana"_s, u"tlacarray"_s, u"rokdenn"_s};
    if (e.xsum)
        names << u"xsum"_s;
    if (e.layout == u"polozky"_s)
        names << u"sucet_prijmy"_s << u"sucet_vydavky"_s << u"sucet_11"_s << u"sucet_12"_s;
    return names;
}

const QHash<QString, QString> &listingDescriptions()
{
    static const QHash<QString, QString> d = {
        {u"por_c"_s, u"poradové číslo"_s},
        {u"datum"_s, u"dátum"_s},
        {u"ucet"_s, u"pokladňa / účet"_s},
        {u"cid"_s, u"číslo dokladu"_s},
        {u"stlp"_s, u"kód pohybu"_s},
        {u"popis"_s, u"popis operácie"_s},
        {u"nazov2"_s, u"od koho / komu"_s},
        {u"pokl_p"_s, u"pokladňa - príjem"_s},
        {u"pokl_v"_s, u"pokladňa - výdavok"_s},
        {u"ucet_p"_s, u"banka - príjem"_s},
        {u"ucet_v"_s, u"banka - výdavok"_s},
        {u"prieb_v"_s, u"priebežné položky - výdaj"_s},
        {u"prieb_p"_s, u"priebežné položky - príjem"_s},
        {u"nast.nazov"_s, u"názov pohybu"_s},
        {u"ucpok.nazov"_s, u"názov pokladne / účtu"_s},
        {u"ucpok.poc_zost"_s, u"počiatočný stav pokladne / účtu"_s},
        {u"riadok.stlpec"_s, u"číslo stĺpca"_s},
        {u"riadok.suma"_s, u"suma v stĺpci"_s},
        {u"riadok.nazov_stlpca"_s, u"názov stĺpca"_s},
        {u"riadok.doklad"_s, u"doklad, napr. P1-7"_s},
        {u"nstrana"_s, u"počet strán denníka"_s},
        {u"pokl_poc"_s, u"počiatočný stav pokladní"_s},
        {u"ucet_poc"_s, u"počiatočný stav účtov"_s},
        {u"nadpis"_s, u"nadpis zostavy"_s},
        {u"ved_od"_s, u"obdobie od"_s},
        {u"ved_do"_s, u"obdobie do"_s},
        {u"rokdenika"_s, u"kalendárny rok tlače"_s},
        {u"nrocn"_s, u"rok denníka"_s},
        {u"xsum"_s, u"tlačiť celkový súčet"_s},
        {u"sucet_prijmy"_s, u"popis súčtu príjmov (prázdny, keď zostava príjmy nemá)"_s},
        {u"sucet_vydavky"_s, u"popis súčtu výdavkov (prázdny, keď zostava výdavky nemá)"_s},
        {u"sucet_11"_s, u"popis súčtu stĺpca 11 (prázdny, keď ho zostava nemá)"_s},
        {u"sucet_12"_s, u"popis súčtu stĺpca 12 (prázdny, keď ho zostava nemá)"_s},
    };
    return d;
}

// The record list is copied into the source, so the run may be a temporary, as in previewJob; the
// tables may not.
report::PrintJob jobFrom(const ListingRun &run, const ListingTables &tables)
{
    report::PrintJob job;
    job.records = std::make_shared<ListingSource>(tables, run.records);
    job.values = run.values;
    job.layout = run.layout;
    return job;
}

// Searches backwards and skips deleted records: with records 0 to 4 and 4 deleted the result is 3.
// An empty or wholly deleted table gives -1.
int lastLiveRecord(const dbf::Table &t)
{
    for (int r = t.recordCount() - 1; r >= 0; --r)
        if (!t.isDeleted(r))
            return r;
    return -1;
}

std::optional<QDate> dateOption(const QVariantMap &o, const QString &name, QString &error)
{
    const std::optional<QDate> d = parseDate(o.value(name).toString());
    if (!d || !d->isValid()) {
        error = u"Voľba --%1 musí byť dátum v tvare dd.mm.rrrr."_s.arg(name);
        return std::nullopt;
    }
    return d;
}

// The first undeleted row with the code decides, and a code that is not there gets the same answer
// as one of another type. The code must come trimmed, as only the table's side is trimmed here.
bool isIncomeCode(const dbf::Table &nast, const QString &code)
{
    for (int r = 0; r < nast.recordCount(); ++r)
        if (!nast.isDeleted(r) && nast.text(r, u"kod"_s).trimmed() == code)
            return nast.text(r, u"typ"_s).trimmed() == u"P"_s;
    return false;
}

// Only the table's side is put in upper case, so the caller must pass the code in upper case: "p1"
// would not match a row "P1".
bool hasRegister(const dbf::Table &ucpok, const QString &code)
{
    for (int r = 0; r < ucpok.recordCount(); ++r)
        if (!ucpok.isDeleted(r) && ucpok.text(r, u"naz"_s).trimmed().toUpper() == code)
            return true;
    return false;
}

ListingTables tablesOf(store::OpenYear &y)
{
    return {&y.omra(), &y.ucpok(), &y.nast(), &y.tlac(), &y.udaje()};
}

// What the menu's dialogs offer on the open year: the whole year up to today, the current line,
// its column and its register. The layout editor's preview prints it; "omra print" applies its
// options to it.
ListingChoice defaultChoice(const Session &s)
{
    const store::OpenYear &y = *s.year;
    ListingChoice choice;
    choice.period = defaultPeriod(y.year(), s.today());
    choice.rokdenika = s.today().year();
    choice.year = y.year();
    choice.nadpis = s.state.nadpis;
    choice.currentRecord = y.current();
    if (y.current() >= 0) {
        choice.code = y.omra().text(y.current(), u"stlp"_s).trimmed();
        choice.account = y.omra().text(y.current(), u"ucet"_s).trimmed();
    }
    return choice;
}

// "omra print NAME --year Y ...": the options applied to the defaults, on the year the command
// opened. The current line is the last one; a column or a register is the option's alone.
report::PrintJob batchJob(const ListingEntry &named, Session *s, const QVariantMap &o)
{
    report::PrintJob out;
    const ListingEntry *entry = &named;
    if (named.name == u"polozky"_s && o.contains(u"code"_s))
        entry = findListing(u"polozky-vyber"_s);
    else if (named.name == u"poklad"_s && o.contains(u"register"_s))
        entry = findListing(u"poklad-vyber"_s);
    std::optional<QDate> from, to;
    if (entry->ask == ListingAsk::Period) {
        for (auto [name, date] : {std::pair{u"from"_s, &from}, std::pair{u"to"_s, &to}}) {
            if (!o.contains(name))
                continue;
            *date = dateOption(o, name, out.error);
            if (!*date) {
                out.wrongOption = true;
                return out;
            }
        }
    }
    const QString code = o.value(u"code"_s).toString().trimmed();
    const QString account = o.value(u"register"_s).toString().trimmed().toUpper();
    if (entry->ask == ListingAsk::Column && code.isEmpty()) {
        out.error = u"Chýba voľba --code (kód príjmu, napríklad --code 1400)."_s;
        out.wrongOption = true;
        return out;
    }
    if (entry->ask == ListingAsk::Register && account.isEmpty()) {
        out.error = u"Chýba voľba --register (pokladňa alebo účet, napríklad --register P1)."_s;
        out.wrongOption = true;
        return out;
    }
    if (!s || !s->year)
        return noOpenYear();
    store::OpenYear &y = *s->year;
    const ListingTables tables = tablesOf(y);
    ListingChoice choice = defaultChoice(*s);
    choice.currentRecord = lastLiveRecord(y.omra());
    choice.code = code;
    choice.account = account;
    if (from)
        choice.period.from = *from;
    if (to)
        choice.period.to = *to;
    if (choice.period.from > choice.period.to) {
        out.error = u"Obdobie od %1 do %2 je obrátené: --from musí byť skôr ako --to."_s.arg(
            choice.period.from.toString(u"dd.MM.yyyy"_s), choice.period.to.toString(u"dd.MM.yyyy"_s));
        out.wrongOption = true;
        return out;
    }
    if (entry->ask == ListingAsk::Column && !isIncomeCode(y.nast(), code)) {
        out.error = u"Kód %1 nie je v číselníku roka %2 kódom príjmu."_s.arg(code).arg(y.year());
        out.wrongOption = true;
        return out;
    }
    if (entry->ask == ListingAsk::Register && !hasRegister(y.ucpok(), account)) {
        out.error = u"Pokladňa ani účet %1 v roku %2 nie je."_s.arg(account).arg(y.year());
        out.wrongOption = true;
        return out;
    }
    return jobFrom(prepareListing(*entry, tables, choice), tables);
}

// The layout editor's preview on the open year: the entry as the menu would run it with the
// dialogs' defaults.
report::PrintJob previewJob(const ListingEntry &entry, Session &s)
{
    if (!s.year)
        return noOpenYear();
    const ListingTables tables = tablesOf(*s.year);
    return jobFrom(prepareListing(entry, tables, defaultChoice(s)), tables);
}

// What "omra print NAME" takes: the year, and what the menu entry asks for.
QList<report::PrintOption> listingOptions(const ListingEntry &e)
{
    // The day a listing's default period ends on and its printed year come from the day of the run.
    QList<report::PrintOption> o = yearOptions();
    if (e.ask == ListingAsk::Period)
        o += QList<report::PrintOption>{{u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr)"_s},
                                        {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr)"_s}};
    if (e.ask == ListingAsk::Column || e.name == u"polozky"_s)
        o.append({u"code"_s, u"KÓD"_s, u"kód príjmu, ktorého stĺpec sa tlačí"_s});
    if (e.ask == ListingAsk::Register || e.name == u"poklad"_s)
        o.append({u"register"_s, u"ÚČET"_s, u"pokladňa alebo účet, ktorého záznamy sa tlačia"_s});
    return o;
}


} // namespace

void addListingPrintouts(report::PrintoutRegistry &registry, Session *session)
{
    const QStringList fields = listingFieldNames();
    for (const ListingEntry &e : listingEntries()) {
        report::Printout p{e.name, e.caption, e.layout, false, fields, listingValueNames(e),
                           [&e, session](const report::PrintRequest &r) { return batchJob(e, session, r.options); }, listingDescriptions(), listingOptions(e)};
        if (session)
            p.preview = [&e, session] { return previewJob(e, *session); };
        registry.add(std::move(p));
    }
}

void runListing(Session &s, const ListingEntry &entry, PeriodAsker &periods, report::PrinterPort &printer,
                const report::PrintoutRegistry &registry)
{
    if (!s.year)
        return;
    store::OpenYear &y = *s.year;
    const int remembered = y.current();
    ListingChoice choice;
    choice.year = y.year();
    choice.period = {s.state.ved_od, s.state.ved_do};
    choice.rokdenika = s.state.rokdenika;
    choice.nadpis = s.state.nadpis;
    choice.currentRecord = remembered;

    switch (entry.ask) {
    case ListingAsk::Nothing:
        break;
    case ListingAsk::Period:
        choice.period = askPeriod(entry.period, s.state, s.today(), periods, &y.omra(), s.ui);
        choice.rokdenika = s.state.rokdenika;
        break;
    case ListingAsk::Column: {
        ui::PickList list = journal::codeList(y, journal::CodeList::Receipt);
        list.title = u"Stĺpec"_s;
        if (list.rows.isEmpty()) {
            s.ui->warn(u"Pozor!"_s, u"V číselníku nie je žiadny kód príjmu."_s);
            return;
        }
        const std::optional<int> row = s.ui->pick(list);
        if (!row || *row < 0 || *row >= list.rows.size())
            return;
        choice.code = list.rows[*row][0];
        break;
    }
    case ListingAsk::Register: {
        const std::optional<QString> code = journal::chooseRegister(*s.ui, y.ucpok());
        if (!code)
            return;
        choice.account = *code;
        break;
    }
    }

    const ListingTables tables = tablesOf(y);
    const ListingRun run = prepareListing(entry, tables, choice);
    if (!entry.nadpis.isEmpty())
        s.state.nadpis = entry.nadpis;
    if (const report::Printout *p = registry.find(entry.name)) {
        report::PrintRequest req;
        req.programDir = s.folder.root();
        req.prepared = [&run, &tables] { return jobFrom(run, tables); };
        const report::PrintOutcome outcome =
            print::runPrintout(*p, req, print::printModeFrom(s.state.prn), printer);
        if (!outcome.messages.isEmpty() && s.ui)
            s.ui->warn(entry.caption, outcome.messages.join(u'\n'));
    }
    // The title page leaves the journal where it stands; the others go back to the line current
    // before.
    if (entry.lines != ListingLines::CurrentLine && remembered >= 0)
        y.setCurrent(remembered);
}

} // namespace omra::print
