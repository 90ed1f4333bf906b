// The year operations of the start and of the menu Rok: the current year or the latest before
// it, the year from the list or typed, the sample year. A failed opening shows its error and
// opens again the year that was open before.
#include "session/year_opening.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "store/year_catalogue.h"
#include "store/year_tables.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace omra {

using namespace store;

namespace {

const QString kInfo = u"Informácia"_s;

// Runs a year operation of the menu; when it fails, shows the error and opens again the year
// that was open before, so that the program never stays without an open year.
bool guarded(Session &s, const std::function<bool()> &op)
{
    // 0 stands for no open year. There is then nothing to go back to, so the error is passed on to
    // the caller.
    const int before = s.year ? s.year->year() : 0;
    try {
        return op();
    } catch (const dbf::Error &e) {
        if (before == 0)
            throw;
        s.year.reset();
        s.ui->error(u"Chyba"_s, e.message());
        // The sample year is opened directly, because openYear would run the upgrades and the
        // balance check on it. The year number is put back by hand, since a failed openYear has
        // already set it to the year it tried; in the other branch openYear sets it itself.
        if (before == ProgramFolder::kSampleYear) {
            s.year = OpenYear::open(s.folder, before);
            s.state.nrocn = before;
        } else {
            openYear(s, before);
        }
        return false;
    }
}

} // namespace

bool openCurrentYear(Session &s)
{
    return guarded(s, [&] {
        const int c = s.today().year();
        int found = 0;
        if (yearInDataDirectory(s.folder, c)) {
            found = c;
        } else {
            s.ui->info(kInfo, u"Rok %1 sa v databázach účtov nenachádza"_s.arg(c));
            // Goes backwards and stops at the first hit: with 2025 missing it tries 2024, 2023 and
            // 2022, so the latest of them wins.
            for (int y = c - 1; y >= c - 3 && found == 0; --y)
                if (yearInDataDirectory(s.folder, y))
                    found = y;
        }
        // The new year is only created here; it is opened below by the same call as a year that
        // was found.
        if (found == 0) {
            s.ui->info(kInfo, u"Bude vytvorená databáza bežného roka"_s);
            const CreatedYear created = createYearFromTemplates(s.folder, c, s.today());
            s.ui->info(kInfo, yearCreatedMessage(c, created));
            found = c;
        }
        openYear(s, found);
        return true;
    });
}

bool openYearFromList(Session &s)
{
    const QList<int> years = yearCatalogue(s.folder);
    if (years.isEmpty()) {
        s.state.lobraz = false;
        s.ui->info(kInfo, u"V databázach účtov sa nenachádza žiadny rok"_s);
        return false;
    }
    ui::PickList list;
    list.title = u"Výber roka"_s;
    list.headers = {u"Rok"_s};
    // The rows keep the order of the catalogue, so the picked row number serves below as the index
    // into it.
    for (int y : years)
        list.rows.append({QString::number(y)});
    list.current = 0;
    list.okText = u"Potvrdiť"_s;
    list.cancelText = u"Zrušiť"_s;
    list.hint = u"Vyberte rok a potvrďte"_s;
    const std::optional<int> chosen = s.ui->pick(list);
    // Covers a cancelled dialog as well as a row number outside the list. The open year stays,
    // moved to its last record.
    if (!chosen || *chosen < 0 || *chosen >= years.size()) {
        s.state.lobraz = false;
        if (s.year)
            s.year->goLast();
        return false;
    }
    s.state.lobraz = true;
    const int year = years[*chosen];
    return guarded(s, [&] {
        openYear(s, year);
        return true;
    });
}

bool openYearByNumber(Session &s)
{
    ui::InputRequest req;
    req.title = u"Výber ročníka"_s;
    req.label = u"Rok:"_s;
    req.value = QString::number(s.today().year());
    req.maxLength = 4;
    req.digitsOnly = true;
    req.okText = u"OK"_s;
    req.cancelText = u"Zrušiť"_s;
    const std::optional<QString> typed = s.ui->input(req);
    // Records that the dialog was confirmed, not that a year was opened: it stays true when the
    // typed year is refused afterwards.
    s.state.lobraz = typed.has_value();
    if (!typed)
        return false;
    return openTypedYear(s, *typed);
}

bool openTypedYear(Session &s, const QString &typed)
{
    const QString t = typed.trimmed();
    // Only the plain digits 0 to 9 count, and exactly four of them after trimming. "202" and
    // "20a5" both fail here and leave the year at 0, so toInt never sees a text it cannot convert.
    bool digits = t.size() == 4;
    for (QChar ch : t)
        digits = digits && ch >= u'0' && ch <= u'9';
    const int year = digits ? t.toInt() : 0;
    if (!digits || year < kFirstYear || year > kLastYear) {
        s.ui->info(kInfo, u"Napisali ste zle rok"_s);
        return false;
    }
    // Comes before the look into the data directory, so the sample year does not have to be found
    // there.
    if (year == ProgramFolder::kSampleYear) {
        openSampleYear(s);
        return true;
    }
    if (!yearInDataDirectory(s.folder, year)) {
        s.ui->info(kInfo, u"Rok %1 sa v databázach účtov nenachádza"_s.arg(year));
        return false;
    }
    return guarded(s, [&] {
        openYear(s, year);
        return true;
    });
}

void openSampleYear(Session &s)
{
    guarded(s, [&] {
        // With a year open, its object is kept and only its tables are exchanged. Without one, the
        // statement table is made sure of first, as openYear does, and a new object is opened. The
        // year number changes only after either way has succeeded.
        if (s.year) {
            s.year->replaceYearTables(ProgramFolder::kSampleYear);
            s.year->reopenUdaje();
        } else {
            ensureStatementTable(s.folder);
            s.year = OpenYear::open(s.folder, ProgramFolder::kSampleYear);
        }
        s.state.nrocn = ProgramFolder::kSampleYear;
        return true;
    });
}

} // namespace omra
