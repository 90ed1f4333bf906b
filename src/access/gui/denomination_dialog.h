// The screen of the cash denomination list ("Peňažný lístok"): a count field per note and coin,
// two free amounts, the total and the buttons Vlož, Vynuluj, Tlač and Zavri.
#pragma once

#include "access/denomination.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace omra::access::gui {

// Where the screen takes the cash book from: the open year's cash registers and the balance of
// one up to the day. Without registers the screen shows no book.
struct CashBookSource
{
    QStringList registers;
    std::function<Money(const QString &naz)> balance;
    QDate day;
};

class DenominationDialog : public QDialog
{
    Q_OBJECT
public:
    // Works on `list` directly, so the counts stay for the next opening in the same run.
    // `print` runs the printed list (with a preview) for the values shown.
    DenominationDialog(DenominationList &list, std::function<void(const DenominationList &)> print,
                       QWidget *parent = nullptr, CashBookSource book = {});

    QLineEdit *countField(int row) const { return m_counts.value(row); }
    QLineEdit *amountField(int row) const { return m_amounts.value(row); }
    QLineEdit *freeField(int i) const { return m_free[i]; }
    QLineEdit *totalField() const { return m_total; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *closeButton() const { return m_close; }
    QComboBox *registerBox() const { return m_register; }      // null without a book
    QLineEdit *bookField() const { return m_bookBalance; }
    QLineEdit *differenceField() const { return m_difference; }
    // Compares the count with the book of register `naz`.
    void chooseRegister(const QString &naz);

protected:
    bool event(QEvent *e) override;
    // Enter presses the button that has the focus, and in a field moves on to the next one
    // (the field is recalculated as it is left).
    void keyPressEvent(QKeyEvent *e) override;

private:
    void countLeft(int row);
    void freeLeft(int i);
    void refresh();
    void complain(const QString &text);

    DenominationList &m_list;
    std::function<void(const DenominationList &)> m_printFn;
    QList<QLineEdit *> m_counts;
    QList<QLineEdit *> m_amounts;
    QLineEdit *m_free[2] = {nullptr, nullptr};
    QLineEdit *m_total = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
    bool m_complaining = false;
    CashBookSource m_source;
    QComboBox *m_register = nullptr;
    QLabel *m_bookLabel = nullptr;
    QLineEdit *m_bookBalance = nullptr;
    QLineEdit *m_difference = nullptr;
};

// Opens the list modally; the menu's "Peňažný lístok (EUR)" and "Peňažný lístok (SKK)".
void runDenominationList(DenominationList &list,
                         const std::function<void(const DenominationList &)> &print,
                         QWidget *parent = nullptr, const CashBookSource &book = {});

} // namespace omra::access::gui
