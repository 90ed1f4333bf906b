// The date dialogs of the printouts ("Účtovné obdobie", "Výber záznamov"): two date fields
// "od" and "do" and an OK button, which Escape presses too; and the Qt PeriodAsker over them.
#pragma once

#include "print/period.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace omra::print::gui {

class PeriodDialogWindow : public QDialog
{
    Q_OBJECT
public:
    PeriodDialogWindow(PeriodDialog which, const Period &period, std::function<void()> beforeOk,
                       QWidget *parent = nullptr);

    // The dates as typed (an unreadable date is refused by the OK button, so after exec() both
    // are real dates).
    Period period() const;

    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *okButton() const { return m_ok; }

    // Escape and the close key press OK: the dialog has no way out without its dates.
    void reject() override;

private:
    void confirm();
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_ok = nullptr;
    std::function<void()> m_beforeOk;
};

class QtPeriodAsker : public PeriodAsker
{
public:
    explicit QtPeriodAsker(QWidget *parent) : m_parent(parent) {}
    void ask(PeriodDialog which, Period &period, const std::function<void()> &beforeOk) override;

private:
    QWidget *m_parent;
};

} // namespace omra::print::gui
