#include "journal/gui/code_list_dialog.h"

#include "platform/ui/gui/typed_search.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace omra::journal::gui {

namespace {
// Typing a code finds it from the top of the list, also when it is the one shown.
class CodeTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString &search) override
    {
        if (search.isEmpty())
            return;
        QModelIndex found = ui::typedMatch(*model(), 0, m_typed.add(search), currentIndex());
        if (!found.isValid()) {
            m_typed.restartWith(search);
            found = ui::typedMatch(*model(), 0, search, currentIndex());
        }
        if (found.isValid()) {
            setCurrentCell(found.row(), 0);
            scrollTo(found);
        }
    }

private:
    ui::TypedText m_typed;
};
} // namespace

CodeListDialog::CodeListDialog(const ui::PickList &list, QWidget *parent)
    : QDialog(parent), m_allowCancel(list.allowCancel)
{
    setWindowTitle(list.title);
    if (!list.allowCancel)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_table = new CodeTable(int(list.rows.size()), 2, this);
    m_table->setShowGrid(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    if (list.headers.size() >= 2)
        m_table->setHorizontalHeaderLabels(list.headers.mid(0, 2));
    else
        m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(list.rows[r].value(c)));
    m_table->resizeColumnToContents(0);
    m_table->setColumnWidth(0, m_table->columnWidth(0) + 12);
    if (!list.rows.isEmpty()) {
        const int cur = std::clamp(list.current, 0, int(list.rows.size()) - 1);
        m_table->setCurrentCell(cur, 0);
        m_table->scrollToItem(m_table->item(cur, 0), QAbstractItemView::PositionAtCenter);
    }
    m_table->installEventFilter(this);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        m_table->setCurrentCell(row, 0);
        chooseCurrent();
    });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_table);
    resize(560, 420);
}

void CodeListDialog::chooseCurrent()
{
    // With no current row the dialog simply stays open.
    if (m_table->currentRow() < 0)
        return;
    m_chosen = m_table->currentRow();
    accept();
}

bool CodeListDialog::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_table && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            // Returning true ends the key press here, before the table can handle it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Escape arrives here, so doing nothing is what keeps a list that must be answered on screen.
void CodeListDialog::reject()
{
    if (m_allowCancel)
        QDialog::reject();
}

// Close requests from the window system, such as Alt+F4, come this way even without a close
// button.
void CodeListDialog::closeEvent(QCloseEvent *e)
{
    if (m_allowCancel)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

std::optional<int> CodeListDialog::choose(const ui::PickList &list, QWidget *parent)
{
    // An empty list that forbids cancelling could never be left, so it is not shown.
    if (list.rows.isEmpty())
        return std::nullopt;
    CodeListDialog dlg(list, parent);
    if (dlg.exec() != QDialog::Accepted || dlg.chosenRow() < 0)
        return std::nullopt;
    return dlg.chosenRow();
}

} // namespace omra::journal::gui
