#include "settings/gui/setup_screens.h"

#include "journal/gui/overview.h"
#include "settings/captions_setup.h"
#include "session/change_recording.h"
#include "settings/codes_setup.h"
#include "settings/general_settings.h"
#include "settings/identification_form.h"
#include "settings/gui/captions_screen.h"
#include "settings/gui/codes_screen.h"
#include "settings/gui/identification_screen.h"
#include "settings/gui/registers_screen.h"
#include "settings/gui/settings_screen.h"
#include "settings/registers_setup.h"
#include "session/session.h"

namespace omra::settings::gui {

void runRegistersScreen(Session &s, QWidget *parent)
{
    RegistersSetup setup(*s.year, *s.ui);
    setup.setHistory(changeRecorder(s));
    RegistersScreen screen(setup, parent);
    screen.rememberLayout(journal::gui::userResourceFile(s), QStringLiteral("registers"));
    screen.exec();
}

static void runCodeTableScreen(Session &s, QWidget *parent, CodesSetup::View view)
{
    CodesSetup setup(*s.year, *s.ui, view);
    setup.setHistory(changeRecorder(s));
    CodesScreen screen(setup, view, parent);
    screen.rememberLayout(journal::gui::userResourceFile(s),
                          view == CodesSetup::View::Codes ? QStringLiteral("codes") : QStringLiteral("collections"));
    screen.exec();
}

void runCodesScreen(Session &s, QWidget *parent) { runCodeTableScreen(s, parent, CodesSetup::View::Codes); }
void runCollectionsScreen(Session &s, QWidget *parent) { runCodeTableScreen(s, parent, CodesSetup::View::Collections); }

void runCaptionsScreen(Session &s, QWidget *parent)
{
    CaptionsSetup setup(*s.year, *s.ui);
    setup.setHistory(sharedChangeRecorder(s));
    CaptionsScreen screen(setup, parent);
    screen.exec();
}

void runSettingsScreen(Session &s, QWidget *parent)
{
    GeneralSettings settings(s);
    SettingsScreen screen(settings, parent);
    screen.exec();
}

void runIdentificationScreen(Session &s, QWidget *parent)
{
    IdentificationForm form(s.year->udaje(), *s.ui);
    form.setHistory(sharedChangeRecorder(s));
    IdentificationScreen screen(form, parent);
    screen.exec();
}

} // namespace omra::settings::gui
