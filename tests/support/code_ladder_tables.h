// Code tables of the older levels, as the programs of those years left them, for the tests and
// the benchmark of the code-table ladder.
#pragma once

#include "platform/dbf/table.h"
#include "store/code_table_steps.h"

#include <vector>

namespace omra::testing {

using namespace Qt::Literals::StringLiterals;

// A code table as the programs of about 2010 left it, at level 71: eight fields (no kod_), the
// interim types the wrong way round, the collections 1401-1407 / 3701-3707 under their old
// names "Zbierky na odoslanie - ...", one contribution row, one loan row on each side beside the
// base rows, and the statement rows of that time (one lower than today's).
inline std::vector<store::CodeRecord> levelSeventyOne()
{
    struct R { const char16_t *kod, *nazov; int min; bool zdan; };
    static const R rows[] = {
        {u"    ", u"", 71, false},
        {u"1100", u"Priebežné položky - výdaj", 0, false},
        {u"1200", u"Priebežné položky - príjem", 0, false},
        {u"1300", u"Zvonček (zbierky pre farnosť)", 2, false},
        {u"1400", u"Zbierky na odoslanie", 14, false},
        {u"1401", u"Zbierky na odoslanie - Zbierka pri Božom hrobe", 0, false},
        {u"1402", u"Zbierky na odoslanie - Zbierka na seminár", 0, false},
        {u"1403", u"Zbierky na odoslanie - Zbierka na charitu - jar", 0, false},
        {u"1404", u"Zbierky na odoslanie - Zbierka na charitu - jeseň", 0, false},
        {u"1405", u"Zbierky na odoslanie - Zbierka Obulus sv. Petra", 0, false},
        {u"1406", u"Zbierky na odoslanie - Zbierka na misie", 0, false},
        {u"1407", u"Zbierky na odoslanie - Zbierka na masmédiá", 0, false},
        {u"1500", u"Dary a milodary", 2, false},
        {u"1600", u"Príspevky", 9, false},
        {u"1700", u"Knihy a časopisy", 14, false},
        {u"1800", u"Organizovanie akcií", 14, false},
        {u"1900", u"Pôžičky", 6, false},
        {u"1901", u"Pôžička od ordinariátu", 0, false},
        {u"2000", u"Ostatné príjmy", 14, false},
        {u"2100", u"Nájomné", 1, true},
        {u"2200", u"Predaj majetku", 11, true},
        {u"2300", u"Ostatné zdaniteľné príjmy", 14, true},
        {u"2400", u"Úroky a príjmy nepodliehajúce dani", 1, true},
        {u"2500", u"Mzdy a odvody", 18, false},
        {u"2600", u"Kancelária, poštovné a telefón", 17, false},
        {u"2700", u"Cestovné", 17, false},
        {u"2800", u"Poistenie a bankové poplatky", 17, false},
        {u"2900", u"Fara - voda, odpad a služby", 20, false},
        {u"3000", u"Fara - energie", 20, false},
        {u"3100", u"Fara - bežné opravy, nákupy a iné", 20, false},
        {u"3200", u"Bohoslužobné potreby", 16, false},
        {u"3300", u"Drobný majetok a vybavenie", 16, false},
        {u"3400", u"Odvody ordinariátu", 19, false},
        {u"3500", u"Organizovanie akcií", 23, false},
        {u"3600", u"Knihy a časopisy", 16, false},
        {u"3700", u"Odoslané zbierky", 23, false},
        {u"3701", u"Odoslanie - Boží hrob", 0, false},
        {u"3702", u"Odoslanie - seminár", 0, false},
        {u"3703", u"Odoslanie - charita jar", 0, false},
        {u"3704", u"Odoslanie - charita jeseň", 0, false},
        {u"3705", u"Odoslanie - Obulus", 0, false},
        {u"3706", u"Odoslanie - misie", 0, false},
        {u"3707", u"Odoslanie - masmédiá", 0, false},
        {u"3800", u"Dary a príspevky iným", 23, false},
        {u"3900", u"Pôžičky", 21, false},
        {u"3901", u"Vratka pôžičky ordinariátu", 0, false},
        {u"4000", u"Ostatné výdavky", 23, false},
        {u"4100", u"Výdavky na prenájom", 23, true},
        {u"4200", u"Ostatné výdavky zdaniteľnej činnosti", 23, true},
        {u"4300", u"Daň z príjmov", 23, true},
    };
    std::vector<store::CodeRecord> out;
    int rec = 0;
    for (const R &r : rows) {
        store::CodeRecord c;
        c.rec = rec++;
        c.kod = QString::fromUtf16(r.kod);
        const QString k = c.kod.trimmed();
        c.stl = k.left(2);
        c.typ = k.isEmpty() ? QString() : k == u"1100"_s ? u"P"_s : k == u"1200"_s ? u"V"_s : k.toInt() < 2500 ? u"P"_s : u"V"_s;
        c.nazov = QString::fromUtf16(r.nazov);
        c.min = r.min;
        c.zdan = r.zdan;
        c.del = true;
        out.push_back(c);
    }
    return out;
}

// The table at `level` as the programs of that level left it: the level-71 table with the steps
// up to `level` that its year allows.
inline store::CodeLadderData tableAt(int level, int year)
{
    store::CodeLadderData d;
    d.codes = levelSeventyOne();
    d.hasKodField = false;
    for (const store::CodeStep &s : store::codeSteps()) {
        if (s.number > level || !store::stepRuns(s, store::codeTableVersion(d.codes), year))
            continue;
        if (s.number == 74)
            store::prepareRenumbering(d);
        store::applyCodeStep(s.number, d);
        store::setCodeTableVersion(d.codes, s.number);
    }
    return d;
}

inline void writeCodeTable(const QString &path, const store::CodeLadderData &d)
{
    QList<dbf::FieldDef> f = {dbf::FieldDef::text(u"kod"_s, 4),   dbf::FieldDef::text(u"stl"_s, 2),   dbf::FieldDef::text(u"typ"_s, 1),
                         dbf::FieldDef::text(u"nazov"_s, 60), dbf::FieldDef::number(u"min"_s, 3), dbf::FieldDef::logical(u"zdan"_s),
                         dbf::FieldDef::text(u"ord"_s, 2),   dbf::FieldDef::logical(u"del"_s)};
    if (d.hasKodField)
        f.append(dbf::FieldDef::text(u"kod_"_s, 4));
    dbf::Table::create(path, f);
    auto t = dbf::Table::open(path);
    for (const store::CodeRecord &c : d.codes) {
        const int r = t->appendBlank();
        t->setText(r, u"kod"_s, c.kod);
        t->setText(r, u"stl"_s, c.stl);
        t->setText(r, u"typ"_s, c.typ);
        t->setText(r, u"nazov"_s, c.nazov);
        t->setInteger(r, u"min"_s, c.min);
        t->setLogical(r, u"zdan"_s, c.zdan);
        t->setText(r, u"ord"_s, c.ord);
        t->setLogical(r, u"del"_s, c.del);
        if (d.hasKodField)
            t->setText(r, u"kod_"_s, c.kod_);
        t->commit(r);
    }
}

} // namespace omra::testing
