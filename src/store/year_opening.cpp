/*
 * Opens a year for the session, chosen by today's date, from a list, by a typed number or as the
 * sample year. Ordinary years go through openYear(), which closes the open year, brings the table
 * files up to the newer layout, compares the opening balances with last year's closing ones and
 * only then opens the tables. The menu operations run inside guarded(), which reopens the earlier
 * year after a dbf::Error. Results are left in the session state: nrocn, the balances, and lobraz,
 * which records whether the user confirmed a choice.
 */
#include "store/year_opening.h"

#include "platform/core/files.h"
#include "platform/dbf/table.h"
#include "shell/session.h"
#include "store/code_table_upgrade.h"
#include "store/year_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

using dbf::Table;

namespace {

const QString kInfo = u"Informácia"_s;

QString inDataDir(const ProgramFolder &folder, const QString &name) { return folder.path(u"DBF/"_s + name); }

// The first letter alone decides, and its case counts: "P01" is cash, "B01" is bank, and "p01" is
// neither, so its balance enters no total.
bool isCash(const QString &naz) { return naz.startsWith(u'P'); }
bool isBank(const QString &naz) { return naz.startsWith(u'B'); }

// System fields are left out, so that the count can be compared with the 47 in upgradeJournal().
int liveFieldCount(const Table &t)
{
    int n = 0;
    for (const dbf::FieldDef &f : t.fields())
        n += f.isSystem() ? 0 : 1;
    return n;
}

// Moves a finished table (and its memo file) from `tmp` over `dest`: a crash leaves the old
// table or the new one.
void replaceTable(const QString &tmp, const QString &dest)
{
    const QString tmpMemo = Table::memoPathFor(tmp);
    if (!tmpMemo.isEmpty()) {
        QString destMemo = Table::memoPathFor(dest);
        // When the destination has no memo yet, its name is made from the table's base name and
        // the new memo's suffix. The first letter of the table's suffix sets the case: beside a
        // ".DBF" table the memo suffix is upper case.
        if (destMemo.isEmpty()) {
            const QFileInfo fi(dest);
            const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
            destMemo = fi.path() + u'/' + fi.completeBaseName() + u'.'
                       + (upper ? QFileInfo(tmpMemo).suffix().toUpper() : QFileInfo(tmpMemo).suffix().toLower());
        }
        if (std::rename(QFile::encodeName(tmpMemo).constData(), QFile::encodeName(destMemo).constData()) != 0)
            throw dbf::Error(u"Súbor %1 sa nedá nahradiť."_s.arg(QDir::toNativeSeparators(destMemo)));
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dest).constData()) != 0)
        throw dbf::Error(u"Súbor %1 sa nedá nahradiť."_s.arg(QDir::toNativeSeparators(dest)));
    syncDirectory(QFileInfo(dest).path());
}

// A text field brought to `width`, unless a stored value is longer: then it keeps its width, so
// that no text is cut.
void retypeText(const Table &t, QList<dbf::FieldChange> &changes, const QString &field, int width)
{
    const int fi = t.fieldIndex(field);
    if (fi < 0)
        return;
    int longest = 0;
    // Deleted records are measured too, so their text also counts against cutting.
    for (int r = 0; r < t.recordCount(); ++r)
        longest = std::max(longest, int(t.text(r, fi).size()));
    // For a width of 30, a field of 40 whose longest text has 34 characters stays at 40; with a
    // longest text of 28 it becomes 30.
    const int to = longest > width ? t.field(fi).length : width;
    if (t.field(fi).type == dbf::FieldType::Char && t.field(fi).length == to)
        return;
    changes.append(dbf::FieldChange::retype(field, dbf::FieldDef::text(field, to)));
}

// The journal's 47th field, the line's movement code before a renumbering of codes.
void upgradeJournal(const ProgramFolder &folder, int year)
{
    auto j = Table::open(folder.journalPath(year));
    // Once stlp_ exists the condition fails, so opening the same year again does not alter the
    // journal a second time.
    if (liveFieldCount(*j) < 47 && !j->hasField(u"stlp_"_s))
        j->alter({dbf::FieldChange::add(dbf::FieldDef::text(u"stlp_"_s, 4))});
}

int udajeNumber(const ProgramFolder &folder, const QString &field)
{
    auto u = Table::open(folder.path(u"DBF/udaje.dbf"_s));
    // An empty table or a missing field counts as 0, which upgradeRegisters() turns into bank mode
    // 0.
    if (u->recordCount() == 0 || !u->hasField(field))
        return 0;
    return int(u->integer(0, field));
}

// The newer layout of the cash-and-account table: wider names, the BIC and the numbering mode.
void upgradeRegisters(const ProgramFolder &folder, int year)
{
    auto t = Table::open(folder.registersPath(year));
    if (!t->hasField(u"bic"_s)) {
        QList<dbf::FieldChange> changes;
        retypeText(*t, changes, u"naz"_s, 3);
        retypeText(*t, changes, u"nazov"_s, 30);
        retypeText(*t, changes, u"cislouctu"_s, 30);
        changes.append(dbf::FieldChange::add(dbf::FieldDef::text(u"bic"_s, 11)));
        // The widths and the new field go through one alter(), so the presence of bic also stands
        // for the widened names.
        t->alter(changes);
    }
    // Tested apart from bic, so a table that has bic but lacks cd gets just this step.
    if (!t->hasField(u"cd"_s)) {
        t->alter({dbf::FieldChange::add(dbf::FieldDef::number(u"cd"_s, 1))});
        // Only the value 1 gives mode 1; a 2 in uc_n would give 0.
        const int bankMode = udajeNumber(folder, u"uc_n"_s) == 1 ? 1 : 0;
        for (int r = 0; r < t->recordCount(); ++r) {
            const QString naz = t->text(r, u"naz"_s);
            if (isCash(naz))
                t->setInteger(r, u"cd"_s, 1);
            else if (isBank(naz))
                t->setInteger(r, u"cd"_s, bankMode);
        }
        t->commitAll();
    }
}

// The opening balances of this year's cash registers and bank accounts.
void openingBalances(const ProgramFolder &folder, int year, Money &cash, Money &bank)
{
    auto t = Table::open(folder.registersPath(year), Table::Mode::ReadOnly);
    // Reset here, so whatever the caller's variables held before does not enter the sums.
    cash = bank = Money();
    const int naz = t->requireField(u"naz"_s);
    const int poc = t->requireField(u"poc_zost"_s);
    for (int r = 0; r < t->recordCount(); ++r) {
        if (t->isDeleted(r))
            continue;
        const QString n = t->text(r, naz);
        if (isCash(n))
            cash += t->money(r, poc);
        else if (isBank(n))
            bank += t->money(r, poc);
    }
}

void packCodeTable(const ProgramFolder &folder, int year)
{
    auto t = Table::open(folder.codesPath(year));
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->isDeleted(r)) {
            // One pack() deals with all deleted records and renumbers the rest, so the loop cannot
            // go on after it. A table without deleted records is not rewritten.
            t->pack();
            return;
        }
}

int findYearRecord(const Table &vykaz, int year)
{
    const int rok = vykaz.requireField(u"rok"_s);
    for (int r = 0; r < vykaz.recordCount(); ++r)
        if (!vykaz.isDeleted(r) && vykaz.integer(r, rok) == year)
            return r;
    return -1;
}

void setIfPresent(Table &t, int rec, const QString &field, Money value)
{
    // A statement table that lacks the field is accepted and the value is dropped.
    if (t.hasField(field))
        t.setMoney(rec, field, value);
}

// The statement data records of the year before and of the year.
void ensureStatementRecords(Session &s, int year)
{
    Table &v = s.year->vykaz();
    // The earlier year's record comes first because the new record takes its dan and mena from it.
    int prev = findYearRecord(v, year - 1);
    if (prev < 0) {
        prev = v.appendBlank();
        v.setInteger(prev, u"rok"_s, year - 1);
        v.setText(prev, u"mena"_s, year - 1 < 2009 ? u"Sk"_s : u"€"_s);
        v.commit(prev);
    }
    const bool hasDan = v.hasField(u"dan"_s);
    const dbf::Decimal dan = hasDan ? v.decimal(prev, u"dan"_s) : dbf::Decimal();
    const QString mena = v.text(prev, u"mena"_s);
    if (findYearRecord(v, year) < 0) {
        const int r = v.appendBlank();
        v.setInteger(r, u"rok"_s, year);
        if (hasDan)
            v.setDecimal(r, u"dan"_s, dan);
        // The change of currency is not inherited: opening 2009 with no records makes 2008 with
        // "Sk" and 2009 with "€", while 2010 copies "€" from 2009.
        v.setText(r, u"mena"_s, year == 2009 ? u"€"_s : mena);
        // Carried amounts reach only a newly made record; a record that already exists for the
        // year is left as it is.
        const bool carry = s.state.carryLoans;
        setIfPresent(v, r, u"g1a"_s, carry ? s.state.carryG1a : Money());
        setIfPresent(v, r, u"g2a"_s, carry ? s.state.carryG2a : Money());
        setIfPresent(v, r, u"g3a"_s, carry ? s.state.carryG3a : Money());
        v.commit(r);
    }
}

// Runs a year operation of the menu; when it fails, shows the error and opens again the year
// that was open before, so that the program never stays without an open year.
bool guarded(Session &s, const std::function<bool()> &op)
{
    // Remembered before the operation runs, because openYear() drops the open year at its start; 0
    // means that none was open.
    const int before = s.year ? s.year->year() : 0;
    try {
        return op();
    } catch (const dbf::Error &e) {
        // With no earlier year to go back to, the error passes on to the caller.
        if (before == 0)
            throw;
        s.year.reset();
        s.ui->error(u"Chyba"_s, e.message());
        // The sample year is opened directly, without the upgrades and balance check of
        // openYear(), so nrocn has to be set back by hand. A failure while reopening lies outside
        // the try and reaches the caller.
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

LastYearClosing lastYearClosing(const ProgramFolder &folder, int year)
{
    LastYearClosing c;
    // Looked up in DBF by file name, not through journalPath(): for 1112 this asks for
    // DBF/omra1111.dbf, not for the sample journal in the program folder.
    const QString journal = inDataDir(folder, ProgramFolder::journalFileName(year - 1));
    const QString registers = inDataDir(folder, ProgramFolder::registersFileName(year - 1));
    if (!QFileInfo::exists(journal) || !QFileInfo::exists(registers))
        return c;
    c.exists = true;
    // The closing balance starts from the opening one, and the journal's lines are then added: 100
    // at the opening, 50 in pokl_p and 30 in pokl_v give 120 in cash.
    openingBalances(folder, year - 1, c.cash, c.bank);
    auto j = Table::open(journal, Table::Mode::ReadOnly);
    const int pp = j->requireField(u"pokl_p"_s), pv = j->requireField(u"pokl_v"_s);
    const int up = j->requireField(u"ucet_p"_s), uv = j->requireField(u"ucet_v"_s);
    for (int r = 0; r < j->recordCount(); ++r) {
        if (j->isDeleted(r))
            continue;
        c.cash += j->money(r, pp) - j->money(r, pv);
        c.bank += j->money(r, up) - j->money(r, uv);
    }
    return c;
}

// Returns false when the table is already new, which is recognised by a nonzero min at code 1300.
// A zero there, or no live row with that code, leads to the rebuild.
bool rebuildOldCodeTable(const ProgramFolder &folder, int year)
{
    const QString path = folder.codesPath(year);
    {
        // Opened in a block of its own, so that the file is closed again before it is replaced.
        auto t = Table::open(path, Table::Mode::ReadOnly);
        const int kod = t->requireField(u"kod"_s);
        for (int r = 0; r < t->recordCount(); ++r)
            if (!t->isDeleted(r) && dbf::textEquals(t->text(r, kod), u"1300"_s)) {
                if (t->integer(r, u"min"_s) != 0)
                    return false;
                break;
            }
    }
    // The new table is built beside the old one and replaces it only when it is complete.
    const QFileInfo fi(path);
    // Kept in the table's own folder, so the final rename stays within one file system.
    const QString tmp = fi.path() + u"/.rebuild_"_s + fi.fileName();
    // The template's rows are copied in first and the old table's live rows are appended behind
    // them, so a code may occur twice until the step below.
    Table::createFrom(folder.path(u"dbf0/nast.db0"_s), tmp, true);
    {
        auto out = Table::open(tmp);
        {
            auto old = Table::open(path, Table::Mode::ReadOnly);
            for (int r = 0; r < old->recordCount(); ++r) {
                if (old->isDeleted(r))
                    continue;
                out->copyFields(out->appendBlank(), *old, r);
            }
        }
        out->commitAll();
        const int kod = out->requireField(u"kod"_s);
        // Sorting by the trimmed code puts equal codes next to each other, so comparing neighbours
        // is enough to find duplicates.
        const std::vector<int> order = out->sortedRecords([&](int a, int b) {
            return dbf::trimRight(out->text(a, kod)) < dbf::trimRight(out->text(b, kod));
        });
        // In a run of equal codes the first in the order stays and the others are marked deleted;
        // openYear() removes the marked rows later through packCodeTable().
        for (size_t i = 1; i < order.size(); ++i)
            if (dbf::textEquals(out->text(order[i], kod), out->text(order[i - 1], kod)))
                out->markDeleted(order[i]);
    }
    replaceTable(tmp, path);
    return true;
}

void openYear(Session &s, int year)
{
    const ProgramFolder &folder = s.folder;
    ProgramState &st = s.state;
    // The steps below rewrite tables by their path, so the open year has to release them first.
    s.year.reset();
    st.nrocn = year;

    const LastYearClosing last = lastYearClosing(folder, year);
    st.nrocn_vlani = year - 1;
    st.vlani = last.exists;
    st.pokl_kon_vlani = last.cash;
    st.ucet_kon_vlani = last.bank;

    if (!QFileInfo::exists(inDataDir(folder, u"vykaz.dbf"_s)))
        Table::createFrom(folder.path(u"dbf0/vykaz.db0"_s), inDataDir(folder, u"vykaz.dbf"_s), false);

    if (!QFileInfo::exists(folder.codesPath(year))) {
        // The base code table is made by the upgrade of the shared tables; until it exists the
        // template it is copied from serves.
        QString base = inDataDir(folder, u"nast.dbf"_s);
        if (!QFileInfo::exists(base))
            base = folder.path(u"nast.db0"_s);
        Table::copyFile(base, folder.codesPath(year));
    }
    // Runs before packCodeTable(), which clears out the duplicates marked here.
    rebuildOldCodeTable(folder, year);

    upgradeJournal(folder, year);
    upgradeRegisters(folder, year);

    openingBalances(folder, year, st.pokl_poc, st.ucet_poc);
    // Compared only when last year's files exist, and only reported: with a closing cash of 120
    // and an opening of 100 the message appears, nothing is corrected and the opening goes on.
    if (st.vlani && (st.pokl_poc != st.pokl_kon_vlani || st.ucet_poc != st.ucet_kon_vlani))
        s.ui->message({ui::Icon::Stop, u"Upozornenie"_s,
                       u"Počiatočné zostatky sa nezhodujú s konečnými zostatkami z minulého roka !\n\n(Je potrebné opraviť ručne.)"_s,
                       ui::Buttons::Ok, 1});

    // Packing moves records, so it is done before OpenYear::open() builds indexes that hold record
    // numbers.
    packCodeTable(folder, year);
    s.year = OpenYear::open(folder, year);
    try {
        runCodeTableUpgrades(s);
        s.year->rebuildCodeIndex();
        const dbf::Index &byCode = s.year->codeIndex();
        // Takes min from the first record in code order, or 0 when the index is empty.
        st.wzmena = byCode.size() > 0 ? int(s.year->nast().integer(byCode.recordAt(0), u"min"_s)) : 0;
        ensureStatementRecords(s, year);
        // Cleared after ensureStatementRecords() has used them, so that the next year opened does
        // not receive the same loans.
        st.carryLoans = false;
        st.carryG1a = st.carryG2a = st.carryG3a = Money();
        s.year->rebuildRelations();
        s.year->goLast();
    } catch (...) {
        // A year whose upgrade failed half way is not left open; the exception goes on, and
        // guarded() handles it if it is a dbf::Error.
        s.year.reset();
        throw;
    }
}

bool openCurrentYear(Session &s)
{
    return guarded(s, [&] {
        const int c = s.today().year();
        int found = 0;
        if (yearInDataDirectory(s.folder, c)) {
            found = c;
        } else {
            s.ui->info(kInfo, u"Rok %1 sa v databázach účtov nenachádza"_s.arg(c));
            // Goes back at most three years and stops at the first hit: in 2026 it tries 2025,
            // 2024 and 2023. If found is still 0 after that, the current year is created.
            for (int y = c - 1; y >= c - 3 && found == 0; --y)
                if (yearInDataDirectory(s.folder, y))
                    found = y;
        }
        if (found == 0) {
            s.ui->info(kInfo, u"Bude vytvorená databáza bežného roka"_s);
            createYearFromTemplates(s.folder, c);
            s.ui->info(kInfo, u"Bola vytvorená databáza roka %1"_s.arg(c));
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
    for (int y : years)
        list.rows.append({QString::number(y)});
    // The list ascends, so the oldest year is the one preselected.
    list.current = 0;
    list.okText = u"Potvrdiť"_s;
    list.cancelText = u"Zrušiť"_s;
    list.hint = u"Vyberte rok a potvrďte"_s;
    const std::optional<int> chosen = s.ui->pick(list);
    // An index outside the list is treated like a cancelled choice. The open year then stays open
    // and its current line moves to the last one.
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
    // Set as soon as the box is confirmed, even if openTypedYear() then refuses the number.
    s.state.lobraz = typed.has_value();
    if (!typed)
        return false;
    return openTypedYear(s, *typed);
}

bool openTypedYear(Session &s, const QString &typed)
{
    const QString t = typed.trimmed();
    // Exactly four digits from 0 to 9 after trimming: " 2024 " passes, "02024" and "20a4" do not.
    // Four digits cannot overflow toInt().
    bool digits = t.size() == 4;
    for (QChar ch : t)
        digits = digits && ch >= u'0' && ch <= u'9';
    const int year = digits ? t.toInt() : 0;
    if (!digits || year < kFirstYear || year > kLastYear) {
        s.ui->info(kInfo, u"Napisali ste zle rok"_s);
        return false;
    }
    // Tested before the look into DBF, because the sample year's tables lie in the program folder
    // and would not be found there.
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
        if (s.year) {
            // Only the year's tables are exchanged and the identification table is reopened; the
            // other shared tables remain open.
            s.year->replaceYearTables(ProgramFolder::kSampleYear);
            s.year->reopenUdaje();
        } else {
            // With no open year the whole set is opened, and OpenYear::open() throws when a table
            // cannot be opened, so the statement table must exist by then.
            if (!QFileInfo::exists(inDataDir(s.folder, u"vykaz.dbf"_s)))
                Table::createFrom(s.folder.path(u"dbf0/vykaz.db0"_s), inDataDir(s.folder, u"vykaz.dbf"_s), false);
            s.year = OpenYear::open(s.folder, ProgramFolder::kSampleYear);
        }
        // Set only after the tables are open, so a failure above leaves the earlier number in
        // place.
        s.state.nrocn = ProgramFolder::kSampleYear;
        return true;
    });
}

} // namespace omra::store
