// "omra import SÚBOR --year ROK --register B1 [--dry-run]": appends the bank statements of a file
// (camt.053 or MT940) to the journal of a year through the same code as the menu's import, and
// prints what it appended (or with --dry-run what it would append, found the same way). Entries
// already in the journal, not booked yet or dated outside the year are left out and named;
// each statement's closing balance is compared with the book at its day. Status 0 on success, 1 when the statement is refused, 2 for bad arguments.
#include "app/batch_session.h"
#include "app/commands.h"

#include "bank/bank_import.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra import SÚBOR --year ROK [--register B1] [--dry-run]\n"_s;

int runImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file, yearText, account;
    bool dryRun = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == u"--year"_s || a == u"--register"_s) && i + 1 < args.size())
            (a == u"--year"_s ? yearText : account) = args[++i];
        else if (a == u"--dry-run"_s)
            dryRun = true;
        else if (!a.startsWith(u"--"_s) && file.isEmpty())
            file = a;
        else {
            err << kUsage;
            return 2;
        }
    }
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (file.isEmpty() || !ok) {
        err << kUsage;
        return 2;
    }
    const bank::ReadResult read = bank::readStatementFile(file);
    if (read.statements.isEmpty()) {
        err << read.error << u'\n';
        return 1;
    }
    const bank::Statement &st = read.statements.front();

    shell::applyEnvironment();
    BatchSession batch(out, err);
    if (!batch.lockData(err))
        return kExitLocked;
    Session &s = batch.session;
    return batch.run(err, [&] {
        if (!batch.openYear(year, err))
            return 1;
        const QString byIban = bank::accountByIban(*s.year, st.iban);
        if (account.isEmpty())
            account = byIban;
        account = account.trimmed().toUpper();
        if (account.isEmpty()) {
            err << u"Účet %1 sa medzi bankovými účtami roka %2 nenašiel; zadajte ho voľbou --register.\n"_s.arg(st.iban).arg(year);
            return 1;
        }
        if (!bank::bankAccounts(*s.year).contains(account)) {
            err << u"Bankový účet %1 v roku %2 nie je.\n"_s.arg(account).arg(year);
            return 1;
        }
        if (!byIban.isEmpty() && byIban != account)
            out << u"Upozornenie: výpis je z účtu %1, ktorý patrí k %2, importuje sa do %3.\n"_s.arg(st.iban, byIban, account);
        bank::ImportPlan plan;
        {
            ui::Progress progress(*s.ui, u"Pripravuje sa import výpisu do účtu %1"_s.arg(account), s.year->omra().recordCount());
            plan = bank::planImport(*s.year, account, read.statements, progress.report());
        }
        if (!plan.error.isEmpty()) {
            err << plan.error << u'\n';
            return 1;
        }
        const bool several = plan.statements.size() > 1;
        for (const bank::ImportLine &l : plan.lines)
            if (!l.ticked || l.refused) {
                const QString where = several ? plan.statements[l.statement].id + u' ' + l.entry.label : l.entry.label;
                out << (l.refused ? u"Neimportuje sa: %1  %2  %3 - %4\n"_s : u"Vynechané: %1  %2  %3 - %4\n"_s)
                           .arg(where, l.entry.date.toString(u"dd.MM.yyyy"_s), l.entry.amount.toString(), l.note);
            }
        bank::ImportOutcome r;
        {
            ui::Progress progress(*s.ui, u"Importujú sa riadky do účtu %1"_s.arg(account), bank::linesToImport(plan));
            r = bank::applyImport(*s.year, plan, dryRun, changeRecorder(s), progress.report());
        }
        if (!r.error.isEmpty()) {
            err << r.error << u'\n';
            return 1;
        }
        for (const QString &line : r.lines)
            out << line << u'\n';
        out << (dryRun ? u"Pridalo by sa riadkov: %1\n"_s : u"Pridané riadky: %1\n"_s).arg(r.appended);
        out << u"Zostatok účtu %1 po importe: %2\n"_s.arg(account, r.balanceAfter.toString());
        for (const bank::BalanceCheck &c : r.checks)
            out << c.text() << u'\n';
        return 0;
    });
}

} // namespace

Command importCommand()
{
    return {.name = u"import"_s,
            .usage = u"SÚBOR --year ROK [--register B1] [--dry-run]"_s,
            .summary = u"Pridá do denníka roka ROK pohyby bankových výpisov súboru (camt.053 alebo MT940); s --dry-run len vypíše, čo by pridal."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s},
                        {u"register"_s, u"ÚČET"_s, u"bankový účet, do ktorého sa pohyby pridajú (inak podľa IBAN výpisu)"_s},
                        {u"dry-run"_s, QString(), u"nič nepridá, len vypíše, čo by pridal"_s}},
            .run = runImport};
}

} // namespace omra::app
