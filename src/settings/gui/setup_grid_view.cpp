#include "settings/gui/setup_grid_view.h"

#include "platform/dbf/table.h"
#include "settings/setup_grid.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

SetupGridModel::SetupGridModel(SetupGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_grid.rowsChanged = [this] { reload(); };
}

SetupGridModel::~SetupGridModel() { m_grid.rowsChanged = {}; }

void SetupGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

QString SetupGridModel::headerText(const QString &caption)
{
    // Hyphenated and long headers take two lines, so that the column stays narrow.
    QString h = caption;
    if (h.contains(u"- "_s))
        return h.replace(u"- "_s, u"-\n"_s);
    if (h.contains(u"/ "_s))
        return h.replace(u"/ "_s, u"/\n"_s);
    if (const qsizetype blank = h.indexOf(u' '); blank > 0 && (h.size() > 10 || h.startsWith(u"Výkaz"_s)))
        h[blank] = u'\n';
    return h;
}

int SetupGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_grid.rowCount(); }
int SetupGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_grid.columnCount(); }

QVariant SetupGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row(), col = index.column();
    const bool logical = m_grid.isLogical(col);
    switch (role) {
    case Qt::DisplayRole:
        return logical ? QVariant() : QVariant(m_grid.cellText(row, col));
    case Qt::EditRole:
        return m_grid.cellEditText(row, col);
    case Qt::CheckStateRole:
        if (!logical)
            return {};
        return m_grid.cellText(row, col) == u"A"_s ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return m_grid.isAmount(col) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case kFieldLengthRole:
        return m_grid.fieldLength(col);
    case kCellInputRole:
        if (m_grid.isAmount(col))
            return int(CellInput::Amount);
        return int(m_grid.table().field(m_grid.fieldIndex(col)).type == dbf::FieldType::Char ? CellInput::Text : CellInput::Digits);
    default:
        return {};
    }
}

QVariant SetupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return headerText(m_grid.columns().value(section).header);
    return QString();
}

Qt::ItemFlags SetupGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_grid.readOnly() || m_grid.fieldIndex(index.column()) < 0)
        return f;
    return m_grid.isLogical(index.column()) ? f | Qt::ItemIsUserCheckable : f | Qt::ItemIsEditable;
}

bool SetupGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    QString text;
    if (role == Qt::CheckStateRole && m_grid.isLogical(index.column()))
        text = value.toInt() == Qt::Checked ? u"A"_s : u"N"_s;
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    if (!m_grid.setCell(index.row(), index.column(), text))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

QWidget *SetupGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    const int length = index.data(kFieldLengthRole).toInt();
    const auto input = CellInput(index.data(kCellInputRole).toInt());
    if (input == CellInput::Amount) {
        // The mask 999 999 999.99: no more digits before the decimal point or comma than the field
        // holds (nine in N(12,2)), with blanks between thousands if the user likes.
        const int units = qMax(length - 3, 1);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(u"[ \u00a0]*([0-9][ \u00a0]*){0,%1}([.,][0-9]{0,2})?"_s.arg(units)), edit));
        edit->setAlignment(Qt::AlignRight);
    } else if (input == CellInput::Digits) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,%1}"_s.arg(qMax(length, 1))), edit));
    } else if (length > 0) {
        edit->setMaxLength(length);
    }
    return edit;
}

// Tab in a cell being typed keeps the text and leaves the grid; Ctrl+Tab goes to the next cell.
bool SetupGridDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(editor);
        if (w && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier)) {
            const bool next = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            Q_EMIT commitData(w);
            Q_EMIT closeEditor(w, QAbstractItemDelegate::NoHint);
            if (auto *view = qobject_cast<SetupGridView *>(parent()))
                view->leave(next);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

SetupGridView::SetupGridView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new SetupGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(false);   // Tab leaves the grid; Ctrl+Tab moves inside it
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
}

void SetupGridView::setColumnChars(const QList<int> &chars)
{
    const int ch = fontMetrics().averageCharWidth();
    for (int c = 0; c < chars.size(); ++c)
        setColumnWidth(c, chars[c] * ch + 12);
}

void SetupGridView::setStretchColumn(int column)
{
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void SetupGridView::takeEdit()
{
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SetupGridView::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on like Tab; the edit of a cell ends in its editor before this.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState
        && event->modifiers() == Qt::NoModifier) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const QModelIndex next = moveCursor(back ? MovePrevious : MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SetupGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        // Esc is the screen's "OK" also while a cell is being typed: the typed text is kept and
        // the screen closes as through "OK" (with its save question).
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (auto *screen = qobject_cast<QDialog *>(window()))
            QMetaObject::invokeMethod(screen, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    QTableView::closeEditor(editor, hint);
    // Enter ends the edit of a cell and moves on, as it does on a cell not being edited.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
    }
}

} // namespace omra::settings::gui
