#include "bank/bank_import.h"

#include "journal/line_rules.h"
#include "journal/register_list.h"
#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"
#include "store/open_year.h"
#include "store/paired_append.h"
#include "store/year_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {

namespace {

// The widths of ref (60) and protiucet (34) are the lengths applyImport cuts to, and planImport
// compares references at 60 characters; change them together.
const QList<dbf::FieldDef> &referenceFields()
{
    static const QList<dbf::FieldDef> f = {
        dbf::FieldDef::text(u"ucet"_s, 3),      dbf::FieldDef::date(u"datum"_s),
        dbf::FieldDef::number(u"suma"_s, 14, 2), dbf::FieldDef::text(u"ref"_s, 60),
        dbf::FieldDef::text(u"protiucet"_s, 34), dbf::FieldDef::text(u"stlp"_s, 4),
    };
    return f;
}

// The year's side table, created empty when it does not exist yet; null when it cannot be read.
std::unique_ptr<dbf::Table> openReferences(const store::OpenYear &year, bool create)
{
    const QString path = referenceTablePath(year.folder(), year.year());
    if (!QFileInfo::exists(path)) {
        // Planning must not leave a file behind, so a year without earlier imports simply gives
        // null.
        if (!create)
            return nullptr;
        dbf::Table::create(path, referenceFields());
    }
    return dbf::Table::open(path, create ? dbf::Table::Mode::Exclusive : dbf::Table::Mode::ReadOnly);
}

// Brings the register's spelling to the code a statement carries: " sk " becomes SKK and "€"
// becomes EUR. Blank stays blank, which switches off the currency check in planImport.
QString currencyCode(const QString &mena)
{
    const QString m = mena.trimmed().toUpper();
    if (m == u"€"_s || m == u"EUR"_s)
        return u"EUR"_s;
    if (m == u"SK"_s || m == u"SKK"_s)
        return u"SKK"_s;
    return m;
}

// Shortens a value to the width of its field, so that a long partner name from the bank still
// equals the shortened one in the journal. An unknown field leaves the value whole.
QString cut(const dbf::Table &t, const QString &field, const QString &value)
{
    const int i = t.fieldIndex(field);
    return i < 0 ? value : value.left(t.field(i).length);
}

// Zero counts as a receipt.
journal::Side sideOf(Money amount) { return amount < Money() ? journal::Side::Payment : journal::Side::Receipt; }

// Deleted records keep their place in the table, so the search steps back over them; -1 means that
// no live line exists.
int lastLiveLine(const dbf::Table &j)
{
    for (int r = j.recordCount() - 1; r >= 0; --r)
        if (!j.isDeleted(r))
            return r;
    return -1;
}

} // namespace

QString referenceTablePath(const store::ProgramFolder &folder, int year)
{
    return store::bankReferencesPath(folder, year);
}

QStringList bankAccounts(const store::OpenYear &year)
{
    return journal::registersOfKind(year.ucpok(), journal::MoneyPair::Bank);
}

QString accountByIban(const store::OpenYear &year, const QString &iban)
{
    const QString wanted = normalizedAccount(iban);
    // Without this exit a blank IBAN would match a register whose cislouctu is blank.
    if (wanted.isEmpty())
        return {};
    QStringList found;
    const dbf::Table &u = year.ucpok();
    for (const QString &naz : bankAccounts(year)) {
        const int r = year.registerRow(naz);
        if (r >= 0 && normalizedAccount(u.text(r, u"cislouctu"_s)) == wanted)
            found.append(naz);
    }
    return found.size() == 1 ? found.front() : QString();
}

namespace {

// A day and an amount, the first thing two movements must share to be the same.
struct DayAmount
{
    qint64 day = 0;
    qint64 cents = 0;
    bool operator==(const DayAmount &) const = default;
};
size_t qHash(const DayAmount &k, size_t seed = 0) { return qHashMulti(seed, k.day, k.cents); }

DayAmount keyOf(const QDate &d, Money m) { return {d.isValid() ? d.toJulianDay() : 0, m.cents()}; }

QString folded(const QString &name) { return name.trimmed().toCaseFolded(); }

// The codes of a partner's earlier movements in journal (or table) order, each with its day,
// answering "the latest one dated up to a day" without walking them.
struct History
{
    std::vector<qint64> days;
    QStringList codes;
    std::vector<qint64> laterMin;   // laterMin[i]: the earliest day of i and everything after it

    void add(const QDate &d, const QString &code)
    {
        days.push_back(d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min());
        codes.append(code);
    }
    void seal()
    {
        laterMin.assign(days.size(), 0);
        qint64 m = std::numeric_limits<qint64>::max();
        for (size_t i = days.size(); i-- > 0;)
            laterMin[i] = m = std::min(m, days[i]);
    }
    // The code of the last one in order dated `d` or earlier; laterMin never falls along the
    // order, so that one is the last place whose laterMin is still `d` or earlier.
    QString latestUpTo(const QDate &d) const
    {
        const qint64 day = d.toJulianDay();
        const auto it = std::upper_bound(laterMin.begin(), laterMin.end(), day);
        if (it == laterMin.begin())
            return {};
        return codes[int(it - laterMin.begin()) - 1];
    }
};

// The same for the codes remembered by partner account, in day order (the latest day wins,
// the last of one day).
struct DatedCodes
{
    std::vector<std::pair<qint64, QString>> byDay;
    void seal()
    {
        std::stable_sort(byDay.begin(), byDay.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    QString latestUpTo(const QDate &d) const
    {
        const auto it = std::upper_bound(byDay.begin(), byDay.end(), d.toJulianDay(),
                                         [](qint64 day, const auto &e) { return day < e.first; });
        return it == byDay.begin() ? QString() : std::prev(it)->second;
    }
};

// Whether a code routes a receipt and a payment, asked once per code.
struct Routing
{
    QHash<QString, std::pair<bool, bool>> known;
    bool routes(const QString &code, journal::Side side)
    {
        auto it = known.find(code);
        if (it == known.end())
            it = known.insert(code, {!journal::routedField(code, journal::Side::Receipt).isEmpty(),
                                     !journal::routedField(code, journal::Side::Payment).isEmpty()});
        return side == journal::Side::Receipt ? it->first : it->second;
    }
};

QString groupedNumber(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    return digits;
}

} // namespace

QString journalRoomError(const store::OpenYear &year, int lines)
{
    const dbf::Table &j = year.omra();
    const int f = j.fieldIndex(u"por_c"_s);
    if (f < 0)
        return {};
    qint64 max = 1;
    for (int i = 0; i < j.field(f).length - j.field(f).decimals - (j.field(f).decimals > 0 ? 1 : 0); ++i)
        max *= 10;
    --max;
    const int last = lastLiveLine(j);
    const qint64 used = last >= 0 ? j.integer(last, f) : 0;
    if (used + lines <= max)
        return {};
    if (used >= max)
        return u"Denník roka %1 má %2 riadkov, viac sa doň nezmestí."_s.arg(year.year()).arg(groupedNumber(used));
    return u"Denník roka %1 má %2 riadkov, zmestí sa doň ešte %3, import by pridal %4."_s.arg(year.year())
        .arg(groupedNumber(used), groupedNumber(max - used), groupedNumber(lines));
}

ImportPlan planImport(const store::OpenYear &year, const QString &account, const Statement &statement)
{
    return planImport(year, account, QList<Statement>{statement});
}

ImportPlan planImport(const store::OpenYear &year, const QString &account, const QList<Statement> &statements,
                      const ui::StepReport &progress)
{
    ImportPlan plan;
    plan.account = account;
    // A full journal is told before anything else is looked at.
    if (const QString room = journalRoomError(year); !room.isEmpty()) {
        plan.error = room;
        return plan;
    }
    for (const Statement &st : statements)
        if (!st.iban.isEmpty() && !statements.front().iban.isEmpty() && st.iban != statements.front().iban) {
            plan.error = u"Súbor obsahuje výpisy dvoch účtov (%1 a %2); importovať možno výpisy jedného účtu."_s.arg(
                statements.front().iban, st.iban);
            return plan;
        }
    plan.statements = statements;
    std::stable_sort(plan.statements.begin(), plan.statements.end(), [](const Statement &a, const Statement &b) {
        const QDate da = a.balanceDate(), db = b.balanceDate();
        return da.isValid() && (!db.isValid() || da < db);
    });
    const dbf::Table &j = year.omra();
    const dbf::Codec codec(uint8_t(j.codePage()));
    const int regRow = year.registerRow(account);
    const QString expected = regRow >= 0 ? currencyCode(year.ucpok().text(regRow, u"mena"_s)) : QString();
    for (int si = 0; si < plan.statements.size(); ++si) {
        const Statement &st = plan.statements[si];
        for (const StatementEntry &e : st.entries) {
            const QString ccy = e.currency.isEmpty() ? st.currency : e.currency;
            if (!ccy.isEmpty() && !expected.isEmpty() && ccy != expected) {
                plan.error = u"Vo výpise %1 je suma v mene %2, účet %3 je vedený v mene %4. Nič sa neimportuje."_s.arg(
                    e.label, ccy, account, expected);
                plan.lines.clear();
                return plan;
            }
            ImportLine l;
            l.statement = si;
            l.entry = e;
            l.bankName = e.counterpartyName;
            l.bankText = e.remittance;
            // The texts as the journal's code page holds them, shown so before the import.
            l.entry.counterpartyName = codec.nearestForm(e.counterpartyName);
            l.entry.remittance = codec.nearestForm(e.remittance);
            l.entry.counterpartyAccount = codec.nearestForm(e.counterpartyAccount);
            l.entry.reference = codec.nearestForm(e.reference);
            if (e.pending) {
                l.refused = true;
                l.note = e.informationOnly ? u"len na informáciu, banka ju nezaúčtuje"_s : u"čaká na zaúčtovanie"_s;
            } else if (e.date.year() != year.year()) {
                l.refused = true;
                l.note = u"dátum mimo roka %1"_s.arg(year.year());
            }
            l.ticked = !l.refused;
            plan.lines.append(l);
        }
    }

    // What the year remembers of earlier imports into this account.
    struct Known { QDate date; Money amount; QString ref, counterparty, code; int row; };
    QList<Known> known;
    QSet<DayAmount> knownKeys;
    if (std::unique_ptr<dbf::Table> refs = openReferences(year, false)) {
        const int ucet = refs->requireField(u"ucet"_s), datum = refs->requireField(u"datum"_s);
        const int suma = refs->requireField(u"suma"_s), ref = refs->requireField(u"ref"_s);
        const int proti = refs->requireField(u"protiucet"_s), stlp = refs->requireField(u"stlp"_s);
        for (int r = 0; r < refs->recordCount(); ++r)
            if (!refs->isDeleted(r) && dbf::textEquals(refs->text(r, ucet), account)) {
                known.append({refs->date(r, datum), refs->money(r, suma), refs->text(r, ref), refs->text(r, proti),
                              refs->text(r, stlp), r});
                knownKeys.insert(keyOf(known.back().date, known.back().amount));
            }
    }
    // What the entries ask of the journal: lines of their day and amount, and their partners.
    QSet<DayAmount> entryKeys;
    QSet<QString> entryNames;
    const int nazovLength = j.fieldIndex(u"nazov2"_s) >= 0 ? j.field(j.fieldIndex(u"nazov2"_s)).length : 50;
    for (ImportLine &l : plan.lines) {
        if (l.refused)
            continue;
        entryKeys.insert(keyOf(l.entry.date, l.entry.amount));
        if (!l.entry.counterpartyName.isEmpty())
            entryNames.insert(folded(l.entry.counterpartyName.left(nazovLength)));
    }

    // One pass over the journal.
    QHash<DayAmount, int> liveLines;                         // for the remembered references
    QHash<DayAmount, std::vector<std::pair<int, QString>>> sameDayAmount;   // line, partner
    QHash<QString, History> byName[2];                       // receipt, payment
    Routing routing;
    {
        const int ucet = j.requireField(u"ucet"_s), datum = j.requireField(u"datum"_s), nazov = j.requireField(u"nazov2"_s);
        const int stlp = j.requireField(u"stlp"_s), up = j.requireField(u"ucet_p"_s), uv = j.requireField(u"ucet_v"_s);
        for (int r = 0; r < j.recordCount(); ++r) {
            if (progress && r % 256 == 0 && !progress(r)) {
                ImportPlan stopped;
                stopped.account = account;
                stopped.error = QString::fromUtf16(kImportStopped);
                return stopped;
            }
            if (j.isDeleted(r) || !dbf::textEquals(j.text(r, ucet), account))
                continue;
            const QDate d = j.date(r, datum);
            const DayAmount key = keyOf(d, j.money(r, up) - j.money(r, uv));
            if (knownKeys.contains(key))
                ++liveLines[key];
            const bool asked = entryKeys.contains(key);
            if (!asked && entryNames.isEmpty())
                continue;
            const QString name = folded(j.text(r, nazov));
            if (asked)
                sameDayAmount[key].emplace_back(r, name);
            if (!name.isEmpty() && entryNames.contains(name)) {
                const QString code = j.text(r, stlp);
                for (int side = 0; side < 2; ++side)
                    if (routing.routes(code, side ? journal::Side::Payment : journal::Side::Receipt))
                        byName[side][name].add(d, code);
            }
        }
    }
    for (auto &h : byName)
        for (History &hist : h)
            hist.seal();

    // A reference whose journal line is gone (deleted, its day or amount changed) is forgotten:
    // its entry may be imported again, and it proposes no code.
    QHash<QString, std::vector<int>> refsByKey;   // day|amount|reference -> remembered rows
    QHash<QString, DatedCodes> byAccount[2];
    for (const Known &k : known) {
        int &live = liveLines[keyOf(k.date, k.amount)];
        if (live == 0) {
            plan.staleReferences.append(k.row);
            continue;
        }
        --live;
        refsByKey[u"%1|%2|%3"_s.arg(k.date.toJulianDay()).arg(k.amount.cents()).arg(k.ref)].push_back(k.row);
        if (!k.counterparty.isEmpty())
            for (int side = 0; side < 2; ++side)
                if (routing.routes(k.code, side ? journal::Side::Payment : journal::Side::Receipt))
                    byAccount[side][k.counterparty].byDay.emplace_back(k.date.toJulianDay(), k.code);
    }
    for (auto &h : byAccount)
        for (DatedCodes &c : h)
            c.seal();

    QHash<QString, size_t> refsUsed;
    QSet<int> usedLines;
    for (ImportLine &l : plan.lines) {
        if (l.refused)
            continue;
        const StatementEntry &e = l.entry;
        // An entry imported before: the same reference, date and amount.
        if (!e.reference.isEmpty()) {
            const QString key = u"%1|%2|%3"_s.arg(e.date.toJulianDay()).arg(e.amount.cents()).arg(e.reference.left(60));
            const auto it = refsByKey.constFind(key);
            if (it != refsByKey.cend() && refsUsed[key] < it->size()) {
                ++refsUsed[key];
                l.ticked = false;
                l.note = u"už importované (referencia %1)"_s.arg(e.reference);
            }
        }
        // A line typed by hand: the same date, amount and partner.
        if (l.ticked && !e.counterpartyName.isEmpty()) {
            const QString name = folded(e.counterpartyName.left(nazovLength));
            const auto it = sameDayAmount.constFind(keyOf(e.date, e.amount));
            if (it != sameDayAmount.cend())
                for (const auto &[r, lineName] : *it)
                    if (lineName == name && !usedLines.contains(r)) {
                        usedLines.insert(r);
                        l.ticked = false;
                        l.note = u"už je v denníku (riadok %1)"_s.arg(j.integer(r, u"por_c"_s));
                        break;
                    }
        }
        // The code: the latest earlier movement with the same partner account, else the same name.
        const int side = sideOf(e.amount) == journal::Side::Payment ? 1 : 0;
        QString code;
        if (!e.counterpartyAccount.isEmpty()) {
            const auto it = byAccount[side].constFind(e.counterpartyAccount);
            if (it != byAccount[side].cend())
                code = it->latestUpTo(e.date);
        }
        if (code.isEmpty() && !e.counterpartyName.isEmpty()) {
            const auto it = byName[side].constFind(folded(e.counterpartyName.left(nazovLength)));
            if (it != byName[side].cend())
                code = it->latestUpTo(e.date);
        }
        l.code = code;
    }
    return plan;
}

QString BalanceCheck::text() const
{
    const QString head = u"Výpis %1 k %2: "_s.arg(statement, date.toString(u"dd.MM.yyyy"_s));
    if (difference() == Money())
        return head + u"zostatok %1 súhlasí so zostatkom v knihe."_s.arg(closing.toString());
    return head + u"zostatok výpisu %1, v knihe %2, rozdiel %3."_s.arg(closing.toString(), book.toString(),
                                                                      difference().toString());
}

bool ImportOutcome::balancesAgree() const
{
    return std::all_of(checks.begin(), checks.end(), [](const BalanceCheck &c) { return c.difference() == Money(); });
}

int linesToImport(const ImportPlan &plan)
{
    return int(std::count_if(plan.lines.begin(), plan.lines.end(), [](const ImportLine &l) { return l.ticked && !l.refused; }));
}

ImportOutcome applyImport(store::OpenYear &year, const ImportPlan &plan, bool dryRun, const ChangeRecorder &record,
                          const ui::StepReport &progress)
{
    ImportOutcome out;
    dbf::Table &j = year.omra();
    const int regRow = year.registerRow(plan.account);
    if (regRow < 0 || journal::moneyPairOf(plan.account) != journal::MoneyPair::Bank) {
        out.error = u"Účet %1 nie je bankový účet otvoreného roka."_s.arg(plan.account);
        return out;
    }
    if (!plan.error.isEmpty()) {
        out.error = plan.error;
        return out;
    }
    const int count = linesToImport(plan);
    if (const QString room = journalRoomError(year, count); count > 0 && !room.isEmpty()) {
        out.error = room;
        return out;
    }
    const dbf::Table &u = year.ucpok();
    const int mode = int(u.integer(regRow, u"cd"_s));
    const journal::RegisterTotals before = journal::registerTotals(j, plan.account);
    const Money opening = u.money(regRow, u"poc_zost"_s);
    Money balance = opening + before.receipts - before.payments;
    const int last = lastLiveLine(j);
    qint64 porC = last >= 0 ? j.integer(last, u"por_c"_s) : 0;
    int cid = int(before.lastDocument);

    // The account's lines dated after the earliest balance day, for the book at each day.
    std::vector<std::pair<qint64, qint64>> later;   // day, signed cents
    QDate earliest;
    for (const Statement &st : plan.statements)
        if (st.closingBalance && st.balanceDate().isValid() && (earliest.isNull() || st.balanceDate() < earliest))
            earliest = st.balanceDate();
    if (earliest.isValid()) {
        const int ucet = j.requireField(u"ucet"_s), datum = j.requireField(u"datum"_s);
        const int up = j.requireField(u"ucet_p"_s), uv = j.requireField(u"ucet_v"_s);
        for (int r = 0; r < j.recordCount(); ++r) {
            if (j.isDeleted(r) || !dbf::textEquals(j.text(r, ucet), plan.account))
                continue;
            const QDate d = j.date(r, datum);
            if (d.isValid() && d > earliest)
                later.emplace_back(d.toJulianDay(), (j.money(r, up) - j.money(r, uv)).cents());
        }
    }

    std::unique_ptr<dbf::Table> refs;
    try {
        if (!dryRun) {
            // An import that an earlier run did not finish is settled first.
            const QString refsPath = referenceTablePath(year.folder(), year.year());
            store::finishPairedAppend(store::pairedAppendNote(refsPath), j.path(), refsPath);
            refs = openReferences(year, true);
        } else if (QFileInfo::exists(referenceTablePath(year.folder(), year.year()))) {
            // The dry run writes the references too, so a side table that cannot be written
            // fails it as it fails the import.
            refs = openReferences(year, true);
        }
        const int refsFirst = refs ? refs->recordCount() : 0;
        // A dry run writes the lines as the import does and then drops them, so that it meets
        // every value the journal would refuse.
        for (const ImportLine &l : plan.lines) {
            if (!l.ticked || l.refused)
                continue;
            if (progress)
                progress(out.appended);
            const StatementEntry &e = l.entry;
            const journal::Side side = sideOf(e.amount);
            const Money value = side == journal::Side::Payment ? -e.amount : e.amount;
            const QString moneyField = side == journal::Side::Payment ? u"ucet_v"_s : u"ucet_p"_s;
            const QString routed = l.code.isEmpty() ? QString() : journal::routedField(l.code, side);
            if (!l.code.isEmpty() && routed.isEmpty()) {
                throw dbf::Error(u"Kód %1 nepatrí k %2 (%3)."_s.arg(l.code,
                    side == journal::Side::Payment ? u"výdaju"_s : u"príjmu"_s, e.label));
            }
            cid = journal::nextDocumentNumber(mode, cid, e.date);
            ++porC;
            if (value > journal::maxAmount(moneyField))
                throw dbf::Error(u"Suma %1 (%2) je väčšia, ako denník prijme."_s.arg(value.toString(), e.label));
            if (refs) {
                // The references let a second import of the same statement recognise its entries.
                const int r = refs->appendBlank();
                refs->setText(r, u"ucet"_s, plan.account);
                refs->setDate(r, u"datum"_s, e.date);
                refs->setMoney(r, u"suma"_s, e.amount);
                refs->setText(r, u"ref"_s, e.reference.left(60));
                refs->setText(r, u"protiucet"_s, e.counterpartyAccount.left(34));
                refs->setText(r, u"stlp"_s, l.code);
            }
            const int rec = j.appendBlank();
            j.setInteger(rec, u"por_c"_s, porC);
            j.setDate(rec, u"datum"_s, e.date);
            j.setText(rec, u"ucet"_s, plan.account);
            j.setInteger(rec, u"cid"_s, cid);
            j.setText(rec, u"stlp"_s, l.code);
            j.setText(rec, u"popis"_s, cut(j, u"popis"_s, e.remittance));
            j.setText(rec, u"nazov2"_s, cut(j, u"nazov2"_s, e.counterpartyName));
            j.setMoney(rec, moneyField, value);
            if (!routed.isEmpty())
                j.setMoney(rec, routed, value);
            if (out.firstRecord < 0 && !dryRun)
                out.firstRecord = rec;
            balance += e.amount;
            if (earliest.isValid() && e.date > earliest)
                later.emplace_back(e.date.toJulianDay(), e.amount.cents());
            ++out.appended;
            out.lines.append(u"%1  %2  %3%4  %5  %6"_s.arg(journal::documentId(plan.account, cid), e.date.toString(u"dd.MM.yyyy"_s),
                                                           e.amount < Money() ? QString() : u"+"_s, e.amount.toString(),
                                                           l.code.isEmpty() ? u"----"_s : l.code, e.remittance.left(40)));
        }
        // The journal lines and their references as one change.
        if (dryRun) {
            j.revertAll();
            if (refs)
                refs->revertAll();
        } else if (out.appended > 0) {
            const auto commit = [&] {
                store::PairedAppend::begin(store::pairedAppendNote(refs->path()), j, out.firstRecord, *refs, refsFirst).commit();
            };
            if (record)
                record(store::pendingChanges(j, u"oprava"_s, u"import z banky"_s), store::tableIdentity(j), commit);
            else
                commit();
        }
    } catch (const dbf::Error &err) {
        j.revertAll();
        if (refs)
            refs->revertAll();
        out = ImportOutcome{};
        out.error = u"Import sa nepodaril, do denníka sa nič nepridalo: %1"_s.arg(err.message());
        return out;
    }
    if (refs && !dryRun) {
        // The references of lines that are gone from the journal are forgotten.
        try {
            for (int r : plan.staleReferences)
                if (r < refs->recordCount() && !refs->isDeleted(r))
                    refs->markDeleted(r);
        } catch (const dbf::Error &) {
        }
    }
    out.balanceAfter = balance;

    // Each statement's balance against the book at its day: everything less what is dated later.
    std::sort(later.begin(), later.end());
    std::vector<qint64> laterSum(later.size() + 1, 0);
    for (size_t i = later.size(); i-- > 0;)
        laterSum[i] = laterSum[i + 1] + later[i].second;
    for (const Statement &st : plan.statements) {
        if (!st.closingBalance)
            continue;
        BalanceCheck c;
        c.statement = st.id.isEmpty() ? st.iban : st.id;
        c.date = st.balanceDate();
        c.closing = *st.closingBalance;
        c.book = balance;
        if (c.date.isValid()) {
            const auto it = std::upper_bound(later.begin(), later.end(), std::pair<qint64, qint64>(c.date.toJulianDay(),
                                             std::numeric_limits<qint64>::max()));
            c.book = balance - Money::fromCents(laterSum[size_t(it - later.begin())]);
        }
        out.checks.append(c);
    }
    return out;
}

} // namespace omra::bank
