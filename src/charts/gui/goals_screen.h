// The screen "Ciele zbierok": the grid of the fund goals with a hint for the codes.
#pragma once

#include "charts/goals_setup.h"
#include "settings/gui/grid_screen.h"

namespace omra::charts::gui {

class GoalsScreen : public settings::gui::GridScreen
{
    Q_OBJECT

public:
    GoalsScreen(GoalsSetup &setup, QWidget *parent = nullptr);
};

} // namespace omra::charts::gui
