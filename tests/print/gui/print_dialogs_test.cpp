/*
 * Drives the print settings dialog and the form customization dialog as a user would, by clicking
 * their buttons and pressing keys. The settings part checks how a mode number turns into a chosen
 * radio button and back. The customization part works in a temporary folder, where the factory
 * layout lies in tlac0 and the user's copy is made in tlac. Modal boxes are answered by timers set
 * before the call that opens them.
 */
#include "print/gui/form_customization_dialog.h"
#include "print/gui/print_settings_dialog.h"
#include "support/example_layout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace omra::report;
using namespace Qt::Literals::StringLiterals;
using omra::testing::copyExample;

TEST(PrintDialogs, PrintSettingsOffersTheFourModes)
{
    // Modes count from 1 and radio buttons from 0: mode 2 checks radios[1], and clicking radios[3]
    // gives mode 4. A number outside the four, such as 9, falls back to mode 1.
    omra::print::gui::PrintSettingsDialog d(2);
    EXPECT_EQ(d.windowTitle(), u"Nastavenie tlače"_s);
    const auto radios = d.findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 4);
    EXPECT_EQ(radios[0]->text(), u"náhľad + nastavenia tlače"_s);
    EXPECT_TRUE(radios[1]->isChecked());
    radios[3]->click();
    EXPECT_EQ(d.chosenMode(), 4);
    EXPECT_EQ(omra::print::gui::PrintSettingsDialog(9).chosenMode(), 1);

    // ask() does not return until its window closes, so the click is queued first and runs inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *w = QApplication::activeModalWidget();
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == u"Potvdiť"_s) b->click();
    });
    EXPECT_EQ(omra::print::gui::PrintSettingsDialog::ask(3), std::optional<int>(3));
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(omra::print::gui::PrintSettingsDialog::ask(3), std::nullopt);
}

TEST(PrintDialogs, CustomizationMakesTheCopyAndOpensIt)
{
    QTemporaryDir dir;
    copyExample(dir, u"tlac0/prehlad_.xml"_s);
    QStringList opened;
    omra::print::gui::FormCustomizationDialog d(dir.path(), [&](const QString &p, const QString &n) { opened << n << p; });
    EXPECT_EQ(d.windowTitle(), u"Úprava formulárov"_s);
    EXPECT_EQ(d.findChildren<QPushButton *>().size(), 25);   // twelve forms, each with "Pôvodný", and close
    QPushButton *restore = d.findChild<QPushButton *>(u"prehlad_povodny"_s);
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->isEnabled());   // nothing to bring back yet
    d.findChild<QPushButton *>(u"prehlad_"_s)->click();
    // The callback receives the path first and the name second but stores them the other way
    // round, hence name, then path.
    EXPECT_EQ(opened, (QStringList{u"prehlad_"_s, dir.filePath(u"tlac/prehlad_.xml"_s)}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"tlac/prehlad_.xml"_s)));
    EXPECT_TRUE(restore->isEnabled());

    // "Pôvodný" asks first; No keeps the user's copy, Yes removes it.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        // No comes before Yes because Yes removes the copy and disables the button, which would
        // leave nothing to ask about. The captured asked outlives the timer, since click() returns
        // only after the box is closed.
        QTimer::singleShot(0, [&asked, answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(answer)->click();
            }
        });
        restore->click();
        EXPECT_TRUE(asked.contains(u"Vrátiť pôvodný formulár „Prehľad“?"_s) && asked.contains(u"tlac/prehlad_.xml"_s))
            << asked.toStdString();
        EXPECT_EQ(QFileInfo::exists(dir.filePath(u"tlac/prehlad_.xml"_s)), answer == QMessageBox::No);
    }
    EXPECT_FALSE(restore->isEnabled());

    // No factory copy: a message naming the layout, nothing opened.
    opened.clear();
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    // Only prehlad_ was copied into the folder, so dennik1_ has no factory layout to start from.
    d.findChild<QPushButton *>(u"dennik1_"_s)->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shown.contains(u"dennik1_"_s)) << shown.toStdString();
}
