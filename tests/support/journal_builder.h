// Small helpers for tests over a real year: a session on a temporary program folder, and
// journal lines and registers written field by field.
#pragma once

#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "support/program_fixture.h"

#include <QDate>
#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>

namespace omra::testing {

using FieldValue = std::variant<int, const char16_t *, QDate, Money>;

inline Money eur(int64_t cents) { return Money::fromCents(cents); }

inline void setField(dbf::Table &t, int rec, const QString &name, const FieldValue &v)
{
    if (auto i = std::get_if<int>(&v))
        t.setInteger(rec, name, *i);
    else if (auto s = std::get_if<const char16_t *>(&v))
        t.setText(rec, name, QString::fromUtf16(*s));
    else if (auto d = std::get_if<QDate>(&v))
        t.setDate(rec, name, *d);
    else
        t.setMoney(rec, name, std::get<Money>(v));
}

// Appends a committed record with the given fields; returns its number.
inline int addRecord(dbf::Table &t, std::initializer_list<std::pair<const char16_t *, FieldValue>> fields)
{
    const int rec = t.appendBlank();
    for (const auto &[name, v] : fields)
        setField(t, rec, QString::fromUtf16(name), v);
    t.commit(rec);
    return rec;
}

// A session with the year 2026 from the templates, its journal empty and no registers.
struct YearSession
{
    ProgramFixture fx{2026};
    ui::ScriptedUi ui;
    Session s{fx.root(), ui};

    YearSession()
    {
        s.year = store::OpenYear::open(s.folder, 2026);
        s.state.nrocn = 2026;
        dbf::Table &r = s.year->ucpok();
        for (int i = 0; i < r.recordCount(); ++i)
            r.markDeleted(i);
        r.pack();
        s.year->rebuildRegisterIndex();
    }
    dbf::Table &journal() { return s.year->omra(); }
    dbf::Table &registers() { return s.year->ucpok(); }
    void addRegister(const char16_t *naz, int64_t openingCents, int cd = 1, const char16_t *nazov = u"")
    {
        addRecord(registers(), {{u"naz", naz}, {u"poc_zost", eur(openingCents)}, {u"cd", cd}, {u"nazov", nazov}});
        s.year->rebuildRegisterIndex();
    }
    int64_t integer(int rec, const char16_t *f) { return journal().integer(rec, QString::fromUtf16(f)); }

    // Writes the journal anew with `lines` lines, its line and document numbers widened so that a
    // hundred thousand fit: the registers P and B in turn, dates over the whole year, the code
    // `codeOf(i)` of line i, and an amount on the money side and in the column the code names.
    void fillLongJournal(int lines, const std::function<QString(int)> &codeOf)
    {
        using namespace Qt::Literals::StringLiterals;
        const QString path = journal().path();
        QList<dbf::FieldDef> fields = journal().fields();
        for (dbf::FieldDef &f : fields)
            if (f.name == u"por_c"_s || f.name == u"cid"_s)
                f.length = 6;
        s.year->reopenOmra([&] {
            dbf::Table::create(path, fields);
            auto t = dbf::Table::open(path);
            for (int i = 0; i < lines; ++i) {
                const int r = t->appendBlank();
                const QString code = codeOf(i);
                const int column = code.left(2).toInt();
                const bool income = column <= 24;
                const Money amount = Money::fromCents(100 + i % 9000);
                t->setInteger(r, u"por_c"_s, i + 1);
                t->setText(r, u"ucet"_s, i % 2 ? u"B"_s : u"P"_s);
                t->setInteger(r, u"cid"_s, i / 2);
                t->setDate(r, u"datum"_s, QDate(s.year->year(), 1, 1).addDays(i % 365));
                t->setText(r, u"stlp"_s, code);
                t->setText(r, u"popis"_s, u"Záznam č. %1"_s.arg(i % 3000));
                t->setMoney(r, (i % 2 ? u"ucet_"_s : u"pokl_"_s) + (income ? u"p"_s : u"v"_s), amount);
                t->setMoney(r, (income ? u"p"_s : u"v"_s) + QString::number(column), amount);
            }
            t->commitAll();
        });
    }
};

} // namespace omra::testing
