#include "totals/gui/collections_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals::gui {

CollectionsScreen::CollectionsScreen(const QList<CollectionBalance> &list, std::function<void()> print, QWidget *parent,
                                     const QStringList &goalLines)
    : QDialog(parent)
{
    setWindowTitle(u"Zbierky - prehľad odoslania"_s);
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(int(list.size()), 9, this);
    m_table->setHorizontalHeaderLabels({u""_s, u"Kódy"_s, u"Zbierka"_s, u"Z min. roka"_s, u"Prijaté"_s, u"Odoslané"_s,
                                        u"Zostáva odoslať"_s, u"Posledný príjem"_s, u"Posledné odoslanie"_s});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);   // Tab goes on to the buttons
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    Money opening, collected, sent, left;
    for (int r = 0; r < list.size(); ++r) {
        const CollectionBalance &c = list[r];
        const QString codes = c.sentCode.isEmpty() ? c.receivedCode
                            : c.receivedCode.isEmpty() ? c.sentCode
                                                       : c.receivedCode + u" / "_s + c.sentCode;
        const QStringList cells = {c.open() ? u"*"_s : QString(), codes, c.name, c.opening.toString(), c.collected.toString(),
                                   c.sent.toString(),
                                   c.toSend().toString(), c.lastCollected.toString(u"dd.MM.yyyy"_s),
                                   c.lastSent.toString(u"dd.MM.yyyy"_s)};
        for (int col = 0; col < cells.size(); ++col) {
            auto *it = new QTableWidgetItem(cells[col]);
            if (col >= 3 && col <= 6)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.open()) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
                if (col == 6)
                    it->setForeground(QColor(170, 0, 0));
            }
            m_table->setItem(r, col, it);
        }
        opening += c.opening;
        collected += c.collected;
        sent += c.sent;
        if (c.open())
            left += c.toSend();
    }
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(2, std::min(m_table->columnWidth(2), 240));
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    auto *sum = new QLabel(u"Spolu z min. roka %1, prijaté %2, odoslané %3;  * zostáva odoslať %4"_s.arg(
                               opening.toString(), collected.toString(), sent.toString(), left.toString()),
                           this);
    sum->setObjectName(u"summary"_s);
    layout->addWidget(sum);
    if (!goalLines.isEmpty()) {
        auto *goals = new QLabel(u"Ciele zbierok:\n"_s + goalLines.join(u'\n'), this);
        goals->setObjectName(u"goals"_s);
        goals->setWordWrap(true);
        layout->addWidget(goals);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *printButton = new QPushButton(u"Tlač"_s, this);
    auto *close = new QPushButton(u"Zavrieť"_s, this);
    buttons->addWidget(printButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(printButton, &QPushButton::clicked, this, [print] {
        if (print)
            print();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setDefault(true);
    resize(780, 460);
}

void showCollections(const QList<CollectionBalance> &list, const std::function<void()> &print, QWidget *parent,
                     const QStringList &goalLines)
{
    CollectionsScreen d(list, print, parent, goalLines);
    d.exec();
}

} // namespace omra::totals::gui
