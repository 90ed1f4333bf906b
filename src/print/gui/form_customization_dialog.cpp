// The layout customization dialog.
#include "print/gui/form_customization_dialog.h"

#include "platform/report/gui/layout_editor.h"
#include "platform/report/printouts.h"
#include "print/form_customization.h"

#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::print::gui {

FormCustomizationDialog::FormCustomizationDialog(QString programDir, OpenEditor open, QWidget *parent,
                                                 const report::PrintoutRegistry *printouts)
    : QDialog(parent), m_programDir(std::move(programDir)), m_open(std::move(open)), m_printouts(printouts)
{
    setWindowTitle(u"Úprava formulárov"_s);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    lay->addLayout(grid);
    const auto &forms = customizableForms();
    for (int i = 0; i < int(forms.size()); ++i) {
        auto *b = new QPushButton(forms[size_t(i)].label);
        b->setAutoDefault(false);
        b->setObjectName(forms[size_t(i)].copyName);
        connect(b, &QPushButton::clicked, this, [this, i] { edit(i); });
        grid->addWidget(b, i, 0);
        // Brings the standard form back: enabled while the user has a copy of it.
        auto *restore = new QPushButton(u"Pôvodný"_s);
        restore->setAutoDefault(false);
        restore->setObjectName(forms[size_t(i)].copyName + u"povodny"_s);
        restore->setToolTip(u"Odstráni vašu upravenú kópiu formulára; tlačí sa potom podľa pôvodnej predlohy programu."_s);
        connect(restore, &QPushButton::clicked, this, [this, i] { restoreStandard(i); });
        grid->addWidget(restore, i, 1);
        m_restore.push_back(restore);
    }
    refreshRestoreButtons();
    lay->addSpacing(8);
    auto *close = new QPushButton(u"Zavri&eť"_s);
    close->setObjectName(u"zavriet"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close);
}

// Asks the disk again instead of tracking changes, so the buttons follow files that were created
// or removed in the meantime.
void FormCustomizationDialog::refreshRestoreButtons()
{
    const auto &forms = customizableForms();
    for (size_t i = 0; i < m_restore.size() && i < forms.size(); ++i)
        m_restore[i]->setEnabled(hasCustomCopy(m_programDir, forms[i]));
}

void FormCustomizationDialog::restoreStandard(int formIndex)
{
    const auto &forms = customizableForms();
    if (formIndex < 0 || formIndex >= int(forms.size()))
        return;
    const CustomizableForm &form = forms[size_t(formIndex)];
    // Anything but an explicit Yes leaves the copy alone; No is the default button, so a stray
    // Enter removes nothing.
    if (QMessageBox::question(this, u"Úprava formulárov"_s, restoreQuestion(form), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString err = restoreStandardForm(m_programDir, form);
    if (!err.isEmpty())
        QMessageBox::warning(this, u"Úprava formulárov"_s, err);
    // Runs after a failed removal too, so the button shows whether the copy is really still there.
    refreshRestoreButtons();
}

void FormCustomizationDialog::edit(int formIndex)
{
    const auto &forms = customizableForms();
    if (formIndex < 0 || formIndex >= int(forms.size()))
        return;
    const CustomizableForm &form = forms[size_t(formIndex)];
    const CopyResult r = prepareFormForEditing(m_programDir, form);
    if (!r.error.isEmpty()) {
        QMessageBox::warning(this, u"Úprava formulárov"_s, r.error);
        return;
    }
    if (m_open) {
        m_open(r.path, form.copyName);
        refreshRestoreButtons();
        return;
    }
    report::gui::LayoutEditor editor(this);
    const report::Printout *printout = m_printouts ? m_printouts->findByLayout(form.copyName) : nullptr;
    editor.setPrintout(printout, m_programDir);
    if (printout && printout->preview)
        editor.setPreviewData(printout->preview);
    QString err;
    if (!editor.openFile(r.path, &err)) {
        QMessageBox::warning(this, u"Úprava formulárov"_s, u"Formulár „%1“ (%2) nemožno otvoriť v editore:\n%3"_s.arg(form.label, QDir(m_programDir).relativeFilePath(r.path), err));
        return;
    }
    editor.exec();
    refreshRestoreButtons();
}

} // namespace omra::print::gui
