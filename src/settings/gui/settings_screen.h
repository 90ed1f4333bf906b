// The screen "Nastavenia": the date offered for a new journal line, the quick texts of F11 and
// F12, and whether the books are a parish's or a community's.
#pragma once

#include "settings/general_settings.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace omra::settings::gui {

class SettingsScreen : public QDialog
{
    Q_OBJECT

public:
    SettingsScreen(GeneralSettings &settings, QWidget *parent = nullptr);
    QButtonGroup *dateGroup() const { return m_date; }
    QButtonGroup *usageGroup() const { return m_usage; }
    QLineEdit *quickText(int key) const { return key == 11 ? m_f11 : m_f12; }
    void reject() override;   // Esc and the close box act as "OK"

private:
    void ok();
    GeneralSettings &m_settings;
    QButtonGroup *m_date, *m_usage;
    QLineEdit *m_f11, *m_f12;
    bool m_closing = false;
};

} // namespace omra::settings::gui
