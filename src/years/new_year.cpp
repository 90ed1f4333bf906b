#include "years/new_year.h"

#include "platform/dbf/table.h"
#include "session/change_recording.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "statements/annual_statement_year.h"
#include "store/backup.h"
#include "store/year_catalogue.h"
#include "store/year_tables.h"
#include "totals/collections.h"
#include "totals/totals.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::years {

using dbf::Table;
using store::ProgramFolder;

namespace {

const QString kInfo = u"Informácia"_s;
// Who wrote the new year's first tables in its history: the program's carry-over.
const QString kCarryAction = u"prenos do nového roka"_s;
constexpr int kHighestNewYear = 2100;

// The three tables of a year in DBF. The sample year lives in the program folder; a year 1111
// created here is a year of the data directory beside it, so the paths are spelt out.
struct YearFiles
{
    QString journal, registers, codes;
};
YearFiles dataFiles(const ProgramFolder &folder, int year)
{
    return {store::inDataDir(folder, ProgramFolder::journalFileName(year)),
            store::inDataDir(folder, ProgramFolder::registersFileName(year)),
            store::inDataDir(folder, ProgramFolder::codesFileName(year))};
}

// The loans at the year's end from its annual statement; `data` keeps what was read for it.
CarriedLoans closingLoans(Session &s, statements::YearData &data)
{
    const QDate today = s.today();
    const statements::AnnualStatement st = statements::runAnnualStatement(s, data, today, today);
    return {st.rg[0].d, st.rg[1].d, st.rg[2].d};
}

// Once the new year is accepted and before it is made: the open year's collections that still
// have money to send on are named; the creation goes on after the user's OK.
void warnOfOpenCollections(Session &s)
{
    const QStringList open = totals::openCollectionLines(*s.year);
    if (!open.isEmpty())
        s.ui->warn(u"Zbierky"_s, u"V roku %1 zostali zbierky, ktoré treba ešte odoslať:\n%2\n\nPo potvrdení sa nový rok vytvorí."_s
                                     .arg(s.year->year())
                                     .arg(open.join(u'\n')));
}

std::optional<QString> askYear(Session &s)
{
    ui::InputRequest req;
    req.title = u"Výber ročníka"_s;
    req.label = u"Rok:"_s;
    req.value = QString::number(s.state.nrocn + 1);
    req.maxLength = 4;
    req.digitsOnly = true;
    req.okText = u"OK"_s;
    req.cancelText = u"Zrušiť"_s;
    return s.ui->input(req);
}

// The code table of the open year, every record in code order (the version record first).
void copyCodes(Session &s, const QString &dest)
{
    const Table &from = s.year->nast();
    Table::createFrom(from.path(), dest, false);
    auto to = Table::open(dest);
    s.year->rebuildCodeIndex();
    const dbf::Index &byCode = s.year->codeIndex();
    for (int i = 0; i < byCode.size(); ++i) {
        const int r = to->appendBlank();
        to->copyFields(r, from, byCode.recordAt(i));
    }
    // One write and one flush for the whole table.
    to->commitAll();
}

// The registers of the open year with their closing balances over the whole journal (its
// registers' totals, gathered with the statement's summary) as the opening balances of the new year.
void carryRegisters(Session &s, const statements::JournalSummary &journal, const QString &dest)
{
    const totals::BalanceTable xc = totals::registerTotals(s.year->ucpok(), journal.byRegister);
    Table::createFrom(s.folder.path(u"ucpok.db0"_s), dest, false);
    auto to = Table::open(dest);
    const auto setText = [&](int r, const QString &field, const QString &value) {
        if (to->hasField(field))
            to->setText(r, field, value);
    };
    for (const totals::BalanceRow &row : xc) {
        const int r = to->appendBlank();
        setText(r, u"naz"_s, row.naz);
        setText(r, u"nazov"_s, row.nazov);
        setText(r, u"mena"_s, row.mena);
        setText(r, u"cislouctu"_s, row.cislouctu);
        setText(r, u"banka"_s, row.banka);
        setText(r, u"bic"_s, row.bic);
        to->setInteger(r, u"cd"_s, row.cd);
        to->setMoney(r, u"poc_zost"_s, row.kon_zost);
    }
    to->commitAll();
}

// The new year's history of what the carry-over wrote: the code table as one entry (a copy of
// the open year's), each register with its opening balance.
QList<store::ChangeEntry> carriedEntries(Session &s, const YearFiles &files)
{
    QList<store::ChangeEntry> out;
    auto codes = Table::open(files.codes, Table::Mode::ReadOnly);
    store::ChangeEntry e;
    e.action = kCarryAction;
    e.table = QFileInfo(files.codes).completeBaseName().toLower();
    e.after = u"číselník roka %1: %2 záznamov"_s.arg(s.year->year()).arg(codes->recordCount());
    e.identity = store::tableIdentity(*codes);
    out.append(e);
    auto registers = Table::open(files.registers, Table::Mode::ReadOnly);
    const QString identity = store::tableIdentity(*registers);
    for (int r = 0; r < registers->recordCount(); ++r) {
        store::ChangeEntry reg;
        reg.action = kCarryAction;
        reg.table = QFileInfo(files.registers).completeBaseName().toLower();
        reg.record = r + 1;
        reg.after = store::fieldsText(*registers, r);
        reg.identity = identity;
        out.append(reg);
    }
    return out;
}

// Opens the new year; when that fails, says why and opens again the year that was open.
// `lastYear`: the closing of the year before, when the creation has summed it.
void openCreated(Session &s, int year, int before, const store::LastYearClosing *lastYear)
{
    try {
        if (year == ProgramFolder::kSampleYear)
            openSampleYear(s);
        else
            openYear(s, year, lastYear);
    } catch (const dbf::Error &e) {
        s.year.reset();
        s.state.carryLoans = false;
        s.ui->error(u"Chyba"_s, e.message());
        if (before == ProgramFolder::kSampleYear)
            openSampleYear(s);
        else
            openYear(s, before);
    }
}

} // namespace

std::optional<int> newYearNumber(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.size() != 4)
        return std::nullopt;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    const int year = t.toInt();
    if (year < store::kFirstYear || year > kHighestNewYear)
        return std::nullopt;
    return year;
}

NewYearResult createNewYear(Session &s, NewYearWay way)
{
    const bool carry = way == NewYearWay::CarryOver;
    const int before = s.state.nrocn;
    CarriedLoans loans;
    statements::YearData read;
    if (carry)
        loans = closingLoans(s, read);

    const std::optional<QString> typed = askYear(s);
    if (!typed)
        return NewYearResult::Cancelled;
    const std::optional<int> year = newYearNumber(*typed);
    if (!year) {
        s.ui->info(kInfo, u"Napisali ste zle rok"_s);
        return NewYearResult::Refused;
    }
    if (store::yearInDataDirectory(s.folder, *year)) {
        const QString exists = u"Databáza uvedeného ročníka existuje"_s;
        s.ui->status(exists);
        s.ui->info(kInfo, exists);
        return NewYearResult::Refused;
    }

    if (carry)
        warnOfOpenCollections(s);

    // Files of the year left without its journal go into a backup folder before anything is
    // written over them.
    QStringList kept;
    store::CreatedYear created;
    std::optional<store::ChangeHistory> history;
    QList<store::ChangeEntry> carried;
    {
    ui::Progress progress(*s.ui, u"Vytvára sa rok %1"_s.arg(*year), 4);
    created.setAsideFolder = store::setAsideYearFiles(s.folder, *year, s.today(), &created.setAsideFiles);
    const YearFiles files = dataFiles(s.folder, *year);
    progress.step(1);
    if (carry) {
        copyCodes(s, files.codes);
        progress.step(2);
        carryRegisters(s, read.journal, files.registers);
        progress.step(3);
        // The loans in the new year's statement record, durable before the journal makes the
        // year exist: an interrupted creation leaves no year, and a year never lacks them.
        // What was carried goes into the new year's history, pending before the statement
        // record is stored and done once the journal makes the year exist.
        if (s.historyKey) {
            history.emplace(s.folder, *year, s.historyKey());
            carried = carriedEntries(s, files);
        }
        kept = ensureStatementRecords(s.year->vykaz(), *year, &loans, [&](int r) {
            Table &v = s.year->vykaz();
            if (history) {
                for (store::ChangeEntry e : store::pendingChanges(v, kCarryAction, kCarryAction, {}))
                    if (e.record == r + 1) {
                        e.identity = store::tableIdentity(v);
                        carried.append(e);
                    }
                history->appendPending(carried, changeAuthor(s), {});
            }
            v.commit(r);
        });
        s.state.q = true;
        s.state.qq = false;
    } else {
        Table::createFrom(s.folder.path(u"ucpok.db0"_s), files.registers, true);
        Table::createFrom(s.folder.path(u"nast.db0"_s), files.codes, true);
    }
    // The journal last: only a whole year has one.
    Table::createFrom(s.folder.path(u"omra.db0"_s), files.journal, false);
    if (history)
        history->confirm();
    progress.step(4);
    }
    s.ui->info(kInfo, store::yearCreatedMessage(*year, created));
    if (!kept.isEmpty())
        s.ui->warn(u"Pôžičky"_s, u"Záznam údajov pre výkazy roka %1 už mal zapísané zostatky pôžičiek na začiatku roka, "
                                u"ktoré sa od zostatkov na konci roka %2 líšia. Zapísané sumy sa ponechali:\n%3\n\n"
                                u"Skontrolujte ich v údajoch pre výkazy."_s
                                     .arg(*year)
                                     .arg(before)
                                     .arg(kept.join(u'\n')));

    // The year before the new one is the year carried over: its closing is what its journal and
    // registers were just summed to, and the new year's balance check needs it.
    std::optional<store::LastYearClosing> closing;
    if (carry && *year == before + 1 && before != ProgramFolder::kSampleYear) {
        closing.emplace();
        closing->exists = true;
        store::openingBalances(s.folder, before, closing->cash, closing->bank);
        closing->cash += read.journal.pokl_p - read.journal.pokl_v;
        closing->bank += read.journal.ucet_p - read.journal.ucet_v;
    }
    openCreated(s, *year, before, closing ? &*closing : nullptr);
    return NewYearResult::Created;
}

} // namespace omra::years
