// A temporary program folder for the tests of start-up, years and backups: the files of the
// built program folder, and small templates of the same layouts for any template the build does
// not lay out. The session in it prints nothing, answers from a script and lives on a fixed day.
#pragma once

#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/session.h"
#include "platform/core/files.h"

#include <QDirIterator>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace omra::testing {

using dbf::FieldDef;

// Copies the files of the built program folder (templates, layouts, icons; not its data).
inline void copyBuiltProgramFolder(const QString &to)
{
    // The folder is fixed when the tests are compiled, through the OMRA_PROGRAM_DIR macro.
    const QString from = QStringLiteral(OMRA_PROGRAM_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The path relative to the source keeps the subfolders, so dbf0/nast.db0 lands in dbf0 of
        // the copy as well.
        const QString rel = QDir(from).relativeFilePath(src);
        // Leave out what a run of the program there has made.
        const QString low = rel.toLower();
        // Compared in lower case, so DBF/ and dbf/ are both left out. The slash in the prefix
        // matters: dbf0/nast.db0 holds templates and must pass. A path without any dot is skipped
        // too.
        if (low.startsWith(u"dbf/"_s) || low.startsWith(u"zaloha/"_s) || low.startsWith(u"tlac/"_s) || low.startsWith(u"zostavy/"_s)
            || low.startsWith(u"exporty/"_s) || low.endsWith(u".dbo"_s) || low == u"stl.dbf"_s || low == u"omra1111.dbf"_s
            || low == u"ucpok1111.dbf"_s || low == u"nast1111.dbf"_s || !rel.contains(u'.'))
            continue;
        // QFile::copy does not create folders, so the parent of the target has to exist first.
        QDir().mkpath(QFileInfo(to + u'/' + rel).path());
        QFile::copy(src, to + u'/' + rel);
    }
}

using dbf::Table;

// Builds the journal layout in stored order: 7 descriptive fields, 6 money fields, 12 income
// columns, 19 expense columns and 2 spare ones, which makes 46. A change to any of the loops
// changes that sum.
inline QList<FieldDef> journalFields()
{
    QList<FieldDef> f = {FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
                         FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 50),
                         FieldDef::text(u"nazov2"_s, 50)};
    for (const char16_t *m : {u"pokl_p", u"pokl_v", u"ucet_p", u"ucet_v", u"prieb_v", u"prieb_p"})
        f.append(FieldDef::number(QString::fromUtf16(m), 11, 2));
    // The columns p13 to p24 and v25 to v43 share one running number, so the first two digits of a
    // code name its column: 14 belongs to p14 and 25 to v25. appendCode draws its line between P
    // and V at the same place.
    for (int c = 13; c <= 24; ++c)
        f.append(FieldDef::number(u"p"_s + QString::number(c), 11, 2));
    for (int c = 25; c <= 43; ++c)
        f.append(FieldDef::number(u"v"_s + QString::number(c), 11, 2));
    f.append(FieldDef::text(u"rezerva1"_s, 1));
    f.append(FieldDef::text(u"rezerva2"_s, 1));
    return f;   // 46 fields, without stlp_
}

// Layout of the register table. appendRegister fills naz, poc_zost, mena and cd and leaves the
// other fields blank.
inline QList<FieldDef> registerFields()
{
    return {FieldDef::text(u"naz"_s, 3),        FieldDef::number(u"poc_zost"_s, 12, 2), FieldDef::text(u"mena"_s, 3),
            FieldDef::text(u"nazov"_s, 30),     FieldDef::text(u"cislouctu"_s, 30),     FieldDef::text(u"banka"_s, 50),
            FieldDef::text(u"bic"_s, 11),       FieldDef::number(u"cd"_s, 1)};
}

// Layout of the code table. kod_ has the same width as kod, so a whole code fits in it.
inline QList<FieldDef> codeFields()
{
    return {FieldDef::text(u"kod"_s, 4),   FieldDef::text(u"stl"_s, 2),   FieldDef::text(u"typ"_s, 1),
            FieldDef::text(u"nazov"_s, 60), FieldDef::number(u"min"_s, 3), FieldDef::logical(u"zdan"_s),
            FieldDef::text(u"ord"_s, 2),   FieldDef::logical(u"del"_s),   FieldDef::text(u"kod_"_s, 4)};
}

// Appends one code and derives stl and typ from it: 1301 gives 13 and P, 2500 gives 25 and V. The
// fields zdan, ord, del and kod_ stay as appendBlank leaves them.
inline void appendCode(Table &t, const QString &kod, const QString &nazov, int min)
{
    const int r = t.appendBlank();
    t.setText(r, u"kod"_s, kod);
    // The code of four blanks is a real row, the unknown code, and gets stl 00 and typ "-". It has
    // to be tested first, since blanks read as the number 0 and would otherwise pass for an income
    // code.
    t.setText(r, u"stl"_s, kod.trimmed().isEmpty() ? u"00"_s : kod.left(2));
    t.setText(r, u"typ"_s, kod.trimmed().isEmpty() ? u"-"_s : (kod.left(2).toInt() <= 24 ? u"P"_s : u"V"_s));
    t.setText(r, u"nazov"_s, nazov);
    t.setInteger(r, u"min"_s, min);
    t.commit(r);
}

// Appends one register with its opening balance; the currency is EUR and cd is 1 for every
// register made here.
inline void appendRegister(Table &t, const QString &naz, Money opening)
{
    const int r = t.appendBlank();
    t.setText(r, u"naz"_s, naz);
    t.setMoney(r, u"poc_zost"_s, opening);
    t.setText(r, u"mena"_s, u"EUR"_s);
    t.setInteger(r, u"cd"_s, 1);
    t.commit(r);
}

// Writes each template that `root` lacks, in the layouts the program reads.
inline void ensureTemplates(const QString &root)
{
    // Looks the file up through resolveCase, as StoreFixture::path does, so this check and the
    // later use of a template agree on whether it is there.
    auto missing = [&](const QString &rel) { return !QFileInfo::exists(resolveCase(root + u'/' + rel)); };
    auto at = [&](const QString &rel) -> QString { return root + u'/' + rel; };
    // Some templates below are written into dbf0, so the folder must exist before them; mkpath
    // accepts one that is already there.
    QDir(root).mkpath(u"dbf0"_s);
    QDir(root).mkpath(u"obr"_s);
    for (const QString &n : {u"omra.db0"_s, u"omra1111.db0"_s})
        if (missing(n))
            Table::create(at(n), journalFields());
    // The two registers go only into a template created here. One that came with the build keeps
    // its own rows.
    for (const QString &n : {u"ucpok.db0"_s, u"ucpok1111.db0"_s})
        if (missing(n)) {
            Table::create(at(n), registerFields());
            auto t = Table::open(at(n));
            appendRegister(*t, u"P"_s, Money());
            appendRegister(*t, u"B"_s, Money());
        }
    // A small set with one row of each typ that appendCode can give: "-" for the blank code, P for
    // 1300 and 1301, V for 2500. The same rows go into all three files.
    for (const QString &n : {u"nast.db0"_s, u"dbf0/nast.db0"_s, u"nast1111.db0"_s})
        if (missing(n)) {
            Table::create(at(n), codeFields());
            auto t = Table::open(at(n));
            appendCode(*t, u"    "_s, u"?  (neznáme)"_s, 86);
            appendCode(*t, u"1300"_s, u"Zbierky"_s, 5);
            appendCode(*t, u"1301"_s, u"Zbierka na charitu"_s, 5);
            appendCode(*t, u"2500"_s, u"Réžia"_s, 20);
        }
    // A single record, with every field of this short layout filled.
    if (missing(u"udaje.db0"_s)) {
        Table::create(at(u"udaje.db0"_s), {FieldDef::text(u"nazov1"_s, 40), FieldDef::text(u"verzia"_s, 7),
                                            FieldDef::logical(u"pas"_s), FieldDef::number(u"uc_n"_s, 1),
                                            FieldDef::number(u"pouziv"_s, 1), FieldDef::number(u"tlac_prn"_s, 1)});
        auto t = Table::open(at(u"udaje.db0"_s));
        const int r = t->appendBlank();
        t->setText(r, u"nazov1"_s, u"Farnosť"_s);
        t->setText(r, u"verzia"_s, u"2026.03"_s);
        t->setLogical(r, u"pas"_s, true);
        t->setInteger(r, u"uc_n"_s, 1);
        t->setInteger(r, u"pouziv"_s, 1);
        t->setInteger(r, u"tlac_prn"_s, 1);
        t->commit(r);
    }
    // One blank record is enough: the settings have a row to be read from, and each value in it is
    // empty.
    for (const QString &n : {u"nast_zakl.db0"_s, u"nast_obr.db0"_s, u"nast_tlac.db0"_s})
        if (missing(n)) {
            Table::create(at(n), {FieldDef::text(u"p19"_s, 40), FieldDef::text(u"v39"_s, 40)});
            auto t = Table::open(at(n));
            t->commit(t->appendBlank());
        }
    if (missing(u"kontr.db0"_s))
        Table::create(at(u"kontr.db0"_s), {FieldDef::text(u"m"_s, 15), FieldDef::logical(u"h"_s), FieldDef::date(u"d"_s),
                                            FieldDef::text(u"z"_s, 8), FieldDef::text(u"k"_s, 8)});
    if (missing(u"PASSW.db0"_s))
        Table::create(at(u"PASSW.db0"_s), {FieldDef::text(u"name"_s, 15), FieldDef::text(u"passw"_s, 30), FieldDef::text(u"spr"_s, 15)});
    if (missing(u"dbf0/vykaz.db0"_s))
        Table::create(at(u"dbf0/vykaz.db0"_s), {FieldDef::number(u"rok"_s, 4), FieldDef::text(u"mena"_s, 3),
                                                 FieldDef::number(u"dan"_s, 12, 2), FieldDef::number(u"g1a"_s, 12, 2),
                                                 FieldDef::number(u"g2a"_s, 12, 2), FieldDef::number(u"g3a"_s, 12, 2)});
}

// Ties a temporary folder, a scripted UI and a session together. A test makes the fixture, then
// calls makeShared and makeYear for the tables it needs, and adds lines last. These helpers write
// to the files directly and not through the session.
class StoreFixture
{
public:
    explicit StoreFixture(QDate today = QDate(2026, 3, 22)) : ui(false), session(dir.path(), ui), day(today)
    {
        // Copy first, fill the gaps after: in this order the built templates win and the small
        // ones stand in just for those that are absent.
        copyBuiltProgramFolder(dir.path());
        ensureTemplates(dir.path());
        // The clock reads day at each call, so a test can move the date by assigning to it. The
        // lambda holds a pointer to this fixture, so the session must not outlive it.
        session.clock = [this] { return day; };
    }

    QString root() const { return dir.path(); }
    QString path(const QString &rel) const { return resolveCase(dir.path() + u'/' + rel); }
    bool exists(const QString &rel) const { return QFileInfo::exists(path(rel)); }

    // The shared tables in DBF as a first start makes them, plus the base code table.
    void makeShared()
    {
        // copyBuiltProgramFolder leaves the data folder out, so DBF is made here. makeYear writes
        // into it without making it, which is why makeShared comes first.
        QDir(root()).mkpath(u"DBF"_s);
        QDir(root()).mkpath(u"zaloha"_s);
        for (const char16_t *n : {u"udaje", u"nast_zakl", u"nast_obr", u"nast_tlac"})
            Table::copyFile(path(QString::fromUtf16(n) + u".db0"), root() + u"/DBF/" + QString::fromUtf16(n) + u".dbf");
        Table::copyFile(path(u"nast.db0"_s), root() + u"/DBF/nast.dbf"_s);
    }

    // A year's three tables from the templates, its registers replaced by `registers`.
    void makeYear(int year, const QList<std::pair<QString, Money>> &registers = {})
    {
        // The year becomes part of the file names: 2026 gives omra2026.dbf, ucpok2026.dbf and
        // nast2026.dbf.
        const QString y = QString::number(year);
        Table::createFrom(path(u"omra.db0"_s), root() + u"/DBF/omra" + y + u".dbf", false);
        Table::createFrom(path(u"ucpok.db0"_s), root() + u"/DBF/ucpok" + y + u".dbf", true);
        Table::createFrom(path(u"nast.db0"_s), root() + u"/DBF/nast" + y + u".dbf", true);
        // Without a list the registers stay as the template gave them. With one, the table is
        // emptied first, so it holds exactly the registers listed, in their order.
        if (!registers.isEmpty()) {
            auto t = Table::open(root() + u"/DBF/ucpok" + y + u".dbf");
            t->zap();
            for (const auto &[naz, money] : registers)
                appendRegister(*t, naz, money);
        }
    }

    // Appends a journal line with a cash and a bank amount (receipt when positive).
    void addLine(int year, const QString &ucet, Money cash, Money bank)
    {
        // Opens the year's journal by its path for this one line, so makeYear must have run for
        // the same year.
        auto t = Table::open(root() + u"/DBF/omra" + QString::number(year) + u".dbf");
        const int r = t->appendBlank();
        t->setText(r, u"ucet"_s, ucet);
        t->setDate(r, u"datum"_s, QDate(year, 1, 5));
        // The sign picks the column and the stored amount is not negative: cash of 10.00 goes to
        // pokl_p, and a bank amount of -3.00 goes to ucet_v as 3.00. Zero counts as a receipt.
        if (cash.cents() >= 0) t->setMoney(r, u"pokl_p"_s, cash); else t->setMoney(r, u"pokl_v"_s, -cash);
        if (bank.cents() >= 0) t->setMoney(r, u"ucet_p"_s, bank); else t->setMoney(r, u"ucet_v"_s, -bank);
        t->commit(r);
    }

    // The order of these members matters: session is built from the path of dir and from ui, so
    // both must be declared before it. They are also destroyed after it, and the folder is removed
    // last.
    QTemporaryDir dir;
    ui::ScriptedUi ui;
    Session session;
    QDate day;
};

} // namespace omra::testing
