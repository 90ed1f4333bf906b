#include "journal/reorder.h"

#include "journal/register_list.h"
#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "session/change_recording.h"
#include "session/session.h"
#include "store/backup.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

using ui::Answer;
using ui::Buttons;
using ui::Icon;

namespace {

const QString kInfoTitle = u"Informácia o splnení úlohy"_s;

// A warning box: OK and Cancel, stop icon, Cancel the default.
bool warningAccepted(ui::UiPort &ui, const QString &text)
{
    return ui.message({Icon::Stop, u"Varovanie"_s, text, Buttons::OkCancel, 2}) == Answer::Ok;
}

// A confirmation box: Yes and No, exclamation icon, No the default.
bool confirmed(ui::UiPort &ui, const QString &text)
{
    return ui.message({Icon::Exclamation, u"Pozor!"_s, text, Buttons::YesNo, 2}) == Answer::Yes;
}

// A plain question: the first button, Yes, is the default here, unlike in the two boxes above.
bool asked(ui::UiPort &ui, const QString &title, const QString &text)
{
    return ui.message({Icon::Question, title, text, Buttons::YesNo, 1}) == Answer::Yes;
}

// Tests for an open year first; the commands rely on this check before they use `s.year`. Records
// marked as deleted count as lines here.
bool hasLines(const Session &s) { return s.year && s.year->omra().recordCount() > 0; }

// Whether the line numbers may be written, and from which number: the first line's, or 1 when
// numbering on from the first line's would run past what the field holds and the user agrees.
// Asked before any backup is taken, so that a refusal leaves nothing behind.
std::optional<int64_t> numberingStart(Session &s, const LineNumbering &n)
{
    if (n.fits())
        return n.first;
    const QString text = u"Denník má %1 riadkov. Pri číslovaní od čísla prvého záznamu (%2) by poradové čísla "
                         u"presiahli %3, najväčšie číslo, ktoré sa do denníka zmestí.\n\n"
                         u"Chcete prečíslovať poradové čísla od 1?"_s.arg(n.lines).arg(n.first).arg(n.max);
    if (n.lines <= n.max && asked(*s.ui, u"Prečíslovanie poradových čísel"_s, text))
        return int64_t(1);
    if (n.lines > n.max)
        s.ui->error(u"Chyba"_s, u"Denník má %1 riadkov; poradové čísla majú najviac %2 číslic.\n\nZáznamy neboli zmenené."_s
                                    .arg(n.lines).arg(QString::number(n.max).size()));
    return std::nullopt;
}

// The steps of a sort or renumbering: before the backup, the backup's copy (its own share of the
// bar, so that it moves and may be stopped on a large journal), after the backup, after the new
// order or numbers are worked out in memory, and the end.
constexpr int kCopySteps = 100;
constexpr int kBackedUp = kCopySteps + 1;
constexpr int kWorkedOut = kCopySteps + 2;
constexpr int kSteps = kCopySteps + 3;

enum class Backup { Taken, Failed, Stopped };

// Takes the journal-only backup, its copy told on `progress`; Failed (after telling the user) when
// it cannot be made, in which case the journal must not be touched.
Backup backedUp(Session &s, ui::Progress &progress)
{
    try {
        s.year->omra().commitAll();
        const CopyReport report = [&progress](qint64 copied, qint64 whole) {
            const qint64 share = whole > 0 ? std::min(copied, whole) * (kCopySteps - 1) / whole : kCopySteps - 1;
            return progress.step(1 + int(share));
        };
        return store::backupJournal(s.folder, s.year->omra().path(), *s.ui, s.today(), report).isEmpty() ? Backup::Stopped
                                                                                                        : Backup::Taken;
    } catch (const dbf::Error &e) {
        s.ui->error(u"Chyba"_s, e.message() + u"\n\nZáznamy neboli zmenené."_s);
        return Backup::Failed;
    }
}

// Rewrites the journal through a copy beside it: `edit` changes the copy, which then replaces
// the journal file by one rename. Any failure leaves the journal as it was; the error is shown.
// `changes` describes the change for the history.
bool rewriteJournal(Session &s, const std::function<void(dbf::Table &)> &edit, const QList<store::ChangeEntry> &changes)
{
    store::OpenYear &y = *s.year;
    const QString path = y.omra().path();
    const QFileInfo fi(path);
    const QString copy = fi.absolutePath() + u"/."_s + fi.fileName() + u".new"_s;
    auto removeCopy = [&] {
        const QString memo = dbf::Table::memoPathFor(copy);
        QFile::remove(copy);
        if (!memo.isEmpty())
            QFile::remove(memo);
    };
    try {
        y.omra().commitAll();
        removeCopy();
        dbf::Table::copyFile(path, copy);
        QString identity;
        {
            auto t = dbf::Table::open(copy);
            edit(*t);
            t->commitAll();
            identity = store::tableIdentity(*t);
        }
        // The edits write no memo blocks, so the new table is valid against the journal's memo.
        recordChanges(s, changes, identity, [&] {
            y.reopenOmra([&] {
                if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
                    throw dbf::Error(fileFailure(path, u"sa nedá nahradiť"_s, errno));
                syncDirectory(fi.absolutePath());
            });
        });
        removeCopy();
        return true;
    } catch (const dbf::Error &e) {
        removeCopy();
        s.ui->error(u"Chyba"_s, e.message() + u"\n\nZáznamy neboli zmenené."_s);
        return false;
    }
}

// A stopped sort or renumbering: the journal is as it was.
bool stopped(Session &s)
{
    s.ui->info(kInfoTitle, u"Práca bola zastavená, záznamy neboli zmenené."_s);
    return false;
}

// Changes values of the journal's lines (a renumbering) as one commit: every change reaches the
// file or none does. Any failure leaves the journal as it was; the error is shown. The user may
// stop it until the changes are written.
bool changeJournal(Session &s, ui::Progress &progress, const std::function<void(dbf::Table &)> &edit)
{
    dbf::Table &j = s.year->omra();
    try {
        j.commitAll();
        edit(j);
        if (!progress.step(kWorkedOut)) {
            j.revertAll();
            return stopped(s);
        }
        const QList<store::ChangeEntry> changes = store::pendingChanges(j, u"prečíslovanie"_s, u"nový riadok"_s);
        recordChanges(s, changes, changes.isEmpty() ? QString() : store::tableIdentity(j), [&] { j.commitAll(); });
        progress.step(kSteps);
        return true;
    } catch (const dbf::Error &e) {
        j.revertAll();
        s.ui->error(u"Chyba"_s, e.message() + u"\n\nZáznamy neboli zmenené."_s);
        return false;
    }
}

// The journal's backup before a sort or renumbering, as the first steps of its progress; false
// when it failed or the user stopped (and was told so).
bool backedUpFirst(Session &s, ui::Progress &progress)
{
    if (!progress.step(0))
        return stopped(s);
    switch (backedUp(s, progress)) {
    case Backup::Failed:
        return false;
    case Backup::Stopped:
        return stopped(s);
    case Backup::Taken:
        break;
    }
    if (!progress.step(kBackedUp))
        return stopped(s);
    return true;
}

// The backup, then the renumbering.
bool backedUpAndRenumbered(Session &s, const std::function<void(dbf::Table &)> &edit)
{
    ui::Progress progress(*s.ui, u"Záznamy denníka sa prečíslujú"_s, kSteps, true);
    return backedUpFirst(s, progress) && changeJournal(s, progress, edit);
}

void goFirst(Session &s) { s.year->setCurrent(0); }

bool sortWith(Session &s, ui::Progress &progress, const std::function<std::vector<int>(const dbf::Table &)> &order)
{
    try {
        dbf::Table &j = s.year->omra();
        const std::vector<int> o = order(j);
        // Every line that moves is named with its old and new place.
        QList<store::ChangeEntry> changes;
        const int lineField = j.fieldIndex(u"por_c"_s);
        for (size_t i = 0; i < o.size(); ++i) {
            if (o[i] == int(i))
                continue;
            store::ChangeEntry e;
            e.action = u"zoradenie"_s;
            e.table = QFileInfo(j.path()).completeBaseName().toLower();
            e.line = lineField >= 0 ? j.integer(o[i], lineField) : 0;
            e.record = int(i) + 1;
            e.before = u"záznam č. %1"_s.arg(o[i] + 1);
            e.after = u"záznam č. %1"_s.arg(i + 1);
            changes.append(e);
        }
        if (!progress.step(kWorkedOut))
            return stopped(s);
        recordChanges(s, changes, changes.isEmpty() ? QString() : store::tableIdentity(j, &o),
                      [&] { j.reorder(o); });   // a complete new file replaces the old one
        progress.step(kSteps);
        return true;
    } catch (const dbf::Error &e) {
        s.ui->error(u"Chyba"_s, e.message() + u"\n\nZáznamy neboli zmenené."_s);
        return false;
    }
}

// The backup, then the sort; the user may stop it until the journal is rewritten.
bool backedUpAndSorted(Session &s, std::vector<int> (*order)(const dbf::Table &))
{
    ui::Progress progress(*s.ui, u"Záznamy denníka sa zoraďujú"_s, kSteps, true);
    return backedUpFirst(s, progress) && sortWith(s, progress, order);
}

} // namespace

// Gives the record numbers in date order. The keys are worked out once per record, so the
// comparison handles plain integers: 1 January 2000 is day 2451545, the next day 2451546. A line
// without a valid date gets the smallest key and goes to the front.
std::vector<int> orderByDate(const dbf::Table &journal)
{
    const int f = journal.requireField(u"datum"_s);
    std::vector<qint64> key(size_t(journal.recordCount()));
    for (int r = 0; r < journal.recordCount(); ++r) {
        const QDate d = journal.date(r, f);
        key[size_t(r)] = d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
    }
    return journal.sortedRecords([&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
}

// Works like orderByDate with por_c as the key; lines that share a number compare as equal.
std::vector<int> orderByLineNumber(const dbf::Table &journal)
{
    const int f = journal.requireField(u"por_c"_s);
    std::vector<int64_t> key(size_t(journal.recordCount()));
    for (int r = 0; r < journal.recordCount(); ++r)
        key[size_t(r)] = journal.integer(r, f);
    return journal.sortedRecords([&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
}

void numberLines(dbf::Table &journal, std::optional<int64_t> from)
{
    const int f = journal.requireField(u"por_c"_s);
    bool first = true;
    int64_t n = 0;
    for (int r = 0; r < journal.recordCount(); ++r) {
        if (journal.isDeleted(r))
            continue;
        if (first) {
            n = journal.integer(r, f);
            first = false;
            if (from && *from != n)
                journal.setInteger(r, u"por_c"_s, n = *from);
        } else {
            journal.setInteger(r, u"por_c"_s, ++n);
        }
    }
}

LineNumbering lineNumbering(const dbf::Table &journal, const std::vector<int> &order)
{
    const int f = journal.requireField(u"por_c"_s);
    LineNumbering n;
    n.max = 1;
    for (int i = 0; i < journal.field(f).length - journal.field(f).decimals - (journal.field(f).decimals > 0 ? 1 : 0); ++i)
        n.max *= 10;
    --n.max;
    bool first = true;
    const int count = order.empty() ? journal.recordCount() : int(order.size());
    for (int i = 0; i < count; ++i) {
        const int r = order.empty() ? i : order[size_t(i)];
        if (journal.isDeleted(r))
            continue;
        if (first) {
            n.first = journal.integer(r, f);
            first = false;
        }
        ++n.lines;
    }
    return n;
}

// Numbers the documents of each register separately, by the mode in the register's `cd` field.
// With P1 and B1 both in mode 1, the lines P1 4, B1 10, P1 9, B1 10 become P1 4, B1 10, P1 5, B1
// 11. An empty `onlyRegister` means every register; lines with a blank code are left alone.
void numberDocuments(dbf::Table &journal, const dbf::Table &registers, const QString &onlyRegister)
{
    const dbf::Index byCode = dbf::Index::onField(registers, u"naz"_s);
    const int cdField = registers.requireField(u"cd"_s);
    const int ucet = journal.requireField(u"ucet"_s);
    const int cid = journal.requireField(u"cid"_s);
    const int datum = journal.requireField(u"datum"_s);
    // The state of one register during the walk: `next` holds the number given last and is raised
    // before use; it has meaning only in mode 1, once `started` is set.
    struct Run { int mode = -1; bool started = false; int64_t next = 0; };
    QHash<QString, Run> runs;
    for (int r = 0; r < journal.recordCount(); ++r) {
        if (journal.isDeleted(r))
            continue;
        const QString code = journal.text(r, ucet);
        if (code.isEmpty() || (!onlyRegister.isEmpty() && !dbf::textEquals(code, onlyRegister)))
            continue;
        auto it = runs.find(code);
        if (it == runs.end()) {
            Run run;
            const int reg = byCode.find(code);
            // A code missing from the register table gets -1, which matches neither mode below, so
            // its lines keep their numbers. The entry is stored all the same, which spares a
            // second search.
            run.mode = reg < 0 ? -1 : int(registers.integer(reg, cdField));
            it = runs.insert(code, run);
        }
        Run &run = *it;
        if (run.mode == 1) {
            if (!run.started) {
                // The register's first line is the starting point and keeps its number.
                run.next = journal.integer(r, cid);
                run.started = true;
            } else {
                journal.setInteger(r, u"cid"_s, ++run.next);
            }
        } else if (run.mode == 2) {
            // A line without a valid date gets 0 here, whereas nextDocumentNumber keeps the last
            // number in that case.
            const QDate d = journal.date(r, datum);
            journal.setInteger(r, u"cid"_s, d.isValid() ? d.month() : 0);
        }
    }
}

void deleteCurrentLine(Session &s)
{
    if (!hasLines(s))
        return;
    dbf::Table &j = s.year->omra();
    const int rec = s.year->current();
    if (rec < j.recordCount() - 1
        && !warningAccepted(*s.ui, u"Táto funkcia nie je odporúčaná !\n\nAktuálny záznam nie je posledný v databáze.\n"
                                   u"Jeho vymazaním sa vytvorí medzera medzi poradovými číslami a číslami dokladov.\n\n"
                                   u"Pokračovať?"_s))
        return;
    if (!confirmed(*s.ui, u"Chcete naozaj vymazať aktuálny záznam?"_s))
        return;
    j.revert(rec);
    store::ChangeEntry gone;
    gone.action = u"vymazanie"_s;
    gone.table = QFileInfo(j.path()).completeBaseName().toLower();
    gone.line = j.hasField(u"por_c"_s) ? j.integer(rec, u"por_c"_s) : 0;
    gone.record = rec + 1;
    gone.before = store::fieldsText(j, rec);
    if (!rewriteJournal(s, [rec](dbf::Table &t) {
            t.markDeleted(rec);
            t.pack();
        }, {gone}))
        return;
    s.year->setCurrent(rec);   // the following line, or the new last line
    s.ui->info(kInfoTitle, u"Záznam bol vymazaný"_s);
}

void insertBlankLine(Session &s)
{
    if (!hasLines(s))
        return;
    if (!warningAccepted(*s.ui, u"Táto funkcia nie je odporúčaná !\n\nPred aktuálny záznam sa vloží nový záznam.\n"
                                u"Týmto vložením sa vytvorí medzera medzi poradovými číslami a číslami dokladov.\n\n"
                                u"Pokračovať?"_s))
        return;
    if (!confirmed(*s.ui, u"Chcete naozaj vložiť nový záznam pred aktuálny záznam?"_s))
        return;
    const int p = s.year->current();
    store::ChangeEntry blank;
    blank.action = u"vloženie"_s;
    blank.table = QFileInfo(s.year->omra().path()).completeBaseName().toLower();
    blank.record = p + 1;
    blank.after = u"prázdny riadok pred záznam, ktorý bol č. %1"_s.arg(p + 1);
    const bool done = rewriteJournal(s, [p](dbf::Table &t) {
        const int blank = t.appendBlank();
        t.commit(blank);
        std::vector<int> order;
        order.reserve(size_t(t.recordCount()));
        for (int r = 0; r < blank; ++r) {
            if (r == p)
                order.push_back(blank);
            order.push_back(r);
        }
        t.reorder(order);
    }, {blank});
    if (!done)
        return;
    s.year->setCurrent(p);
    s.ui->info(kInfoTitle, u"Bol vložený nový záznam.\nMôžete ho editovať pomocou funkcie Oprava"_s);
}

namespace {
// The two sorts: the question, the backup and the rewrite, then the first line whether or not
// the user agreed.
void sortJournal(Session &s, const QString &title, const QString &question,
                 std::vector<int> (*order)(const dbf::Table &), const QString &done)
{
    if (!hasLines(s))
        return;
    if (asked(*s.ui, title, question) && backedUpAndSorted(s, order))
        s.ui->status(done, 1.0);
    goFirst(s);
}
} // namespace

void sortByDate(Session &s)
{
    sortJournal(s, u"Zoradenie záznamov"_s, u"Chcete zoradiť záznamy podľa dátumu?"_s, orderByDate,
                u"Záznamy sú zoradené podľa dátumu"_s);
}

void sortByLineNumber(Session &s)
{
    sortJournal(s, u"Pozor!"_s, u"Chcete zoradiť záznamy podľa poradového čísla záznamu?"_s, orderByLineNumber,
                u"Záznamy sú zoradené podľa poradového čísla záznamu"_s);
}

void renumberLines(Session &s)
{
    if (!hasLines(s))
        return;
    if (!asked(*s.ui, u"Prečíslovanie poradových čísel"_s,
               u"Poradové čísla sa prečíslujú\npodľa čísla prvého záznamu;\n\nVykonať?"_s))
        return;
    const std::optional<int64_t> from = numberingStart(s, lineNumbering(s.year->omra()));
    if (!from || !backedUpAndRenumbered(s, [&](dbf::Table &t) { numberLines(t, *from); }))
        return;
    goFirst(s);
    s.ui->status(u"Poradové čísla záznamu boli prečíslované podľa prvého záznamu"_s, 1.0);
}

void renumberRegisterDocuments(Session &s)
{
    if (!hasLines(s))
        return;
    const QString title = u"Prečíslovanie čísel dokladov"_s;
    if (!asked(*s.ui, title, u"Čísla dokladov vybraného účtu sa prečíslujú\npodľa nastavenia príslušného účtu.\n\nVykonať?"_s))
        return;
    const std::optional<QString> chosen = chooseRegister(*s.ui, s.year->ucpok());
    if (!chosen)
        return;
    const QString code = *chosen;
    if (!asked(*s.ui, title, u"Chcete prečíslovať čísla dokladov vybraného účtu?"_s))
        return;
    if (!backedUpAndRenumbered(s, [&](dbf::Table &t) { numberDocuments(t, s.year->ucpok(), code); }))
        return;
    goFirst(s);
    s.ui->status(u"Čísla dokladov boli prečíslované podľa nastavenia daného účtu"_s, 1.0);
}

namespace {
// The automatic renumbering; `agreed` is a start of the line numbers the user has already
// agreed to (F9 asks before its sort when the sorted journal would not fit).
void renumberEverythingFrom(Session &s, std::optional<int64_t> agreed)
{
    if (!hasLines(s))
        return;
    if (!asked(*s.ui, u"Automatické prečíslovanie"_s,
               u"Poradové čísla záznamov sa prečíslujú podľa prvého záznamu;\nčísla dokladov všetkých účtov \n"
               u"sa prečíslujú podľa nastavenia jednotlivých účtov.\n\nVykonať?"_s))
        return;
    const LineNumbering n = lineNumbering(s.year->omra());
    const std::optional<int64_t> from = agreed && !n.fits() ? agreed : numberingStart(s, n);
    if (!from || !backedUpAndRenumbered(s, [&](dbf::Table &t) {
            numberLines(t, *from);
            numberDocuments(t, s.year->ucpok());
        }))
        return;
    s.year->goLast();
    s.ui->status(u"Poradové čísla boli prečíslované podľa prvého záznamu; čísla dokladov podľa nastavenia účtov"_s, 1.0);
}
} // namespace

void renumberEverything(Session &s) { renumberEverythingFrom(s, std::nullopt); }

void sortByDateAndRenumber(Session &s, const std::function<void()> &between)
{
    if (!hasLines(s))
        return;
    // The sort's question, then, before its backup, whether the sorted journal's line numbers
    // will fit when numbered on from its new first line: a sort that the renumbering after it
    // would refuse is not started without the user's word.
    std::optional<int64_t> agreed;
    if (asked(*s.ui, u"Zoradenie záznamov"_s, u"Chcete zoradiť záznamy podľa dátumu?"_s)) {
        const LineNumbering n = lineNumbering(s.year->omra(), orderByDate(s.year->omra()));
        if (!n.fits()) {
            agreed = numberingStart(s, n);
            if (!agreed) {
                goFirst(s);
                return;
            }
        }
        if (backedUpAndSorted(s, orderByDate))
            s.ui->status(u"Záznamy sú zoradené podľa dátumu"_s, 1.0);
    }
    goFirst(s);
    if (between)
        between();
    renumberEverythingFrom(s, agreed);
}

} // namespace omra::journal
