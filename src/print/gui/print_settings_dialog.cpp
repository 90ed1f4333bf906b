// The print mode dialog.
#include "print/gui/print_settings_dialog.h"

#include "print/print_mode.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::print::gui {

PrintSettingsDialog::PrintSettingsDialog(int stored, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Nastavenie tlače"_s);
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(u"Pri tlači ponúknuť:"_s));
    m_group = new QButtonGroup(this);
    const int selected = int(printModeFrom(stored));
    // The button ids are the mode numbers 1 to 4 themselves, so checkedId() gives the mode without
    // a lookup. A new mode needs this bound raised as well as its text.
    for (int mode = 1; mode <= 4; ++mode) {
        auto *b = new QRadioButton(printModeText(PrintMode(mode)));
        b->setChecked(mode == selected);
        m_group->addButton(b, mode);
        lay->addWidget(b);
    }
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u"Potvdiť"_s);
    auto *cancel = new QPushButton(u"Zrušiť"_s);
    // Enter confirms the choice, even while a radio button has the focus.
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int PrintSettingsDialog::chosenMode() const
{
    // checkedId() would be -1 with no button checked; the constructor's preselection prevents
    // that, and the exclusive group then keeps one button checked.
    return m_group->checkedId();
}

std::optional<int> PrintSettingsDialog::ask(int stored, QWidget *parent)
{
    PrintSettingsDialog d(stored, parent);
    // Leaving without confirming gives nullopt, which the caller can tell from choosing the same
    // mode again.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.chosenMode();
}

} // namespace omra::print::gui
