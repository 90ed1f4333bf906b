// The way every screen and dialog opens the program's help: showHelp("topic") from an F1
// binding. The desktop run installs the handler (the help window); without one (tests, batch
// runs) showHelp does nothing. An empty topic opens the contents.
#pragma once

#include <QString>
#include <functional>

namespace omra::ui {

using HelpHandler = std::function<void(const QString &topic)>;

// Installs the handler and returns the one it replaces.
HelpHandler setHelpHandler(HelpHandler handler);
void showHelp(const QString &topic = {});

} // namespace omra::ui
