// The figures of one year as plain values, read once from the open tables: the journal lines,
// the code rows, the registers and the statement data records. The statement computations work
// on these and never on a table, so that they can be run, tested and timed without a window and
// without moving the journal.
#pragma once

#include "journal/line_rules.h"
#include "platform/core/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace omra::dbf {
class Table;
}
namespace omra::store {
class OpenYear;
}

namespace omra::statements {

// One journal line (a line marked deleted is not read).
struct JournalLine
{
    QString stlp;                    // movement code
    QString popis;                   // description, without trailing blanks
    QDate datum;
    Money pokl_p, pokl_v, ucet_p, ucet_v;
    Money prieb_v, prieb_p;          // interim columns 11 and 12
    std::array<Money, 12> p{};       // p13 ... p24
    std::array<Money, 19> v{};       // v25 ... v43

    Money income(int column) const { return p[size_t(column - 13)]; }    // 13 ... 24
    Money expense(int column) const { return v[size_t(column - 25)]; }   // 25 ... 43
    // The group of the code: its first two characters, the column it books into.
    QStringView group() const { return QStringView(stlp).left(2); }
};

// One row of the code table, in stored order (the version record included).
struct CodeRow
{
    QString kod, stl, typ;
    QString nazov;                   // without trailing blanks
    int min = 0;
    bool zdan = false;
    QString ord;                     // the statement-row mark, two characters or blank
    QStringView group() const { return QStringView(kod).left(2); }
    bool isVersionRecord() const { return kod.trimmed().isEmpty(); }
};

// One cash register or bank account.
struct RegisterRow
{
    QString naz;
    Money poc_zost;
};

// One record of the statement data table.
struct StatementRecord
{
    int rok = 0;
    QString mena;
    Money dan;
    bool mz_ = false;                // "z min. roka"
    std::array<Money, 10> ma{}, mb{};   // m1a ... m10a, m1b ... m10b
    std::array<Money, 4> za{}, zb{};    // z1a ... z4a, z1b ... z4b
    Money c1a, c1b, c2a, c2b, c6a, c6b;
    std::array<Money, 4> da{}, db{};    // d1a ... d4a, d1b ... d4b
    Money d6a, d6b;
    Money g1a, g2a, g3a;
    std::array<Money, 4> k{};           // k1 ... k4
    std::array<QString, 4> kx;          // k1x ... k4x, without trailing blanks
    Money l1;
    bool l1_ = false;
};

std::vector<JournalLine> readJournal(const dbf::Table &omra);

// What the statements take from the journal, gathered line by line in stored order: the column
// and register totals, the sums of each code, and the few lines whose own text a statement
// names. A year of a million lines is summed in one pass over its table, with no copy of its
// lines.
struct JournalSummary
{
    // The sums of one code, and the date of the first of its lines.
    struct CodeSums
    {
        Money p14, p16, p19, v37, v39;
        QDate firstDate;
        bool seen = false;
    };
    // A line a statement names by its text: its code, its amount in the column of its group and
    // its description.
    struct NamedLine
    {
        QString stlp;
        Money amount;
        QString popis;
    };
    std::array<Money, 12> p{};       // p13 ... p24
    std::array<Money, 19> v{};       // v25 ... v43
    Money pokl_p, pokl_v, ucet_p, ucet_v;
    QHash<QString, CodeSums> byCode;
    // Each register's receipts, payments and last document over every line (blank codes left
    // out), as the registers' totals count them; filled when the summary is read from a table.
    QHash<QString, journal::RegisterTotals> byRegister;
    std::vector<NamedLine> subsidies;   // every line of group 16, in stored order
    std::vector<NamedLine> gifts;       // the first five lines of group 38

    void add(const JournalLine &line);
};

JournalSummary summarize(std::span<const JournalLine> journal);
// The summary of the journal's lines (a line marked deleted is not read), in one pass.
JournalSummary readJournalSummary(const dbf::Table &omra);
std::vector<CodeRow> readCodes(const dbf::Table &nast);
std::vector<RegisterRow> readRegisters(const dbf::Table &ucpok);
// The record of `year` (the first one not marked deleted), if the table has one. Fields an older
// table lacks read as zero.
std::optional<StatementRecord> readStatementRecord(const dbf::Table &vykaz, int year);

// The code-table version: the `min` of the version record (code of four blanks), 0 without one.
int codeTableVersion(std::span<const CodeRow> codes);

// Opening balances of the cash registers (codes beginning with "P") and of the bank accounts
// ("B"); registers of another letter count in neither.
Money openingCash(std::span<const RegisterRow> registers);
Money openingBank(std::span<const RegisterRow> registers);

} // namespace omra::statements
