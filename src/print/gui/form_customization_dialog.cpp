// The layout customization dialog.
#include "print/gui/form_customization_dialog.h"

#include "platform/report/gui/layout_editor.h"
#include "platform/report/printouts.h"
#include "print/form_customization.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::print::gui {

FormCustomizationDialog::FormCustomizationDialog(QString programDir, OpenEditor open, QWidget *parent,
                                                 Session *session, const report::PrintoutRegistry *printouts)
    : QDialog(parent), m_programDir(std::move(programDir)), m_open(std::move(open)), m_session(session),
      m_printouts(printouts)
{
    setWindowTitle(u"Úprava formulárov"_s);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    const auto &forms = customizableForms();
    for (int i = 0; i < int(forms.size()); ++i) {
        auto *b = new QPushButton(forms[size_t(i)].label);
        b->setAutoDefault(false);
        b->setObjectName(forms[size_t(i)].copyName);
        connect(b, &QPushButton::clicked, this, [this, i] { edit(i); });
        lay->addWidget(b);
    }
    lay->addSpacing(8);
    auto *close = new QPushButton(u"Zavri&eť"_s);
    close->setObjectName(u"zavriet"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close);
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
        return;
    }
    report::gui::LayoutEditor editor(this);
    const report::Printout *printout = m_printouts ? m_printouts->findByLayout(form.copyName) : nullptr;
    editor.setPrintout(printout, m_programDir);
    if (printout && printout->build && m_session) {
        editor.setPreviewData([printout, dir = m_programDir, session = m_session] {
            return printout->build({dir, {}, session});
        });
    }
    QString err;
    if (!editor.openFile(r.path, &err)) {
        QMessageBox::warning(this, u"Úprava formulárov"_s, u"Formulár „%1“ (%2) nemožno otvoriť v editore:\n%3"_s.arg(form.label, QDir(m_programDir).relativeFilePath(r.path), err));
        return;
    }
    editor.exec();
}

} // namespace omra::print::gui
