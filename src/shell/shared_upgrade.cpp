// The upgrade of the shared tables the first time a newer version runs. The steps are guarded
// by the data version udaje.verzia (compared as text, "YYYY.NN"); each appends a field only when
// the table lacks it, so that a table already in the newer layout is left alone. Every change of
// a table's layout is an atomic rewrite of the table engine, and before the first step the whole
// data folder is copied into a backup folder, so that the data of the older version can always
// be brought back.
#include "shell/startup_hooks.h"

#include "access/news.h"
#include "platform/core/files.h"
#include "platform/core/system.h"
#include "platform/dbf/table.h"
#include "session/change_recording.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "store/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

using dbf::FieldChange;
using dbf::FieldDef;
using dbf::Table;

namespace {

// Who changed the shared tables in the open year's history: the program's upgrade of its data.
const QString kUpgradeAction = u"úprava na novú verziu"_s;

// Appends the fields the table lacks, in the order given, in one rewrite.
void appendMissing(Table &t, const QList<FieldDef> &fields)
{
    QList<FieldChange> changes;
    for (const FieldDef &f : fields)
        if (!t.hasField(f.name))
            changes.append(FieldChange::add(f));
    if (!changes.isEmpty())
        t.alter(changes);
}

QList<FieldDef> amounts(std::initializer_list<const char16_t *> names)
{
    QList<FieldDef> out;
    for (const char16_t *n : names)
        out.append(FieldDef::number(QString::fromUtf16(n), 12, 2));
    return out;
}

// Sets a number of the identification record.
void setNumber(Session &s, const QString &field, int value)
{
    Table &udaje = s.year->udaje();
    if (udaje.recordCount() == 0 || !udaje.hasField(field))
        return;
    udaje.setInteger(0, field, value);
    commitRecorded(s, udaje, kUpgradeAction);
}

// Moves every file of `from` into `to` (made when missing).
void moveFolderFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QString &f : dir.entryList(QDir::Files))
        if (!QFile::rename(dir.filePath(f), to + u'/' + f)) {
            // Across disks: copy first, then remove the original.
            if (QFile::copy(dir.filePath(f), to + u'/' + f))
                QFile::remove(dir.filePath(f));
        }
    syncDirectory(to);
    syncDirectory(from);
}

// Removes the files of a customized layout copy (every extension).
void removeCustomized(const QString &tlac, const QString &base)
{
    const QDir dir(tlac);
    for (const QString &f : dir.entryList(QDir::Files))
        if (QFileInfo(f).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(f));
}

// The backup before the upgrade is taken once for a data version: a start that the upgrade did
// not finish (it is then done again at the next start) does not take another. This note says
// which data version the backup in which folder was taken for, and keeps the values an upgrade
// step had to clear until the finished upgrade names them.
QString backupNotePath(const store::ProgramFolder &folder) { return folder.dataDir() + u"/.upgrade_backup"_s; }

QStringList readNote(const store::ProgramFolder &folder)
{
    QFile f(backupNotePath(folder));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

void writeNote(const store::ProgramFolder &folder, const QStringList &lines)
{
    const QString failure = writeFileAtomically(backupNotePath(folder), (lines.join(u'\n') + u'\n').toUtf8());
    if (!failure.isEmpty())
        throw dbf::Error(failure);
}

void backupOnce(Session &s, const QString &verzia)
{
    const QStringList lines = readNote(s.folder);
    if (lines.size() >= 2 && lines[0] == verzia && QFileInfo::exists(lines[1] + u"/udaje.dbf"_s))
        return;
    const QString dir = store::manualBackup(s.folder, *s.ui, s.today());
    writeNote(s.folder, {verzia, dir});
}

// The IČO became a number of eight digits. A value that does not fit (a longer number typed
// into the old text field) would stop the change of the field: it is cleared first, and the
// user is told to type it again; the backup holds it.
QString icoThatDoesNotFit(const Table &u)
{
    const int ico = u.fieldIndex(u"ico"_s);
    if (ico < 0 || u.recordCount() == 0)
        return {};
    const QString value = u.text(0, ico).trimmed();
    bool digits = !value.isEmpty();
    for (QChar c : value)
        digits = digits && c.isDigit();
    const QString significant = QString(value).remove(QRegularExpression(u"^0+"_s));
    if (value.isEmpty() || (digits && significant.size() <= 8))
        return {};
    return value;
}

void reopenCurrentYear(Session &s)
{
    const int year = s.state.nrocn;
    s.year.reset();
    if (year == store::ProgramFolder::kSampleYear)
        openSampleYear(s);
    else
        openYear(s, year);
}

} // namespace

void upgradeSharedTables(Session &s)
{
    const QString ver = s.state.ver;
    const auto dataVersion = [&s] {
        const Table &u = s.year->udaje();
        const QString v = u.recordCount() > 0 && u.hasField(u"verzia"_s) ? u.text(0, u"verzia"_s).trimmed() : QString();
        return v.isEmpty() ? u"0"_s : v;
    };
    QString verzia = dataVersion();
    if (!(verzia == u"0"_s || verzia < ver)) {
        access::showNewsLeftForTheWindow(s);   // the news an upgrade without a window left
        return;   // the data are of this version or of a newer one
    }

    // The steps change the identification, the statement data and the captions: while one of
    // them is damaged (named as the year opened) nothing is changed, and the next start tries
    // again.
    for (const Table *t : {&s.year->udaje(), &s.year->vykaz(), &s.year->obr()})
        if (t->isReadOnly()) {
            s.ui->warn(u"Upozornenie"_s, u"Údaje sa na novú verziu programu zatiaľ neupravia: tabuľka %1 sa dá len čítať. "
                                         u"Obnovte ju zo zálohy; úprava sa urobí pri ďalšom spustení programu."_s
                                             .arg(QFileInfo(t->path()).fileName()));
            return;
        }
    backupOnce(s, verzia);
    // Not to be stopped: each step writes at once, and a start that did not finish them does
    // them again. The progress ends while the news or a question waits for the user.
    std::optional<ui::Progress> progress;
    int done = 0;
    const auto working = [&] {
        if (!progress)
            progress.emplace(*s.ui, u"Údaje sa upravujú na novú verziu programu"_s, 18);
        progress->step(done++);
    };
    const auto asking = [&] { progress.reset(); };
    const auto below = [&verzia](const char16_t *threshold) { return verzia < QString::fromUtf16(threshold); };

    working();
    if (below(u"2008.15"))
        appendMissing(s.year->udaje(),
                      {FieldDef::text(u"ucet"_s, 50), FieldDef::text(u"tel0"_s, 50), FieldDef::text(u"filialky"_s, 100),
                       FieldDef::text(u"meno1"_s, 50), FieldDef::text(u"meno2"_s, 50), FieldDef::text(u"tel1"_s, 20),
                       FieldDef::text(u"tel2"_s, 20), FieldDef::logical(u"meno2_"_s), FieldDef::logical(u"tel1_"_s),
                       FieldDef::logical(u"tel2_"_s), FieldDef::text(u"naz1"_s, 28), FieldDef::text(u"naz2"_s, 28),
                       FieldDef::logical(u"naz1_"_s), FieldDef::logical(u"naz2_"_s), FieldDef::text(u"forma"_s, 28),
                       FieldDef::text(u"sidlo1"_s, 28), FieldDef::text(u"sidlo2"_s, 28), FieldDef::logical(u"sidlo1_"_s),
                       FieldDef::logical(u"sidlo2_"_s), FieldDef::text(u"psc"_s, 5), FieldDef::text(u"obec"_s, 22),
                       FieldDef::logical(u"psc_"_s), FieldDef::logical(u"obec_"_s), FieldDef::text(u"smer"_s, 7),
                       FieldDef::text(u"telef"_s, 8), FieldDef::text(u"fax"_s, 8), FieldDef::text(u"mail"_s, 28)});

    working();
    if (below(u"2009.03")) {
        Table &v = s.year->vykaz();
        appendMissing(v, amounts({u"m10a", u"m10b", u"z3a", u"z3b", u"z4a", u"z4b"}));
        QList<FieldChange> drop;
        for (const QString &f : {u"z1b"_s, u"z1a"_s})
            if (v.hasField(f))
                drop.append(FieldChange::drop(f));
        if (!drop.isEmpty())
            v.alter(drop);
    }

    working();
    if (below(u"2008.06")) {
        // The base code table and the screen captions of that time no longer fit: both start
        // again from the templates, and the year is opened anew over them.
        s.year.reset();
        const QString captions = s.folder.path(u"DBF/nast_obr.dbf"_s), captionsTemplate = s.folder.path(u"nast_obr.db0"_s);
        QList<store::ChangeEntry> entries;
        if (s.historyKey && QFileInfo::exists(captions))
            entries = store::tableChanges(*Table::open(captions, Table::Mode::ReadOnly),
                                          *Table::open(captionsTemplate, Table::Mode::ReadOnly), kUpgradeAction, kUpgradeAction, {});
        const auto replace = [&] {
            Table::copyFile(s.folder.path(u"nast.db0"_s), s.folder.dataDir() + u"/nast.dbf"_s);
            Table::copyFile(captionsTemplate, captions);
        };
        if (entries.isEmpty())
            replace();
        else
            store::ChangeHistory(s.folder, s.state.nrocn, s.historyKey()).record(entries, changeAuthor(s), {}, replace);
        reopenCurrentYear(s);
    }

    working();
    if (below(u"2011.11")) {
        Table &u = s.year->udaje();
        const int ico = u.fieldIndex(u"ico"_s);
        if (ico >= 0 && !(u.field(ico).type == dbf::FieldType::Numeric && u.field(ico).length == 8 && u.field(ico).decimals == 0)) {
            const QString ico = icoThatDoesNotFit(u);
            if (!ico.isEmpty()) {
                // Kept in the note first, so that a start stopped after the change still names it.
                writeNote(s.folder, readNote(s.folder) << u"ico="_s + ico);
                u.setBlank(0, u"ico"_s);
                commitRecorded(s, u, kUpgradeAction);
            }
            u.alter({FieldChange::retype(u"ico"_s, FieldDef::number(u"ico"_s, 8))});
        }
        appendMissing(u, {FieldDef::number(u"dat"_s, 1)});
        setNumber(s, u"dat"_s, 1);
    }

    working();
    if (below(u"2011.13")) {
        asking();
        const QList<access::NewsItem> items = access::newsItems(s);
        access::showNewsDialog(s, items, access::firstNewsOf(items, u"2011.13"_s));
        QList<access::NewsItem> limited;
        for (const access::NewsItem &n : items)
            if (n.code.trimmed() == u"13"_s)
                limited.append(n);
        access::showNewsDialog(s, limited, limited.isEmpty() ? -1 : 0);
        verzia = u"2011.13"_s;
        Table &u = s.year->udaje();
        if (u.recordCount() > 0 && u.hasField(u"verzia"_s)) {
            u.setText(0, u"verzia"_s, verzia);
            commitRecorded(s, u, kUpgradeAction);
        }
    } else if (verzia < ver && verzia != u"2011.13"_s) {
        asking();
        const QList<access::NewsItem> items = access::newsItems(s);
        access::showNewsDialog(s, items, access::firstNewsAfter(items, verzia));
    }

    working();
    if (below(u"2011.15")) {
        Table &u = s.year->udaje();
        appendMissing(u, {FieldDef::text(u"ff11"_s, 40), FieldDef::text(u"ff12"_s, 40)});
        if (u.recordCount() > 0) {
            u.setText(0, u"ff12"_s, u"veriaci"_s);
            commitRecorded(s, u, kUpgradeAction);
        }
        appendMissing(s.year->vykaz(), amounts({u"z1a", u"z1b"}));
    }

    working();
    if (below(u"2012.07")) {
        appendMissing(s.year->udaje(), {FieldDef::number(u"uc_n"_s, 1)});
        setNumber(s, u"uc_n"_s, 1);
    }
    working();
    if (below(u"2020.07")) {
        appendMissing(s.year->udaje(), {FieldDef::number(u"pouziv"_s, 1)});
        setNumber(s, u"pouziv"_s, 1);
    }
    working();
    if (below(u"2023.01"))
        appendMissing(s.year->vykaz(), amounts({u"c6a", u"c6b"}));
    working();
    if (below(u"2023.05")) {
        Table &v = s.year->vykaz();
        QList<FieldChange> renames;
        if (v.hasField(u"h1"_s) && !v.hasField(u"g1a"_s))
            renames.append(FieldChange::rename(u"h1"_s, u"g1a"_s));
        if (v.hasField(u"i1"_s) && !v.hasField(u"g2a"_s))
            renames.append(FieldChange::rename(u"i1"_s, u"g2a"_s));
        if (!renames.isEmpty())
            v.alter(renames);
        appendMissing(v, amounts({u"g3a", u"l1"}));
    }
    working();
    if (below(u"2023.07"))
        appendMissing(s.year->vykaz(), {FieldDef::logical(u"l1_"_s)});

    const QString tlac = s.folder.path(u"tlac"_s);
    working();
    if (below(u"2012.02"))
        moveFolderFiles(tlac, s.folder.root() + u"/tlac_old2012_2"_s);
    working();
    if (below(u"2012.06"))
        removeCustomized(tlac, u"danpriz_"_s);
    working();
    if (below(u"2014.01")) {
        asking();
        access::showRegistrationInvitation(s);
    }
    working();
    if (below(u"2014.06")) {
        appendMissing(s.year->udaje(), {FieldDef::number(u"tlac_prn"_s, 1)});
        setNumber(s, u"tlac_prn"_s, 1);
    }
    working();
    if (below(u"2016.02")) {
        removeCustomized(tlac, u"dennik1_"_s);
        removeCustomized(tlac, u"dennik2_"_s);
    }
    working();
    if (below(u"2023.10"))
        QDir().mkpath(s.folder.path(u"Exporty"_s));

    working();
    Table &u = s.year->udaje();
    if (u.recordCount() > 0 && u.hasField(u"verzia"_s)) {
        u.setText(0, u"verzia"_s, ver);
        commitRecorded(s, u, kUpgradeAction);
    }
    QString icoToTypeAgain;
    for (const QString &line : readNote(s.folder))
        if (line.startsWith(u"ico="_s))
            icoToTypeAgain = line.mid(4);
    removeFile(backupNotePath(s.folder));
    asking();
    if (!icoToTypeAgain.isEmpty())
        s.ui->warn(u"Upozornenie"_s, u"IČO „%1“ z identifikačných údajov sa nezmestí do nového poľa IČO (najviac 8 číslic), "
                                     u"preto bolo pri úprave údajov vymazané; v zálohe dát zostalo. Zapíšte ho znova "
                                     u"v menu „Identifikačné údaje“."_s
                                         .arg(icoToTypeAgain));
}

} // namespace omra::shell
