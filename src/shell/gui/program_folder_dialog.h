// The first start's question where the program keeps the user's data (the program folder):
// the offered folder, a button to choose another one, OK and Zrušiť.
#pragma once

#include <QDialog>

class QLineEdit;

namespace omra::shell::gui {

class ProgramFolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProgramFolderDialog(const QString &offered, QWidget *parent = nullptr);

    QString folder() const;
    QLineEdit *folderEdit() const { return m_edit; }

    void accept() override;
    void reject() override;

private:
    void chooseFolder();
    void removeMadeFolder();

    QLineEdit *m_edit;
    QString m_made;   // made for the chooser; removed again unless kept
};

// Asks as above; gives the chosen folder (made when it did not exist), or an empty text when
// the user cancelled.
QString askProgramFolder(const QString &offered, QWidget *parent = nullptr);

} // namespace omra::shell::gui
