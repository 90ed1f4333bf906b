// The screens over the code table: "Stĺpce" with every movement code, and "Zbierky na odoslanie"
// with the collection codes only, each with its fixed texts.
#pragma once

#include "settings/codes_setup.h"
#include "settings/gui/grid_screen.h"

namespace omra::settings::gui {

class CodesScreen : public GridScreen
{
    Q_OBJECT

public:
    CodesScreen(CodesSetup &setup, CodesSetup::View view, QWidget *parent = nullptr);
};

} // namespace omra::settings::gui
