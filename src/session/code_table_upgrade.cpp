// The ladder on the open year: each step is worked out on the rows in memory, written in full
// into staged copies of the code table (and of the journal when it re-codes lines), and then
// put in place of both tables at once with its number in the version record. A step is thus
// either done with its version or not done at all, whatever moment the program is stopped at.
#include "session/code_table_upgrade.h"

#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "session/session.h"
#include "store/backup.h"
#include "store/code_table_steps.h"
#include "store/staged_tables.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra {

using dbf::Table;
using store::CodeLadderData;
using store::CodeRecord;

namespace {

QString textOf(const Table &t, int rec, const QString &field)
{
    return t.hasField(field) ? t.text(rec, field) : QString();
}

void readJournalCodes(store::OpenYear &y, CodeLadderData &d)
{
    const Table &j = y.omra();
    d.journal.clear();
    d.journal.reserve(size_t(j.recordCount()));
    for (int r = 0; r < j.recordCount(); ++r)
        d.journal.push_back({j.text(r, u"stlp"_s), textOf(j, r, u"stlp_"_s), j.date(r, u"datum"_s)});
}

// The code table's rows; the journal's codes only `withJournal`, when a step is to run.
CodeLadderData readLadderData(store::OpenYear &y, bool withJournal = true)
{
    CodeLadderData d;
    const Table &c = y.nast();
    d.hasKodField = c.hasField(u"kod_"_s);
    for (int r = 0; r < c.recordCount(); ++r) {
        if (c.isDeleted(r))
            continue;
        CodeRecord row;
        row.rec = r;
        row.kod = c.text(r, u"kod"_s);
        row.stl = textOf(c, r, u"stl"_s);
        row.typ = textOf(c, r, u"typ"_s);
        row.nazov = textOf(c, r, u"nazov"_s);
        row.min = c.hasField(u"min"_s) ? int(c.integer(r, u"min"_s)) : 0;
        row.zdan = c.hasField(u"zdan"_s) && c.logical(r, u"zdan"_s);
        row.ord = textOf(c, r, u"ord"_s);
        row.del = c.hasField(u"del"_s) && c.logical(r, u"del"_s);
        row.kod_ = textOf(c, r, u"kod_"_s);
        d.codes.push_back(row);
    }
    if (withJournal)
        readJournalCodes(y, d);
    return d;
}

void writeCodes(const QString &path, const CodeLadderData &d)
{
    auto t = Table::open(path);
    if (d.hasKodField && !t->hasField(u"kod_"_s))
        t->alter({dbf::FieldChange::add(dbf::FieldDef::text(u"kod_"_s, 4))});
    const auto text = [&](int r, const QString &f, const QString &v) {
        if (t->hasField(f) && t->text(r, f) != v)
            t->setText(r, f, v);
    };
    for (const CodeRecord &row : d.codes) {
        const int r = row.rec >= 0 ? row.rec : t->appendBlank();
        text(r, u"kod"_s, row.kod);
        text(r, u"stl"_s, row.stl);
        text(r, u"typ"_s, row.typ);
        text(r, u"nazov"_s, row.nazov);
        if (t->hasField(u"min"_s) && (t->integer(r, u"min"_s) != row.min || row.rec < 0))
            t->setInteger(r, u"min"_s, row.min);
        if (t->hasField(u"zdan"_s) && (t->logical(r, u"zdan"_s) != row.zdan || row.rec < 0))
            t->setLogical(r, u"zdan"_s, row.zdan);
        text(r, u"ord"_s, row.ord);
        if (t->hasField(u"del"_s) && (t->logical(r, u"del"_s) != row.del || row.rec < 0))
            t->setLogical(r, u"del"_s, row.del);
        text(r, u"kod_"_s, row.kod_);
        if (t->hasPending(r))
            t->commit(r);
    }
}

void writeJournal(const QString &path, const CodeLadderData &d)
{
    auto t = Table::open(path);
    if (!t->hasField(u"stlp_"_s))
        t->alter({dbf::FieldChange::add(dbf::FieldDef::text(u"stlp_"_s, 4))});
    const int stlp = t->requireField(u"stlp"_s), saved = t->requireField(u"stlp_"_s);
    for (int r = 0; r < t->recordCount() && r < int(d.journal.size()); ++r) {
        if (t->text(r, stlp) != d.journal[size_t(r)].stlp)
            t->setText(r, stlp, d.journal[size_t(r)].stlp);
        if (t->text(r, saved) != d.journal[size_t(r)].stlp_)
            t->setText(r, saved, d.journal[size_t(r)].stlp_);
        if (t->hasPending(r))
            t->commit(r);
    }
}

// Writes the rows (and the journal's codes) in place of the open year's tables.
void install(Session &s, const CodeLadderData &d, bool journalChanged)
{
    store::OpenYear &y = *s.year;
    const QString codes = y.nast().path(), journal = y.omra().path();
    QStringList tables{codes};
    Table::copyFile(codes, store::stagedPath(codes));
    writeCodes(store::stagedPath(codes), d);
    if (journalChanged) {
        Table::copyFile(journal, store::stagedPath(journal));
        writeJournal(store::stagedPath(journal), d);
        tables.append(journal);
    }
    store::commitStaged(s.folder, y.year(), tables);
    y.reopenOmra([&] { y.reopenNast([&] { store::finishStagedTables(s.folder, y.year()); }); });
}

void backup(Session &s)
{
    store::backupBeforeCodeUpgrade(s.folder, s.year->omra().path(), s.year->nast().path(), *s.ui, s.today());
}

// The loan captions of the columns 19 and 39.
void loanCaptions(Session &s)
{
    const auto set = [](Table &t, const QString &field, const QString &value) {
        if (!t.isReadOnly() && t.recordCount() > 0 && t.hasField(field) && t.text(0, field) != value) {
            t.setText(0, field, value);
            t.commit(0);
        }
    };
    set(s.year->stlpec(), u"p19"_s, u"19  Pôžičky"_s);
    set(s.year->stlpec(), u"v39"_s, u"39  Pôžičky"_s);
    for (Table *t : {&s.year->obr(), &s.year->tlac()}) {
        set(*t, u"p19"_s, u"Pôžičky"_s);
        set(*t, u"v39"_s, u"Pôžičky"_s);
    }
}

} // namespace

void runCodeTableUpgrades(Session &s)
{
    // A step changes the code table and re-codes the journal from what they hold: on a table
    // that does not read whole it would build on what is missing. Such a table is named as
    // damaged when the year opens (its values are read then, and a table where one fails is
    // marked) and stays as it is.
    if (!s.year->nast().problems().isEmpty() || !s.year->omra().problems().isEmpty())
        return;
    const int year = s.year->year();
    CodeLadderData d = readLadderData(*s.year, false);
    // A table without a version record (damaged, or made by hand) would otherwise run every step
    // at every opening: it gets one at the level before the first step and climbs once.
    const bool hasVersionRecord = std::any_of(d.codes.begin(), d.codes.end(), [](const CodeRecord &r) { return r.isVersionRecord(); });
    if (!hasVersionRecord) {
        CodeRecord v;
        v.kod = u"    "_s;
        v.min = kFirstCodeTableLevel;
        d.codes.insert(d.codes.begin(), v);
    }
    bool pendingVersionRecord = !hasVersionRecord;

    const auto runs = [&](const store::CodeStep &step) { return store::stepRuns(step, store::codeTableVersion(d.codes), year); };
    // The journal's codes are read only when a step is to run.
    if (std::any_of(store::codeSteps().begin(), store::codeSteps().end(), runs))
        readJournalCodes(*s.year, d);
    for (const store::CodeStep &step : store::codeSteps()) {
        if (!runs(step))
            continue;
        if (step.number == 74) {
            store::prepareRenumbering(d);
            install(s, d, false);
            d = readLadderData(*s.year);
            pendingVersionRecord = false;
        }
        if (step.backup)
            backup(s);
        const bool journalChanged = store::applyCodeStep(step.number, d);
        if (step.number == 86)
            loanCaptions(s);
        store::setCodeTableVersion(d.codes, step.number);
        install(s, d, journalChanged);
        d = readLadderData(*s.year);
        pendingVersionRecord = false;
    }
    if (pendingVersionRecord)
        install(s, d, false);
}

} // namespace omra
