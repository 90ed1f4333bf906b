// Debian's Slovak translation of Qt leaves the standard buttons in English ("&Yes", "Cancel");
// the program's own texts must give every message box Slovak buttons.
#include "platform/ui/gui/slovak_qt_texts.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SlovakQtTexts, StandardButtonsReadSlovak)
{
    omra::ui::SlovakQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Áno"_s);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u"&Nie"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Zrušiť"_s);
    QDialogButtonBox bb(QDialogButtonBox::Ok | QDialogButtonBox::Close);
    EXPECT_EQ(bb.button(QDialogButtonBox::Close)->text(), u"Zavrieť"_s);
    // The type column of the file dialog ("Folder" otherwise).
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), u"Priečinok"_s);
    QCoreApplication::removeTranslator(&texts);
}

// The access key of "&Áno" is "Á", which a keyboard without Slovak letters cannot type: "A"
// presses it too, alone in a message box and with Alt in any window.
TEST(LatinAccessKeys, AnswerYesWithALetterWithoutItsMark)
{
    omra::ui::SlovakQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    omra::ui::LatinAccessKeys keys;
    qApp->installEventFilter(&keys);
    struct Case { Qt::KeyboardModifiers mods; QMessageBox::StandardButton answer; } cases[] = {
        {Qt::NoModifier, QMessageBox::Yes}, {Qt::AltModifier, QMessageBox::Yes}, {Qt::ControlModifier, QMessageBox::No}};
    for (const Case &c : cases) {
        QMessageBox box(QMessageBox::Question, u"OMRA"_s, u"Uložiť opravu ?"_s, QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        QTimer::singleShot(0, &box, [&box, &c] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_A, c.mods);
            // Whatever the key did not answer, the default button does.
            QTimer::singleShot(400, &box, [&box] {
                if (box.isVisible())
                    box.button(QMessageBox::No)->click();
            });
        });
        EXPECT_EQ(box.exec(), c.answer) << int(c.mods);
    }
    qApp->removeEventFilter(&keys);
    QCoreApplication::removeTranslator(&texts);
}
