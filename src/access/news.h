// The news of the program's versions (the table verzia.DBF of the program folder): the items in
// the order of their versions, the news dialog that the version steps of start-up show, the
// news browser of the menu Pomôcky, and the registration invitation.
//
// The windows are Qt dialogs (access/gui/news_dialog.h); the desktop run installs them here, so
// that start-up, which has no widgets, can show them. Without windows installed (batch runs,
// tests) every item the news dialog would show is written as a status text
// "{version}  {headline}" and the invitation as the text "Registrácia: {address}".
#pragma once

#include <QList>
#include <algorithm>
#include <QString>
#include <functional>

namespace omra { struct Session; }
namespace omra::dbf { class Table; class Index; }

namespace omra::access {

struct NewsItem
{
    QString version;       // YYYY.NN
    QString code;          // kod2
    QString headline;      // popis1
    QString description;   // popis2, lines separated by '\n'
};

// The live items of the news table in the order of the index on verzia (items of one version
// in the order they are stored).
QList<NewsItem> newsItems(const dbf::Table &verzia, const dbf::Index &byVersion);
// The news of the open session's table (empty when the program folder has none).
QList<NewsItem> newsItems(const Session &s);

// Where the news of versions after `version` begins: the first item of the first version
// greater than `version`; -1 when there is none.
int firstNewsAfter(const QList<NewsItem> &items, const QString &version);
// The first item of `version`, or of the next greater version when it has none; -1 when none.
int firstNewsOf(const QList<NewsItem> &items, const QString &version);

// The position in the news browser: first, next, previous, last. next() at the last item and
// previous() at the first stay and return the text to show ("POSLEDNÝ ZÁZNAM", "PRVÝ ZÁZNAM").
class NewsCursor
{
public:
    explicit NewsCursor(int count, int at = 0) : m_count(count), m_at(count > 0 ? std::clamp(at, 0, count - 1) : -1) {}
    int at() const { return m_at; }
    void first() { m_at = m_count > 0 ? 0 : -1; }
    void last() { m_at = m_count - 1; }
    QString next();
    QString previous();

private:
    int m_count;
    int m_at;
};

struct NewsWindows
{
    // Shows items[from] and, at each OK, the next one up to the end of `items`; returns the
    // position of the item shown last.
    std::function<int(const QList<NewsItem> &items, int from)> newsDialog;
    std::function<void(const QList<NewsItem> &items)> newsBrowser;
    // The invitation to register; its button opens `address` in the browser.
    std::function<void(const QString &address)> registration;
};

// Installs the windows for the run (returns the ones replaced).
NewsWindows setNewsWindows(NewsWindows windows);

// The news dialog from items[from] to the end of `items` (the caller passes the items of a
// limit, e.g. those of one group code). Returns the position shown last (-1 when `from` is not
// an item: nothing is shown).
int showNewsDialog(Session &s, const QList<NewsItem> &items, int from);
// A run without a window (a batch command) leaves the news for the window: the news dialog then
// shows nothing, and the version it would have started from is kept in the program folder
// (omrauser.ini) until a run with the windows shows it (showNewsLeftForTheWindow).
void leaveNewsForTheWindow(bool leave);
// With the windows installed: the news a run without them left, from the item it would have
// shown first to the end; then they are no longer kept.
void showNewsLeftForTheWindow(Session &s);
// The news browser over every item, opened on the newest one.
void showNewsBrowser(Session &s);
// The invitation to register; the address is the installation's setting "registracia".
void showRegistrationInvitation(Session &s);

} // namespace omra::access
