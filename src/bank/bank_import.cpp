/*
 * Turns a parsed statement into journal lines in two passes. planImport writes nothing: it
 * compares the entries with the year's side table and with the account's journal lines, unticks
 * likely duplicates and proposes codes. applyImport numbers the ticked lines, appends them in one
 * commit and then records their references in the side table, where the next plan looks for
 * duplicates and codes. A dry run passes through the same numbering and checks without writing.
 */
#include "bank/bank_import.h"

#include "journal/line_rules.h"
#include "journal/register_list.h"
#include "platform/dbf/table.h"
#include "store/open_year.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

// Two empty texts are not the same, otherwise lines without a partner would match one another.
bool sameText(const QString &a, const QString &b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Zero counts as a receipt.
journal::Side sideOf(Money amount) { return amount < Money() ? journal::Side::Payment : journal::Side::Receipt; }

// The signed bank amount of a journal line.
Money bankAmount(const dbf::Table &j, int rec)
{
    // A line with 50,00 in ucet_v gives -50,00, the sign that StatementEntry::amount has for a
    // debit.
    return j.money(rec, u"ucet_p"_s) - j.money(rec, u"ucet_v"_s);
}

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
    const QFileInfo journal(folder.journalPath(year));
    return journal.dir().filePath(u"bvyp%1.dbf"_s.arg(year, 4, 10, QChar(u'0')));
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

// Checks the currency of all entries first, so a plan with an error has no lines; only then looks
// for duplicates and codes.
ImportPlan planImport(const store::OpenYear &year, const QString &account, const Statement &statement)
{
    ImportPlan plan;
    plan.account = account;
    const dbf::Table &j = year.omra();
    const int regRow = year.registerRow(account);
    const QString expected = regRow >= 0 ? currencyCode(year.ucpok().text(regRow, u"mena"_s)) : QString();
    for (const StatementEntry &e : statement.entries) {
        const QString ccy = e.currency.isEmpty() ? statement.currency : e.currency;
        // A currency missing on either side is accepted, since there is nothing to compare.
        if (!ccy.isEmpty() && !expected.isEmpty() && ccy != expected) {
            plan.error = u"Vo výpise %1 je suma v mene %2, účet %3 je vedený v mene %4. Nič sa neimportuje."_s.arg(
                e.label, ccy, account, expected);
            plan.lines.clear();
            return plan;
        }
        plan.lines.append(ImportLine{e, {}, true, {}});
    }

    // What the year remembers of earlier imports into this account.
    struct Known { QDate date; Money amount; QString ref, counterparty, code; int row; };
    QList<Known> known;
    if (std::unique_ptr<dbf::Table> refs = openReferences(year, false)) {
        for (int r = 0; r < refs->recordCount(); ++r)
            if (!refs->isDeleted(r) && dbf::textEquals(refs->text(r, u"ucet"_s), account))
                known.append({refs->date(r, u"datum"_s), refs->money(r, u"suma"_s), refs->text(r, u"ref"_s),
                              refs->text(r, u"protiucet"_s), refs->text(r, u"stlp"_s), r});
    }
    std::vector<int> lines;   // the account's journal lines in journal order
    for (int r = 0; r < j.recordCount(); ++r)
        if (!j.isDeleted(r) && dbf::textEquals(j.text(r, u"ucet"_s), account))
            lines.push_back(r);

    // Each remembered import and each journal line can untick only one entry. If two equal entries
    // of 20,00 face one such line typed by hand, the first is unticked and the second stays
    // ticked.
    QSet<int> usedKnown, usedLines;
    for (ImportLine &l : plan.lines) {
        const StatementEntry &e = l.entry;
        // An entry imported before: the same reference, date and amount.
        for (const Known &k : known) {
            // The stored reference was cut to 60 characters, so the entry's is cut the same way.
            // An entry without a reference cannot match here and is left to the comparison with
            // the journal.
            if (!usedKnown.contains(k.row) && k.date == e.date && k.amount == e.amount && !e.reference.isEmpty()
                && k.ref == e.reference.left(60)) {
                usedKnown.insert(k.row);
                l.ticked = false;
                l.note = u"už importované (referencia %1)"_s.arg(e.reference);
                break;
            }
        }
        // A line typed by hand: the same date, amount and partner.
        if (l.ticked && !e.counterpartyName.isEmpty()) {
            const QString name = cut(j, u"nazov2"_s, e.counterpartyName);
            for (int r : lines) {
                if (!usedLines.contains(r) && j.date(r, u"datum"_s) == e.date && bankAmount(j, r) == e.amount
                    && sameText(j.text(r, u"nazov2"_s).trimmed(), name.trimmed())) {
                    usedLines.insert(r);
                    l.ticked = false;
                    l.note = u"už je v denníku (riadok %1)"_s.arg(j.integer(r, u"por_c"_s));
                    break;
                }
            }
        }
        // The code: the latest earlier movement with the same partner account, else the same name.
        const journal::Side side = sideOf(e.amount);
        QString code;
        // Among movements with this partner account up to the entry's date the latest wins, and on
        // equal dates the later row. With movements on 03.01. and 10.01., an entry of 12.01. takes
        // the code of the second, one of 05.01. that of the first. Codes with no field for this
        // side are passed over, so a refund does not inherit a code valid only for payments.
        if (!e.counterpartyAccount.isEmpty()) {
            QDate best;
            for (const Known &k : known)
                if (k.counterparty == e.counterpartyAccount && k.date <= e.date && (best.isNull() || k.date >= best)
                    && !journal::routedField(k.code, side).isEmpty()) {
                    best = k.date;
                    code = k.code;
                }
        }
        if (code.isEmpty() && !e.counterpartyName.isEmpty()) {
            const QString name = cut(j, u"nazov2"_s, e.counterpartyName).trimmed();
            // Goes backwards in journal order, so the last suitable line decides, even if an
            // earlier line has a later date.
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                const QString c = j.text(*it, u"stlp"_s);
                if (j.date(*it, u"datum"_s) <= e.date && sameText(j.text(*it, u"nazov2"_s).trimmed(), name)
                    && !journal::routedField(c, side).isEmpty()) {
                    code = c;
                    break;
                }
            }
        }
        l.code = code;
    }
    return plan;
}

// Refusals found before the loop return at once; those inside it are thrown as dbf::Error, so that
// one handler undoes the appended lines. The dry run meets the same checks on codes and amounts.
ImportOutcome applyImport(store::OpenYear &year, const ImportPlan &plan, const Statement &statement, bool dryRun)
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
    const dbf::Table &u = year.ucpok();
    const int mode = int(u.integer(regRow, u"cd"_s));
    const journal::RegisterTotals before = journal::registerTotals(j, plan.account);
    // Opening balance plus receipts minus payments: 100,00 + 50,00 - 30,00 starts at 120,00, and
    // each imported entry then adds its signed amount.
    Money balance = u.money(regRow, u"poc_zost"_s) + before.receipts - before.payments;
    // por_c continues from the last live line of the whole journal, whereas the document number
    // continues within the account.
    const int last = lastLiveLine(j);
    qint64 porC = last >= 0 ? j.integer(last, u"por_c"_s) : 0;
    int cid = int(before.lastDocument);

    std::unique_ptr<dbf::Table> refs;
    try {
        // Opened before the first line is appended, so a side table that fails to open stops the
        // import before it adds to the journal.
        if (!dryRun)
            refs = openReferences(year, true);
        QList<int> appended;
        for (const ImportLine &l : plan.lines) {
            if (!l.ticked)
                continue;
            const StatementEntry &e = l.entry;
            const journal::Side side = sideOf(e.amount);
            // The journal keeps payments and receipts as positive amounts in separate fields:
            // -75,50 is written as 75,50 in ucet_v.
            const Money value = side == journal::Side::Payment ? -e.amount : e.amount;
            const QString moneyField = side == journal::Side::Payment ? u"ucet_v"_s : u"ucet_p"_s;
            const QString routed = l.code.isEmpty() ? QString() : journal::routedField(l.code, side);
            // A blank code is allowed, but a code that has no field for this side stops the whole
            // import.
            if (!l.code.isEmpty() && routed.isEmpty()) {
                throw dbf::Error(u"Kód %1 nepatrí k %2 (%3)."_s.arg(l.code,
                    side == journal::Side::Payment ? u"výdaju"_s : u"príjmu"_s, e.label));
            }
            // Each number is derived from the one before, so the order of the plan's lines decides
            // the numbering, in a dry run too.
            cid = journal::nextDocumentNumber(mode, cid, e.date);
            ++porC;
            if (value > journal::maxAmount(moneyField))
                throw dbf::Error(u"Suma %1 (%2) je väčšia, ako denník prijme."_s.arg(value.toString(), e.label));
            if (!dryRun) {
                const int rec = j.appendBlank();
                appended.append(rec);
                j.setInteger(rec, u"por_c"_s, porC);
                j.setDate(rec, u"datum"_s, e.date);
                j.setText(rec, u"ucet"_s, plan.account);
                j.setInteger(rec, u"cid"_s, cid);
                j.setText(rec, u"stlp"_s, l.code);
                j.setText(rec, u"popis"_s, cut(j, u"popis"_s, e.remittance));
                j.setText(rec, u"nazov2"_s, cut(j, u"nazov2"_s, e.counterpartyName));
                j.setMoney(rec, moneyField, value);
                // The amount is entered a second time in the field its code leads to, beside the
                // bank field.
                if (!routed.isEmpty())
                    j.setMoney(rec, routed, value);
                if (out.firstRecord < 0)
                    out.firstRecord = rec;
            }
            balance += e.amount;
            ++out.appended;
            out.lines.append(u"%1  %2  %3%4  %5  %6"_s.arg(journal::documentId(plan.account, cid), e.date.toString(u"dd.MM.yyyy"_s),
                                                           e.amount < Money() ? QString() : u"+"_s, e.amount.toString(),
                                                           l.code.isEmpty() ? u"----"_s : l.code, e.remittance.left(40)));
        }
        if (!dryRun && !appended.isEmpty())
            j.commitAll();
    } catch (const dbf::Error &err) {
        j.revertAll();
        // Starts from an empty outcome, so lines counted before the failure are not reported as
        // appended.
        out = ImportOutcome{};
        out.error = u"Import sa nepodaril, do denníka sa nič nepridalo: %1"_s.arg(err.message());
        return out;
    }
    // Null in a dry run. The references are written only after the journal commit, so the table
    // never remembers an import that was rolled back.
    if (refs) {
        // The references let a second import of the same statement recognise its entries.
        try {
            for (const ImportLine &l : plan.lines) {
                if (!l.ticked)
                    continue;
                const int r = refs->appendBlank();
                refs->setText(r, u"ucet"_s, plan.account);
                refs->setDate(r, u"datum"_s, l.entry.date);
                refs->setMoney(r, u"suma"_s, l.entry.amount);
                refs->setText(r, u"ref"_s, l.entry.reference.left(60));
                refs->setText(r, u"protiucet"_s, l.entry.counterpartyAccount.left(34));
                refs->setText(r, u"stlp"_s, l.code);
            }
            refs->commitAll();
        } catch (const dbf::Error &) {
            // The journal lines are already committed, so only the references are dropped. The
            // next plan can then recognise these entries only by date, amount and partner name.
            refs->revertAll();
        }
    }
    out.balanceAfter = balance;
    // With a stated closing balance of 150,00 and a computed 140,00 the difference is 10,00;
    // without a stated one it stays unset.
    if (statement.closingBalance)
        out.difference = *statement.closingBalance - balance;
    return out;
}

} // namespace omra::bank
