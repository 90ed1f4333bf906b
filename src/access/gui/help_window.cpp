#include "access/gui/help_window.h"

#include "session/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::access::gui {

HelpWindow::HelpWindow(HelpBook book, const dbf::Table *codes, QWidget *parent)
    : QDialog(parent), m_book(std::move(book)), m_codes(codes)
{
    setWindowTitle(u"Pomoc (Help)"_s);
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(u"Hľadať:"_s, left));
    m_search = new QLineEdit(left);
    m_search->setObjectName(u"search"_s);
    m_search->setPlaceholderText(u"slovo alebo slová"_s);
    leftLayout->addWidget(m_search);
    m_list = new QListWidget(left);
    m_list->setObjectName(u"topics"_s);
    leftLayout->addWidget(m_list);
    m_browser = new QTextBrowser(splitter);
    m_browser->setOpenLinks(false);
    if (!m_book.folder().isEmpty())
        m_browser->setSearchPaths({m_book.folder()});   // the pictures of the topics
    splitter->addWidget(left);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);
    auto *buttons = new QHBoxLayout;
    auto *contents = new QPushButton(u"Obsah"_s, this);
    auto *back = new QPushButton(u"Späť"_s, this);
    auto *close = new QPushButton(u"Zavrieť"_s, this);
    for (QPushButton *b : {contents, back, close})
        b->setAutoDefault(false);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    QStringList all;
    for (const HelpTopic &t : m_book.topics())
        all.append(t.id);
    fillList(all);
    connect(m_search, &QLineEdit::textChanged, this, [this, all](const QString &q) {
        fillList(q.trimmed().isEmpty() ? all : m_book.search(q));
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showTopic(m_list->item(row)->data(Qt::UserRole).toString());
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QString target = url.toString();
        if (m_book.has(target))
            showTopic(target);
    });
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(QString::fromUtf16(kContentsTopic)); });
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_history.size() < 2)
            return;
        m_history.removeLast();
        const QString id = m_history.takeLast();
        showTopic(id);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(880, 580);   // made smaller on a small screen when shown
}

void HelpWindow::fillList(const QStringList &ids)
{
    // Keeps refilling from firing currentRowChanged, so typing a query does not change the page on
    // the right.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const QString &id : ids) {
        auto *item = new QListWidgetItem(m_book.title(id), m_list);
        item->setData(Qt::UserRole, id);
    }
}

void HelpWindow::showTopic(const QString &id)
{
    const QString shown = m_book.has(id) ? id : QString::fromUtf16(kContentsTopic);
    m_current = shown;
    m_browser->setHtml(m_book.page(shown, m_codes));
    // A topic shown twice in a row is recorded once, so each step back leads to a different page.
    if (m_history.isEmpty() || m_history.last() != shown)
        m_history.append(shown);
}

void runHelp(Session &s, const QString &topic, QWidget *parent)
{
    const bool q = s.state.q;
    s.state.q = true;
    // Without an open year there is no code table, and the page shows a sentence in its place.
    const dbf::Table *codes = s.year ? &s.year->nast() : nullptr;
    HelpWindow w(HelpBook::load(helpFolder(s)), codes, parent);
    w.showTopic(topic.isEmpty() ? QString::fromUtf16(kContentsTopic) : topic);
    w.exec();
    s.state.q = q;
}

} // namespace omra::access::gui
