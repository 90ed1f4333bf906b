/*
 * Brings a code table held in memory up to date by numbered steps and re-codes journal lines where
 * a step moves codes. codeSteps gives the order, stepRuns decides by version and year, and
 * applyCodeStep carries a step out; for 74, prepareRenumbering comes first. The steps build on
 * each other: 75 and 85 read the last two digits of the codes 74 assigns, and 86 renames rows 85
 * may have added. The version sits in the row with a blank code and is written by
 * setCodeTableVersion, not by the steps.
 */
#include "store/code_table_steps.h"

#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

using Rows = std::vector<CodeRecord>;

// Equal apart from trailing spaces, so a padded "1400  " matches "1400". Leading spaces and letter
// case still count, and two blank texts are equal.
bool sameText(const QString &a, const QString &b)
{
    QString x = a, y = b;
    while (x.endsWith(u' '))
        x.chop(1);
    while (y.endsWith(u' '))
        y.chop(1);
    return x == y;
}

bool isCode(const CodeRecord &r, const QString &kod) { return sameText(r.kod, kod); }

// Gives the first row with the code, nullptr when there is none. The pointer goes into the vector
// and may be invalid once a row is added, so it must not be used after a push_back.
CodeRecord *findCode(Rows &rows, const QString &kod)
{
    for (CodeRecord &r : rows)
        if (isCode(r, kod))
            return &r;
    return nullptr;
}

void forCode(Rows &rows, const QString &kod, const std::function<void(CodeRecord &)> &change)
{
    for (CodeRecord &r : rows)
        if (isCode(r, kod))
            change(r);
}

void rename(Rows &rows, const QString &kod, const QString &nazov)
{
    forCode(rows, kod, [&](CodeRecord &r) { r.nazov = nazov; });
}

// Builds a row as a step adds it, with rec -1, min 0 and zdan false. The code decides the rest:
// 1410 gives stl 14 and typ P, 3710 gives 37 and V, the border being 2500.
CodeRecord newRow(const QString &kod, const QString &nazov, const QString &ord, bool del)
{
    CodeRecord r;
    r.kod = kod;
    r.stl = kod.left(2);
    r.typ = kod.toInt() < 2500 ? u"P"_s : u"V"_s;
    r.nazov = nazov;
    r.ord = ord;
    r.del = del;
    return r;
}

void addMissing(Rows &rows, const CodeRecord &row)
{
    if (!findCode(rows, row.kod))
        rows.push_back(row);
}

bool inGroup(const CodeRecord &r, std::initializer_list<const char16_t *> groups)
{
    const QString k = r.kod.trimmed();
    for (const char16_t *g : groups)
        if (k.startsWith(QString::fromUtf16(g)))
            return true;
    return false;
}

// The last two digits of a code, -1 when they are not digits.
int lastTwo(const CodeRecord &r)
{
    const QString k = r.kod.trimmed();
    bool ok = false;
    // 1491 gives 91 and 1400 gives 0. A two-digit code leaves nothing for toInt to read, and the
    // length check turns away longer codes such as 14100.
    const int n = k.mid(2, 2).toInt(&ok);
    return ok && k.size() == 4 ? n : -1;
}

// Statement rows of base rows (steps 74 and 76).
void setStatementRows(Rows &rows, const std::map<int, std::initializer_list<int>> &byRow)
{
    // The key is the statement row, the list its codes. The inner lists refer to arrays that live
    // only until the caller's expression ends, so the map may be read here but not kept.
    for (const auto &entry : byRow) {
        const int row = entry.first;
        for (int kod : entry.second)
            forCode(rows, QString::number(kod), [row](CodeRecord &r) { r.min = row; });
    }
}

void step72(Rows &rows)
{
    forCode(rows, u"1200"_s, [](CodeRecord &r) { r.typ = u"P"_s; });
    forCode(rows, u"1100"_s, [](CodeRecord &r) { r.typ = u"V"_s; });
}

// Overwrites the code without keeping the old one, so in a chain of calls a code must be emptied
// before other lines are moved onto it. `changed` is set but never cleared, and so gathers the
// results of several calls.
void recode(std::vector<JournalCode> &journal, const QString &from, const QString &to, bool &changed)
{
    for (JournalCode &j : journal)
        if (sameText(j.stlp, from)) {
            j.stlp = to;
            changed = true;
        }
}

// Shortens the names of collections 1401 to 1407 and of their sent twins, 2300 higher (1401 and
// 3701). A row is touched only while it has the exact old name; with another name it keeps its
// mark and its journal lines too.
bool step73(CodeLadderData &d)
{
    struct Pair { int kod; const char16_t *old, *name, *ord; int recodeTo; };
    static const Pair pairs[] = {
        {1401, u"Zbierky na odoslanie - Zbierka pri Božom hrobe", u"Zbierka pri Božom hrobe", u"E1", 0},
        {1402, u"Zbierky na odoslanie - Zbierka na seminár", u"Zbierka na seminár", u"E2", 0},
        {1403, u"Zbierky na odoslanie - Zbierka na charitu - jar", u"Zbierka na charitu", u"E3", 0},
        {1404, u"Zbierky na odoslanie - Zbierka na charitu - jeseň", u"Zbierka na masmédiá", u"E4", 1403},
        {1405, u"Zbierky na odoslanie - Zbierka Obulus sv. Petra", u"Zbierka Obulus sv. Petra", u"E4", 0},
        {1406, u"Zbierky na odoslanie - Zbierka na misie", u"Zbierka na misie", u"E4", 0},
        {1407, u"Zbierky na odoslanie - Zbierka na masmédiá", u"Mimor. zbierka na Haiti", u"E7", 1404},
    };
    bool changed = false;
    for (const Pair &p : pairs) {
        CodeRecord *row = findCode(d.codes, QString::number(p.kod));
        if (!row || !sameText(row->nazov, QString::fromUtf16(p.old)))
            continue;
        const QString name = QString::fromUtf16(p.name), ord = QString::fromUtf16(p.ord);
        row->nazov = name;
        row->ord = ord;
        if (CodeRecord *sent = findCode(d.codes, QString::number(p.kod + 2300))) {
            sent->nazov = name + u" - odoslanie"_s;
            sent->ord = ord;
        }
        // The order of the pairs matters: lines of 1404 go to 1403 first, then lines of 1407 go to
        // 1404. The other way round, those from 1407 would be carried on to 1403. The sent lines
        // move alike, 3704 to 3703 and 3707 to 3704.
        if (p.recodeTo) {
            recode(d.journal, QString::number(p.kod), QString::number(p.recodeTo), changed);
            recode(d.journal, QString::number(p.kod + 2300), QString::number(p.recodeTo + 2300), changed);
        }
    }
    struct Added { int kod; const char16_t *name, *ord; };
    static const Added added[] = {
        {1408, u"Mimor. zbierka na Katolícku univerzitu", u"E8"},
        {3708, u"Mimor. zbierka na Katolícku univerzitu - odoslanie", u"E8"},
        {1409, u"Mimor. zbierka na stavbu DC", u"E9"},
        {3709, u"Mimor. zbierka na stavbu DC - odoslanie", u"E9"},
        {1410, u"Mimor. zbierka na povodne", u"E0"},
        {3710, u"Mimor. zbierka na povodne - odoslanie", u"E0"},
    };
    for (const Added &a : added) {
        const QString kod = QString::number(a.kod);
        if (CodeRecord *row = findCode(d.codes, kod)) {
            if (row->nazov.trimmed().isEmpty()) {
                row->nazov = QString::fromUtf16(a.name);
                row->ord = QString::fromUtf16(a.ord);
            }
        } else {
            d.codes.push_back(newRow(kod, QString::fromUtf16(a.name), QString::fromUtf16(a.ord), false));
        }
    }
    return changed;
}

// One rule of the renumbering: which rows it takes and what the n-th of them becomes.
struct Target
{
    int kod;
    QString nazov;     // empty: the name is kept
    int del;           // the new `del`: 0 false, 1 true, -1 kept
};
struct Rule
{
    std::function<bool(const CodeRecord &)> matches;
    QString ord;       // empty: `ord` is kept
    // Must hold at least one target, because renumber picks by size() - 1, which wraps round for
    // an empty vector.
    std::vector<Target> targets;   // the first, second, ... row; the last one for every further row
    bool onlyFirst = false;        // the rule takes one row only
};

using Mapping = std::vector<std::pair<QString, QString>>;

// Gives each row of the group to the first rule that matches it and applies that rule's next
// target. Every changed code is appended to `mapping` as old and new, for the journal to follow.
// kod_ must be filled beforehand, as the old code is read from there.
void renumber(Rows &rows, std::initializer_list<const char16_t *> group, const std::vector<Rule> &rules, Mapping &mapping)
{
    std::vector<int> taken(rules.size(), 0);
    const size_t count = rows.size();
    for (size_t i = 0; i < count; ++i) {
        CodeRecord &r = rows[i];
        if (!inGroup(r, group))
            continue;
        for (size_t k = 0; k < rules.size(); ++k) {
            const Rule &rule = rules[k];
            // Once an onlyFirst rule is spent, another row it would match goes on to the later
            // rules.
            if ((rule.onlyFirst && taken[k] > 0) || !rule.matches(r))
                continue;
            // Rows are counted per rule. With the seminar targets 1420, 1421, 1422 and 1428, the
            // first three rows get the first three codes, the fourth gets 1428 and so does a
            // fifth, as the index stops at the last target.
            const Target &t = rule.targets[std::min(size_t(taken[k]), rule.targets.size() - 1)];
            ++taken[k];
            if (!rule.ord.isEmpty())
                r.ord = rule.ord;
            if (!t.nazov.isEmpty())
                r.nazov = t.nazov;
            if (t.del >= 0)
                r.del = t.del == 1;
            const QString kod = t.kod ? QString::number(t.kod) : r.kod_;
            if (!sameText(r.kod_, kod)) {
                r.kod = kod;
                mapping.emplace_back(r.kod_.trimmed(), kod);
            }
            break;
        }
    }
}

// The words must be in capitals, as the name is upper-cased before the search. The lambda holds
// its own copy of them, because the list passed in is gone by the time a rule runs.
std::function<bool(const CodeRecord &)> nameContains(std::initializer_list<const char16_t *> words)
{
    QStringList w;
    for (const char16_t *x : words)
        w.append(QString::fromUtf16(x));
    return [w](const CodeRecord &r) {
        const QString up = r.nazov.toUpper();
        for (const QString &x : w)
            if (up.contains(x))
                return true;
        return false;
    };
}

std::function<bool(const CodeRecord &)> nameIs(const QString &name)
{
    return [name](const CodeRecord &r) { return sameText(r.nazov, name); };
}

std::function<bool(const CodeRecord &)> wasCode(const QString &kod)
{
    return [kod](const CodeRecord &r) { return sameText(r.kod_, kod); };
}

// The collection rules for received (offset 0) or sent (offset 2300) collections.
std::vector<Rule> collectionRules(bool sent)
{
    const int o = sent ? 2300 : 0;
    const auto n = [sent](const char16_t *name) {
        return sent ? QString::fromUtf16(name) + u" - odoslanie"_s : QString::fromUtf16(name);
    };
    const auto keepName = [](int kod) { return Target{kod, {}, 0}; };
    // The order decides: the head row 1400 or 3700 comes first so that no name rule takes it, and
    // the rule that matches everything must stay last. Targets with del -1 give a standard name
    // and leave del alone; those from keepName leave the name and clear del.
    std::vector<Rule> rules;
    if (sent)
        rules.push_back({wasCode(u"3700"_s), {}, {{0, u"Odoslané zbierky"_s, -1}}, true});
    else
        rules.push_back({wasCode(u"1400"_s), u"E0"_s, {{0, u"Zbierky na odoslanie"_s, -1}}, true});
    rules.push_back({nameContains({u"HROB"}), u"E1"_s, {{1410 + o, n(u"Zbierka pri Božom hrobe"), -1}, keepName(1418 + o)}});
    rules.push_back({nameContains({u"SEMIN"}), u"E2"_s,
                     {{1420 + o, n(u"Zbierka na seminár"), -1}, {1421 + o, n(u"Zbierka na seminár I."), -1},
                      {1422 + o, n(u"Zbierka na seminár II."), -1}, keepName(1428 + o)}});
    rules.push_back({nameContains({u"CHARIT"}), u"E3"_s,
                     {{1430 + o, n(u"Zbierka na charitu"), -1}, {1431 + o, n(u"Zbierka na charitu I."), -1},
                      {1432 + o, n(u"Zbierka na charitu II."), -1}, keepName(1438 + o)}});
    rules.push_back({nameContains({u"MASM"}), u"E4"_s, {{1440 + o, n(u"Zbierka na masmédiá"), -1}, keepName(1448 + o)}});
    rules.push_back({nameContains({u"PETR"}), u"E5"_s, {{1450 + o, n(u"Zbierka Obulus sv. Petra"), -1}, keepName(1458 + o)}});
    rules.push_back({nameContains({u"MISIE"}), u"E6"_s, {{1460 + o, n(u"Zbierka na misie"), -1}, keepName(1468 + o)}});
    rules.push_back({nameContains({u"UNIVER"}), u"E7"_s,
                     {{1470 + o, n(u"Zbierka na Katolícku univerzitu"), -1}, keepName(1478 + o)}});
    rules.push_back({nameContains({u"DC", u"DIEC"}), u"E8"_s,
                     {{1491 + o, sent ? u"Mim. zbierka na stavbu DC - odoslanie"_s : u"Mimor. zbierka na stavbu Diec. centra"_s, 0}}});
    // Takes whatever no earlier rule took: the first four rows get 1492 to 1495, or 3792 to 3795
    // when sent, and further ones share the last code.
    rules.push_back({[](const CodeRecord &) { return true; }, u"E9"_s,
                     {keepName(1492 + o), keepName(1493 + o), keepName(1494 + o), keepName(1495 + o)}});
    return rules;
}

// Fills in the standard codes that no row received, with del true: after a single seminar row,
// 1420 is taken and 1421 and 1422 are added. It has to follow renumber, since rows added earlier
// would match the name rules themselves, with a blank kod_ as their old code.
void addMissingCollections(Rows &rows, bool sent)
{
    const int o = sent ? 2300 : 0;
    struct Base { int kod; const char16_t *name, *ord; };
    static const Base base[] = {
        {1410, u"Zbierka pri Božom hrobe", u"E1"},         {1420, u"Zbierka na seminár", u"E2"},
        {1421, u"Zbierka na seminár I.", u"E2"},           {1422, u"Zbierka na seminár II.", u"E2"},
        {1430, u"Zbierka na charitu", u"E3"},              {1431, u"Zbierka na charitu I.", u"E3"},
        {1432, u"Zbierka na charitu II.", u"E3"},          {1440, u"Zbierka na masmédiá", u"E4"},
        {1450, u"Zbierka Obulus sv. Petra", u"E5"},        {1460, u"Zbierka na misie", u"E6"},
        {1470, u"Zbierka na Katolícku univerzitu", u"E7"},
    };
    for (const Base &b : base) {
        const QString name = QString::fromUtf16(b.name);
        addMissing(rows, newRow(QString::number(b.kod + o), sent ? name + u" - odoslanie"_s : name, QString::fromUtf16(b.ord), true));
    }
    addMissing(rows, sent ? newRow(u"3791"_s, u"Mimor. zbierka na stavbu DC - odoslanie"_s, u"E8"_s, true)
                          : newRow(u"1491"_s, u"Mimor. zbierka na stavbu diec. centra"_s, u"E8"_s, true));
}

// Here names must match in full. The first row of a name takes the standard code with del true,
// and further ones share the code ending in 8 with del false, so two rows for the EU funds become
// 1610 and 1618. The first row 1600 keeps its code and name.
std::vector<Rule> contributionRules()
{
    return {
        {wasCode(u"1600"_s), u"F1"_s, {{0, {}, 1}}, true},
        {nameIs(u"Príspevky z fondov EÚ"_s), u"F1"_s, {{1610, {}, 1}, {1618, {}, 0}}},
        {nameIs(u"Príspevky zo štátneho rozpočtu"_s), u"F2"_s, {{1620, {}, 1}, {1628, {}, 0}}},
        {nameIs(u"Príspevky od samosprávy (VÚC, obec, mesto)"_s), u"F3"_s, {{1630, {}, 1}, {1638, {}, 0}}},
        {[](const CodeRecord &) { return true; }, u"F1"_s, {{1691, {}, 0}, {1692, {}, 0}, {1693, {}, 0}}},
    };
}

// Renumbers collections and contributions, then carries the new codes into the journal. The old
// codes are saved in kod_ before the first change, because the rules and the mapping read them
// there.
bool step74(CodeLadderData &d)
{
    Rows &rows = d.codes;
    for (CodeRecord &r : rows)
        r.kod_ = r.kod;
    Mapping mapping;

    // Must come before the rules, since a target with del -1 leaves what is set here. The first
    // HROB row thus ends as 1410 with del true, while a second becomes 1418 with del false.
    for (CodeRecord &r : rows)
        if (inGroup(r, {u"14"}))
            r.del = true;
    renumber(rows, {u"14"}, collectionRules(false), mapping);
    addMissingCollections(rows, false);

    for (CodeRecord &r : rows)
        if (inGroup(r, {u"37"}))
            r.del = true;
    renumber(rows, {u"37"}, collectionRules(true), mapping);
    addMissingCollections(rows, true);

    for (CodeRecord &r : rows)
        if (inGroup(r, {u"16"}))
            r.ord = u"F1"_s;
    renumber(rows, {u"16"}, contributionRules(), mapping);
    addMissing(rows, newRow(u"1610"_s, u"Príspevky z fondov EÚ"_s, u"F1"_s, true));
    addMissing(rows, newRow(u"1620"_s, u"Príspevky zo štátneho rozpočtu"_s, u"F2"_s, true));
    addMissing(rows, newRow(u"1630"_s, u"Príspevky od samosprávy (VÚC, obec, mesto)"_s, u"F3"_s, true));

    // The journal: each line by the code it had before, so that one renumbering never feeds
    // into the next.
    bool changed = false;
    for (JournalCode &j : d.journal)
        j.stlp_ = j.stlp;
    // Old 1401 can become 1410 while old 1410, the collection for floods, becomes a 149x code.
    // Matching on stlp_ keeps a line from 1401 at 1410, where matching on stlp could send it on.
    // If two rows had the same old code, the later pair wins.
    for (const auto &[from, to] : mapping)
        for (JournalCode &j : d.journal)
            if (sameText(j.stlp_, from) && !sameText(j.stlp, to)) {
                j.stlp = to;
                changed = true;
            }
    if (!d.journal.empty())
        changed = true;   // stlp_ holds every line's code now

    // Collections taken twice a year: exactly two lines of the code are split by half-year.
    for (int kod : {1420, 3720, 1430, 3730}) {
        const QString code = QString::number(kod);
        int n = 0;
        for (const JournalCode &j : d.journal)
            n += sameText(j.stlp, code) ? 1 : 0;
        if (n != 2)
            continue;
        // Two lines of 1420 dated March and October become 1421 and 1422. August and later months
        // take the second code, and a line without a valid date takes the first. A single line, or
        // three, would stay on 1420.
        for (JournalCode &j : d.journal)
            if (sameText(j.stlp, code))
                j.stlp = QString::number(j.datum.isValid() && j.datum.month() >= 8 ? kod + 2 : kod + 1);
    }
    return changed;
}

// `ord` of the collections by their last two digits; `assign` gives the mark of a pair of
// digits or an empty text to keep it.
void collectionMarks(Rows &rows, const std::function<QString(int)> &assign)
{
    for (CodeRecord &r : rows) {
        if (!inGroup(r, {u"14", u"37"}))
            continue;
        const int dd = lastTwo(r);
        if (dd < 0)
            continue;
        const QString ord = assign(dd);
        if (!ord.isEmpty())
            r.ord = ord;
    }
}

void step75(Rows &rows)
{
    // Codes ending below 10 or in 80 to 89 keep their mark. The tests run upwards, so each needs
    // only its upper end: 1420 and 1421 give E5, 1422 to 1429 give E8. From 90 on, 91 alone gets
    // E2 and the rest E0.
    collectionMarks(rows, [](int dd) -> QString {
        if (dd < 10 || (dd >= 80 && dd <= 89))
            return {};
        if (dd <= 19) return u"E4"_s;
        if (dd <= 21) return u"E5"_s;
        if (dd <= 29) return u"E8"_s;
        if (dd <= 31) return u"E3"_s;
        if (dd <= 39) return u"E0"_s;
        if (dd <= 49) return u"E6"_s;
        if (dd <= 59) return u"E7"_s;
        if (dd <= 69) return u"E9"_s;
        if (dd <= 79) return u"E1"_s;
        return dd == 91 ? u"E2"_s : u"E0"_s;
    });
}

// Changes some rows that prepareRenumbering set: 2900, 3000 and 3100 go from 21 to 22, and 3900
// from 22 to 24. For 2013 and later, step 82 returns them to 21 and 22, so it must come after this
// one.
void step76(Rows &rows)
{
    setStatementRows(rows, {{3, {1300, 1500}}, {15, {1400, 1700, 1800, 2000, 2300}}, {10, {1600}}, {7, {1900}},
                            {2, {2100, 2400}}, {12, {2200}}, {19, {2500}}, {18, {2600, 2700, 2800}},
                            {22, {2900, 3000, 3100}}, {17, {3200, 3300, 3600}}, {20, {3400}},
                            {24, {3500, 3700, 4000, 4100, 4200, 3800, 3900, 4300}}});
}

// Unlike step 75 this gives every pair of digits a mark, so 1400 and 1491 both get E0. The names
// set by prefix cover a whole ten: 1470, 1478 and any other 147x get the same text, whatever they
// were called before.
void step85(Rows &rows)
{
    collectionMarks(rows, [](int dd) -> QString {
        if (dd < 10) return u"E0"_s;
        if (dd <= 19) return u"E2"_s;
        if (dd <= 21) return u"E3"_s;
        if (dd <= 29) return u"E7"_s;
        if (dd <= 31) return u"E1"_s;
        if (dd <= 39) return u"E8"_s;
        if (dd <= 49) return u"E4"_s;
        if (dd <= 59) return u"E5"_s;
        if (dd <= 69) return u"E6"_s;
        if (dd <= 79) return u"E9"_s;
        return u"E0"_s;
    });
    rename(rows, u"1450"_s, u"Zbierka na dobročinné diela Sv. Otca"_s);
    rename(rows, u"3750"_s, u"Zbierka na dobročinné diela Sv. Otca - odoslanie"_s);
    for (CodeRecord &r : rows) {
        const QString k = r.kod.trimmed();
        if (k.startsWith(u"147"_s))
            r.nazov = u"Zbierka na ..."_s;
        else if (k.startsWith(u"377"_s))
            r.nazov = u"Zbierka na ...  - odoslanie"_s;
        else if (k.startsWith(u"149"_s))
            r.nazov = u"Mimor. zbierka na ..."_s;
        else if (k.startsWith(u"379"_s))
            r.nazov = u"Mimor. zbierka na ...  - odoslanie"_s;
    }
    addMissing(rows, newRow(u"1902"_s, u"Pôžičky od ordinariátu - ostatné"_s, u"I"_s, true));
    addMissing(rows, newRow(u"3902"_s, u"Vratky pôžičiek ordinariátu - ostatné"_s, u"I"_s, true));
    forCode(rows, u"1900"_s, [](CodeRecord &r) { r.ord.clear(); });
    forCode(rows, u"3900"_s, [](CodeRecord &r) { r.ord.clear(); });
    forCode(rows, u"1901"_s, [](CodeRecord &r) { r.ord = u"H"_s; });
    forCode(rows, u"3901"_s, [](CodeRecord &r) { r.ord = u"H"_s; });
}

void step86(Rows &rows)
{
    // Added first with blank names, so that the loop below names and marks them together with the
    // rows already there.
    for (const char16_t *k : {u"1903", u"1911", u"1912", u"3903", u"3911", u"3912"})
        addMissing(rows, newRow(QString::fromUtf16(k), {}, {}, true));
    static const std::map<QString, QString> names = {
        {u"1901"_s, u"Pôžička prijatá od ordinariátu - podporný fond"_s},
        {u"1902"_s, u"Pôžička prijatá od ordinariátu - ostatné"_s},
        {u"1903"_s, u"Pôžička prijatá od iného subjektu"_s},
        {u"1911"_s, u"Vratka pôžičky poskytnutej ordinariátu"_s},
        {u"1912"_s, u"Vratka pôžičky poskytnutej inému subjektu"_s},
        {u"3901"_s, u"Vratka pôžičky prijatej od ordinariátu - podporný fond"_s},
        {u"3902"_s, u"Vratka pôžičky prijatej od ordinariátu - ostatné"_s},
        {u"3903"_s, u"Vratka pôžičky prijatej od iného subjektu"_s},
        {u"3911"_s, u"Pôžička poskytnutá ordinariátu"_s},
        {u"3912"_s, u"Pôžička poskytnutá inému subjektu"_s},
    };
    for (CodeRecord &r : rows) {
        if (!inGroup(r, {u"19", u"39"}))
            continue;
        const int dd = lastTwo(r);
        // Both groups are marked alike: 1901 and 3901 get G1, 1902 and 3902 get G2, 1911 and 3911
        // get G3. Their other rows lose the mark, among them 1903 and 1912.
        r.ord = dd == 1 ? u"G1"_s : dd == 2 ? u"G2"_s : dd == 11 ? u"G3"_s : QString();
        if (dd == 0)
            r.nazov = u"Pôžičky"_s;
        const auto it = names.find(r.kod.trimmed());
        if (it != names.end())
            r.nazov = it->second;
    }
}

} // namespace

const QList<CodeStep> &codeSteps()
{
    static const QList<CodeStep> steps = {
        {72, 0, false}, {73, 0, false}, {74, 0, true}, {75, 0, true}, {76, 0, false}, {81, 0, false},
        {82, 2013, false}, {83, 2013, false}, {84, 0, false}, {85, 2015, true}, {86, 2015, true},
    };
    return steps;
}

// A table at version 76 runs 81 and 84 for the year 2012, 81 to 84 for 2014, and 81 to 86 for
// 2015. A step whose number equals the version is not repeated.
bool stepRuns(const CodeStep &step, int version, int year)
{
    return version < step.number && year >= step.fromYear;
}

int codeTableVersion(const std::vector<CodeRecord> &codes)
{
    for (const CodeRecord &r : codes)
        if (r.isVersionRecord())
            return r.min;
    return 0;
}

// Writes the first row with a blank code, the same one codeTableVersion reads. Without such a row
// nothing is stored and the version still reads as 0.
void setCodeTableVersion(std::vector<CodeRecord> &codes, int version)
{
    for (CodeRecord &r : codes)
        if (r.isVersionRecord()) {
            r.min = version;
            return;
        }
}

// Sets only the flag for the field; the old codes themselves are put into kod_ when applyCodeStep
// runs step 74.
void prepareRenumbering(CodeLadderData &d)
{
    d.hasKodField = true;
    setStatementRows(d.codes, {{3, {1300, 1500}}, {15, {1400, 1700, 1800, 2000}}, {10, {1600}}, {7, {1900}},
                               {2, {2100, 2400}}, {12, {2200}}, {19, {2500}}, {18, {2600, 2700, 2800}},
                               {21, {2900, 3000, 3100}}, {17, {3200, 3300, 3600}}, {20, {3400}},
                               {24, {3500, 3700, 4000, 4100, 4200, 3800, 4300}}, {22, {3900}}});
}

// Only 73 and 74 can return true, as no other step touches the journal's codes. A number without a
// case changes nothing.
bool applyCodeStep(int number, CodeLadderData &d)
{
    Rows &rows = d.codes;
    switch (number) {
    case 72: step72(rows); return false;
    case 73: return step73(d);
    case 74: return step74(d);
    case 75: step75(rows); return false;
    case 76: step76(rows); return false;
    case 81:
        forCode(rows, u"2400"_s, [](CodeRecord &r) { r.zdan = false; });
        forCode(rows, u"4300"_s, [](CodeRecord &r) { r.zdan = false; });
        return false;
    case 82:
        setStatementRows(rows, {{21, {2900, 3000, 3100}}, {22, {3900}}, {7, {1900}}, {20, {3800}}});
        return false;
    case 83:
        // Replaces what two earlier steps set: 76 put 4300 on row 24 and 81 cleared its zdan. For
        // years before 2013 those values stay.
        forCode(rows, u"4300"_s, [](CodeRecord &r) { r.min = 27; r.zdan = true; });
        return false;
    case 84:
        // kod is left blank, because that is what marks the version record, and min goes on
        // holding the version.
        for (CodeRecord &r : rows)
            if (r.isVersionRecord()) {
                r.stl = u"00"_s;
                r.typ = u"-"_s;
                r.nazov = u"?  (neznáme)"_s;
            }
        return false;
    case 85: step85(rows); return false;
    case 86: step86(rows); return false;
    default: return false;
    }
}

} // namespace omra::store
