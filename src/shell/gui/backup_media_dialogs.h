// The windows of the menu entries "Záloha na externé médium" (the folder chosen once, the days
// after which the start reminds, an optional passphrase) and "Obnovenie zo zálohy" (the list of
// backups with what they hold, the whole backup or one table put back).
#pragma once

class QWidget;

namespace omra {
struct Session;
}

namespace omra::shell::gui {

void showExternalBackup(Session &s, QWidget *parent);
void showRestore(Session &s, QWidget *parent);

} // namespace omra::shell::gui
