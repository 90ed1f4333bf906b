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
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->resizeColumnsToContents();
    // Amount columns hold ten integer digits with their separators and two decimals.
    const int amountWidth = m_grid->fontMetrics().horizontalAdvance(u"9 999 999 999,99"_s) + 16;
    for (int c = 2; c <= 5; ++c)
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), amountWidth));

    auto *back = new QPushButton(u"NÁVRAT"_s);
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    layout->addLayout(buttons);
    resize(790, 300);   // within the program's window; the account columns scroll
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
