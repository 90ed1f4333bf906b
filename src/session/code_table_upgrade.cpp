// The ladder on the open year: every step is worked out on the rows in memory, and the result is
// written once into staged copies of the code table (and of the journal when a step re-codes
// lines), which then take the place of both tables at once with the new version in the version
// record. The ladder is thus either done or not done at all, whatever moment the program is
// stopped at. A step that asks for a backup gets the tables as they were just before it: the
// copies in the backup folder are brought to that state from memory.
#include "session/code_table_upgrade.h"

#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "session/change_recording.h"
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

// Who changed the tables in their history: the program's own upgrade of the codes.
const QString kLadderAction = u"úprava kódov"_s;

QString textOf(const Table &t, int rec, const QString &field)
{
    return t.hasField(field) ? t.text(rec, field) : QString();
}

void readJournalCodes(const Table &j, CodeLadderData &d)
{
    d.journal.clear();
    d.journal.reserve(size_t(j.recordCount()));
    const int stlp = j.requireField(u"stlp"_s), saved = j.fieldIndex(u"stlp_"_s), datum = j.requireField(u"datum"_s);
    for (int r = 0; r < j.recordCount(); ++r)
        d.journal.push_back({j.text(r, stlp), saved >= 0 ? j.text(r, saved) : QString(), j.date(r, datum)});
}

CodeLadderData readCodes(const Table &c)
{
    CodeLadderData d;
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
    return d;
}

// What the tables would hold after a step's rows were written and read back: the step works on
// that, as if each step were stored on its own. New rows take the next records in their order,
// texts lose their trailing blanks, fields a table lacks read empty, and the journal keeps its
// stored codes when the step did not re-code it.
struct Settled
{
    int records;                           // records of the code table as stored so far
    QStringList fields;                    // the code table's fields (lower case)
    std::vector<store::JournalCode> journal;   // the journal's codes as stored so far
};

QString trimmed(const QString &s) { return dbf::trimRight(s); }

void settle(CodeLadderData &d, Settled &st, bool journalChanged)
{
    for (CodeRecord &r : d.codes)
        if (r.rec < 0)
            r.rec = st.records++;
    std::stable_sort(d.codes.begin(), d.codes.end(), [](const CodeRecord &a, const CodeRecord &b) { return a.rec < b.rec; });
    if (d.hasKodField && !st.fields.contains(u"kod_"_s))
        st.fields.append(u"kod_"_s);
    const auto has = [&](const char16_t *f) { return st.fields.contains(QString::fromUtf16(f)); };
    for (CodeRecord &r : d.codes) {
        r.kod = trimmed(r.kod);
        r.stl = has(u"stl") ? trimmed(r.stl) : QString();
        r.typ = has(u"typ") ? trimmed(r.typ) : QString();
        r.nazov = has(u"nazov") ? trimmed(r.nazov) : QString();
        r.min = has(u"min") ? r.min : 0;
        r.zdan = has(u"zdan") && r.zdan;
        r.ord = has(u"ord") ? trimmed(r.ord) : QString();
        r.del = has(u"del") && r.del;
        r.kod_ = has(u"kod_") ? trimmed(r.kod_) : QString();
    }
    d.hasKodField = has(u"kod_");
    if (!journalChanged) {
        d.journal = st.journal;
        return;
    }
    for (store::JournalCode &j : d.journal) {
        j.stlp = trimmed(j.stlp);
        j.stlp_ = trimmed(j.stlp_);
    }
    st.journal = d.journal;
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
        const bool added = row.rec < 0 || row.rec >= t->recordCount();
        const int r = added ? t->appendBlank() : row.rec;
        text(r, u"kod"_s, row.kod);
        text(r, u"stl"_s, row.stl);
        text(r, u"typ"_s, row.typ);
        text(r, u"nazov"_s, row.nazov);
        if (t->hasField(u"min"_s) && (t->integer(r, u"min"_s) != row.min || added))
            t->setInteger(r, u"min"_s, row.min);
        if (t->hasField(u"zdan"_s) && (t->logical(r, u"zdan"_s) != row.zdan || added))
            t->setLogical(r, u"zdan"_s, row.zdan);
        text(r, u"ord"_s, row.ord);
        if (t->hasField(u"del"_s) && (t->logical(r, u"del"_s) != row.del || added))
            t->setLogical(r, u"del"_s, row.del);
        text(r, u"kod_"_s, row.kod_);
    }
    t->commitAll();
}

// The journal's codes in one pass and one write.
void writeJournal(const QString &path, const std::vector<store::JournalCode> &journal)
{
    auto t = Table::open(path);
    if (!t->hasField(u"stlp_"_s))
        t->alter({dbf::FieldChange::add(dbf::FieldDef::text(u"stlp_"_s, 4))});
    const int stlp = t->requireField(u"stlp"_s), saved = t->requireField(u"stlp_"_s);
    for (int r = 0; r < t->recordCount() && r < int(journal.size()); ++r) {
        if (t->text(r, stlp) != journal[size_t(r)].stlp)
            t->setText(r, stlp, journal[size_t(r)].stlp);
        if (t->text(r, saved) != journal[size_t(r)].stlp_)
            t->setText(r, saved, journal[size_t(r)].stlp_);
    }
    t->commitAll();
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
        writeJournal(store::stagedPath(journal), d.journal);
        tables.append(journal);
    }
    // Every re-coded line and every changed code goes into the year's history with the fields
    // it changed, pending before the staged tables are committed.
    QList<store::ChangeEntry> entries;
    if (s.historyKey) {
        entries = store::tableChanges(y.nast(), *Table::open(store::stagedPath(codes), Table::Mode::ReadOnly),
                                      kLadderAction, kLadderAction, {}, u"kod"_s);
        if (journalChanged)
            entries += store::tableChanges(y.omra(), *Table::open(store::stagedPath(journal), Table::Mode::ReadOnly),
                                           kLadderAction, kLadderAction);
    }
    recordStagedChanges(s, y.year(), entries, [&] {
        store::commitStaged(s.folder, y.year(), tables);
        y.reopenOmra([&] { y.reopenNast([&] { store::finishStagedTables(s.folder, y.year()); }); });
    });
}

// The tables as they are in memory copied away: the stored ones, brought to `d` where a step
// before changed them.
void backup(Session &s, const CodeLadderData &d, bool codesChanged, bool journalChanged)
{
    store::OpenYear &y = *s.year;
    store::CopiesChange change;
    if (codesChanged || journalChanged)
        change = [&](const QString &codesCopy, const QString &journalCopy) {
            if (codesChanged)
                writeCodes(codesCopy, d);
            if (journalChanged)
                writeJournal(journalCopy, d.journal);
        };
    store::backupBeforeCodeUpgrade(s.folder, y.omra().path(), y.nast().path(), *s.ui, s.today(), change);
}

// The loan captions of the columns 19 and 39.
void loanCaptions(Session &s)
{
    const auto set = [](Table &t, const QString &field, const QString &value) {
        if (!t.isReadOnly() && t.recordCount() > 0 && t.hasField(field) && t.text(0, field) != value)
            t.setText(0, field, value);
    };
    set(s.year->stlpec(), u"p19"_s, u"19  Pôžičky"_s);
    set(s.year->stlpec(), u"v39"_s, u"39  Pôžičky"_s);
    for (Table *t : {&s.year->obr(), &s.year->tlac()}) {
        set(*t, u"p19"_s, u"Pôžičky"_s);
        set(*t, u"v39"_s, u"Pôžičky"_s);
    }
    for (Table *t : {&s.year->stlpec(), &s.year->obr(), &s.year->tlac()})
        if (t->hasPendingEdits())
            commitRecorded(s, *t, kLadderAction);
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
    const Table &codes = s.year->nast();
    CodeLadderData d = readCodes(codes);
    // A table without a version record (damaged, or made by hand) would otherwise run every step
    // at every opening: it gets one at the level before the first step and climbs once.
    const bool hasVersionRecord = std::any_of(d.codes.begin(), d.codes.end(), [](const CodeRecord &r) { return r.isVersionRecord(); });
    if (!hasVersionRecord) {
        CodeRecord v;
        v.kod = u"    "_s;
        v.min = kFirstCodeTableLevel;
        d.codes.insert(d.codes.begin(), v);
    }
    const auto runs = [&](const store::CodeStep &step) { return store::stepRuns(step, store::codeTableVersion(d.codes), year); };
    if (!std::any_of(store::codeSteps().begin(), store::codeSteps().end(), runs)) {
        if (!hasVersionRecord)
            install(s, d, false);
        return;
    }
    // The journal's codes are read only when a step is to run.
    readJournalCodes(s.year->omra(), d);
    Settled st{codes.recordCount(), {}, d.journal};
    for (const dbf::FieldDef &f : codes.fields())
        st.fields.append(f.name.toLower());
    bool codesChanged = !hasVersionRecord, journalChanged = false;
    // Not to be stopped: the year opens only over an upgraded table.
    const int steps = int(std::count_if(store::codeSteps().begin(), store::codeSteps().end(), runs));
    ui::Progress progress(*s.ui, u"Číselník roka %1 sa upravuje na novú verziu programu"_s.arg(year), steps + 1);
    int done = 0;
    for (const store::CodeStep &step : store::codeSteps()) {
        if (!runs(step))
            continue;
        progress.step(done++);
        if (step.number == 74) {
            store::prepareRenumbering(d);
            settle(d, st, false);
            codesChanged = true;
        }
        if (step.backup)
            backup(s, d, codesChanged, journalChanged);
        const bool recoded = store::applyCodeStep(step.number, d);
        if (step.number == 86)
            loanCaptions(s);
        store::setCodeTableVersion(d.codes, step.number);
        settle(d, st, recoded);
        codesChanged = true;
        journalChanged = journalChanged || recoded;
    }
    progress.step(done);
    install(s, d, journalChanged);
}

} // namespace omra
