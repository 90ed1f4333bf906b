#include "session/change_recording.h"

#include "session/session.h"
#include "store/year_catalogue.h"

#include <QTime>

namespace omra {

store::ChangeAuthor changeAuthor(const Session &s)
{
    store::ChangeAuthor a;
    a.who = s.state.name1.trimmed().isEmpty() ? QStringLiteral("(-)") : s.state.name1.trimmed();
    a.date = s.today();
    a.time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    return a;
}

void recordChanges(Session &s, const QList<store::ChangeEntry> &entries, const QString &identity,
                   const std::function<void()> &commit)
{
    if (!s.historyKey || !s.year || entries.isEmpty()) {
        commit();
        return;
    }
    store::ChangeHistory h(s.folder, s.year->year(), s.historyKey());
    h.record(entries, changeAuthor(s), identity, commit);
}

namespace {

void recordChangesIn(Session &s, int year, const QList<store::ChangeEntry> &entries, const QString &identity,
                     const std::function<void()> &commit)
{
    if (!s.historyKey || year <= 0 || entries.isEmpty()) {
        commit();
        return;
    }
    store::ChangeHistory h(s.folder, year, s.historyKey());
    h.record(entries, changeAuthor(s), identity, commit);
}

} // namespace

int sharedHistoryYear(const Session &s)
{
    if (!s.year)
        return 0;
    if (s.year->year() != store::ProgramFolder::kSampleYear)
        return s.year->year();
    QList<int> years = store::yearCatalogue(s.folder);
    years.removeAll(store::ProgramFolder::kSampleYear);
    return years.isEmpty() ? 0 : years.last();
}

ChangeRecorder sharedChangeRecorder(Session &s)
{
    return [&s](const QList<store::ChangeEntry> &e, const QString &identity, const std::function<void()> &commit) {
        recordChangesIn(s, sharedHistoryYear(s), e, identity, commit);
    };
}

ChangeRecorder changeRecorder(Session &s)
{
    return [&s](const QList<store::ChangeEntry> &e, const QString &identity, const std::function<void()> &commit) {
        recordChanges(s, e, identity, commit);
    };
}

void commitRecorded(Session &s, dbf::Table &t, const QString &action)
{
    QList<store::ChangeEntry> entries;
    if (s.historyKey && s.year)
        for (const store::ChangeEntry &e : store::pendingChanges(t, action, action, {}))
            if (!e.before.isEmpty() || !e.after.isEmpty())
                entries.append(e);
    if (entries.isEmpty()) {
        t.commitAll();
        return;
    }
    recordChangesIn(s, sharedHistoryYear(s), entries, store::tableIdentity(t), [&t] { t.commitAll(); });
}

void recordStagedChanges(Session &s, int year, const QList<store::ChangeEntry> &entries, const std::function<void()> &commit)
{
    if (!s.historyKey || entries.isEmpty()) {
        commit();
        return;
    }
    store::ChangeHistory h(s.folder, year, s.historyKey());
    h.appendPending(entries, changeAuthor(s), {});
    commit();
    h.confirm();
}

void settleChanges(Session &s, int year)
{
    if (!s.historyKey)
        return;
    store::ChangeHistory h(s.folder, year, s.historyKey());
    h.settle();
}

} // namespace omra
