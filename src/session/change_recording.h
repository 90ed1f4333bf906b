// Changes of the open year's tables that go into its history of changes (see
// store/change_history.h): the session says who, when and with which key.
#pragma once

#include "store/change_history.h"

#include <functional>

namespace omra {

struct Session;
namespace dbf {
class Table;
}

// Who (the logged-in name) and now.
store::ChangeAuthor changeAuthor(const Session &s);

// Records `entries` of the open year and runs `commit` as one unit; `identity` is the state the
// changed table has after `commit`. Without a history key only `commit` runs.
void recordChanges(Session &s, const QList<store::ChangeEntry> &entries, const QString &identity,
                   const std::function<void()> &commit);

// recordChanges of the session, for the code that changes a table without knowing the session.
using ChangeRecorder = std::function<void(const QList<store::ChangeEntry> &, const QString &identity,
                                          const std::function<void()> &commit)>;
ChangeRecorder changeRecorder(Session &s);

// The year whose history records a change of a shared table (the identification, the captions,
// the settings): the open year; while the sample year is open, the newest year of the data
// folder, whose books those tables belong to (0 when there is none: nothing is recorded).
int sharedHistoryYear(const Session &s);
// changeRecorder for the shared tables: into the history of sharedHistoryYear.
ChangeRecorder sharedChangeRecorder(Session &s);

// Commits every pending edit of `t` (a shared table) with an entry per changed record under
// `action` in the history of sharedHistoryYear.
void commitRecorded(Session &s, dbf::Table &t, const QString &action);

// A change that puts staged tables in place (store/staged_tables.h), in the history of `year`:
// the entries, each with its table's identity, are appended pending, then `commit` runs, then
// they are done. When `commit` throws they stay pending: the next opening of the year completes
// or drops the staged tables first and then settles them by what reached the files.
void recordStagedChanges(Session &s, int year, const QList<store::ChangeEntry> &entries, const std::function<void()> &commit);

// Settles the open year's pending history entries (at the opening of the year).
void settleChanges(Session &s, int year);

} // namespace omra
