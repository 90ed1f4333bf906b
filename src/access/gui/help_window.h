// The help window: the contents and a search on the left, the topic on the right, links between
// topics followed inside the window.
#pragma once

#include "access/help_book.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace omra { struct Session; }

namespace omra::access::gui {

class HelpWindow : public QDialog
{
public:
    HelpWindow(HelpBook book, const dbf::Table *codes, QWidget *parent = nullptr);
    void showTopic(const QString &id);
    QString currentTopic() const { return m_current; }
    QTextBrowser *browser() const { return m_browser; }

private:
    void fillList(const QStringList &ids);
    HelpBook m_book;
    const dbf::Table *m_codes;
    QString m_current;
    QStringList m_history;
    QLineEdit *m_search;
    QListWidget *m_list;
    QTextBrowser *m_browser;
};

// Shows the help at `topic` (empty: the contents) over `parent`, modally: the main menu is
// disabled while it is up (`q` is set, and put back as it was when the window closes).
void runHelp(Session &s, const QString &topic, QWidget *parent);

} // namespace omra::access::gui
