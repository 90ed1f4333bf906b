// Finding an entry of a list by typing its beginning. Qt's own search steps on to the next
// entry when the first letter typed matches the one shown, so typing the code that is already
// offered ("P" over "P", "P1", ...) would pick another one. Here what is typed is looked for
// from the top: the entry equal to it, else the one shown when it begins with it, else the
// first one that begins with it.
#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QModelIndex>
#include <QString>

class QAbstractItemModel;
class QComboBox;

namespace omra::ui {

// The row of `column` that `typed` finds (letter case and surrounding blanks do not count);
// invalid when none begins with it.
QModelIndex typedMatch(const QAbstractItemModel &model, int column, const QString &typed, const QModelIndex &current,
                       const QModelIndex &parent = {});

// What has been typed in quick succession, as Qt's views collect it.
class TypedText
{
public:
    // The text typed so far with `key` added, or `key` alone after a pause.
    QString add(const QString &key);
    // When the collected text finds nothing, the last key is tried alone.
    void restartWith(const QString &key) { m_text = key; }
    void reset() { m_text.clear(); m_since.invalidate(); }

private:
    QElapsedTimer m_since;
    QString m_text;
};

// A list view that searches as above (the drop-down list of a combo box, a pick list).
class TypedSearchListView : public QListView
{
public:
    using QListView::QListView;
    void keyboardSearch(const QString &search) override;
    void resetTyped() { m_typed.reset(); }

private:
    TypedText m_typed;
};

// Gives a non-editable combo box that search, in the closed field and in its open list; a
// field entered anew starts a new search.
void useTypedSearch(QComboBox *combo);

} // namespace omra::ui
