// "omra check [FILE...]": reads every table (by default those of the data directory and of
// the program folder) and reports each problem; succeeds only when all are sound.
#include "access/installation.h"
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "platform/core/files.h"
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "store/program_folder.h"
#include "store/change_history.h"
#include "store/year_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// True when the name ends in at least one of the suffixes, in whatever letter case; an empty
// suffix list gives false.
bool hasSuffix(const QString &name, std::initializer_list<const char16_t *> suffixes)
{
    for (const char16_t *s : suffixes)
        if (name.endsWith(QString::fromUtf16(s), Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList filesIn(const QString &dir, std::initializer_list<const char16_t *> suffixes)
{
    QStringList out;
    const QString real = omra::resolveCase(dir);
    const QDir d(real);
    if (!d.exists())
        return out;
    // A folder under a table's name is checked too: it is named as what it is, not skipped.
    for (const QString &n : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!n.startsWith(u'.') && (suffixes.size() == 0 || hasSuffix(n, suffixes)) && !hasSuffix(n, {u".fpt", u".dbt"}))
            out << d.filePath(n);
    return out;
}

// The tables that hold exactly one record: the identification and the captions.
bool isOneRecordTable(const QString &path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name == u"udaje.dbf"_s || name == u"nast_zakl.dbf"_s || name == u"nast_obr.dbf"_s || name == u"nast_tlac.dbf"_s;
}

// A year's journal, registers or codes whose fields another program gave another type than the
// program's template of that table.
QStringList typeDifferences(const QString &path)
{
    static const QRegularExpression yearTable(u"^(omra|ucpok|nast)(\\d{4})\\.dbf$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = yearTable.match(QFileInfo(path).fileName());
    if (!m.hasMatch() || m.captured(2) == u"1111"_s)
        return {};
    try {
        auto t = omra::dbf::Table::open(path, omra::dbf::Table::Mode::ReadOnly);
        const omra::store::ProgramFolder folder(omra::app::runFolder());
        return omra::store::fieldTypeDifferences(*t, folder.path(m.captured(1).toLower() + u".db0"_s));
    } catch (const omra::dbf::Error &) {
        return {};
    }
}

// The history's own messages begin with its file's name, which the line already starts with.
QStringList withoutOwnName(QStringList problems, const QString &path)
{
    const QString prefix = QFileInfo(path).fileName() + u": "_s;
    for (QString &p : problems)
        if (p.startsWith(prefix, Qt::CaseInsensitive))
            p.remove(0, prefix.size());
    return problems;
}

// The chain of a year's history of changes: every entry keyed with the one before it.
QStringList historyChain(const QString &path)
{
    static const QRegularExpression history(u"^hist(\\d{4})\\.dbf$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = history.match(QFileInfo(path).fileName());
    if (!m.hasMatch())
        return {};
    try {
        const omra::store::ProgramFolder folder(omra::app::runFolder());
        const std::optional<omra::access::InstallationKey> key = omra::access::readInstallationKey(folder);
        if (!key)
            return {u"história zmien sa nedá overiť: chýba kľúč inštalácie (%1)"_s.arg(omra::access::installationKeyPath(folder))};
        // The program folder's own history is checked against its anchor too.
        const int year = m.captured(1).toInt();
        const QString own = omra::store::ChangeHistory::pathFor(folder, year);
        const bool isOwn = QFileInfo(path).canonicalFilePath() == QFileInfo(own).canonicalFilePath();
        return withoutOwnName(omra::store::ChangeHistory::verifyFile(path, key->key,
                                                                     isOwn ? omra::store::ChangeHistory::anchorPathFor(folder, year) : QString()),
                              path);
    } catch (const omra::dbf::Error &e) {
        return {e.message()};
    }
}

// The anchors of histories whose table is gone: (the history's name, its problems).
QList<QPair<QString, QStringList>> missingHistories()
{
    QList<QPair<QString, QStringList>> out;
    const omra::store::ProgramFolder folder(omra::app::runFolder());
    try {
        for (int year : omra::store::ChangeHistory::anchoredYears(folder)) {
            const QString path = omra::store::ChangeHistory::pathFor(folder, year);
            if (QFileInfo::exists(path))
                continue;
            const std::optional<omra::access::InstallationKey> key = omra::access::readInstallationKey(folder);
            const QStringList p = key ? omra::store::ChangeHistory::verifyFile(path, key->key,
                                                                             omra::store::ChangeHistory::anchorPathFor(folder, year))
                                      : QStringList();
            if (!p.isEmpty())
                out.append({QFileInfo(path).fileName(), withoutOwnName(p, path)});
        }
    } catch (const omra::dbf::Error &e) {
        out.append({u"DBF"_s, {e.message()}});
    }
    return out;
}

// Slovak plural forms: 1 záznam, 2 to 4 záznamy, otherwise záznamov. The whole number decides, so
// 0 and 22 both take záznamov.
QString records(int n)
{
    if (n == 1)
        return u"1 záznam"_s;
    if (n >= 2 && n <= 4)
        return u"%1 záznamy"_s.arg(n);
    return u"%1 záznamov"_s.arg(n);
}

int check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files;
    for (const QString &a : args) {
        if (a.startsWith(u"--"_s)) {
            err << u"Neznámy argument: "_s << a << u"\nPoužitie: omra check [SÚBOR ...]\n"_s;
            return 2;
        }
        files << a;
    }
    if (files.isEmpty()) {
        if (!omra::app::folderServes(omra::app::FolderUse::Existing, err))
            return 1;
        // The program folder's tables, named relative to the working folder when they are in it.
        const QString folder = omra::app::runFolder();
        const QString base = QDir(folder) == QDir::current() ? QString() : folder + u'/';
        files << filesIn(base + u"DBF"_s, {u".dbf"});
        files << filesIn(base.isEmpty() ? u"."_s : folder, {u".dbf", u".db0", u".dbo"});
        files << filesIn(base + u"dbf0"_s, {});
        if (files.isEmpty()) {
            err << u"V priečinku "_s << folder << u" nie je žiadna tabuľka.\n"_s;
            return 1;
        }
    }
    int bad = 0, inUse = 0;
    for (const QString &f : files) {
        const QString name = QDir::cleanPath(f);
        omra::dbf::CheckResult r = omra::dbf::checkTableFile(f);
        if (r.records >= 0 && !r.inUse)
            r.problems += typeDifferences(f);
        if (r.records >= 0 && !r.inUse && r.problems.isEmpty())
            r.problems += historyChain(f);
        if (r.records == 0 && r.uncounted > 0 && isOneRecordTable(f))
            r.problems << u"tabuľka jedného záznamu nezapočítava žiadny záznam, hoci jeho bajty obsahuje "_s
                          u"(program by pri uložení záznam vyprázdnil)"_s;
        if (r.inUse) {
            ++inUse;
            err << name << u": používa sa (má ju otvorenú iný program), nedá sa skontrolovať\n"_s;
        } else if (r.problems.isEmpty()) {
            out << name << u": v poriadku ("_s << records(r.records) << u")\n"_s;
        } else {
            ++bad;
            for (const QString &p : r.problems)
                err << name << u": CHYBA: "_s << p << u'\n';
        }
        for (const QString &n : r.notes)
            out << name << u": poznámka: "_s << n << u'\n';
    }
    // A history table removed while its anchor names entries.
    if (args.isEmpty())
        for (const auto &[name, problems] : missingHistories()) {
            ++bad;
            for (const QString &p : problems)
                err << name << u": CHYBA: "_s << p << u'\n';
        }
    if (bad)
        err << u"Poškodených tabuliek: %1 z %2.\n"_s.arg(bad).arg(files.size());
    else if (!inUse)
        out << u"Všetky tabuľky (%1) sú v poriadku.\n"_s.arg(files.size());
    if (inUse)
        err << u"Používa sa a nebolo skontrolovaných: %1 z %2 (zatvorte program, ktorý ich má otvorené, a skúste znova).\n"_s
                   .arg(inUse).arg(files.size());
    return bad ? 1 : inUse ? omra::app::kExitLocked : 0;
}

} // namespace

namespace omra::app {

Command checkCommand()
{
    return {.name = u"check"_s,
            .usage = u"[SÚBOR ...]"_s,
            .summary = u"Prečíta každú tabuľku (bez argumentov tie v DBF a v priečinku programu) a vypíše každú chybu."_s,
            .options = {},
            .run = check,
            .folder = FolderUse::None,
            .needsLogin = false,   // it only reads the tables and says what is wrong
            .details = u"Bez argumentov pracuje na priečinku programu, so súbormi na nich. Tabuľku, ktorú má otvorenú "
                       "iný program, neskontroluje a skončí stavom 3."_s};
}

} // namespace omra::app
