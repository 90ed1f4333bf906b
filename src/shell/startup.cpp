#include "shell/startup.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "shell/startup_hooks.h"
#include "store/backup.h"
#include "store/backup_media.h"
#include "store/staged_tables.h"
#include "session/year_opening.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

using store::ProgramFolder;

void applyEnvironment()
{
    QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    // The default reaches only QLocale objects default-constructed afterwards, so formatting code
    // must not run before this call.
    QLocale::setDefault(sk);
}

void deleteIndexFiles(const ProgramFolder &folder)
{
    QDir data(folder.dataDir());
    // On a first start this runs before setUpFirstStart has made the folder.
    if (!data.exists())
        return;
    for (const QString &f : data.entryList(QDir::Files | QDir::Hidden)) {
        const QString ext = QFileInfo(f).suffix();
        // The suffix is what follows the last point, so "nast.CDX" gives "CDX" and goes, while
        // "nast.dbf" stays.
        if (ext.endsWith(u"dx"_s, Qt::CaseInsensitive))
            data.remove(f);
    }
}

bool isFirstStart(const ProgramFolder &folder) { return !QFileInfo::exists(folder.path(u"DBF/udaje.dbf"_s)); }

void setUpFirstStart(const ProgramFolder &folder)
{
    // mkpath also succeeds for a folder that exists, so a first start that broke off can be
    // repeated.
    for (const QString &d : {u"DBF"_s, u"zaloha"_s, u"tlac"_s, u"zostavy"_s})
        if (!QDir().mkpath(folder.path(d)))
            throw dbf::Error(u"Priečinok %1 sa nedá vytvoriť."_s.arg(QDir::toNativeSeparators(folder.path(d))));
    using dbf::Table;
    // Tables already present are kept, so when only udaje.dbf is missing the other tables do not
    // fall back to the templates.
    auto copyUnlessPresent = [&](const QString &from, const QString &to) {
        if (!QFileInfo::exists(folder.path(to)))
            Table::copyFile(folder.path(from), folder.path(to));
    };
    copyUnlessPresent(u"nast_zakl.db0"_s, u"DBF/nast_zakl.dbf"_s);
    copyUnlessPresent(u"nast_obr.db0"_s, u"DBF/nast_obr.dbf"_s);
    copyUnlessPresent(u"nast_tlac.db0"_s, u"DBF/nast_tlac.dbf"_s);
    copyUnlessPresent(u"kontr.db0"_s, u"kontr.dbo"_s);
    copyUnlessPresent(u"PASSW.db0"_s, u"PASSW.dbo"_s);
    // Last: its presence is what tells that the first start has been made.
    Table::copyFile(folder.path(u"udaje.db0"_s), folder.path(u"DBF/udaje.dbf"_s));
}

// Runs at every start, so changes made in the sample year last only until the next one.
void refreshSampleYear(const ProgramFolder &folder)
{
    using dbf::Table;
    Table::copyFile(folder.path(u"omra1111.db0"_s), folder.path(u"omra1111.DBF"_s));
    Table::copyFile(folder.path(u"ucpok1111.db0"_s), folder.path(u"ucpok1111.DBF"_s));
    Table::copyFile(folder.path(u"nast1111.db0"_s), folder.path(u"nast1111.DBF"_s));
}

static int udajeNumber(const dbf::Table &udaje, const QString &field)
{
    // A missing record or field reads as 0, the same as a stored 0; the callers map 0 to their
    // default.
    if (udaje.recordCount() == 0 || !udaje.hasField(field))
        return 0;
    return int(udaje.integer(0, field));
}

void checkProgramFiles(const ProgramFolder &folder)
{
    QStringList missing;
    for (const QString &t : {u"udaje.db0"_s, u"omra.db0"_s, u"ucpok.db0"_s, u"nast.db0"_s, u"omra1111.db0"_s,
                             u"ucpok1111.db0"_s, u"nast1111.db0"_s})
        if (!QFileInfo::exists(folder.path(t)))
            missing.append(t);
    if (missing.isEmpty())
        return;
    // With separate folders the installation itself is incomplete; with a single folder the
    // likelier cause is a start from the wrong place, so the advice differs.
    if (folder.shippedRoot() != folder.root())
        throw dbf::Error(u"V priečinku %1 chýbajú nainštalované súbory programu (%2).\n"
                         u"Program treba nainštalovať znova; nič sa nezmenilo."_s
                             .arg(QDir::toNativeSeparators(folder.shippedRoot()), missing.join(u", "_s)));
    throw dbf::Error(u"V priečinku %1 chýbajú súbory programu (%2).\n"
                     u"Program sa spúšťa z priečinka, do ktorého bol nainštalovaný; nič sa nezmenilo."_s
                         .arg(QDir::toNativeSeparators(folder.root()), missing.join(u", "_s)));
}

bool makeDailyBackup(Session &s)
{
    try {
        store::dailyBackup(s.folder, *s.ui, s.today());
        return true;
    } catch (const dbf::Error &e) {
        // The data themselves are untouched: the start goes on, and the folder of the day is not
        // taken yet, so the next start makes the backup again.
        s.ui->warn(u"Upozornenie"_s,
                   u"Dnešnú automatickú zálohu dát sa nepodarilo urobiť do adresára  %1\n%2\n\n"
                   u"Údaje v priečinku DBF sú v poriadku a program sa spúšťa ďalej. Uvoľnite miesto na disku "
                   u"(alebo odstráňte uvedenú príčinu); záloha sa urobí pri ďalšom spustení programu."_s
                       .arg(store::backupDisplayName(s.folder, store::dailyBackupName(s.today())), e.message()));
        return false;
    }
}

StartResult runStartup(Session &s, const StartOptions &options)
{
    const ProgramFolder &folder = s.folder;
    checkProgramFiles(folder);
    // A restore that a crash interrupted is completed before anything reads the data.
    store::finishRestore(folder);
    deleteIndexFiles(folder);
    if (options.showWindow)
        options.showWindow();
    s.state = ProgramState();

    if (isFirstStart(folder))
        setUpFirstStart(folder);
    try {
        refreshSampleYear(folder);
    } catch (const dbf::Error &e) {
        // The sample year is not the user's data: the start goes on with the copy it has.
        s.ui->warn(u"Upozornenie"_s, u"Vzorový rok sa nepodarilo obnoviť zo súborov programu:\n%1\n\n"
                                     u"Údaje v priečinku DBF sú v poriadku a program sa spúšťa ďalej."_s
                                         .arg(e.message()));
    }
    s.year.reset();
    makeDailyBackup(s);
    // Once a day, when the backup off the computer is due.
    try {
        if (const QString due = store::externalBackupReminder(s.folder, s.today()); !due.isEmpty())
            s.ui->status(due, 6);
    } catch (const dbf::Error &) {
    }

    if (options.year) {
        if (!openTypedYear(s, *options.year) || !s.year)
            return StartResult::NotOpened;
    } else {
        openCurrentYear(s);
    }

    const QString verzia = s.year->udaje().recordCount() > 0 && s.year->udaje().hasField(u"verzia"_s)
                               ? s.year->udaje().text(0, u"verzia"_s).trimmed()
                               : QString();
    if (verzia == u"0"_s || verzia < s.state.ver)
        upgradeSharedTables(s);

    const int pouziv = udajeNumber(s.year->udaje(), u"pouziv"_s);
    s.state.vr_32 = pouziv == 1 || pouziv == 0 ? u"Náklady na farské priestory"_s : u"Náklady na komunitné priestory"_s;

    if (!options.loggedIn && !askLogin(s))
        return StartResult::LoginFailed;

    const int mode = udajeNumber(s.year->udaje(), u"tlac_prn"_s);
    s.state.prn = mode >= 1 && mode <= 4 ? mode : 1;
    s.year->goLast();
    return StartResult::YearOpen;
}

void endRun(Session &s, EndPath path)
{
    logEndTime(s);
    // The tables are closed before the index files go, because Windows refuses to delete a file
    // that is still open.
    s.year.reset();
    if (path == EndPath::EndButton)
        deleteIndexFiles(s.folder);
}

} // namespace omra::shell
