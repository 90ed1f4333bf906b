// The upkeep of a year's tables in the program folder, before the year is open: their newer
// layouts, the rebuild of an old code table, the statement table, the closing balances.
#include "store/year_tables.h"

#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "store/change_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <map>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

using dbf::Table;

QString inDataDir(const ProgramFolder &folder, const QString &name) { return folder.path(u"DBF/"_s + name); }

namespace {

// Case-sensitive, like the test for banks: a register named "p01" belongs to neither group and is
// skipped in the balances and in the setting of cd.
bool isCash(const QString &naz) { return naz.startsWith(u'P'); }
bool isBank(const QString &naz) { return naz.startsWith(u'B'); }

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
    // An empty path means that the finished table has no memo, and only the table itself is moved.
    const QString tmpMemo = Table::memoPathFor(tmp);
    if (!tmpMemo.isEmpty()) {
        QString destMemo = Table::memoPathFor(dest);
        if (destMemo.isEmpty()) {
            const QFileInfo fi(dest);
            // Just the first letter of the suffix is looked at, so ".Dbf" also counts as upper
            // case.
            const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
            destMemo = fi.path() + u'/' + fi.completeBaseName() + u'.'
                       + (upper ? QFileInfo(tmpMemo).suffix().toUpper() : QFileInfo(tmpMemo).suffix().toLower());
        }
        if (std::rename(QFile::encodeName(tmpMemo).constData(), QFile::encodeName(destMemo).constData()) != 0)
            throw dbf::Error(fileFailure(destMemo, u"sa nedá nahradiť"_s, errno));
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dest).constData()) != 0)
        throw dbf::Error(fileFailure(dest, u"sa nedá nahradiť"_s, errno));
    syncDirectory(QFileInfo(dest).path());
}

// A text field brought to `width`, unless a stored value is longer: then it keeps its width, so
// that no text is cut.
void retypeText(const Table &t, QList<dbf::FieldChange> &changes, const QString &field, int width)
{
    const int fi = t.fieldIndex(field);
    // A field the table does not have is passed over without an error, so nothing is added to the
    // change list.
    if (fi < 0)
        return;
    int longest = 0;
    for (int r = 0; r < t.recordCount(); ++r)
        longest = std::max(longest, int(t.text(r, fi).size()));
    // The present length is kept, not the longest text's: for a width of 3, a field of 10 holding
    // a 5-character text stays at 10, not 5.
    const int to = longest > width ? t.field(fi).length : width;
    if (t.field(fi).type == dbf::FieldType::Char && t.field(fi).length == to)
        return;
    changes.append(dbf::FieldChange::retype(field, dbf::FieldDef::text(field, to)));
}


// Every layout change and rebuild works only on a table that reads whole: what cannot be
// read would be lost in the new file. Such a table is named as damaged when the year opens.
bool readsWhole(const Table &t) { return t.problems().isEmpty() && dbf::checkValues(t).isEmpty(); }

int udajeNumber(const ProgramFolder &folder, const QString &field)
{
    // Reads the first record only, which upgradeRegisters() needs for uc_n.
    auto u = Table::open(folder.path(u"DBF/udaje.dbf"_s));
    if (u->recordCount() == 0 || !u->hasField(field))
        return 0;
    return int(u->integer(0, field));
}

} // namespace

// Returns the first live record of the year, or -1. Deleted records do not count, but a table
// without the field rok is an error raised by requireField().
int findYearRecord(const Table &vykaz, int year)
{
    const int rok = vykaz.requireField(u"rok"_s);
    for (int r = 0; r < vykaz.recordCount(); ++r)
        if (!vykaz.isDeleted(r) && vykaz.integer(r, rok) == year)
            return r;
    return -1;
}

namespace {

// The fields of a template table, read once while its file stays the same (the program's own
// templates are read at every opening of a year). Empty when it cannot be read.
QList<dbf::FieldDef> templateFields(const QString &named)
{
    const QString path = resolveCase(named);
    struct Known
    {
        struct stat st {};
        QList<dbf::FieldDef> fields;
    };
    static QMutex lock;
    static std::map<QString, Known> known;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const auto same = [&](const struct stat &a) {
        return a.st_ino == st.st_ino && a.st_dev == st.st_dev && a.st_size == st.st_size && a.st_mtim.tv_sec == st.st_mtim.tv_sec
               && a.st_mtim.tv_nsec == st.st_mtim.tv_nsec && a.st_ctim.tv_sec == st.st_ctim.tv_sec && a.st_ctim.tv_nsec == st.st_ctim.tv_nsec;
    };
    {
        const QMutexLocker hold(&lock);
        const auto it = known.find(path);
        if (it != known.end() && same(it->second.st))
            return it->second.fields;
    }
    QList<dbf::FieldDef> fields;
    try {
        fields = Table::open(path, Table::Mode::ReadOnly)->fields();
    } catch (const dbf::Error &) {
        return {};
    }
    const QMutexLocker hold(&lock);
    known[path] = {st, fields};
    return fields;
}

} // namespace

QStringList fieldTypeDifferences(const Table &t, const QString &templatePath)
{
    QStringList out;
    const QList<dbf::FieldDef> templ = templateFields(templatePath);
    const auto letter = [](dbf::FieldType type) { return QChar::fromLatin1(char(type)); };
    const auto number = [](dbf::FieldType type) { return type == dbf::FieldType::Numeric || type == dbf::FieldType::Float; };
    for (const dbf::FieldDef &f : templ) {
        const int i = t.fieldIndex(f.name);
        if (i < 0 || f.isSystem())
            continue;
        const dbf::FieldType had = t.field(i).type;
        // A number read as text (or text as a number) gives wrong sums without a word; other
        // differences (a memo for a long text) read as what they hold.
        if (number(had) != number(f.type))
            out << u"pole %1 má typ %2, program ho vedie ako typ %3"_s.arg(f.name, letter(had), letter(f.type));
    }
    return out;
}

QString bankReferencesPath(const ProgramFolder &folder, int year)
{
    const QFileInfo journal(folder.journalPath(year));
    return journal.dir().filePath(u"bvyp%1.dbf"_s.arg(year, 4, 10, QChar(u'0')));
}

// The journal's 47th field, the line's movement code before a renumbering of codes.
bool journalNeedsUpgrade(const Table &journal) { return liveFieldCount(journal) < 47 && !journal.hasField(u"stlp_"_s); }

void upgradeJournal(const ProgramFolder &folder, int year)
{
    auto j = Table::open(folder.journalPath(year));
    // The values are read only when the layout changes: a journal in the newest layout is
    // checked once, by the year opening.
    if (journalNeedsUpgrade(*j) && readsWhole(*j))
        j->alter({dbf::FieldChange::add(dbf::FieldDef::text(u"stlp_"_s, 4))});
}

// The newer layout of the cash-and-account table: wider names, the BIC and the numbering mode.
void upgradeRegisters(const ProgramFolder &folder, int year, const UpgradeRecorder &record)
{
    auto t = Table::open(folder.registersPath(year));
    if (!readsWhole(*t))
        return;
    if (!t->hasField(u"bic"_s)) {
        QList<dbf::FieldChange> changes;
        retypeText(*t, changes, u"naz"_s, 3);
        retypeText(*t, changes, u"nazov"_s, 30);
        retypeText(*t, changes, u"cislouctu"_s, 30);
        changes.append(dbf::FieldChange::add(dbf::FieldDef::text(u"bic"_s, 11)));
        t->alter(changes);
    }
    if (!t->hasField(u"cd"_s)) {
        t->alter({dbf::FieldChange::add(dbf::FieldDef::number(u"cd"_s, 1))});
        const int bankMode = udajeNumber(folder, u"uc_n"_s) == 1 ? 1 : 0;
        for (int r = 0; r < t->recordCount(); ++r) {
            const QString naz = t->text(r, u"naz"_s);
            if (isCash(naz))
                t->setInteger(r, u"cd"_s, 1);
            else if (isBank(naz))
                t->setInteger(r, u"cd"_s, bankMode);
        }
        QList<ChangeEntry> entries;
        if (record)
            for (ChangeEntry e : pendingChanges(*t, u"úprava na novú verziu"_s, u"úprava na novú verziu"_s, {}))
                if (!e.after.isEmpty()) {
                    e.before = u"naz: "_s + t->text(e.record - 1, u"naz"_s).trimmed() + u"; "_s + e.before;
                    e.after = u"naz: "_s + t->text(e.record - 1, u"naz"_s).trimmed() + u"; "_s + e.after;
                    entries.append(e);
                }
        if (entries.isEmpty())
            t->commitAll();
        else
            record(entries, tableIdentity(*t), [&] { t->commitAll(); });
    }
}

// The opening balances of this year's cash registers and bank accounts.
void openingBalances(const ProgramFolder &folder, int year, Money &cash, Money &bank)
{
    auto t = Table::open(folder.registersPath(year), Table::Mode::ReadOnly);
    // Both sums start from zero even if the table has no rows, so the caller always gets defined
    // values.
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
    if (!readsWhole(*t))
        return;
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->isDeleted(r)) {
            t->pack();
            return;
        }
}

// Creates the statement table without rows if it is missing and leaves an existing one untouched.
// It has to run before the year is opened, since vykaz is among the tables opened with it.
void ensureStatementTable(const ProgramFolder &folder)
{
    if (!QFileInfo::exists(inDataDir(folder, u"vykaz.dbf"_s)))
        Table::createFrom(folder.path(u"dbf0/vykaz.db0"_s), inDataDir(folder, u"vykaz.dbf"_s), false);
}

LastYearClosing lastYearClosing(const ProgramFolder &folder, int year)
{
    LastYearClosing c;
    const QString journal = inDataDir(folder, ProgramFolder::journalFileName(year - 1));
    const QString registers = inDataDir(folder, ProgramFolder::registersFileName(year - 1));
    if (!QFileInfo::exists(journal) || !QFileInfo::exists(registers))
        return c;
    c.exists = true;
    openingBalances(folder, year - 1, c.cash, c.bank);
    auto j = Table::open(journal, Table::Mode::ReadOnly);
    const int pp = j->requireField(u"pokl_p"_s), pv = j->requireField(u"pokl_v"_s);
    const int up = j->requireField(u"ucet_p"_s), uv = j->requireField(u"ucet_v"_s);
    for (int r = 0; r < j->recordCount(); ++r) {
        j->prefetch(r + 8, pp);
        j->prefetch(r + 8, uv);
        if (j->isDeleted(r))
            continue;
        c.cash += j->money(r, pp) - j->money(r, pv);
        c.bank += j->money(r, up) - j->money(r, uv);
    }
    return c;
}

bool rebuildOldCodeTable(const ProgramFolder &folder, int year, const UpgradeRecorder &record)
{
    const QString path = folder.codesPath(year);
    {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        // Rows that cannot be read are not missing: the table is named as damaged and kept.
        if (!readsWhole(*t))
            return false;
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
    const QString tmp = fi.path() + u"/.rebuild_"_s + fi.fileName();
    Table::createFrom(folder.path(u"dbf0/nast.db0"_s), tmp, true);
    ChangeEntry e;
    e.action = u"úprava kódov"_s;
    e.table = fi.completeBaseName().toLower();
    {
        auto out = Table::open(tmp);
        int before = 0;
        {
            auto old = Table::open(path, Table::Mode::ReadOnly);
            for (int r = 0; r < old->recordCount(); ++r) {
                if (old->isDeleted(r))
                    continue;
                out->copyFields(out->appendBlank(), *old, r);
                ++before;
            }
        }
        out->commitAll();
        const int kod = out->requireField(u"kod"_s);
        const std::vector<int> order = out->sortedRecords([&](int a, int b) {
            return dbf::trimRight(out->text(a, kod)) < dbf::trimRight(out->text(b, kod));
        });
        QStringList replaced;
        for (size_t i = 1; i < order.size(); ++i)
            if (dbf::textEquals(out->text(order[i], kod), out->text(order[i - 1], kod))) {
                out->markDeleted(order[i]);
                if (order[i] >= out->recordCount() - before) {
                    const QString code = out->text(order[i], kod).trimmed();
                    replaced << (code.isEmpty() ? u"záznam verzie"_s : code) + u" „"_s + out->text(order[i], u"nazov"_s).trimmed() + u"“"_s;
                }
            }
        // The copies left out go now, so that the table put in place is the one the year keeps.
        out->pack();
        e.before = u"záznamov: %1"_s.arg(before);
        e.after = u"záznamov: %1 (riadky šablóny a vlastné kódy)"_s.arg(out->recordCount());
        if (!replaced.isEmpty())
            e.after += u"; vlastné riadky nahradené riadkami šablóny: "_s + replaced.join(u", "_s);
        if (record)
            e.identity = tableIdentity(*out);
    }
    if (record)
        record({e}, e.identity, [&] { replaceTable(tmp, path); });
    else
        replaceTable(tmp, path);
    return true;
}

} // namespace omra::store
