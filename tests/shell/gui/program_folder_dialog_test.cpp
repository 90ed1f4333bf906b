// The first start's dialog of the program folder: "Zmeniť..." picks the offered folder also
// before it exists, and a folder made only for the chooser does not stay behind.
#include "shell/gui/program_folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using omra::shell::gui::ProgramFolderDialog;

namespace {

// Clicks "Zmeniť..." and hands the chooser that opens to `answer`, which closes it.
void choose(ProgramFolderDialog &dialog, const std::function<void(QFileDialog *)> &answer)
{
    QPushButton *button = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == u"Zmeniť..."_s)
            button = b;
    ASSERT_NE(button, nullptr);
    bool answered = false;
    std::function<void()> poll;
    poll = [&] {
        if (auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            answered = true;
            answer(chooser);
        } else {
            QTimer::singleShot(10, poll);
        }
    };
    QTimer::singleShot(0, poll);
    button->click();
    EXPECT_TRUE(answered);
}

} // namespace

TEST(ProgramFolderDialog, ChangeCanPickTheOfferedFolderBeforeItExists)
{
    QTemporaryDir home;
    const QString offered = home.filePath(u"Omra"_s);
    const QString other = home.filePath(u"ine"_s);
    ASSERT_TRUE(QDir().mkdir(other));

    struct Case
    {
        const char *what;
        bool pickOther, cancelChooser, acceptDialog;
        bool offeredRemains;
        QString text;
    };
    const Case cases[] = {
        {"the offered folder picked and kept", false, false, true, true, offered},
        {"another folder picked", true, false, true, false, other},
        {"the chooser cancelled", false, true, false, false, offered},
        {"the offered folder picked, the dialog cancelled", false, false, false, false, offered},
    };
    for (const Case &c : cases) {
        QDir(offered).removeRecursively();
        ProgramFolderDialog dialog(offered);
        dialog.show();
        choose(dialog, [&](QFileDialog *chooser) {
            EXPECT_EQ(QDir(chooser->directory()).absolutePath(), offered) << c.what;
            if (c.pickOther)
                chooser->setDirectory(other);
            if (c.cancelChooser)
                chooser->reject();
            else
                static_cast<QDialog *>(chooser)->accept();   // as its choose button does
        });
        EXPECT_EQ(QDir::fromNativeSeparators(dialog.folderEdit()->text()), c.text) << c.what;
        if (c.acceptDialog)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(QFileInfo::exists(offered), c.offeredRemains) << c.what;
        EXPECT_TRUE(QFileInfo(other).isDir()) << c.what;
    }
}
