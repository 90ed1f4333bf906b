#include "shell/gui/program_folder_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell::gui {

ProgramFolderDialog::ProgramFolderDialog(const QString &offered, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"OMRA – priečinok s údajmi"_s);
    auto *text = new QLabel(u"Program OMRA sa spúšťa prvýkrát.\n\n"
                            u"Svoje údaje (databázy rokov, zálohy, upravené zostavy a exporty) uchováva v priečinku, "
                            u"ktorý si teraz zvolíte. Program si ho zapamätá a pri ďalších spusteniach ho použije."_s);
    text->setWordWrap(true);
    m_edit = new QLineEdit(QDir::toNativeSeparators(offered));
    m_edit->setMinimumWidth(360);
    auto *choose = new QPushButton(u"Zmeniť..."_s);
    connect(choose, &QPushButton::clicked, this, &ProgramFolderDialog::chooseFolder);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Priečinok:"_s));
    row->addWidget(m_edit, 1);
    row->addWidget(choose);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Zrušiť"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

// The chooser of the system picks only a folder that exists, so the offered one (~/Omra before
// the first start) could not be picked: a folder typed here that does not exist yet, in a folder
// that does, is made for the chooser and removed again, when still empty, unless it is the one
// the user keeps.
void ProgramFolderDialog::chooseFolder()
{
    const QString current = QDir::cleanPath(folder());
    if (!current.isEmpty() && !QDir::isRelativePath(current) && !QFileInfo::exists(current)
        && QFileInfo(QFileInfo(current).absolutePath()).isDir() && QDir().mkdir(current)) {
        removeMadeFolder();
        m_made = current;
    }
    const QString dir = QFileDialog::getExistingDirectory(this, u"Vyberte priečinok s údajmi"_s, current);
    if (!dir.isEmpty())
        m_edit->setText(QDir::toNativeSeparators(dir));
    if (QDir::cleanPath(folder()) != m_made)
        removeMadeFolder();
}

void ProgramFolderDialog::removeMadeFolder()
{
    if (!m_made.isEmpty())
        QDir().rmdir(m_made);   // only an empty folder goes
    m_made.clear();
}

void ProgramFolderDialog::reject()
{
    removeMadeFolder();
    QDialog::reject();
}

QString ProgramFolderDialog::folder() const
{
    const QString typed = QDir::fromNativeSeparators(m_edit->text().trimmed());
    // Qt does not expand '~', so it is done here: "~/Omra" keeps "/Omra" after mid(1) and gets the
    // home path in front. "~name" is left as typed, and accept() refuses it as relative.
    if (typed == u"~"_s || typed.startsWith(u"~/"_s))
        return QDir::homePath() + typed.mid(1);
    return typed;
}

void ProgramFolderDialog::accept()
{
    const QString dir = folder();
    if (dir.isEmpty() || QDir::isRelativePath(dir)) {
        QMessageBox::warning(this, windowTitle(), u"Zadajte celú cestu k priečinku, napríklad %1."_s
                                                      .arg(QDir::toNativeSeparators(QDir::homePath() + u"/Omra"_s)));
        return;
    }
    if (QDir::cleanPath(dir) != m_made)
        removeMadeFolder();
    if (!QDir().mkpath(dir)) {
        QMessageBox::warning(this, windowTitle(),
                             u"Priečinok %1 sa nedá vytvoriť. Zvoľte iný priečinok."_s.arg(QDir::toNativeSeparators(dir)));
        return;
    }
    QDialog::accept();
}

QString askProgramFolder(const QString &offered, QWidget *parent)
{
    ProgramFolderDialog dialog(offered, parent);
    return dialog.exec() == QDialog::Accepted ? QDir::cleanPath(dialog.folder()) : QString();
}

} // namespace omra::shell::gui
