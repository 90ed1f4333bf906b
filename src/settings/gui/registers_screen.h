// The screen "Pokladne a účty": the grid of the year's cash registers and bank accounts with the
// code schemes, the hint for the name and the legend of the numbering switch.
#pragma once

#include "settings/gui/grid_screen.h"
#include "settings/registers_setup.h"

namespace omra::settings::gui {

class RegistersScreen : public GridScreen
{
    Q_OBJECT

public:
    RegistersScreen(RegistersSetup &setup, QWidget *parent = nullptr);
};

} // namespace omra::settings::gui
