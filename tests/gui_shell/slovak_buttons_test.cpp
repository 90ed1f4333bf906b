// Debian's Slovak translation of Qt leaves the standard buttons in English ("&Yes", "Cancel");
// the program's own texts must give every message box Slovak buttons.
#include "platform/ui/gui/slovak_qt_texts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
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
    QCoreApplication::removeTranslator(&texts);
}
