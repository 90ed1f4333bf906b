#include "access/help_book.h"

#include "platform/dbf/table.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

namespace {

// Returns the value of a comment such as <!-- poradie: 20 -->, here "20", or an empty string when
// there is none. The value has to stand on one line, because the dot does not match a line break.
QString comment(const QString &text, const QString &key)
{
    const QRegularExpression re(u"<!--\\s*"_s + QRegularExpression::escape(key) + u"\\s*:\\s*(.*?)\\s*-->"_s);
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// For search: lower case without diacritics.
QString plain(const QString &s)
{
    // Decomposition splits a letter such as "č" into "c" and a combining mark, and the marks are
    // then dropped: "Peňažný" becomes "penazny". The query and the text must both pass through
    // here to match.
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    return out;
}

// The stem of a folded word for search: a Slovak case or number ending cut off, so that
// "zbierky", "zbierok" and "zbierka" meet in "zbier"/"zbierk". The stem keeps three letters at
// least; a shorter word is its own stem.
QString stem(const QString &word)
{
    static const char16_t *const endings[] = {
        u"iami", u"iach", u"ovia", u"ovi", u"ami", u"ach", u"ych", u"ymi", u"ich", u"imi", u"och", u"iam", u"ov", u"om",
        u"ou", u"ej", u"ie", u"ia", u"iu", u"ii", u"ho", u"mu", u"ym", u"im", u"mi", u"a", u"e", u"i", u"o", u"u", u"y"};
    for (const char16_t *e : endings) {
        const QString ending = QString::fromUtf16(e);
        if (word.size() - ending.size() >= 3 && word.endsWith(ending))
            return word.chopped(ending.size());
    }
    return word;
}

// The stems of a folded word: its stem, and for a word that ends in a vowel between two
// consonants that the other forms drop ("zbierok" of "zbierka", "účet" of "účtu") the word without
// that vowel as well.
QStringList stems(const QString &word)
{
    QStringList out{stem(word)};
    static const QRegularExpression mobile(u"^(.+[^aeiouy])(?:ie|o|e)([^aeiouy])$"_s);
    if (const auto m = mobile.match(word); m.hasMatch())
        out.append(m.captured(1) + m.captured(2));
    return out;
}

// The folded words of a text (letters and digits).
QStringList words(const QString &folded)
{
    static const QRegularExpression separators(u"[^\\p{L}\\p{N}]+"_s);
    return folded.split(separators, Qt::SkipEmptyParts);
}

QString stripTags(const QString &html)
{
    // Tags become spaces so that words in neighbouring cells do not run together. The comments
    // holding order and window titles go the same way, so search does not find them.
    static const QRegularExpression tags(u"<[^>]*>"_s);
    QString t = html;
    t.replace(tags, u" "_s);
    return t;
}

QString escaped(const QString &s) { return s.toHtmlEscaped(); }

} // namespace

HelpBook HelpBook::load(const QString &folder)
{
    HelpBook book;
    book.m_folder = folder;
    const QDir dir(folder);
    for (const QString &f : dir.entryList({u"*.html"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        HelpTopic t;
        t.id = f.chopped(5);
        t.html = text;
        t.order = comment(text, u"poradie"_s).toInt();
        for (const QString &w : comment(text, u"okná"_s).split(u';', Qt::SkipEmptyParts))
            t.windows.append(w.trimmed());
        static const QRegularExpression h1(u"<h1>(.*?)</h1>"_s, QRegularExpression::DotMatchesEverythingOption);
        const auto m = h1.match(text);
        t.title = m.hasMatch() ? stripTags(m.captured(1)).simplified() : t.id;
        book.add(std::move(t));
    }
    return book;
}

void HelpBook::add(HelpTopic topic)
{
    // Keeps m_topics sorted by order. The upper bound places a topic after those of equal order,
    // so files with the same number stay in the name order in which load reads them.
    auto at = std::upper_bound(m_topics.begin(), m_topics.end(), topic.order,
                               [](int order, const HelpTopic &t) { return order < t.order; });
    m_topics.insert(at, std::move(topic));
}

// The contents id counts as present although no topic needs to carry it, because page builds that
// page itself.
bool HelpBook::has(const QString &id) const
{
    return id == QString::fromUtf16(kContentsTopic)
           || std::any_of(m_topics.begin(), m_topics.end(), [&](const HelpTopic &t) { return t.id == id; });
}

// An id without a topic, the contents id among them, gets the title of the contents.
QString HelpBook::title(const QString &id) const
{
    for (const HelpTopic &t : m_topics)
        if (t.id == id)
            return t.title;
    return u"Obsah"_s;
}

QString HelpBook::contentsPage() const
{
    QString html = u"<h1>Pomoc k programu OMRA</h1>\n<p>Vyberte tému. Kláves F1 v okne programu ukáže tému, "
                   u"ktorá k oknu patrí.</p>\n<ul>\n"_s;
    for (const HelpTopic &t : m_topics)
        html += u"<li><a href=\"%1\">%2</a></li>\n"_s.arg(t.id, escaped(t.title));
    return html + u"</ul>\n"_s;
}

QString HelpBook::page(const QString &id, const dbf::Table *codes) const
{
    for (const HelpTopic &t : m_topics) {
        if (t.id != id)
            continue;
        QString html = t.html;
        // The placeholder is filled at each display, so the table shows the codes of the year open
        // at that moment.
        if (html.contains(u"<!-- kódy -->"_s))
            html.replace(u"<!-- kódy -->"_s, codes ? codesTable(*codes)
                                                   : u"<p><i>Kódy sa ukážu, keď je otvorený rok.</i></p>"_s);
        return html;
    }
    return contentsPage();
}

QString HelpBook::topicForWindow(const QString &windowTitle) const
{
    // The longest beginning wins: "Zbierky - prehľad odoslania" is not "Zbierky".
    QString id;
    qsizetype best = 0;
    for (const HelpTopic &t : m_topics)
        for (const QString &w : t.windows)
            if (w.size() > best && windowTitle.startsWith(w)) {
                id = t.id;
                best = w.size();
            }
    return id;
}

QStringList HelpBook::search(const QString &query) const
{
    // A word of the query is found in a word of the text that begins with its stem, or has the
    // same stem ("zaloha" finds "zálohy", "zbierky" finds "zbierka").
    QList<QStringList> queryStems;
    for (const QString &w : words(plain(query)))
        queryStems.append(stems(w));
    QStringList out;
    if (queryStems.isEmpty())
        return out;
    for (const HelpTopic &t : m_topics) {
        QSet<QString> textStems;
        const QStringList text = words(plain(t.title + u' ' + stripTags(t.html)));
        for (const QString &w : text)
            for (const QString &s : stems(w))
                textStems.insert(s);
        const auto found = [&](const QString &s) {
            return textStems.contains(s)
                   || std::any_of(text.begin(), text.end(), [&](const QString &w) { return w.startsWith(s); });
        };
        if (std::all_of(queryStems.begin(), queryStems.end(),
                        [&](const QStringList &forms) { return std::any_of(forms.begin(), forms.end(), found); }))
            out.append(t.id);
    }
    return out;
}

QStringList HelpBook::links(const QString &id) const
{
    // Sees only links whose href comes first in the tag and stands in double quotes.
    static const QRegularExpression href(u"<a\\s+href=\"([^\"]*)\""_s);
    QStringList out;
    for (const HelpTopic &t : m_topics)
        if (t.id == id)
            for (auto it = href.globalMatch(t.html); it.hasNext();)
                out.append(it.next().captured(1));
    return out;
}

QString HelpBook::codesTable(const dbf::Table &codes)
{
    // A field the table does not have reads as empty, so its column stays blank.
    auto text = [&](int r, const char16_t *f) {
        return codes.hasField(QString::fromUtf16(f)) ? codes.text(r, QString::fromUtf16(f)).trimmed() : QString();
    };
    QString html = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
                   u"<tr><th>Kód</th><th>Názov pohybu</th><th>Stĺpec</th><th>Druh</th><th>Riadok výkazu PV</th>"
                   u"<th>Daňový</th><th>Ročný výkaz</th></tr>\n"_s;
    // Codes are compared as text, not as numbers, so "100" comes before "20".
    std::vector<int> rows = codes.sortedRecords([&](int a, int b) { return text(a, u"kod") < text(b, u"kod"); });
    for (int r : rows) {
        const QString kod = text(r, u"kod");
        if (kod.isEmpty())
            continue;   // the version record
        const QString typ = text(r, u"typ");
        const qint64 min = codes.hasField(u"min"_s) ? codes.integer(r, u"min"_s) : 0;
        const bool zdan = codes.hasField(u"zdan"_s) && codes.logical(r, u"zdan"_s);
        const bool column = kod.endsWith(u"00"_s);
        // All seven values are filled in by one call, so a "%1" inside a name is not taken for a
        // placeholder. Codes ending in "00" are set in bold.
        html += u"<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>\n"_s.arg(
            column ? u"<b>"_s + escaped(kod) + u"</b>"_s : escaped(kod), escaped(text(r, u"nazov")), escaped(text(r, u"stl")),
            typ == u"P"_s ? u"príjem"_s : typ == u"V"_s ? u"výdaj"_s : escaped(typ), min > 0 ? QString::number(min) : QString(),
            zdan ? u"áno"_s : QString(), escaped(text(r, u"ord")));
    }
    return html + u"</table>\n"_s;
}

QString helpFolder(const Session &s) { return s.folder.path(QString::fromUtf16(kHelpFolder)); }

} // namespace omra::access
