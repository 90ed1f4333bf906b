// Deleting and inserting journal lines, sorting the journal by date or line number, and
// renumbering line and document numbers. Each operation asks its questions through the UI
// port, takes the journal-only backup before it rewrites anything, and rewrites the journal
// file in one step, so a crash leaves either the old journal or the new one.
#pragma once

#include "platform/dbf/table.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace omra {
struct Session;
}

namespace omra::journal {

// Menu operations on the open year's journal. Each leaves a current line as the menu expects
// (see the .cpp); the caller redisplays the journal screen afterwards.
void deleteCurrentLine(Session &s);
void insertBlankLine(Session &s);
void sortByDate(Session &s);
void sortByLineNumber(Session &s);
void renumberLines(Session &s);
void renumberRegisterDocuments(Session &s);
void renumberEverything(Session &s);
// F9: the two above in turn, each with its question; `between` runs after the sort (the screen
// shows its result before the second question).
void sortByDateAndRenumber(Session &s, const std::function<void()> &between = {});

// The pieces, over any journal table.
// Live records in ascending date (empty date first) / line number; equal keys keep their order.
std::vector<int> orderByDate(const dbf::Table &journal);
std::vector<int> orderByLineNumber(const dbf::Table &journal);
// Line numbers n, n + 1, ... in journal order, n being `from` or else the first line's number.
void numberLines(dbf::Table &journal, std::optional<int64_t> from = std::nullopt);
// The number of the first live line when the lines come in `order` (every record when empty),
// and whether numbering the live lines on from it fits the line number field.
struct LineNumbering
{
    int64_t first = 0;   // the first live line's number
    int64_t lines = 0;   // live lines
    int64_t max = 0;     // the largest number the field holds
    bool fits() const { return lines == 0 || first + lines - 1 <= max; }
};
LineNumbering lineNumbering(const dbf::Table &journal, const std::vector<int> &order = {});
// Document numbers by each register's numbering mode (`cd` of `registers`): 1 consecutive from
// the register's first line's number, 2 the month of the date, 0 unchanged. With `onlyRegister`
// set, only that register's lines. Lines of a blank or unknown register are left alone.
void numberDocuments(dbf::Table &journal, const dbf::Table &registers, const QString &onlyRegister = {});

} // namespace omra::journal
