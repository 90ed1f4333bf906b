// Long work on the journal shows its progress, and where the user may stop it, stopping at the
// last moment offered leaves the journal as it was and says so.
#include "bank/bank_import.h"
#include "journal/reorder.h"
#include "support/journal_builder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

struct LongWork
{
    YearSession ys;
    LongWork()
    {
        ys.addRegister(u"P", 5000);
        ys.addRegister(u"B", 100000, 1);
        dbf::Table &r = ys.registers();
        r.setText(ys.s.year->registerRow(u"B"_s), u"cislouctu"_s, u"SK3112000000198742637541"_s);
        r.setText(ys.s.year->registerRow(u"B"_s), u"mena"_s, u"EUR"_s);
        r.commitAll();
        // Dates that run over the year twice, documents numbered by twos, the first line numbered
        // after the last: every job changes it.
        ys.fillLongJournal(600, [](int i) { return i % 3 ? u"1410"_s : u"2500"_s; });
        ys.journal().setInteger(0, u"por_c"_s, 700);
        ys.journal().commitAll();
    }
    QByteArray journalBytes()
    {
        ys.journal().commitAll();
        QFile f(ys.journal().path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The menu's import of a statement: the plan, then the append, each with its progress.
void importStatement(Session &s)
{
    bank::Statement st;
    st.iban = u"SK3112000000198742637541"_s;
    st.currency = u"EUR"_s;
    bank::StatementEntry e;
    e.label = u"položka 1"_s;
    e.date = QDate(2026, 3, 2);
    e.amount = eur(12000);
    e.counterpartyName = u"Ján Novák"_s;
    e.reference = u"R1"_s;
    st.entries = {e};
    bank::ImportPlan plan;
    {
        ui::Progress progress(*s.ui, u"Pripravuje sa import výpisu do účtu B"_s, s.year->omra().recordCount(), true);
        plan = bank::planImport(*s.year, u"B"_s, {st}, progress.report());
    }
    if (!plan.error.isEmpty()) {
        s.ui->info(u"Import"_s, plan.error);
        return;
    }
    ui::Progress progress(*s.ui, u"Importujú sa riadky do účtu B"_s, bank::linesToImport(plan));
    bank::applyImport(*s.year, plan, false, {}, progress.report());
}

} // namespace

TEST(LongWork, EachJobShowsItsProgressAndAStopLeavesTheJournalAsItWas)
{
    struct Job
    {
        const char *name;
        std::function<void(Session &)> run;
        int questions;       // answered Yes
        QString progress;    // the text of its progress
        int lastStop;        // the last step at which it may still be stopped, or where it is stopped
        bool inBackupCopy = false;   // stopped while the journal's backup is copied
    };
    const QList<Job> jobs = {
        {"sort by date", journal::sortByDate, 1, u"Záznamy denníka sa zoraďujú"_s, 102},
        {"sort by line number", journal::sortByLineNumber, 1, u"Záznamy denníka sa zoraďujú"_s, 102},
        {"renumber lines", journal::renumberLines, 1, u"Záznamy denníka sa prečíslujú"_s, 102},
        {"renumber everything", journal::renumberEverything, 1, u"Záznamy denníka sa prečíslujú"_s, 102},
        {"bank import", importStatement, 0, u"Pripravuje sa import výpisu do účtu B"_s, 512},
        // The backup's copy reports its bytes on the steps after the first.
        {"sort by date in the backup copy", journal::sortByDate, 1, u"Záznamy denníka sa zoraďujú"_s, 1, true},
        {"renumber lines in the backup copy", journal::renumberLines, 1, u"Záznamy denníka sa prečíslujú"_s, 1, true},
    };
    for (const Job &job : jobs) {
        for (const bool stop : {false, true}) {
            if (job.inBackupCopy && !stop)
                continue;
            LongWork w;
            const QByteArray before = w.journalBytes();
            w.ys.s.year->setCurrent(3);   // a journal screen's line, not the first
            for (int q = 0; q < job.questions; ++q)
                w.ys.ui.answer(ui::Answer::Yes);
            if (stop)
                w.ys.ui.cancelAtStep = job.lastStop;
            job.run(w.ys.s);
            const std::string what = std::string(job.name) + (stop ? " stopped" : "");
            EXPECT_TRUE(w.ys.ui.unexpected().isEmpty()) << what;
            EXPECT_TRUE(w.ys.ui.progressBegun.contains(job.progress)) << what << ": " << w.ys.ui.progressBegun.join(u", "_s).toStdString();
            EXPECT_EQ(w.journalBytes() == before, stop) << what;
            const bool told = w.ys.ui.texts().filter(u"zastavený"_s).size() + w.ys.ui.texts().filter(u"zastavená"_s).size() > 0;
            EXPECT_EQ(told, stop) << what << ": " << w.ys.ui.texts().join(u" | "_s).toStdString();
            if (job.inBackupCopy) {
                EXPECT_TRUE(w.ys.ui.texts().contains(u"Práca bola zastavená, záznamy neboli zmenené."_s)) << what;
                // No copy of the journal under its name (nor a half one beside it) in any backup folder.
                const QString name = QFileInfo(w.ys.journal().path()).fileName();
                QDirIterator it(w.ys.s.folder.backupRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString left = it.next();
                    EXPECT_FALSE(QFileInfo(left).fileName().contains(name, Qt::CaseInsensitive)) << what << ": " << left.toStdString();
                }
            }
            if (stop && job.name == std::string("bank import"))
                EXPECT_FALSE(QFile::exists(bank::referenceTablePath(w.ys.s.folder, 2026))) << what;
        }
    }
}
