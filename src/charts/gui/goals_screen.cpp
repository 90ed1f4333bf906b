#include "charts/gui/goals_screen.h"

#include "settings/gui/screen_texts.h"
#include "settings/gui/setup_grid_view.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts::gui {

using settings::Outcome;

GoalsScreen::GoalsScreen(GoalsSetup &setup, QWidget *parent)
    : GridScreen(setup, u"Ciele zbierok"_s, parent)
{
    view()->setColumnChars({30, 12, 24, 6});
    view()->setStretchColumn(0);
    auto *hint = new QVBoxLayout;
    hint->addWidget(settings::gui::fixedText(u"Kódy pohybov: kódy riadkov denníka, ktorých príjmy idú na cieľ (napríklad 1420 1421)."_s, this));
    hint->addWidget(settings::gui::fixedText(u"Od roku: prvý rok, ktorého denník sa na cieľ počíta."_s, this));
    textsBelow()->addLayout(hint, 1);
    addButton(u"Pridať"_s, [&setup] { setup.add(); return Outcome::Stay; }, true);
    addButton(u"Vymazať"_s, [&setup] { return setup.remove(); });
    addButton(u"OK"_s, [&setup] { return setup.ok(); });
    setOkAction([&setup] { return setup.ok(); });
    resize(760, 420);
}

} // namespace omra::charts::gui
