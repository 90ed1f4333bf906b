/*
 * Puts a Qt table model directly over the journal table, without a copy: cells are read from the
 * records and typed values are stored into them. gridFields() fixes the logical column order
 * shared by the field numbers, the headings and the default widths. The dialog commits a changed
 * record when the cursor moves to another row and passes refused values on as warnings. The saved
 * column layout is applied in the constructor and written back in done().
 */
#include "journal/gui/grid.h"

#include "journal/line_rules.h"
#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "platform/ui/ui_port.h"

#include <QFont>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::journal::gui {

const QStringList &gridFields()
{
    // The interim columns receipt side first, unlike the journal screen.
    static const QStringList fields = QStringList{u"por_c"_s, u"ucet"_s, u"cid"_s, u"datum"_s, u"stlp"_s,
                                                  u"popis"_s, u"nazov2"_s}
                                      + moneyFields() + QStringList{u"prieb_p"_s, u"prieb_v"_s}
                                      + classificationFields();
    return fields;
}

JournalGridModel::JournalGridModel(dbf::Table &journal, bool editable, QObject *parent)
    : QAbstractTableModel(parent), m_journal(journal), m_editable(editable)
{
    // Entry c is the field number of column c, negative when the table lacks that field. Such a
    // column keeps its place, but stays empty and cannot be edited, so the later columns do not
    // shift.
    for (const QString &f : gridFields())
        m_fieldIndex.append(journal.fieldIndex(f));
}

// Cells have no children, so a valid parent gets 0 here and in columnCount(), as Qt expects of a
// flat table.
int JournalGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_journal.recordCount(); }
int JournalGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(gridFields().size()); }

QVariant JournalGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const int fi = m_fieldIndex.value(index.column(), -1);
    if (fi < 0)
        return {};
    const dbf::FieldDef &f = m_journal.field(fi);
    const bool number = f.type == dbf::FieldType::Numeric || f.type == dbf::FieldType::Float;
    if (role == Qt::TextAlignmentRole)
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The row is the record number itself. Hiding or sorting records would need a mapping here, in
    // setData() and in lineChanged().
    const int rec = index.row();
    if (f.type == dbf::FieldType::Date)
        return dateToText(m_journal.date(rec, fi));
    if (number && f.decimals > 0) {
        const Money m = m_journal.money(rec, fi);
        // The editor starts from the plain form, the cell shows the display form. What the editor
        // returns is read by Money::parse in setData().
        return role == Qt::EditRole ? m.toPlainString() : m.toString();
    }
    if (number)
        return QString::number(m_journal.integer(rec, fi));
    return m_journal.text(rec, fi);
}

QVariant JournalGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return gridFields().value(section);
    // Record 0 is headed 1.
    return QString::number(section + 1);
}

Qt::ItemFlags JournalGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && m_fieldIndex.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Checks the typed text against the field type before storing it. Text that does not parse, or a
// value the table refuses, is reported through rejected() and returns false, without dataChanged.
bool JournalGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid())
        return false;
    const int fi = m_fieldIndex.value(index.column(), -1);
    if (fi < 0)
        return false;
    const dbf::FieldDef &f = m_journal.field(fi);
    const QString text = value.toString().trimmed();
    const int rec = index.row();
    // The table reports a refused value by throwing. The exception is turned into a signal here,
    // as it must not travel through Qt's event handling.
    try {
        if (f.type == dbf::FieldType::Date) {
            const auto d = parseDate(text);
            if (!d) {
                Q_EMIT rejected(u"Nesprávny dátum: %1"_s.arg(text));
                return false;
            }
            m_journal.setDate(rec, f.name, *d);
        } else if ((f.type == dbf::FieldType::Numeric || f.type == dbf::FieldType::Float) && f.decimals > 0) {
            const auto m = Money::parse(text);
            if (!m) {
                Q_EMIT rejected(u"Nesprávna suma: %1"_s.arg(text));
                return false;
            }
            m_journal.setMoney(rec, fi, *m);
        } else if (f.type == dbf::FieldType::Numeric || f.type == dbf::FieldType::Float) {
            // An empty text is accepted and stored as 0, so `ok` starts out true for it. "12a"
            // fails the conversion and is refused.
            bool ok = text.isEmpty();
            const qlonglong n = text.isEmpty() ? 0 : text.toLongLong(&ok);
            if (!ok) {
                Q_EMIT rejected(u"Nesprávne číslo: %1"_s.arg(text));
                return false;
            }
            m_journal.setInteger(rec, f.name, n);
        } else {
            // Takes the value as typed, not the trimmed copy, so blanks around a text are left for
            // the table to deal with.
            m_journal.setText(rec, fi, value.toString());
        }
    } catch (const dbf::Error &e) {
        Q_EMIT rejected(e.message());
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

JournalGrid::JournalGrid(dbf::Table &journal, Kind kind, int current, const QString &settingsFile, ui::UiPort &ui,
                         QWidget *parent)
    : QDialog(parent), m_journal(journal), m_ui(ui), m_kind(kind), m_settingsFile(settingsFile), m_current(current)
{
    setWindowTitle(kind == Kind::Overview ? u"Prehľad"_s : QString());
    setModal(true);
    m_model = new JournalGridModel(journal, kind == Kind::Editable, this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setFont(QFont(u"MS Sans Serif"_s, 9));
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Moving a column changes only its visual place. Model indexes keep the logical number, so
    // m_fieldIndex still fits.
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    if (kind == Kind::Overview)
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths in characters; the amounts as wide as their largest value.
    const int ch = m_view->fontMetrics().averageCharWidth();
    const QHash<QString, int> widths{{u"por_c"_s, 6}, {u"ucet"_s, 5}, {u"cid"_s, 6}, {u"datum"_s, 12},
                                     {u"stlp"_s, 6}, {u"popis"_s, 35}, {u"nazov2"_s, 25}};
    // Measured with the grid's own font, so it has to follow setFont().
    const int amount = m_view->fontMetrics().horizontalAdvance(u"-99 999 999,99"_s) + 8;
    for (int c = 0; c < gridFields().size(); ++c) {
        // A field not listed above yields 0 and gets the amount width. With an average character
        // of 7 pixels, `popis` gets 35 * 7 + 8 = 253.
        const int w = widths.value(gridFields()[c], 0);
        m_view->setColumnWidth(c, w > 0 ? w * ch + 8 : amount);
    }
    // Restored after the default widths, so a saved layout replaces them and a first run without
    // one keeps them. Each kind has its own key, which must match the one in saveLayout().
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QByteArray state = settings.value(kind == Kind::Overview ? u"grids/overview"_s : u"grids/editable"_s).toByteArray();
    if (!state.isEmpty())
        m_view->horizontalHeader()->restoreState(state);

    connect(m_model, &JournalGridModel::rejected, this,
            [this](const QString &msg) { m_ui.warn(u"Pozor!"_s, msg); });
    if (journal.recordCount() > 0) {
        // A line past the end goes to the last record: 57 in a journal of 40 becomes 39. An empty
        // journal skips this block and m_current keeps the value passed in.
        m_current = std::clamp(current, 0, journal.recordCount() - 1);
        m_view->setCurrentIndex(m_model->index(m_current, 0));
        // Centred once the grid is shown and has its size.
        QMetaObject::invokeMethod(
            this, [this] { m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::PositionAtCenter); },
            Qt::QueuedConnection);
    }
    // The selection model exists only after setModel(). Connecting after the first
    // setCurrentIndex() keeps the opening position from counting as a move between lines.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) { lineChanged(now.row(), before.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(790, 540);   // within the program's window
}

JournalGrid::~JournalGrid() = default;

// Moving within a row does not commit, so several cells of a line can be changed before they are
// stored together.
void JournalGrid::lineChanged(int row, int previous)
{
    // Leaving a changed line commits it; the last one changed stays pending for the journal
    // screen's save question.
    if (m_kind == Kind::Editable && previous >= 0 && previous != row && m_journal.hasPending(previous)) {
        try {
            m_journal.commit(previous);
        } catch (const dbf::Error &e) {
            // A failed commit is only reported; the move to the new line has already happened and
            // stands.
            m_ui.warn(u"Pozor!"_s, e.message());
        }
    }
    // The row is -1 when the grid has no current cell; the last real line is then kept for
    // currentLine().
    if (row >= 0)
        m_current = row;
}

void JournalGrid::saveLayout()
{
    // Saves the header under the key the constructor reads, which covers widths and column order.
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(m_kind == Kind::Overview ? u"grids/overview"_s : u"grids/editable"_s,
                      m_view->horizontalHeader()->saveState());
}

// Accepting, rejecting and closing the window all pass through here, so the layout is saved
// however the grid is left.
void JournalGrid::done(int result)
{
    saveLayout();
    QDialog::done(result);
}

} // namespace omra::journal::gui
