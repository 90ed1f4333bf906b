#include "shell/gui/backup_media_dialogs.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "shell/manual_backup.h"
#include "store/backup_media.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell::gui {

void showExternalBackup(Session &s, QWidget *parent)
{
    store::ExternalBackupSettings settings = store::readExternalBackupSettings(s.folder);
    QDialog d(parent);
    d.setWindowTitle(u"Záloha na externé médium"_s);
    auto *form = new QFormLayout;
    auto *folder = new QLineEdit(settings.folder);
    folder->setMinimumWidth(320);
    auto *choose = new QPushButton(u"&Vybrať..."_s);
    auto *row = new QHBoxLayout;
    row->addWidget(folder, 1);
    row->addWidget(choose);
    auto *folderLabel = new QLabel(u"&Priečinok:"_s);
    folderLabel->setBuddy(folder);
    form->addRow(folderLabel, row);
    auto *days = new QSpinBox;
    days->setRange(1, 365);
    days->setValue(settings.remindAfterDays);
    days->setSuffix(u" dní"_s);
    form->addRow(u"P&ripomenúť po:"_s, days);
    auto *encrypt = new QCheckBox(u"Za&šifrovať heslom (pre priečinok, ktorý sa synchronizuje do cloudu)"_s);
    form->addRow(encrypt);
    auto *pass1 = new QLineEdit;
    auto *pass2 = new QLineEdit;
    for (QLineEdit *p : {pass1, pass2}) {
        p->setEchoMode(QLineEdit::Password);
        p->setEnabled(false);
    }
    form->addRow(u"Šifrovacie &heslo:"_s, pass1);
    form->addRow(u"Heslo zn&ova:"_s, pass2);
    auto *last = new QLabel(settings.last.isValid() ? u"Posledná záloha na externé médium: %1"_s.arg(settings.last.toString(u"dd.MM.yyyy"_s))
                                                    : u"Na externé médium sa ešte nezálohovalo."_s);
    auto *buttons = new QDialogButtonBox;
    QPushButton *go = buttons->addButton(u"&Zálohovať"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Zr&ušiť"_s, QDialogButtonBox::RejectRole);
    go->setDefault(true);
    auto *lay = new QVBoxLayout(&d);
    lay->addLayout(form);
    lay->addWidget(last);
    lay->addWidget(buttons);
    QObject::connect(encrypt, &QCheckBox::toggled, &d, [=](bool on) {
        pass1->setEnabled(on);
        pass2->setEnabled(on);
    });
    QObject::connect(choose, &QPushButton::clicked, &d, [&d, folder] {
        const QString dir = QFileDialog::getExistingDirectory(&d, u"Priečinok pre zálohy"_s, folder->text());
        if (!dir.isEmpty())
            folder->setText(QDir::toNativeSeparators(dir));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        if (folder->text().trimmed().isEmpty()) {
            QMessageBox::warning(&d, d.windowTitle(), u"Vyberte priečinok, do ktorého sa má zálohovať."_s);
            return;
        }
        if (encrypt->isChecked() && (pass1->text().isEmpty() || pass1->text() != pass2->text())) {
            QMessageBox::warning(&d, d.windowTitle(), u"Šifrovacie heslo je prázdne alebo sa heslá nezhodujú."_s);
            return;
        }
        d.accept();
    });
    if (d.exec() != QDialog::Accepted)
        return;
    settings = store::readExternalBackupSettings(s.folder);
    settings.folder = QDir::fromNativeSeparators(folder->text().trimmed());
    settings.remindAfterDays = days->value();
    store::writeExternalBackupSettings(s.folder, settings);
    backUpExternally(s, settings.folder, encrypt->isChecked() ? pass1->text() : QString());
}

void showRestore(Session &s, QWidget *parent)
{
    const QList<store::BackupEntry> all = store::listBackups(s.folder);
    QDialog d(parent);
    d.setWindowTitle(u"Obnovenie zo zálohy"_s);
    auto *grid = new QTableWidget(int(all.size()), 5);
    grid->setHorizontalHeaderLabels({u"Dátum"_s, u"Druh"_s, u"Tabuľky"_s, u"Veľkosť"_s, u"Priečinok"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setTabKeyNavigation(false);
    for (int r = 0; r < all.size(); ++r) {
        const store::BackupEntry &b = all[r];
        const QStringList cells{b.date.toString(u"dd.MM.yyyy"_s), b.kind + (b.encrypted ? u", šifrovaná"_s : QString()),
                                QString::number(b.tables.size()), store::sizeText(b.bytes), QDir::toNativeSeparators(b.path)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 2)
                item->setToolTip(b.tables.join(u", "_s));
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    if (!all.isEmpty())
        grid->selectRow(0);
    auto *space = new QLabel(u"Zálohy v priečinku zaloha zaberajú %1. Pred obnovením sa dnešné údaje uložia do novej zálohy."_s
                                 .arg(store::sizeText(store::backupSpace(s.folder))));
    space->setWordWrap(true);
    auto *buttons = new QDialogButtonBox;
    QPushButton *whole = buttons->addButton(u"Obnoviť &všetko"_s, QDialogButtonBox::ActionRole);
    QPushButton *one = buttons->addButton(u"Obnoviť &tabuľku..."_s, QDialogButtonBox::ActionRole);
    buttons->addButton(u"Zr&ušiť"_s, QDialogButtonBox::RejectRole);
    whole->setEnabled(!all.isEmpty());
    one->setEnabled(!all.isEmpty());
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(grid, 1);
    lay->addWidget(space);
    lay->addWidget(buttons);
    d.resize(720, 420);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto run = [&](bool wholeBackup) {
        const int r = grid->currentRow();
        if (r < 0 || r >= all.size())
            return;
        const store::BackupEntry &b = all[r];
        QString table;
        if (!wholeBackup) {
            bool ok = false;
            table = QInputDialog::getItem(&d, d.windowTitle(), u"Tabuľka, ktorá sa obnoví:"_s, b.tables, 0, false, &ok);
            if (!ok)
                return;
        }
        const QString what = wholeBackup ? u"všetky tabuľky"_s : u"tabuľku %1"_s.arg(table);
        if (QMessageBox::question(&d, d.windowTitle(),
                                  u"Obnoviť %1 zo zálohy z %2 (%3)?\n\nDnešné údaje sa najprv uložia do novej zálohy."_s.arg(
                                      what, b.date.toString(u"dd.MM.yyyy"_s), b.kind),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        QString passphrase;
        if (b.encrypted) {
            bool ok = false;
            passphrase = QInputDialog::getText(&d, d.windowTitle(), u"Šifrovacie heslo zálohy:"_s, QLineEdit::Password, {}, &ok);
            if (!ok)
                return;
        }
        d.accept();
        restoreFromBackup(s, b.path, table, passphrase);
    };
    QObject::connect(whole, &QPushButton::clicked, &d, [&] { run(true); });
    QObject::connect(one, &QPushButton::clicked, &d, [&] { run(false); });
    d.exec();
}

} // namespace omra::shell::gui
