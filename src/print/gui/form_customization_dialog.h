// The dialog "Úprava formulárov": ten buttons, each making the user's copy of a printout's
// layout (from the factory copy when missing) and opening it in the layout editor, each with a
// button "Pôvodný" beside it that removes the copy, so that the standard form prints again.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;

namespace omra::report { class PrintoutRegistry; }

namespace omra::print::gui {

class FormCustomizationDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens a prepared copy: the path in tlac and the copy's name. Without one, the layout
    // editor opens modally.
    using OpenEditor = std::function<void(const QString &path, const QString &copyName)>;

    // `printouts` tells the editor which fields and values each layout can use, and gives its
    // preview the open year's data (Printout::preview).
    FormCustomizationDialog(QString programDir, OpenEditor open = {}, QWidget *parent = nullptr,
                            const report::PrintoutRegistry *printouts = nullptr);

    // What a button press does (also for tests): the copy is prepared and opened, or a message
    // naming the layout is shown.
    void edit(int formIndex);
    // "Pôvodný": after a question, the user's copy is removed and the standard form prints again.
    void restoreStandard(int formIndex);

private:
    void refreshRestoreButtons();

    QString m_programDir;
    OpenEditor m_open;
    const report::PrintoutRegistry *m_printouts = nullptr;
    std::vector<QPushButton *> m_restore;
};

} // namespace omra::print::gui
