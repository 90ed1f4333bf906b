// The screen "Údaje pre výkazy": the typed inputs of the annual statement and of the financial
// statements aid for the open year, on three tabs, over a StatementDataEditor.
#pragma once

#include "settings/statement_data.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QCheckBox;
class QTabWidget;

namespace omra {
struct Session;
}

namespace omra::settings::gui {

class StatementDataScreen : public QDialog
{
    Q_OBJECT

public:
    StatementDataScreen(StatementDataEditor &editor, QWidget *parent = nullptr);

    // For tests: the entry of a field by name, the read-only texts by name ("d5", "tax",
    // "c11", "a16", "b16", "c16", "c17", "c1" ... "c15").
    QLineEdit *entry(const QString &field) const { return m_entries.value(field); }
    QCheckBox *checkBox(const QString &field) const { return m_boxes.value(field); }
    QString shown(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }

protected:
    void reject() override;   // Esc: the OK button

private:
    QWidget *annualTab();
    QWidget *incomeTab();
    QWidget *assetsTab();
    QLineEdit *amountEntry(const QString &field);
    QLineEdit *textEntry(const QString &field, int maxLength);
    QCheckBox *logicalBox(const QString &field, const QString &caption);
    QLabel *shownAmount(const QString &name);
    void confirmAmount(const QString &field);
    void showDerived();
    void finish();

    StatementDataEditor &m_editor;
    QTabWidget *m_tabs = nullptr;
    QHash<QString, QLineEdit *> m_entries;
    QHash<QString, QCheckBox *> m_boxes;
    QHash<QString, QLabel *> m_shown;
    bool m_closing = false;
};

// The menu command: the statement data of the open year on the screen, modally, showing
// `computedTax` as the computed tax of row L (the caller computes it: the year's preliminary tax).
void showStatementData(Session &s, Money computedTax, QWidget *parent);

} // namespace omra::settings::gui
