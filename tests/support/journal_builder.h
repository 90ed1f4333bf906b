// Small helpers for tests over a real year: a session on a temporary program folder, and
// journal lines and registers written field by field.
#pragma once

#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "support/program_fixture.h"

#include <QDate>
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
};

} // namespace omra::testing
