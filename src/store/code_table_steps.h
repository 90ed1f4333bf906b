// The steps that bring an older year's code table to the current level, on the table's rows and
// the journal's codes held in memory: statement rows, interim types, collection and loan codes and
// names, the renumbering of collections and contributions with the journal re-coded through it.
// Writing the result and the backups before a step are the year opening's.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace omra::store {

// One row of a code table. `rec` is its record in the stored table, -1 for a row a step added.
struct CodeRecord
{
    int rec = -1;
    QString kod, stl, typ, nazov;
    int min = 0;
    bool zdan = false;
    QString ord;
    bool del = false;
    QString kod_;
    bool isVersionRecord() const { return kod.trimmed().isEmpty(); }
    bool operator==(const CodeRecord &) const = default;
};

// The code of one journal line, its code before a renumbering and its date.
struct JournalCode
{
    QString stlp, stlp_;
    QDate datum;
};

// The code table and the journal's codes that the steps work on.
struct CodeLadderData
{
    std::vector<CodeRecord> codes;     // in stored record order
    std::vector<JournalCode> journal;  // in stored record order
    bool hasKodField = true;           // the table has the field kod_
};

struct CodeStep
{
    int number;
    int fromYear;   // 0: every year
    bool backup;    // the unchanged journal and code table are copied away first
};

// The steps in the order they run: 72, 73, 74, 75, 76, 81, 82, 83, 84, 85, 86.
const QList<CodeStep> &codeSteps();

// Whether a step runs on a table of `version` in `year`.
bool stepRuns(const CodeStep &step, int version, int year);

// The version of the table (min of its version record), 0 when it has none.
int codeTableVersion(const std::vector<CodeRecord> &codes);
// Writes `version` into the version record.
void setCodeTableVersion(std::vector<CodeRecord> &codes, int version);

// Step 74 begins with the field kod_ and the statement rows; its backup follows, then the rest.
void prepareRenumbering(CodeLadderData &d);
// The step's changes (for 74 the part after its backup). Returns true when the journal changed.
bool applyCodeStep(int number, CodeLadderData &d);

} // namespace omra::store
