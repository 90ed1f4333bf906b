#include "totals/gui/balances_screen.h"

#include "session/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals::gui {

BalancesScreen::BalancesScreen(const BalanceTable &xc, const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    const QStringList headers{u"Účet"_s, u"Názov"_s, u"Počiatočný zostatok"_s, u"Príjem"_s, u"Výdaj"_s,
                              u"Konečný zostatok"_s, u"Mena"_s, u"Číslo účtu"_s, u"Banka"_s};
    m_grid = new QTableWidget(int(xc.size()), int(headers.size()), this);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);   // Tab goes on to the buttons
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    for (int r = 0; r < int(xc.size()); ++r) {
        const BalanceRow &row = xc[size_t(r)];
        const QStringList cells{row.naz, row.nazov, row.poc_zost.toString(), row.prijem.toString(),
                                row.vydaj.toString(), row.kon_zost.toString(), row.mena, row.cislouctu, row.banka};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 2 && c <= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else
                item->setToolTip(cells[c]);   // a narrowed column shows its text whole here
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->resizeColumnsToContents();
    // Every column on the screen of the program's window: when the columns are wider, the name,
    // the account number and the bank give up width in proportion to what they have above a
    // floor (their texts are then cut, and whole in their tooltips); amounts are never cut.
    const int available = (parent ? parent->window()->width() : 800) - 10 - 2 * 11 - 4;
    m_grid->setMinimumWidth(0);
    int total = 0;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        total += m_grid->columnWidth(c);
    const int floor = m_grid->fontMetrics().horizontalAdvance(u"Číslo účtu"_s) + 12;
    const int shrinkable[] = {1, 7, 8};
    int room = 0;
    for (int c : shrinkable)
        room += std::max(0, m_grid->columnWidth(c) - floor);
    if (total > available && room > 0) {
        const int cut = std::min(room, total - available);
        int done = 0;
        for (int i = 0; i < 3; ++i) {
            const int c = shrinkable[i];
            const int above = std::max(0, m_grid->columnWidth(c) - floor);
            const int share = i == 2 ? cut - done : int(qint64(cut) * above / room);
            m_grid->setColumnWidth(c, m_grid->columnWidth(c) - share);
            done += share;
        }
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto *back = new QPushButton(u"NÁVRAT"_s);
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    layout->addLayout(buttons);
    resize(available + 2 * 11 + 4, 300);   // within the program's window
}

void showBalances(Session &s, QWidget *parent)
{
    Noted noted;
    {
        const BalanceTable xc = startBalances(s, noted);
        BalancesScreen screen(xc, balancesTitle(noted.isLast, noted.porC), parent);
        screen.exec();
    }   // the balances table is gone with the screen
    finishTotals(s, noted);
}

} // namespace omra::totals::gui
