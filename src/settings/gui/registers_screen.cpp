#include "settings/gui/registers_screen.h"

#include "settings/gui/screen_texts.h"
#include "settings/gui/setup_grid_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

RegistersScreen::RegistersScreen(RegistersSetup &setup, QWidget *parent)
    : GridScreen(setup, u"Pokladne a účty"_s, parent)
{
    view()->setColumnChars({4, 24, 4, 12, 22, 11, 18, 2});
    view()->setStretchColumn(1);

    auto *schemes = new QGridLayout;
    schemes->addWidget(fixedText(u"Účet:"_s, this, true), 0, 0, Qt::AlignTop);
    schemes->addWidget(fixedText(u"Pokladňa:   P, P1, P2 ... P9, P10 ... P99"_s, this), 0, 1);
    schemes->addWidget(fixedText(u"Banka:         B, B1, B2 ... B9, B10 ... B99"_s, this), 1, 1);
    schemes->addWidget(fixedText(u"Názov:"_s, this, true), 2, 0);
    schemes->addWidget(fixedText(u"(Bežný účet, Sporiaci účet, Termínovaný vklad ...)"_s, this), 2, 1);
    schemes->setColumnStretch(1, 1);
    textsBelow()->addLayout(schemes, 1);

    auto *legend = new QVBoxLayout;
    legend->addWidget(fixedText(u"Cd - Číslovanie dokladov:"_s, this, true));
    for (const QString &t : {u"0 - nemeniť"_s, u"1 - zvyšovať o 1"_s, u"2 - podľa mesiaca"_s})
        legend->addWidget(fixedText(t, this));
    legend->addStretch();
    textsBelow()->addLayout(legend);
    textsBelow()->addSpacing(20);

    addButton(u"Pridať"_s, [&setup] { setup.add(); return Outcome::Stay; }, true);
    addButton(u"Vymazať"_s, [&setup] { return setup.remove(); });
    addButton(u"OK"_s, [&setup] { return setup.ok(); });
    setOkAction([&setup] { return setup.ok(); });
    resize(790, 520);
}

} // namespace omra::settings::gui
