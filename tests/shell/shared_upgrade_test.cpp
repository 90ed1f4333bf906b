// The upgrade of the shared tables on a newer version: which steps run for a data version, the
// fields appended, changed and renamed (values kept), the news, the folders, the backup before.
#include "access/news.h"
#include "support/program_fixture.h"
#include "session/year_opening.h"
#include "shell/startup_hooks.h"
#include "store/change_history.h"
#include "store/year_tables.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

// Builds a data folder as a program of a chosen data version would have left it, runs
// shell::upgradeSharedTables on it and compares tables, folders and shown texts with what that
// version should get. The writers compare versions as text, which follows time because the year
// has four digits and the part after the dot two. UpgradeFixture writes the files first and then
// opens the year, so the session holds the old layouts when a test calls the upgrade. The first
// test varies the version; the second starts from 2008.01, once with old columns and once with
// today's.
Money eur(int64_t units) { return Money::fromCents(units * 100); }

// The identification record's fields in the order of today's layout, with the version that
// appended each one (0: there from the start).
struct Field { FieldDef def; const char16_t *since; };
// Serves two uses: writeIdentification filters the list by version to get an old layout, and the
// layout test takes the whole list as the fields that must exist after the upgrade. A field added
// here is therefore both written into new enough data and demanded of the result.
QList<Field> identificationFields()
{
    QList<Field> f = {{FieldDef::text(u"nazov1"_s, 40), u""}, {FieldDef::text(u"nazov2"_s, 40), u""},
                      {FieldDef::text(u"nazov3"_s, 40), u""}, {FieldDef::text(u"farnost"_s, 50), u""},
                      {FieldDef::text(u"dekanat"_s, 40), u""}, {FieldDef::text(u"dieceza"_s, 40), u""},
                      {FieldDef::number(u"ico"_s, 8), u""}, {FieldDef::number(u"dic"_s, 10), u""},
                      {FieldDef::text(u"adresa1"_s, 40), u""}, {FieldDef::text(u"adresa2"_s, 40), u""},
                      {FieldDef::logical(u"pas"_s), u""}, {FieldDef::text(u"verzia"_s, 7), u""},
                      {FieldDef::number(u"tlac1"_s, 1), u""}, {FieldDef::number(u"tlac2"_s, 1), u""}};
    // These 27 names came in together with 2008.15, so data of 2008.01 have none of them and keep
    // just the 14 fields above.
    for (const char16_t *n : {u"ucet", u"tel0", u"filialky", u"meno1", u"meno2", u"tel1", u"tel2", u"meno2_", u"tel1_",
                              u"tel2_", u"naz1", u"naz2", u"naz1_", u"naz2_", u"forma", u"sidlo1", u"sidlo2", u"sidlo1_",
                              u"sidlo2_", u"psc", u"obec", u"psc_", u"obec_", u"smer", u"telef", u"fax", u"mail"}) {
        const QString name = QString::fromUtf16(n);
        // The trailing underscore picks the type: tel1 becomes a text of 20 characters, tel1_ a
        // logical field.
        f.append({name.endsWith(u'_') ? FieldDef::logical(name) : FieldDef::text(name, 20), u"2008.15"});
    }
    f.append({FieldDef::number(u"dat"_s, 1), u"2011.11"});
    f.append({FieldDef::text(u"ff11"_s, 40), u"2011.15"});
    f.append({FieldDef::text(u"ff12"_s, 40), u"2011.15"});
    f.append({FieldDef::number(u"uc_n"_s, 1), u"2012.07"});
    f.append({FieldDef::number(u"tlac_prn"_s, 1), u"2014.06"});
    f.append({FieldDef::number(u"pouziv"_s, 1), u"2020.07"});
    return f;
}

// The identification record as a program of data version `version` left it: the fields appended
// later are missing, and before 2011.11 the IČO was a text of eight characters.
void writeIdentification(const QString &path, const QString &version)
{
    QList<FieldDef> defs;
    // For 2011.12 this keeps dat (2011.11) but drops ff11 and ff12 (2011.15) and what follows
    // them. An empty since marks a field that is in the layout of every version.
    for (const Field &f : identificationFields())
        if (QString::fromUtf16(f.since) <= version || QString::fromUtf16(f.since).isEmpty())
            defs.append(f.def.name == u"ico"_s && version < u"2011.11"_s ? FieldDef::text(u"ico"_s, 8) : f.def);
    Table::create(path, defs);
    auto t = Table::open(path);
    const int r = t->appendBlank();
    t->setText(r, u"nazov1"_s, u"Rímskokatolícka farnosť"_s);
    // The value must be set by the type chosen above. The text form has leading zeros, so the
    // retyping step has to turn 00123456 into the number 123456, the same value the newer layout
    // starts with.
    if (version < u"2011.11"_s)
        t->setText(r, u"ico"_s, u"00123456"_s);
    else
        t->setInteger(r, u"ico"_s, 123456);
    t->setText(r, u"verzia"_s, version);
    // The field exists from 2011.15 on, so the write depends on the layout just created and not on
    // a second version test.
    if (t->hasField(u"ff12"_s))
        t->setText(r, u"ff12"_s, u"farníci"_s);
    t->commit(r);
}

// The statement data table of data version `version`: before 2009.03 without m10, z3, z4 and with
// z1 of the old meaning; before 2023.05 with h1 and i1 in place of g1a and g2a.
void writeStatementData(const QString &path, const QString &version)
{
    // The branches below add up to the columns of one version. For 2011.12 they give m10, z3 and
    // z4 but no z1 and no c6, with h1 and i1; for 2023.06 they give z1 and c6 too, with g1a, g2a,
    // g3a and l1 but not yet l1_.
    QList<FieldDef> defs = {FieldDef::number(u"rok"_s, 4), FieldDef::text(u"mena"_s, 3), FieldDef::number(u"dan"_s, 12, 2)};
    const auto amount = [&](const QString &n) { defs.append(FieldDef::number(n, 12, 2)); };
    for (const char16_t *n : {u"m1a", u"m2a", u"m1b", u"m2b"})
        amount(QString::fromUtf16(n));
    // z1a and z1b exist before 2009.03, are absent up to 2011.15 and then come back. The two
    // conditions cannot both hold, so the names are appended at most once.
    if (version < u"2009.03"_s)
        for (const char16_t *n : {u"z1a", u"z1b"})
            amount(QString::fromUtf16(n));
    else
        for (const char16_t *n : {u"m10a", u"m10b", u"z3a", u"z3b", u"z4a", u"z4b"})
            amount(QString::fromUtf16(n));
    if (version >= u"2011.15"_s)
        for (const char16_t *n : {u"z1a", u"z1b"})
            amount(QString::fromUtf16(n));
    if (version >= u"2023.01"_s)
        for (const char16_t *n : {u"c6a", u"c6b"})
            amount(QString::fromUtf16(n));
    // One flag decides both the column names and, further down, where the amounts are written, so
    // the values always land in a column that this layout has.
    const bool renamed = version >= u"2023.05"_s;
    amount(renamed ? u"g1a"_s : u"h1"_s);
    amount(renamed ? u"g2a"_s : u"i1"_s);
    if (renamed) {
        amount(u"g3a"_s);
        amount(u"l1"_s);
    }
    if (version >= u"2023.07"_s)
        defs.append(FieldDef::logical(u"l1_"_s));
    Table::create(path, defs);
    auto t = Table::open(path);
    const int r = t->appendBlank();
    // The record is for 2025 while the fixture opens 2026, so the test has to look it up by its
    // year.
    t->setInteger(r, u"rok"_s, 2025);
    t->setText(r, u"mena"_s, u"€"_s);
    // 300, 40 and 5 differ from one another, so a rename that swapped two columns or shifted the
    // amounts would show in the comparison.
    t->setMoney(r, renamed ? u"g1a"_s : u"h1"_s, eur(300));
    t->setMoney(r, renamed ? u"g2a"_s : u"i1"_s, eur(40));
    t->setMoney(r, u"m1a"_s, eur(5));
    t->commit(r);
}

// A news table of four versions; the two of 2011.13 are one general and one with kod2 "13".
void writeNews(const QString &path)
{
    Table::create(path, {FieldDef::text(u"verzia"_s, 7), FieldDef::text(u"kod2"_s, 2), FieldDef::text(u"popis1"_s, 60),
                         FieldDef::text(u"popis2"_s, 100)});
    auto t = Table::open(path);
    // The rows stand out of version order on purpose: 2024.01 comes first and 2023.06 last. News
    // shown in the order of the table would therefore not match the ascending list the test
    // expects.
    for (const auto &[v, k, p] : std::initializer_list<std::tuple<QString, QString, QString>>{
             {u"2024.01"_s, u""_s, u"Výkaz s pôžičkami"_s}, {u"2011.13"_s, u""_s, u"Nové tlačivá"_s},
             {u"2011.13"_s, u"13"_s, u"Pre farnosti s filiálkami"_s}, {u"2009.01"_s, u"13"_s, u"Staršia správa"_s},
             {u"2023.06"_s, u""_s, u"Správa z 2023.06"_s}}) {
        const int r = t->appendBlank();
        t->setText(r, u"verzia"_s, v);
        t->setText(r, u"kod2"_s, k);
        t->setText(r, u"popis1"_s, p);
        t->commit(r);
    }
}

// A session opened on shared tables of one data version, with the year 2026 in it and nothing
// shown yet. A test calls the upgrade once and then reads the result through session.year,
// exists() and shownNews().
struct UpgradeFixture : SessionFixture
{
    explicit UpgradeFixture(const QString &version)
    {
        // The shared tables and the year are made first, because the three writers then put their
        // own tables in place of the identification, statement and news tables.
        makeShared();
        makeYear(2026);
        writeIdentification(path(u"DBF/udaje.dbf"_s), version);
        writeStatementData(root() + u"/DBF/vykaz.dbf"_s, version);
        writeNews(path(u"verzia.DBF"_s));
        // The news table just written has text fields alone, so a memo file lying beside it would
        // not belong to it.
        QFile::remove(path(u"verzia.FPT"_s));
        QDir(root()).mkpath(u"tlac"_s);
        // Empty files are enough: the tests look at where the print forms end up, not at what is
        // in them.
        for (const char16_t *f : {u"tlac/danpriz_.xml", u"tlac/dennik1_.xml", u"tlac/doklad_.xml"}) {
            QFile file(root() + u'/' + QString::fromUtf16(f));
            // EXPECT and not ASSERT, because a fatal assertion returns from its function and
            // cannot be used in a constructor.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Opening comes after all the writing, so the session reads the old layouts. The texts
        // shown while opening are then cleared, or they would be counted with those of the
        // upgrade.
        openYear(session, 2026);
        ui.clear();
    }
    // What the news dialog and the invitation showed ("2011.13  Nové tlačivá", "Registrácia: ...").
    QStringList shownNews() const
    {
        // Other texts, such as those about the backup, are passed over. The registration
        // invitation is cut to its first word, so its wording can change without breaking the
        // expected lists.
        QStringList out;
        for (const QString &t : ui.texts())
            if (t.startsWith(u"Registrácia"_s))
                out.append(u"Registrácia"_s);
            else if (t.size() > 9 && t[4] == u'.' && t.mid(7, 2) == u"  "_s)
                out.append(t);
        return out;
    }
};

} // namespace

TEST(SharedUpgrade, StepsRunByTheDataVersionAndShowTheirNews)
{
    struct Case { QString version; QStringList news; bool tlacMoved, backup; QString after; };
    const QList<Case> cases = {
        {u"2011.12"_s,
         {u"2011.13  Nové tlačivá"_s, u"2011.13  Pre farnosti s filiálkami"_s, u"2023.06  Správa z 2023.06"_s,
          u"2024.01  Výkaz s pôžičkami"_s, u"2009.01  Staršia správa"_s, u"2011.13  Pre farnosti s filiálkami"_s, u"Registrácia"_s},
         true, true, u"2026.03"_s},
        {u"2023.06"_s, {u"2024.01  Výkaz s pôžičkami"_s}, false, true, u"2026.03"_s},
        {u"2026.03"_s, {}, false, false, u"2026.03"_s},
        {u"2027.01"_s, {}, false, false, u"2027.01"_s},
    };
    for (const Case &c : cases) {
        UpgradeFixture fx(c.version);
        fx.ui.cancelAtStep = 0;   // an upgrade shows its progress but cannot be stopped
        shell::upgradeSharedTables(fx.session);
        const std::string what = c.version.toStdString();
        EXPECT_EQ(fx.shownNews(), c.news) << what;
        EXPECT_EQ(fx.ui.progressBegun.contains(u"Údaje sa upravujú na novú verziu programu"_s), c.backup) << what;
        EXPECT_EQ(fx.session.year->udaje().text(0, u"verzia"_s), c.after) << what;
        EXPECT_EQ(fx.exists(u"tlac_old2012_2/doklad_.xml"_s), c.tlacMoved) << what;
        EXPECT_EQ(fx.exists(u"tlac/doklad_.xml"_s), !c.tlacMoved) << what;
        EXPECT_EQ(fx.exists(u"zaloha/20260322-1/udaje.dbf"_s), c.backup) << what;
        EXPECT_EQ(fx.exists(u"Exporty"_s), c.backup) << what;
        if (c.backup) {
            // The backup holds the data as the older version left them.
            auto old = Table::open(fx.path(u"zaloha/20260322-1/udaje.dbf"_s), Table::Mode::ReadOnly);
            EXPECT_EQ(old->text(0, u"verzia"_s), c.version) << what;
            EXPECT_TRUE(fx.session.year->vykaz().hasField(u"l1_"_s)) << what;
        }
    }
}

// Data of 2008: every step runs. The appended fields come in once, in their order; renamed and
// retyped fields keep their values; the reset tables start from the templates.
TEST(SharedUpgrade, OldLayoutsGetTheirFieldsOnceAndKeepTheirValues)
{
    // The first pass starts from the real 2008 columns. The second has today's columns under the
    // version number 2008.01, so the same steps run over fields that already exist.
    for (const bool current : {false, true}) {
        UpgradeFixture fx(u"2008.01"_s);
        if (current) {
            // A table already in today's layout: nothing is appended twice.
            fx.session.year.reset();
            Table::copyFile(fx.path(u"udaje.db0"_s), fx.path(u"DBF/udaje.dbf"_s));
            {
                auto u = Table::open(fx.path(u"DBF/udaje.dbf"_s));
                // The old version number is what makes the steps run; the template's own columns
                // stay as they are.
                u->setText(0, u"verzia"_s, u"2008.01"_s);
                u->setInteger(0, u"ico"_s, 123456);
                u->commit(0);
            }
            // This layout already has g1a and g2a, so the amounts are written under the new names
            // and the rename has nothing to do.
            writeStatementData(fx.root() + u"/DBF/vykaz.dbf"_s, u"2023.07"_s);
            openYear(fx.session, 2026);
        }
        // A caption changed by hand, written before the upgrade so that the test can see it
        // replaced.
        fx.session.year->obr().setText(0, u"p13"_s, u"Vlastný nadpis"_s);
        fx.session.year->obr().commit(0);
        shell::upgradeSharedTables(fx.session);
        const std::string what = current ? "today's layout" : "layout of 2008";

        const Table &u = fx.session.year->udaje();
        QStringList names;
        for (const FieldDef &f : u.fields())
            names.append(f.name);
        // A count of exactly one catches both faults: 0 is a field that was not appended, 2 one
        // appended twice.
        for (const Field &f : identificationFields())
            EXPECT_EQ(names.count(f.def.name), 1) << what << " " << f.def.name.toStdString();
        // In the first pass the number comes from the text 00123456, in the second it was a number
        // all along. The type is checked as well, because a text field could hold the same digits.
        EXPECT_EQ(u.integer(0, u"ico"_s), 123456) << what;
        EXPECT_EQ(u.field(u.fieldIndex(u"ico"_s)).type, dbf::FieldType::Numeric);
        // dat, ff12, uc_n, pouziv and tlac_prn are not in the 2008 layout, so these are the values
        // the upgrade fills in.
        EXPECT_EQ(u.integer(0, u"dat"_s), 1);
        EXPECT_EQ(u.text(0, u"ff12"_s), u"veriaci"_s);
        EXPECT_EQ(u.integer(0, u"uc_n"_s), 1);
        EXPECT_EQ(u.integer(0, u"pouziv"_s), 1);
        EXPECT_EQ(u.integer(0, u"tlac_prn"_s), 1);
        EXPECT_EQ(u.text(0, u"verzia"_s), u"2026.03"_s);

        const Table &v = fx.session.year->vykaz();
        const int r = store::findYearRecord(v, 2025);
        // Fatal, because the record number is used as an index in the lines that follow.
        ASSERT_GE(r, 0);
        EXPECT_EQ(v.money(r, u"g1a"_s), eur(300)) << what << ": h1 renamed";
        EXPECT_EQ(v.money(r, u"g2a"_s), eur(40)) << what;
        EXPECT_EQ(v.money(r, u"m1a"_s), eur(5)) << what;
        for (const char16_t *f : {u"m10a", u"z3b", u"z4a", u"z1a", u"z1b", u"c6a", u"g3a", u"l1", u"l1_"})
            EXPECT_TRUE(v.hasField(QString::fromUtf16(f))) << what << " " << QString::fromUtf16(f).toStdString();
        EXPECT_FALSE(v.hasField(u"h1"_s));

        // Compared with the changed caption and not with the template's wording, so a new template
        // text does not break the test.
        EXPECT_NE(fx.session.year->obr().text(0, u"p13"_s), u"Vlastný nadpis"_s) << "screen captions start from the template";
        EXPECT_FALSE(fx.exists(u"tlac_old2012_2/danpriz_.xml"_s) && fx.exists(u"tlac/danpriz_.xml"_s));
        // dennik1_ must be gone from tlac, yet its copy must stand in the old folder. That holds
        // only if the move came before the deletion.
        EXPECT_FALSE(fx.exists(u"tlac/dennik1_.xml"_s));
        EXPECT_TRUE(fx.exists(u"tlac_old2012_2/dennik1_.xml"_s)) << "moved aside before the deletions";
    }
}

// An old IČO of nine digits stopped the start at every launch, with a new backup each time: the
// value is cleared and named, the upgrade finishes, and a start the upgrade did not finish
// takes no second backup.
TEST(SharedUpgrade, AValueThatDoesNotFitItsNewFieldIsNamedAndTheBackupIsTakenOnce)
{
    UpgradeFixture fx(u"2011.10"_s);
    {
        Table &u = fx.session.year->udaje();
        u.alter({dbf::FieldChange::retype(u"ico"_s, FieldDef::text(u"ico"_s, 9))});
        u.setText(0, u"ico"_s, u"123456789"_s);
        u.commit(0);
    }
    // The first start is stopped as the news of a later step is shown.
    struct Stop {};
    fx.ui.echo = [](const QString &text) {
        if (text.contains(u"Nové tlačivá"_s))
            throw Stop{};
    };
    EXPECT_THROW(shell::upgradeSharedTables(fx.session), Stop);
    fx.ui.echo = nullptr;
    fx.session.year.reset();
    openYear(fx.session, 2026);
    fx.ui.clear();
    shell::upgradeSharedTables(fx.session);

    const Table &u = fx.session.year->udaje();
    EXPECT_EQ(u.text(0, u"verzia"_s), u"2026.03"_s);
    EXPECT_EQ(u.field(u.fieldIndex(u"ico"_s)).type, dbf::FieldType::Numeric);
    EXPECT_TRUE(u.isBlank(0, u"ico"_s));
    EXPECT_TRUE(fx.ui.texts().join(u'\n').contains(u"IČO „123456789“"_s)) << fx.ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(QDir(fx.path(u"zaloha"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"20260322-1"_s});
    auto old = Table::open(fx.path(u"zaloha/20260322-1/udaje.dbf"_s), Table::Mode::ReadOnly);
    EXPECT_EQ(old->text(0, u"ico"_s), u"123456789"_s) << "the backup keeps the value";
}

// The values the upgrade changes in the identification go into the open year's history as the
// program's own change, the IČO it had to clear among them.
TEST(SharedUpgrade, TheValuesItChangesGoIntoTheOpenYearsHistory)
{
    UpgradeFixture fx(u"2011.10"_s);
    const QByteArray key(32, '\x55');
    fx.session.historyKey = [key] { return key; };
    {
        Table &u = fx.session.year->udaje();
        u.alter({dbf::FieldChange::retype(u"ico"_s, FieldDef::text(u"ico"_s, 9))});
        u.setText(0, u"ico"_s, u"123456789"_s);
        u.commit(0);
    }
    shell::upgradeSharedTables(fx.session);
    const store::ChangeHistory h(fx.session.folder, 2026, key);
    QStringList changes;
    for (const store::StoredChange &c : h.entries()) {
        EXPECT_EQ(c.state, u'A');
        EXPECT_EQ(c.entry.action, u"úprava na novú verziu"_s);
        changes.append(c.entry.table + u": "_s + c.entry.before + u" -> "_s + c.entry.after);
    }
    EXPECT_EQ(changes, (QStringList{u"udaje: ico: 123456789 -> ico: "_s, u"udaje: dat:  -> dat: 1"_s,
                                    u"udaje: verzia: 2011.10 -> verzia: 2011.13"_s, u"udaje: ff12:  -> ff12: veriaci"_s,
                                    u"udaje: uc_n:  -> uc_n: 1"_s, u"udaje: pouziv:  -> pouziv: 1"_s,
                                    u"udaje: tlac_prn:  -> tlac_prn: 1"_s, u"udaje: verzia: 2011.13 -> verzia: 2026.03"_s}))
        << changes.join(u'\n').toStdString();
    EXPECT_TRUE(h.verify().isEmpty());
}

// An upgrade run without a window (a batch command) leaves the news for the window: the next
// start with the windows shows them from where the upgrade would have, once.
TEST(SharedUpgrade, ABatchUpgradeLeavesItsNewsForTheWindow)
{
    UpgradeFixture fx(u"2023.06"_s);
    omra::access::leaveNewsForTheWindow(true);
    shell::upgradeSharedTables(fx.session);
    omra::access::leaveNewsForTheWindow(false);
    EXPECT_TRUE(fx.shownNews().isEmpty()) << fx.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(fx.session.year->udaje().text(0, u"verzia"_s), u"2026.03"_s);

    QStringList shown;
    omra::access::NewsWindows windows;
    windows.newsDialog = [&shown](const QList<omra::access::NewsItem> &items, int from) {
        for (int i = from; i < items.size(); ++i)
            shown << items[i].version + u"  "_s + items[i].headline;
        return int(items.size()) - 1;
    };
    const omra::access::NewsWindows before = omra::access::setNewsWindows(windows);
    shell::upgradeSharedTables(fx.session);   // the window's start: the data are of this version
    EXPECT_EQ(shown, QStringList{u"2024.01  Výkaz s pôžičkami"_s});
    shown.clear();
    shell::upgradeSharedTables(fx.session);
    EXPECT_TRUE(shown.isEmpty());
    omra::access::setNewsWindows(before);
}

// A damaged statement table is named at opening and only read: the year opens, and the upgrade
// changes nothing (no backup either) until the table is restored.
TEST(SharedUpgrade, ADamagedTableStopsNoStartAndIsNotUpgraded)
{
    UpgradeFixture fx(u"2011.10"_s);
    fx.session.year.reset();
    const QString vykaz = fx.root() + u"/DBF/vykaz.dbf"_s;
    {
        QFile f(vykaz);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4);
        f.write("\x09\x00\x00\x00", 4);   // nine records counted, fewer there
    }
    QFile f(vykaz);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_NO_THROW(openYear(fx.session, 2026));
    ASSERT_TRUE(fx.session.year);
    fx.ui.clear();
    ASSERT_NO_THROW(shell::upgradeSharedTables(fx.session));
    EXPECT_TRUE(fx.ui.texts().join(u'\n').contains(u"vykaz.dbf sa dá len čítať"_s)) << fx.ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(fx.session.year->udaje().text(0, u"verzia"_s), u"2011.10"_s);
    EXPECT_FALSE(fx.exists(u"zaloha/20260322-1"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
