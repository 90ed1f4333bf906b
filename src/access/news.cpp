#include "access/news.h"

#include "access/links.h"
#include "platform/dbf/table.h"
#include "session/session.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

QList<NewsItem> newsItems(const dbf::Table &t, const dbf::Index &byVersion)
{
    QList<NewsItem> out;
    // Only verzia is read without a test; a table lacking one of these fields gives items with
    // that text empty.
    const bool hasCode = t.hasField(u"kod2"_s), hasHead = t.hasField(u"popis1"_s), hasText = t.hasField(u"popis2"_s);
    for (int i = 0; i < byVersion.size(); ++i) {
        const int r = byVersion.recordAt(i);
        if (t.isDeleted(r))
            continue;
        out.append({t.text(r, u"verzia"_s).trimmed(), hasCode ? t.text(r, u"kod2"_s).trimmed() : QString(),
                    hasHead ? t.text(r, u"popis1"_s) : QString(), hasText ? t.text(r, u"popis2"_s) : QString()});
    }
    return out;
}

QList<NewsItem> newsItems(const Session &s)
{
    if (!s.year || !s.year->verzia())
        return {};
    return newsItems(*s.year->verzia(), s.year->newsIndex());
}

int firstNewsAfter(const QList<NewsItem> &items, const QString &version)
{
    // Versions compare as text, which works because YYYY.NN has a fixed width: "2023.09" comes
    // before "2023.10".
    for (int i = 0; i < items.size(); ++i)
        if (items[i].version > version)
            return i;
    return -1;
}

int firstNewsOf(const QList<NewsItem> &items, const QString &version)
{
    // With items 2023.01 and 2023.03, asking for 2023.02 gives position 1, and asking for 2023.04
    // gives -1.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].version >= version)
            return i;
    return -1;
}

QString NewsCursor::next()
{
    // An empty list has m_at -1 and m_count 0, so this test holds and the position stays -1.
    if (m_at + 1 >= m_count)
        return u"POSLEDNÝ ZÁZNAM"_s;
    ++m_at;
    return {};
}

QString NewsCursor::previous()
{
    if (m_at <= 0)
        return u"PRVÝ ZÁZNAM"_s;
    --m_at;
    return {};
}

namespace {
NewsWindows &windows()
{
    static NewsWindows w;
    return w;
}
} // namespace

NewsWindows setNewsWindows(NewsWindows w)
{
    NewsWindows old = std::move(windows());
    windows() = std::move(w);
    return old;
}

namespace {

bool &newsLeft()
{
    static bool leave = false;
    return leave;
}

const QString kNewsKey = u"novinky/od"_s;

QString userSettingsFile(const Session &s) { return s.folder.root() + u"/omrauser.ini"_s; }

} // namespace

void leaveNewsForTheWindow(bool leave) { newsLeft() = leave; }

void showNewsLeftForTheWindow(Session &s)
{
    if (!windows().newsDialog)
        return;
    QSettings settings(userSettingsFile(s), QSettings::IniFormat);
    const QString from = settings.value(kNewsKey).toString();
    if (from.isEmpty())
        return;
    settings.remove(kNewsKey);
    settings.sync();
    const QList<NewsItem> items = newsItems(s);
    showNewsDialog(s, items, firstNewsOf(items, from));
}

int showNewsDialog(Session &s, const QList<NewsItem> &items, int from)
{
    if (from < 0 || from >= items.size())
        return -1;
    if (windows().newsDialog)
        return windows().newsDialog(items, from);
    if (newsLeft()) {
        // The earliest version left wins: the window shows everything after it.
        QSettings settings(userSettingsFile(s), QSettings::IniFormat);
        const QString kept = settings.value(kNewsKey).toString();
        if (kept.isEmpty() || items[from].version < kept)
            settings.setValue(kNewsKey, items[from].version);
        settings.sync();
        s.ui->status(u"Novinky verzie %1 ukáže program pri najbližšom spustení s oknom."_s.arg(items.last().version), 0);
        return int(items.size()) - 1;
    }
    for (int i = from; i < items.size(); ++i)
        s.ui->status(items[i].version + u"  "_s + items[i].headline, 0);
    return int(items.size()) - 1;
}

void showNewsBrowser(Session &s)
{
    const QList<NewsItem> items = newsItems(s);
    if (windows().newsBrowser)
        windows().newsBrowser(items);
    else if (!items.isEmpty())
        s.ui->status(items.last().version + u"  "_s + items.last().headline, 0);
}

void showRegistrationInvitation(Session &s)
{
    // Through the same check as the menu's addresses: a web or e-mail address, nothing else.
    const QUrl url = Links::load(s.folder).url(u"help.registration"_s);
    const QString address = url.isValid() ? url.toString() : QString();
    if (windows().registration)
        windows().registration(address);
    else
        s.ui->status(u"Registrácia: "_s + address, 0);
}

} // namespace omra::access
