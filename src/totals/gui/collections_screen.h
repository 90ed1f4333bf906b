// The screen "Zbierky - prehľad odoslania": the open year's collections with what each
// collected, sent on and still has to send, those with money left first, marked and in bold.
#pragma once

#include "totals/collections.h"

#include <QDialog>
#include <functional>

class QTableWidget;

namespace omra::totals::gui {

class CollectionsScreen : public QDialog
{
    Q_OBJECT
public:
    // `goalLines`: what the fund goals have gathered, one line each, shown under the sums.
    CollectionsScreen(const QList<CollectionBalance> &list, std::function<void()> print, QWidget *parent = nullptr,
                      const QStringList &goalLines = {});
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};

void showCollections(const QList<CollectionBalance> &list, const std::function<void()> &print, QWidget *parent,
                     const QStringList &goalLines = {});

} // namespace omra::totals::gui
