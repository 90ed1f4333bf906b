// The setup screens of the menu System over the open year: each builds its logic, shows itself
// modally and leaves the tables as the user stored them.
#pragma once

#include <QDialog>

namespace omra {
struct Session;
}
namespace omra::settings {
class RegistersSetup;
class CodesSetup;
}

namespace omra::settings::gui {

// "Pokladne a účty".
void runRegistersScreen(Session &s, QWidget *parent);
// "Rozčlenenie" (the code table) and "Zbierky" (its collection codes).
void runCodesScreen(Session &s, QWidget *parent);
void runCollectionsScreen(Session &s, QWidget *parent);
// "Obrazovka a tlač".
void runCaptionsScreen(Session &s, QWidget *parent);
// "Nastavenia".
void runSettingsScreen(Session &s, QWidget *parent);
// "Identifikačné údaje".
void runIdentificationScreen(Session &s, QWidget *parent);

} // namespace omra::settings::gui
