#include "platform/ui/gui/typed_search.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>

namespace omra::ui {

QModelIndex typedMatch(const QAbstractItemModel &model, int column, const QString &typed, const QModelIndex &current,
                       const QModelIndex &parent)
{
    const QString want = typed.trimmed();
    if (want.isEmpty())
        return {};
    auto textAt = [&](int row) { return model.index(row, column, parent).data(Qt::DisplayRole).toString().trimmed(); };
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r)
        if (textAt(r).compare(want, Qt::CaseInsensitive) == 0)
            return model.index(r, column, parent);
    if (current.isValid() && current.parent() == parent && textAt(current.row()).startsWith(want, Qt::CaseInsensitive))
        return model.index(current.row(), column, parent);
    for (int r = 0; r < rows; ++r)
        if (textAt(r).startsWith(want, Qt::CaseInsensitive))
            return model.index(r, column, parent);
    return {};
}

QString TypedText::add(const QString &key)
{
    const bool pause = !m_since.isValid() || m_since.elapsed() > QApplication::keyboardInputInterval();
    m_since.start();
    m_text = pause ? key : m_text + key;
    return m_text;
}

void TypedSearchListView::keyboardSearch(const QString &search)
{
    if (!model() || search.isEmpty())
        return;
    QModelIndex found = typedMatch(*model(), modelColumn(), m_typed.add(search), currentIndex(), rootIndex());
    if (!found.isValid()) {
        m_typed.restartWith(search);
        found = typedMatch(*model(), modelColumn(), search, currentIndex(), rootIndex());
    }
    if (found.isValid()) {
        setCurrentIndex(found);
        scrollTo(found);
    }
}

namespace {
class ResetOnFocusOut : public QObject
{
public:
    ResetOnFocusOut(TypedSearchListView *view, QObject *parent) : QObject(parent), m_view(view) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
            m_view->resetTyped();
        return false;
    }

private:
    TypedSearchListView *m_view;
};
} // namespace

void useTypedSearch(QComboBox *combo)
{
    auto *view = new TypedSearchListView(combo);
    combo->setView(view);
    combo->installEventFilter(new ResetOnFocusOut(view, combo));
}

} // namespace omra::ui
