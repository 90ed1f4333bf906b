// The screen "Identifikačné údaje farnosti / komunity": three tabs of the identification
// record's fields, with the value offered beside each check box kept up to date as the fields
// it comes from are confirmed.
#pragma once

#include "settings/identification_form.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace omra::settings::gui {

class IdentificationScreen : public QDialog
{
    Q_OBJECT

public:
    IdentificationScreen(IdentificationForm &form, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *entry(const QString &field) const { return m_entries.value(field); }
    QCheckBox *box(const QString &field) const { return m_boxes.value(field); }
    // The offered value shown beside the box of `field` (e.g. "meno2_").
    QString offeredText(const QString &boxField) const;
    void reject() override;   // Esc and the close box act as "OK"

private:
    QLineEdit *addEntry(QGridLayout *grid, int row, const QString &caption, const QString &field, int column = 1);
    void addBox(QGridLayout *grid, int row, const QString &field);
    void refreshOffered();
    void ok();

    IdentificationForm &m_form;
    QTabWidget *m_tabs;
    QHash<QString, QLineEdit *> m_entries;
    QHash<QString, QCheckBox *> m_boxes;
    QHash<QString, QLabel *> m_offered;
    bool m_closing = false;
};

} // namespace omra::settings::gui
