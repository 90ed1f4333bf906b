// The foot of a setup screen: its OK button on the right, which Enter never presses (Enter
// moves on in the screen's fields and grids).
#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

namespace omra::settings::gui {

inline QHBoxLayout *okRow(QWidget *screen, const std::function<void()> &onOk)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), screen);
    ok->setAutoDefault(false);
    ok->setMinimumWidth(90);
    QObject::connect(ok, &QPushButton::clicked, screen, onOk);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    return row;
}

} // namespace omra::settings::gui
