// A small year for the journal's tests: registers P (numbering 1), P1 (0), B (2), B3 (1), a
// handful of codes of every kind, the identification record and the caption tables, opened as a
// session with a scripted UI.
#pragma once

#include "journal/line_rules.h"
#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "store/open_year.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

// Readable failures: texts print as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace omra::testing {

using dbf::FieldDef;

// The amount columns come from journal::amountFields(), so this layout follows the list the
// program itself uses. Unlike a journal without it, this one ends with stlp_, which has the width
// of stlp.
inline QList<FieldDef> journalFields()
{
    QList<FieldDef> f{FieldDef::number(QStringLiteral("por_c"), 4), FieldDef::text(QStringLiteral("ucet"), 3),
                      FieldDef::number(QStringLiteral("cid"), 4), FieldDef::date(QStringLiteral("datum")),
                      FieldDef::text(QStringLiteral("stlp"), 4), FieldDef::text(QStringLiteral("popis"), 50),
                      FieldDef::text(QStringLiteral("nazov2"), 50)};
    for (const QString &a : journal::amountFields())
        f.append(FieldDef::number(a, 12, 2));
    f.append(FieldDef::text(QStringLiteral("stlp_"), 4));
    return f;
}

// The constructor writes all tables of the year. Lines added before open() go straight into the
// journal file, and lines added after it go through the opened year; line() chooses between the
// two, so a test uses the same call for both.
class JournalFixture
{
public:
    // The file names in the constructor and in journalPath() spell out 2026, so a change here has
    // to be made there too, or open() will look for other files.
    static constexpr int kYear = 2026;

    explicit JournalFixture(bool lastDateSetting = false)
    {
        // The folder has to exist before the first table is created in it.
        QDir(root()).mkpath(QStringLiteral("DBF"));
        using dbf::Table;
        Table::create(p(u"DBF/omra2026.dbf"), journalFields());

        Table::create(p(u"DBF/ucpok2026.dbf"), {FieldDef::text(QStringLiteral("naz"), 3), FieldDef::number(QStringLiteral("poc_zost"), 12, 2),
                                                FieldDef::text(QStringLiteral("nazov"), 30), FieldDef::number(QStringLiteral("cd"), 1)});
        {
            // The inner block ends the life of this table object before the year is opened on the
            // same file; the blocks below do the same.
            auto t = Table::open(p(u"DBF/ucpok2026.dbf"));
            // Each entry is the name, the opening balance in cents and the numbering kind: P opens
            // with 100.00 and kind 1, B with 500.00 and kind 2. P1 and B3 open with zero and
            // differ from P and B in kind.
            const std::pair<const char16_t *, std::pair<int64_t, int>> regs[] = {
                {u"P", {10000, 1}}, {u"P1", {0, 0}}, {u"B", {50000, 2}}, {u"B3", {0, 1}}};
            for (const auto &[naz, v] : regs) {
                const int r = t->appendBlank();
                t->setText(r, QStringLiteral("naz"), QString::fromUtf16(naz));
                t->setMoney(r, QStringLiteral("poc_zost"), Money::fromCents(v.first));
                t->setInteger(r, QStringLiteral("cd"), v.second);
            }
            t->commitAll();
        }

        Table::create(p(u"DBF/nast2026.dbf"), {FieldDef::text(QStringLiteral("kod"), 4), FieldDef::text(QStringLiteral("stl"), 2),
                                               FieldDef::text(QStringLiteral("typ"), 1), FieldDef::text(QStringLiteral("nazov"), 60),
                                               FieldDef::number(QStringLiteral("min"), 3)});
        {
            auto t = Table::open(p(u"DBF/nast2026.dbf"));
            // The rows are deliberately not in code order, with 1400 before the blank code and
            // 1100. The typ is written out because it does not follow from the number here: 1100
            // is V although 1200 and 1400 are P.
            const char16_t *codes[][3] = {
                {u"1400", u"P", u"Zbierky na odoslanie"}, {u"    ", u"-", u"?  (neznáme)"},
                {u"1100", u"V", u"Priebežné položky - výdaj"}, {u"1200", u"P", u"Priebežné položky - príjem"},
                {u"1410", u"P", u"Zbierka pri Božom hrobe"}, {u"1500", u"P", u"Dary"},
                {u"2400", u"P", u"Ostatné príjmy"}, {u"2500", u"V", u"Nákup materiálu"},
                {u"3000", u"V", u"Energie"}, {u"4300", u"V", u"Ostatné výdavky"}};
            for (const auto &c : codes) {
                const int r = t->appendBlank();
                const QString kod = QString::fromUtf16(c[0]);
                t->setText(r, QStringLiteral("kod"), kod);
                // The code of four blanks gets 00, as its first two characters would be blanks.
                t->setText(r, QStringLiteral("stl"), kod.trimmed().isEmpty() ? QStringLiteral("00") : kod.left(2));
                t->setText(r, QStringLiteral("typ"), QString::fromUtf16(c[1]));
                t->setText(r, QStringLiteral("nazov"), QString::fromUtf16(c[2]));
            }
            t->commitAll();
        }

        Table::create(p(u"DBF/udaje.dbf"), {FieldDef::text(QStringLiteral("nazov1"), 40), FieldDef::text(QStringLiteral("nazov2"), 40),
                                            FieldDef::text(QStringLiteral("nazov3"), 40), FieldDef::number(QStringLiteral("dat"), 1),
                                            FieldDef::text(QStringLiteral("ff11"), 40), FieldDef::text(QStringLiteral("ff12"), 40)});
        {
            auto t = Table::open(p(u"DBF/udaje.dbf"));
            const int r = t->appendBlank();
            t->setText(r, QStringLiteral("nazov1"), QStringLiteral("Rímskokatolícka cirkev"));
            t->setText(r, QStringLiteral("nazov2"), QStringLiteral("Farnosť"));
            t->setText(r, QStringLiteral("nazov3"), QStringLiteral("Horná Ves"));
            // This is the one value that the constructor's argument changes: 2 when
            // lastDateSetting is true, otherwise 1.
            t->setInteger(r, QStringLiteral("dat"), lastDateSetting ? 2 : 1);
            t->setText(r, QStringLiteral("ff11"), QStringLiteral("zbierka"));
            t->setText(r, QStringLiteral("ff12"), QStringLiteral("veriaci"));
            t->commitAll();
        }

        QList<FieldDef> captions;
        // Two digits padded with a zero, so the names run from u00 to u12 and 5 gives u05. The
        // captions set below, such as u02, rely on this form.
        for (int i = 0; i <= 12; ++i)
            captions.append(FieldDef::text(QStringLiteral("u%1").arg(i, 2, 10, QChar(u'0')), 30));
        // One caption for each classification column, under the name of the column itself; p14 and
        // v43 below are written through these.
        for (const QString &f : journal::classificationFields())
            captions.append(FieldDef::text(f, 30));
        // Both caption tables get the same layout and the same single record. Captions not set
        // here stay blank.
        for (const char16_t *name : {u"DBF/nast_obr.dbf", u"DBF/nast_tlac.dbf"}) {
            Table::create(p(name), captions);
            auto t = Table::open(p(name));
            const int r = t->appendBlank();
            t->setText(r, QStringLiteral("u02"), QStringLiteral("Dátum"));
            t->setText(r, QStringLiteral("u03"), QStringLiteral("Doklad"));
            t->setText(r, QStringLiteral("u04"), QStringLiteral("Popis účtovnej operácie"));
            t->setText(r, QStringLiteral("u05"), QStringLiteral("Pokladňa"));
            t->setText(r, QStringLiteral("u08"), QStringLiteral("Bankový účet"));
            t->setText(r, QStringLiteral("p14"), QStringLiteral("Zbierky na odoslanie"));
            t->setText(r, QStringLiteral("v43"), QStringLiteral("Ostatné výdavky"));
            t->commitAll();
        }
        // These two tables are created with their columns but without any record.
        Table::create(p(u"DBF/nast_zakl.dbf"), {FieldDef::text(QStringLiteral("p19"), 30), FieldDef::text(QStringLiteral("v39"), 30)});
        Table::create(p(u"DBF/vykaz.dbf"), {FieldDef::number(QStringLiteral("rok"), 4)});
    }

    // A stored line: register, document, date, code, text and amounts by field name.
    void line(const QString &ucet, int cid, const std::map<QString, int64_t> &cents = {},
              const QString &stlp = {}, const QString &popis = {}, const QString &nazov2 = {},
              QDate datum = QDate(kYear, 3, 14))
    {
        // The year is null until open() has run. Until then the line goes through the fixture's
        // own handle on the file, afterwards through the table of the opened year, so one journal
        // is not written through two handles.
        dbf::Table &t = session().year ? session().year->omra() : *journalTable();
        const int r = t.appendBlank();
        // Records count from 0 and line numbers from 1, so the first stored line gets por_c 1.
        t.setInteger(r, QStringLiteral("por_c"), r + 1);
        t.setText(r, QStringLiteral("ucet"), ucet);
        t.setInteger(r, QStringLiteral("cid"), cid);
        t.setDate(r, QStringLiteral("datum"), datum);
        t.setText(r, QStringLiteral("stlp"), stlp);
        t.setText(r, QStringLiteral("popis"), popis);
        t.setText(r, QStringLiteral("nazov2"), nazov2);
        // Writes just the amounts that the test names; a key must be a field name such as pokl_p,
        // and the value is in cents, so 1050 is stored as 10.50.
        for (const auto &[f, c] : cents)
            t.setMoney(r, f, Money::fromCents(c));
        t.commit(r);
        // The year's position is moved to the end after the append, so the new line becomes the
        // current one.
        if (session().year)
            session().year->goLast();
    }

    // Opens the year (after the lines that it should find).
    Session &open()
    {
        // Lets go of the fixture's own handle before the year opens the same file. From here on
        // line() finds the year and no longer asks for that handle.
        m_journal.reset();
        session().state.nrocn = kYear;
        session().year = store::OpenYear::open(store::ProgramFolder(root()), kYear);
        return session();
    }

    // The session is made at the first call and then kept, so it starts on a folder whose tables
    // the constructor has already written.
    Session &session()
    {
        if (!m_session)
            m_session = std::make_unique<Session>(root(), ui);
        return *m_session;
    }
    // Usable after open(); before that there is no year to take the table from.
    dbf::Table &journal() { return session().year->omra(); }
    QString root() const { return m_dir.path(); }
    QString p(const char16_t *rel) const { return m_dir.path() + u'/' + QString::fromUtf16(rel); }
    QString journalPath() const { return p(u"DBF/omra2026.dbf"); }

    ui::ScriptedUi ui;

private:
    // Opens the journal at the first early line and keeps it for the next ones, until open() drops
    // it.
    dbf::Table *journalTable()
    {
        if (!m_journal)
            m_journal = dbf::Table::open(journalPath());
        return m_journal.get();
    }

    // Members are destroyed from the bottom up: the session and the table go first, then the
    // folder with their files, and ui, declared above, outlives the session that refers to it.
    QTemporaryDir m_dir;
    std::unique_ptr<dbf::Table> m_journal;
    std::unique_ptr<Session> m_session;
};

// Shortens amounts in the tests: cents(1050) is 10.50.
inline Money cents(int64_t c) { return Money::fromCents(c); }

} // namespace omra::testing
