#include "access/gui/news_dialog.h"

#include "access/links.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::access::gui {

namespace {
// CustomizeWindowHint switches off the default title bar controls, and only the title is then
// asked for, which leaves out the close box.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

NewsWindow::NewsWindow(Kind kind, const QList<NewsItem> &items, int at, QWidget *parent)
    : QDialog(parent, kNoCloseBox), m_kind(kind), m_items(items), m_cursor(int(items.size()), at)
{
    setWindowTitle(u"Novinky a vylepšenia"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(kind == Kind::Dialog ? u"Nová veria programu Vám ponúka:"_s
                                                    : u"Významnejšie zmeny a vylepšenia v jednotlivých verziách programu:"_s,
                               this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *grid = new QGridLayout;
    m_version = new QLineEdit(this);
    m_version->setReadOnly(true);
    // The field is limited to the width of a sample version text in the current font, so it
    // follows the font size.
    m_version->setMaximumWidth(m_version->fontMetrics().horizontalAdvance(u"2026.03WWW"_s));
    m_headline = new QLineEdit(this);
    m_headline->setReadOnly(true);
    m_description = new QPlainTextEdit(this);
    m_description->setReadOnly(true);
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(u"Verzia:"_s, this));
    versionRow->addWidget(m_version);
    versionRow->addStretch();
    grid->addLayout(versionRow, 0, 0);
    grid->addWidget(m_headline, 1, 0);
    grid->addWidget(m_description, 2, 0);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(kind == Kind::Dialog
                                     ? u"Novinky a vylepšenia zo starších verzii nájdete v menu  Pomôcky / Novinky a vylepšenia"_s
                                     : u"Novinky a vylepšenia v novej verzii sa ukážu automaticky pri prvom spustení novej verzie"_s,
                                 this));
    m_transient = new QLabel(this);
    m_transient->setAlignment(Qt::AlignCenter);
    QFont tf = m_transient->font();
    tf.setBold(true);
    m_transient->setFont(tf);
    layout->addWidget(m_transient);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Builds one button of the row and returns it. The object name lets keyPressEvent find a
    // button, and auto-default is off so that Enter does not press whichever button happens to
    // have the focus.
    auto button = [&](const QString &caption, const QString &name, auto fn) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b);
        return b;
    };
    if (kind == Kind::Dialog) {
        button(u"OK"_s, u"ok"_s, [this] {
            // With five items and a start at index 3, the first OK shows index 4; at the second, 4
            // + 1 is not below 5, so the window closes and the cursor stays on 4.
            if (m_cursor.at() + 1 < m_items.size()) {
                m_cursor.next();
                showItem(m_cursor.at());
            } else {
                m_closing = true;
                accept();
            }
        })->setDefault(true);
    } else {
        button(u"l<<"_s, u"first"_s, [this] { m_cursor.first(); showItem(m_cursor.at()); });
        // The text returned by the step goes to the transient line; an empty one clears whatever
        // message was still there.
        button(u"<"_s, u"previous"_s, [this] { flash(m_cursor.previous()); showItem(m_cursor.at()); });
        button(u">"_s, u"next"_s, [this] { flash(m_cursor.next()); showItem(m_cursor.at()); });
        button(u">>l"_s, u"last"_s, [this] { m_cursor.last(); showItem(m_cursor.at()); });
        button(u"×"_s, u"close"_s, [this] { m_closing = true; accept(); });
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(620, 380);
    showItem(m_cursor.at());
}

void NewsWindow::showItem(int at)
{
    // An index outside the list gives an empty item and so blank fields, which also covers an
    // empty list.
    const NewsItem item = at >= 0 && at < m_items.size() ? m_items[at] : NewsItem{};
    m_version->setText(item.version);
    m_headline->setText(item.headline);
    m_description->setPlainText(item.description);
}

QString NewsWindow::transientText() const { return m_transient->text(); }

// Shows a message for 1.5 seconds. The timer clears the label only if it still holds the same
// text, so an older timer does not wipe out a different, newer message. The label is the timer's
// context, so nothing runs once it is destroyed.
void NewsWindow::flash(const QString &text)
{
    m_transient->setText(text);
    if (!text.isEmpty())
        QTimer::singleShot(1500, m_transient, [l = m_transient, text] {
            if (l->text() == text)
                l->clear();
        });
}

// QDialog would reject the window on Esc and so get round the OK steps, which is why the key is
// used up here. Other keys go to the base class, where Enter presses the default button; only the
// news dialog has one.
void NewsWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc is the news dialog's OK; the browser closes with its own button only.
        if (m_kind == Kind::Dialog)
            findChild<QPushButton *>(u"ok"_s)->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Refuses close requests from outside, such as the window system's close shortcut, until one of
// the window's own buttons has set m_closing.
void NewsWindow::closeEvent(QCloseEvent *e)
{
    if (m_closing)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

// Returns the index the cursor stood on when the window closed, so the caller can tell how far the
// reader got.
int runNewsDialog(const QList<NewsItem> &items, int from, QWidget *parent)
{
    NewsWindow w(NewsWindow::Kind::Dialog, items, from, parent);
    w.exec();
    return w.at();
}

// Opens at the last item; for an empty list the start index is -1.
void runNewsBrowser(const QList<NewsItem> &items, QWidget *parent)
{
    NewsWindow w(NewsWindow::Kind::Browser, items, int(items.size()) - 1, parent);
    w.exec();
}

RegistrationDialog::RegistrationDialog(const QString &address, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Registrácia"_s);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(u"Zaregistrujte sa, prosím, ako užívateľ programu OMRA.\n\n"
                            u"Registrácia je bezplatná a k ničomu Vás nezaväzuje. Registrovaným užívateľom\n"
                            u"posielame správy o nových verziách programu a v prípade potreby im môžeme\n"
                            u"pomôcť aj na diaľku.\n\n"
                            u"Tlačidlo otvorí registračný formulár v internetovom prehliadači."_s,
                            this);
    layout->addWidget(text);
    auto *note = new QLabel(this);
    layout->addWidget(note);
    auto *button = new QPushButton(u"Registrovať sa"_s, this);
    button->setObjectName(u"register"_s);
    const QUrl url = address.isEmpty() ? QUrl() : QUrl(address, QUrl::StrictMode);
    if (!Links::opens(url)) {
        button->setEnabled(false);
        note->setText(Links::notSetText());
    }
    connect(button, &QPushButton::clicked, this, [this, url, note] {
        openAddress(url);
        note->setText(u"Otvára sa registračný formulár..."_s);
        QTimer::singleShot(10000, this, &QDialog::accept);
    });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);
}

void runRegistrationInvitation(const QString &address, QWidget *parent)
{
    RegistrationDialog d(address, parent);
    d.exec();
}

void openAddress(const QUrl &url)
{
    if (Links::opens(url))
        QDesktopServices::openUrl(url);
}

} // namespace omra::access::gui
