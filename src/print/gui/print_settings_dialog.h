// The dialog "Nastavenie tlače": which of the four print modes every print follows.
#pragma once

#include <QDialog>
#include <optional>

class QButtonGroup;

namespace omra::print::gui {

class PrintSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // `stored` is tlac_prn; a value outside 1 to 4 selects the first option.
    explicit PrintSettingsDialog(int stored, QWidget *parent = nullptr);
    int chosenMode() const;

    // Shows the dialog; the chosen mode on "Potvdiť", nothing on "Zrušiť" or Escape. The caller
    // stores it in tlac_prn and sets prn.
    static std::optional<int> ask(int stored, QWidget *parent = nullptr);

private:
    QButtonGroup *m_group;
};

} // namespace omra::print::gui
