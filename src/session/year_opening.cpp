// The common opening of a year: last year's closing balances, the statement data, the code
// table and the layout upgrades of the journal and the cash-and-account table.
#include "session/year_opening.h"
#include "session/change_recording.h"

#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "session/code_table_upgrade.h"
#include "session/session.h"
#include "store/backup.h"
#include "store/paired_append.h"
#include "store/staged_tables.h"
#include "store/year_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace omra {

using dbf::Table;
using namespace store;

namespace {

void setIfPresent(Table &t, int rec, const QString &field, Money value)
{
    if (t.hasField(field))
        t.setMoney(rec, field, value);
}

} // namespace

QStringList ensureStatementRecords(Table &v, int year, const CarriedLoans *carried, const std::function<void(int rec)> &commitRecord)
{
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
    int r = findYearRecord(v, year);
    const bool added = r < 0;
    if (added) {
        r = v.appendBlank();
        v.setInteger(r, u"rok"_s, year);
        if (hasDan)
            v.setDecimal(r, u"dan"_s, dan);
        v.setText(r, u"mena"_s, year == 2009 ? u"€"_s : mena);
    }
    QStringList kept;
    if (carried) {
        // A record that is already there (made as "the year before" of a later year) gets the
        // carried balances too; a balance someone has typed in it stays.
        const struct { const char16_t *field, *row; Money value; } loans[] = {
            {u"g1a", u"G1", carried->g1}, {u"g2a", u"G2", carried->g2}, {u"g3a", u"G3", carried->g3}};
        for (const auto &l : loans) {
            const QString field = QString::fromUtf16(l.field);
            if (!v.hasField(field))
                continue;
            const Money there = v.money(r, field);
            if (added || there.isZero() || there == l.value)
                v.setMoney(r, field, l.value);
            else
                kept.append(u"%1: ponechaná suma %2 (prenášaná suma %3)"_s.arg(QString::fromUtf16(l.row), there.toString(),
                                                                              l.value.toString()));
        }
    } else if (added) {
        for (const QString &field : {u"g1a"_s, u"g2a"_s, u"g3a"_s})
            setIfPresent(v, r, field, Money());
    }
    if (commitRecord)
        commitRecord(r);
    else
        v.commit(r);
    return kept;
}

namespace {

// An append stopped before the header counted its record leaves that record's bytes past the
// count: they are not read, and the next append writes over them. The table is copied as it is
// into a backup folder first, and the user told where. A table of one record that counts none
// but holds a record's bytes is damage: saving into it would blank the record.
void keepUncountedRecords(Session &s)
{
    store::OpenYear &y = *s.year;
    const QList<dbf::Table *> oneRecord{&y.udaje(), &y.stlpec(), &y.obr(), &y.tlac()};
    for (dbf::Table *t : y.tables()) {
        if (t == &y.stl() || t->uncountedBytes() == 0 || !t->problems().isEmpty())
            continue;
        const QString name = QFileInfo(t->path()).fileName();
        QString kept;
        try {
            kept = u"Súbor tabuľky bol uložený do %1"_s.arg(QDir::toNativeSeparators(keepTableAsItIs(s.folder, t->path(), s.today())));
        } catch (const dbf::Error &e) {
            t->markDamaged(u"za posledným záznamom je %1 bajtov, ktoré hlavička nezapočítava, a nedajú sa uložiť: %2"_s
                               .arg(t->uncountedBytes()).arg(e.message()));
            continue;
        }
        if (oneRecord.contains(t) && t->recordCount() == 0 && t->uncountedBytes() >= t->recordLength()) {
            t->markDamaged(u"tabuľka jedného záznamu nezapočítava žiadny záznam, hoci jeho bajty obsahuje; "_s + kept.front().toLower() + kept.mid(1));
            continue;
        }
        s.ui->message({ui::Icon::Exclamation, u"Upozornenie"_s,
                       u"Tabuľka %1: za posledným záznamom je %2 bajtov, ktoré hlavička nezapočítava (záznam, ktorého pridanie "
                       u"sa nedokončilo); program ich nečíta a ďalší pridaný záznam sa zapíše na ich miesto. %3."_s
                           .arg(name).arg(t->uncountedBytes()).arg(kept),
                       ui::Buttons::Ok, 1});
    }
}

ui::Message damageBox(const QString &message)
{
    return {ui::Icon::Exclamation, u"Poškodená tabuľka"_s,
            message + u"\n\nZáznamy sa dajú len prezerať; zmeny sa do tabuľky neuložia. Obnovte ju zo zálohy."_s,
            ui::Buttons::Ok, 1};
}

// Damaged tables are named as the year opens; damage found later (a file cut short by another
// program while it is open) is shown once the work at hand is done, not from within a read.
void reportDamage(Session &s)
{
    keepUncountedRecords(s);
    // Values that do not read as their field's type, and fields that another program gave
    // another type, are damage like a broken header: the table is named and only read.
    store::OpenYear &y = *s.year;
    const int year = y.year();
    const QList<std::pair<dbf::Table *, QString>> laidOut{
        {&y.omra(), s.folder.path(u"omra.db0"_s)}, {&y.ucpok(), s.folder.path(u"ucpok.db0"_s)},
        {&y.nast(), s.folder.path(u"nast.db0"_s)}};
    for (dbf::Table *t : y.tables()) {
        if (t == &y.stl() || !t->problems().isEmpty())
            continue;
        QStringList bad = dbf::checkValues(*t);
        for (const auto &[table, templ] : laidOut)
            if (table == t && year != ProgramFolder::kSampleYear)
                bad += fieldTypeDifferences(*t, templ);
        if (!bad.isEmpty())
            t->markDamaged(bad.join(u"; "_s));
    }
    // Every table's values were read just above: what is wrong is marked on it.
    for (const QString &m : s.year->damageMessages(store::OpenYear::Checks::MarkedOnly))
        s.ui->message(damageBox(m));
    s.year->setDamageListener([&s](const QString &m) {
        if (QThread::currentThread()->loopLevel() > 0)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&s, m] { s.ui->message(damageBox(m)); }, Qt::QueuedConnection);
        else
            s.ui->message(damageBox(m));
    });
}

} // namespace

void openYear(Session &s, int year, const LastYearClosing *lastYear)
{
    const ProgramFolder &folder = s.folder;
    ProgramState &st = s.state;
    s.year.reset();
    st.nrocn = year;
    const dbf::LeftoverSweep sweep;

    const LastYearClosing last = lastYear ? *lastYear : lastYearClosing(folder, year);
    st.nrocn_vlani = year - 1;
    st.vlani = last.exists;
    st.pokl_kon_vlani = last.cash;
    st.ucet_kon_vlani = last.bank;

    ensureStatementTable(folder);
    // An upgrade of the code table or a restore that a crash interrupted is completed (or dropped) first.
    finishRestore(folder);
    finishStagedTables(folder, year);
    // So is an import whose journal lines and bank references were not both written.
    const QString references = bankReferencesPath(folder, year);
    finishPairedAppend(pairedAppendNote(references), folder.journalPath(year), references);

    if (!QFileInfo::exists(folder.codesPath(year))) {
        // The base code table is made by the upgrade of the shared tables; until it exists the
        // template it is copied from serves.
        QString base = inDataDir(folder, u"nast.dbf"_s);
        if (!QFileInfo::exists(base))
            base = folder.path(u"nast.db0"_s);
        Table::copyFile(base, folder.codesPath(year));
    }
    // The rebuild of an old code table and the numbering modes of an old cash-and-account
    // table go into the year's history as the program's own changes.
    const UpgradeRecorder recordUpgrade = [&s, year](const QList<ChangeEntry> &e, const QString &identity,
                                                     const std::function<void()> &commit) {
        if (!s.historyKey) {
            commit();
            return;
        }
        ChangeHistory(s.folder, year, s.historyKey()).record(e, changeAuthor(s), identity, commit);
    };
    rebuildOldCodeTable(folder, year, recordUpgrade);
    upgradeRegisters(folder, year, recordUpgrade);

    openingBalances(folder, year, st.pokl_poc, st.ucet_poc);
    if (st.vlani && (st.pokl_poc != st.pokl_kon_vlani || st.ucet_poc != st.ucet_kon_vlani))
        s.ui->message({ui::Icon::Stop, u"Upozornenie"_s,
                       u"Počiatočné zostatky sa nezhodujú s konečnými zostatkami z minulého roka !\n\n(Je potrebné opraviť ručne.)"_s,
                       ui::Buttons::Ok, 1});

    packCodeTable(folder, year);
    s.year = OpenYear::open(folder, year);
    try {
        // The journal is mapped once: closed for the rare change of its layout only.
        if (journalNeedsUpgrade(s.year->omra()))
            s.year->reopenOmra([&] { upgradeJournal(folder, year); });
        reportDamage(s);
        // History entries of a change that an interruption left unfinished: done or void, by
        // what reached the tables.
        try {
            settleChanges(s, year);
        } catch (const dbf::Error &e) {
            s.ui->warn(u"Upozornenie"_s, u"História zmien sa nedá dokončiť.\n"_s + e.message());
        }
        runCodeTableUpgrades(s);
        s.year->rebuildCodeIndex();
        const dbf::Index &byCode = s.year->codeIndex();
        st.wzmena = byCode.size() > 0 ? int(s.year->nast().integer(byCode.recordAt(0), u"min"_s)) : 0;
        const CarriedLoans carried{st.carryG1a, st.carryG2a, st.carryG3a};
        // A damaged statement table is named above and only read: the year opens without
        // its records, which come once the table is restored.
        if (!s.year->vykaz().isReadOnly())
            ensureStatementRecords(s.year->vykaz(), year, st.carryLoans ? &carried : nullptr);
        st.carryLoans = false;
        st.carryG1a = st.carryG2a = st.carryG3a = Money();
        s.year->rebuildRelations();
        s.year->goLast();
    } catch (...) {
        s.year.reset();
        throw;
    }
}

} // namespace omra
