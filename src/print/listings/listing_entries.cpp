#include "print/listings/listing_entries.h"

#include "platform/core/money.h"
#include "platform/dbf/table.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

// Common base of the column listings: sorted by movement code, with no dialog and all live lines,
// because ask and lines keep their defaults.
ListingEntry columnsEntry(QString name, QString caption, QString menuId, QString layout, QString nadpis)
{
    ListingEntry e;
    e.name = std::move(name);
    e.caption = std::move(caption);
    e.menuId = std::move(menuId);
    e.layout = std::move(layout);
    e.order = ListingOrder::ByCode;
    e.nadpis = std::move(nadpis);
    return e;
}

ListingEntry themeEntry(QString name, QString caption, QString menuId, QStringList groups)
{
    // The caption is used twice, as menu text and as printed title, so it is copied here and not
    // moved.
    ListingEntry e = columnsEntry(std::move(name), caption, std::move(menuId), u"polozky"_s, caption);
    e.lines = ListingLines::Groups;
    e.groups = std::move(groups);
    return e;
}

// The order of the push_back calls is the order of the table. Several entries start as a copy of
// an earlier one and inherit each field they do not set again, so a change to the source entry
// reaches its copies too.
std::vector<ListingEntry> makeEntries()
{
    std::vector<ListingEntry> all;

    ListingEntry brief;
    brief.name = brief.layout = u"prehlad"_s;
    brief.caption = u"Stručný prehľad záznamov"_s;
    brief.menuId = u"print.brief"_s;
    brief.pageCount = brief.balances = true;
    all.push_back(brief);

    // Keeps the page count, the balances and the stored order of the full listing, and adds the
    // date dialog and the date filter.
    ListingEntry briefPeriod = brief;
    briefPeriod.name = briefPeriod.layout = u"prehla2"_s;
    briefPeriod.caption = u"Stručný prehľad záznamov - výber"_s;
    briefPeriod.menuId = u"print.briefSelect"_s;
    briefPeriod.ask = ListingAsk::Period;
    briefPeriod.period = PeriodDialog::Selection;
    briefPeriod.lines = ListingLines::Period;
    briefPeriod.periodValues = true;
    all.push_back(briefPeriod);

    const QString breakdown = u"Rozpis podľa jednotlivých stĺpcov"_s;
    all.push_back(columnsEntry(u"polozky"_s, breakdown, u"print.columns"_s, u"polozky"_s, breakdown));
    ListingEntry chosen = columnsEntry(u"polozky-vyber"_s, breakdown + u" - výber"_s, u"print.columnsSelect"_s,
                                       u"polozky"_s, breakdown);
    // The caption carries the suffix for the menu while the title stays that of the full listing.
    chosen.ask = ListingAsk::Column;
    chosen.lines = ListingLines::Column;
    all.push_back(chosen);
    const QString summary = u"Sumár jednotlivých stĺpcov"_s;
    all.push_back(columnsEntry(u"poloz3"_s, u"Sumár stĺpcov"_s, u"print.columnSummary"_s, u"poloz3"_s, summary));
    all.push_back(columnsEntry(u"poloz2"_s, u"Sumár stĺpcov - podrobný"_s, u"print.columnSummaryDetail"_s,
                               u"poloz2"_s, summary));

    ListingEntry registers;
    registers.name = registers.layout = u"poklad"_s;
    registers.caption = u"Rozpis podľa pokladní a účtov"_s;
    registers.menuId = u"print.registers"_s;
    registers.order = ListingOrder::ByRegister;
    registers.balances = true;
    // xsum has three states: true here, false for the single register below, and unset for the
    // summary, where prepareListing() leaves the name out of the values.
    registers.xsum = true;
    all.push_back(registers);
    ListingEntry oneRegister = registers;
    oneRegister.name = u"poklad-vyber"_s;
    oneRegister.caption = u"Rozpis podľa pokladní a účtov - výber"_s;
    oneRegister.menuId = u"print.registersSelect"_s;
    oneRegister.ask = ListingAsk::Register;
    oneRegister.lines = ListingLines::Register;
    oneRegister.xsum = false;
    all.push_back(oneRegister);
    // Copied from the full listing and not from the single-register one, so no register is asked
    // for.
    ListingEntry registerSummary = registers;
    registerSummary.name = registerSummary.layout = u"poklad2"_s;
    registerSummary.caption = u"Sumár pokladní a účtov"_s;
    registerSummary.menuId = u"print.registerSummary"_s;
    registerSummary.lines = ListingLines::CashAndBank;
    registerSummary.xsum.reset();
    all.push_back(registerSummary);

    all.push_back(themeEntry(u"priebezne"_s, u"Priebežné položky"_s, u"print.interim"_s, {u"11"_s, u"12"_s}));
    all.push_back(themeEntry(u"danove"_s, u"Daňové položky"_s, u"print.taxItems"_s,
                             {u"21"_s, u"22"_s, u"23"_s, u"41"_s, u"42"_s}));
    all.push_back(themeEntry(u"zbierky"_s, u"Zbierky"_s, u"print.collections"_s, {u"14"_s, u"37"_s}));
    all.push_back(themeEntry(u"knihy"_s, u"Knihy a časopisy"_s, u"print.books"_s, {u"17"_s, u"36"_s}));
    all.push_back(themeEntry(u"akcie"_s, u"Organizovanie akcií"_s, u"print.events"_s, {u"18"_s, u"35"_s}));
    all.push_back(themeEntry(u"pozicky"_s, u"Pôžičky"_s, u"print.loans"_s, {u"19"_s, u"39"_s}));

    ListingEntry left;
    left.name = left.layout = u"dennik1"_s;
    left.caption = u"Peňažný denník - ľavá strana"_s;
    left.menuId = u"print.journalLeft"_s;
    // The dates asked here do not narrow the lines, which stay at All; they reach the layout as
    // ved_od and ved_do.
    left.ask = ListingAsk::Period;
    left.period = PeriodDialog::Summary;
    left.pageCount = left.balances = left.periodValues = left.leftPages = true;
    all.push_back(left);
    ListingEntry right;
    right.name = right.layout = u"dennik2"_s;
    right.caption = u"Peňažný denník - pravá strana"_s;
    right.menuId = u"print.journalRight"_s;
    right.pageCount = true;
    all.push_back(right);
    ListingEntry cover;
    cover.name = cover.layout = u"uvodstr"_s;
    cover.caption = u"Peňažný denník - úvodná strana"_s;
    cover.menuId = u"print.journalCover"_s;
    cover.ask = ListingAsk::Period;
    cover.period = PeriodDialog::TitlePage;
    // Prints from a single record, the journal's current line, whatever dates are entered.
    cover.lines = ListingLines::CurrentLine;
    cover.periodValues = true;
    all.push_back(cover);
    return all;
}

std::vector<int> liveRecords(const dbf::Table &t)
{
    // Record numbers count from 0 and come out ascending, which is the stored order that the later
    // steps start from.
    std::vector<int> out;
    out.reserve(size_t(t.recordCount()));
    for (int r = 0; r < t.recordCount(); ++r)
        if (!t.isDeleted(r))
            out.push_back(r);
    return out;
}

// Equal keys keep their stored order.
void orderBy(std::vector<int> &records, const dbf::Table &t, const QString &field)
{
    const int f = t.requireField(field);
    // The keys are read once before sorting, so comparisons do not go back to the table. Example:
    // records 0, 1, 2 with keys 22, 21, 22 come out as 1, 0, 2.
    std::vector<std::pair<QString, int>> keyed;
    keyed.reserve(records.size());
    for (int r : records)
        keyed.emplace_back(t.text(r, f), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        records[i] = keyed[i].second;
}

// Keep tells which records stay, hence the negation for remove_if. The survivors keep their
// relative order.
template <typename Keep>
void keepOnly(std::vector<int> &records, Keep keep)
{
    records.erase(std::remove_if(records.begin(), records.end(), [&](int r) { return !keep(r); }), records.end());
}

// The opening balances of the registers whose code begins with `kind`.
Money openingBalances(const dbf::Table &ucpok, QChar kind)
{
    Money sum;
    // The code is trimmed and put in upper case before the comparison, so " p1" counts for P; kind
    // itself must therefore be an upper-case letter.
    const int naz = ucpok.requireField(u"naz"_s), poc = ucpok.requireField(u"poc_zost"_s);
    for (int r = 0; r < ucpok.recordCount(); ++r)
        if (!ucpok.isDeleted(r) && ucpok.text(r, naz).trimmed().toUpper().startsWith(kind))
            sum += ucpok.money(r, poc);
    return sum;
}

// "stĺpec 14", "stĺpce 21, 22, 23", "stĺpce 13 – 24".
QString columnsCaption(const QStringList &columns)
{
    return (columns.size() == 1 ? u"stĺpec "_s : u"stĺpce "_s) + columns.join(u", "_s);
}

// The captions of the totals a listing by column ends with, each naming what it sums; empty for
// a total the listing has nothing of.
void putTotalCaptions(const ListingEntry &entry, const ListingChoice &choice, QVariantMap &v)
{
    QString income = u"stĺpce 13 – 24"_s, expense = u"stĺpce 25 – 43"_s;
    bool interimOut = true, interimIn = true;
    if (entry.lines == ListingLines::Groups) {
        QStringList in, out;
        for (const QString &g : entry.groups) {
            const int c = g.toInt();
            if (c >= 13 && c <= 24) in << g;
            else if (c >= 25 && c <= 43) out << g;
        }
        income = in.isEmpty() ? QString() : columnsCaption(in);
        expense = out.isEmpty() ? QString() : columnsCaption(out);
        interimOut = entry.groups.contains(u"11"_s);
        interimIn = entry.groups.contains(u"12"_s);
    } else if (entry.lines == ListingLines::Column) {
        const QString code = choice.code.trimmed();
        income = code.size() == 4 && code.endsWith(u"00"_s) ? QString(u"stĺpec "_s + code.left(2)) : QString(u"kód "_s + code);
        expense.clear();
        interimOut = interimIn = false;
    }
    v.insert(u"sucet_prijmy"_s, income.isEmpty() ? QString() : u"Spolu príjmy (%1)"_s.arg(income));
    v.insert(u"sucet_vydavky"_s, expense.isEmpty() ? QString() : u"Spolu výdavky (%1)"_s.arg(expense));
    v.insert(u"sucet_11"_s, interimOut ? u"Priebežné položky – výdaj (stĺpec 11)"_s : QString());
    v.insert(u"sucet_12"_s, interimIn ? u"Priebežné položky – príjem (stĺpec 12)"_s : QString());
}

} // namespace

const std::vector<ListingEntry> &listingEntries()
{
    // Built on the first call and never changed afterwards, so the pointers that the find
    // functions return stay valid while the program runs.
    static const std::vector<ListingEntry> all = makeEntries();
    return all;
}

const ListingEntry *findListing(const QString &name)
{
    // Names match without regard to letter case, while menu ids below must match exactly; both
    // give null when nothing fits.
    for (const ListingEntry &e : listingEntries())
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const ListingEntry *findListingByMenuId(const QString &menuId)
{
    for (const ListingEntry &e : listingEntries())
        if (e.menuId == menuId)
            return &e;
    return nullptr;
}

int journalPages(const dbf::Table &omra)
{
    int lines = 0;
    for (int r = 0; r < omra.recordCount(); ++r)
        if (!omra.isDeleted(r))
            ++lines;
    // Adding 19 rounds up: 20 lines give 39 / 20 = 1 page, 21 give 40 / 20 = 2, and an empty
    // journal gives 0.
    return (lines + 19) / 20;
}

ListingRun prepareListing(const ListingEntry &entry, const ListingTables &tables, const ListingChoice &choice)
{
    const dbf::Table &omra = *tables.omra;
    ListingRun run;
    run.layout = entry.layout;
    std::vector<int> records = liveRecords(omra);

    switch (entry.lines) {
    case ListingLines::All:
        break;
    case ListingLines::Period: {
        const int f = omra.requireField(u"datum"_s);
        keepOnly(records, [&](int r) { return choice.period.contains(omra.date(r, f)); });
        break;
    }
    case ListingLines::Column: {
        const int f = omra.requireField(u"stlp"_s);
        const QString code = choice.code.trimmed();
        const bool wholeColumn = code.size() == 4 && code.endsWith(u"00"_s);
        keepOnly(records, [&](int r) {
            const QString stlp = omra.text(r, f).trimmed();
            return wholeColumn ? stlp.startsWith(code.left(2)) : !code.isEmpty() && stlp == code;
        });
        break;
    }
    case ListingLines::Register: {
        const int f = omra.requireField(u"ucet"_s);
        const QString account = choice.account.trimmed().toUpper();
        keepOnly(records, [&](int r) { return !account.isEmpty() && omra.text(r, f).trimmed().toUpper() == account; });
        break;
    }
    case ListingLines::CashAndBank: {
        const int f = omra.requireField(u"ucet"_s);
        keepOnly(records, [&](int r) {
            const QString u = omra.text(r, f).trimmed().toUpper();
            return u.startsWith(u'P') || u.startsWith(u'B');
        });
        break;
    }
    case ListingLines::Groups: {
        const int f = omra.requireField(u"stlp"_s);
        keepOnly(records, [&](int r) { return entry.groups.contains(omra.text(r, f).trimmed().left(2)); });
        break;
    }
    case ListingLines::CurrentLine:
        records.clear();
        if (choice.currentRecord >= 0 && choice.currentRecord < omra.recordCount() && !omra.isDeleted(choice.currentRecord))
            records.push_back(choice.currentRecord);
        break;
    }
    if (entry.order == ListingOrder::ByCode)
        orderBy(records, omra, u"stlp"_s);
    else if (entry.order == ListingOrder::ByRegister)
        orderBy(records, omra, u"ucet"_s);
    run.records = std::move(records);

    QVariantMap &v = run.values;
    // The working variables every listing starts with.
    v.insert(u"nstrana"_s, entry.pageCount ? QVariant(journalPages(omra)) : QVariant(false));
    v.insert(u"lavstrana"_s, false);
    v.insert(u"tlacarray"_s, false);
    v.insert(u"rokdenn"_s, false);
    v.insert(u"mciszan"_s, choice.currentRecord + 1);
    // The values that live for the whole run, as they stand or as the entry sets them.
    v.insert(u"pokl_poc"_s, QVariant::fromValue(openingBalances(*tables.ucpok, u'P')));
    v.insert(u"ucet_poc"_s, QVariant::fromValue(openingBalances(*tables.ucpok, u'B')));
    v.insert(u"nadpis"_s, entry.nadpis.isEmpty() ? choice.nadpis : entry.nadpis);
    v.insert(u"ved_od"_s, choice.period.from);
    v.insert(u"ved_do"_s, choice.period.to);
    v.insert(u"rokdenika"_s, choice.rokdenika);
    v.insert(u"nrocn"_s, choice.year);
    if (entry.xsum)
        v.insert(u"xsum"_s, *entry.xsum);
    if (entry.leftPages)
        v.insert(u"p13"_s, 100000);
    if (entry.layout == u"polozky"_s)
        putTotalCaptions(entry, choice, v);
    return run;
}

} // namespace omra::print
