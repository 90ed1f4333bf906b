// The dialogs of the cash voucher print: the range dialog `oddo` and the voucher layout dialog
// `nast_tl`, and the Qt implementation of VoucherDialogs over them.
#pragma once

#include "print/voucher/printout.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace omra::print::gui {

// "Tlač príjmového/výdavkového pokladničného dokladu": document range, cash register, dual display.
class OddoDialog : public QDialog
{
    Q_OBJECT
public:
    OddoDialog(const VoucherRange &range, const QStringList &registers, QWidget *parent = nullptr);

    // The values as the user left them. A register that is not in the list (the bank account of
    // the current line) stays until the user picks a cash register.
    VoucherRange range() const;

    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QComboBox *registerList() const { return m_register; }
    QCheckBox *dualBox() const { return m_dual; }
    QPushButton *settingsButton() const { return m_settings; }
    QPushButton *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void settingsRequested();

private:
    VoucherRange m_start;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QComboBox *m_register = nullptr;
    QCheckBox *m_dual = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_settings = nullptr;
};

// "Nastavenie tlače": two or three vouchers on an A4 sheet.
class NastTlDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NastTlDialog(int tlac2, QWidget *parent = nullptr);
    // The chosen value: 1 or 2, or the starting value when no option was chosen.
    int value() const;
    QButtonGroup *options() const { return m_options; }

private:
    int m_start;
    QButtonGroup *m_options = nullptr;
};

class QtVoucherDialogs : public VoucherDialogs
{
public:
    explicit QtVoucherDialogs(QWidget *parent) : m_parent(parent) {}
    bool askRange(VoucherRange &range, const QStringList &registers,
                  const std::function<void()> &settings) override;
    std::optional<int> askLayout(int tlac2) override;

private:
    QWidget *m_parent;
};

// Tlač -> "Pokladničný doklad" with the Qt dialogs (see print::runVoucherPrint).
void runVoucherPrint(Session &session, report::PrinterPort &printer, QWidget *parent);

} // namespace omra::print::gui
