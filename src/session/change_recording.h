// Changes of the open year's tables that go into its history of changes (see
// store/change_history.h): the session says who, when and with which key.
#pragma once

#include "store/change_history.h"

#include <functional>

namespace omra {

struct Session;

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

// Settles the open year's pending history entries (at the opening of the year).
void settleChanges(Session &s, int year);

} // namespace omra
