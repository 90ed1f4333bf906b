// The windows of the news: the news dialog of a new version, the news browser of the menu
// Pomôcky, the registration invitation; and opening a web or e-mail address.
#pragma once

#include "access/news.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace omra::access::gui {

// Both news windows: modal, without a close box.
class NewsWindow : public QDialog
{
public:
    enum class Kind { Dialog, Browser };
    NewsWindow(Kind kind, const QList<NewsItem> &items, int at, QWidget *parent = nullptr);
    int at() const { return m_cursor.at(); }
    QString transientText() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void showItem(int at);
    void flash(const QString &text);
    Kind m_kind;
    QList<NewsItem> m_items;
    NewsCursor m_cursor;
    QLineEdit *m_version;
    QLineEdit *m_headline;
    QPlainTextEdit *m_description;
    QLabel *m_transient;
    bool m_closing = false;
};

int runNewsDialog(const QList<NewsItem> &items, int from, QWidget *parent);
void runNewsBrowser(const QList<NewsItem> &items, QWidget *parent);

// The invitation to register, with a close box; its button opens `address` (grey when empty).
class RegistrationDialog : public QDialog
{
public:
    RegistrationDialog(const QString &address, QWidget *parent = nullptr);
};

void runRegistrationInvitation(const QString &address, QWidget *parent);

// The system's open action on a web address or a "mailto:" address; the outcome is not checked.
void openAddress(const QUrl &url);

} // namespace omra::access::gui
