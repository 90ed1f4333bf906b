// The totals screen "Súčty jednotlivých stĺpcov a kontrola": every column sum up to the current
// line, the cash and bank balances and the check of the two sides, read-only, with "NÁVRAT".
#pragma once

#include "totals/totals.h"

#include <QDialog>
#include <QHash>

namespace omra {
struct Session;
}

namespace omra::totals::gui {

class TotalsScreen : public QDialog
{
    Q_OBJECT

public:
    // `captions` maps the caption fields of the screen caption table (u05, u08, p13 ... v43) to
    // their texts.
    TotalsScreen(const Totals &totals, const QString &title, const QHash<QString, QString> &captions,
                 QWidget *parent = nullptr);

    // The text shown for a value, by name: "openingCash", "pokl_p", "p13", "receiptMarker", ...
    QString valueText(const QString &name) const;

private:
    QHash<QString, QString> m_values;
};

// The captions of the journal screen's columns from the open year's caption table.
QHash<QString, QString> screenCaptions(Session &s);

// The menu command: computes the totals up to the current line, shows the screen modally and,
// when it closes, clears `qq` and returns the journal to the line.
void showTotals(Session &s, QWidget *parent);

} // namespace omra::totals::gui
