// The program's help: topics written in Slovak for the treasurer, one HTML file per topic in the
// folder "omrahelp" of the program folder (sources in data/help). A topic file starts with
// comment lines that the reader uses:
//   <!-- poradie: 30 -->                          its place in the contents
//   <!-- okná: Identifikačné údaje; Nastavenia --> the windows whose F1 opens it (the start of
//                                                  their title)
// then "<h1>Title</h1>" and the text. Links between topics are <a href="topic">, the topic being
// the file name without ".html". The topic "Index" is completed with every movement code of the
// open year's code table where its text has <!-- kódy -->; the contents are made from the titles.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace omra { struct Session; }
namespace omra::dbf { class Table; }

namespace omra::access {

inline constexpr char16_t kHelpFolder[] = u"omrahelp";
inline constexpr char16_t kContentsTopic[] = u"obsah";

struct HelpTopic
{
    QString id;
    QString title;
    QString html;          // the body, with its <h1>
    int order = 0;
    QStringList windows;   // title beginnings of the windows whose F1 opens the topic
};

class HelpBook
{
public:
    static HelpBook load(const QString &folder);
    void add(HelpTopic topic);   // keeps the topics in the order of the contents

    const QList<HelpTopic> &topics() const { return m_topics; }
    // The folder the topics were read from; their pictures (<img src="dennik.png">) are there.
    const QString &folder() const { return m_folder; }
    bool has(const QString &id) const;
    QString title(const QString &id) const;

    // The page of a topic ready to show; "obsah" (or an empty or unknown id) is the contents.
    // `codes` is the open year's code table for the topic "Index" (null: the codes are left out
    // with a note).
    QString page(const QString &id, const dbf::Table *codes = nullptr) const;
    QString contentsPage() const;
    // The topic F1 opens over a window with this title (the topic that declares the longest
    // beginning of it); empty when none is declared.
    QString topicForWindow(const QString &windowTitle) const;
    // The topics whose title or text holds every word of `query` in some form of it (letter case
    // and diacritics do not count, nor a Slovak ending: "zbierky" finds "zbierka", a beginning
    // finds the whole word), in the order of the contents.
    QStringList search(const QString &query) const;
    // The targets of the links in a topic's text.
    QStringList links(const QString &id) const;

    // The table of movement codes for the topic "Index".
    static QString codesTable(const dbf::Table &codes);

private:
    QList<HelpTopic> m_topics;
    QString m_folder;
};

// The folder of the help in the program folder of the session.
QString helpFolder(const Session &s);

} // namespace omra::access
