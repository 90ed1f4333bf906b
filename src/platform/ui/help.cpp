/*
 * Keeps one handler for the whole process, empty until setHelpHandler installs one, and passes
 * showHelp topics to it.
 */
#include "platform/ui/help.h"

namespace omra::ui {

namespace {
HelpHandler &handler()
{
    static HelpHandler h;
    return h;
}
} // namespace

HelpHandler setHelpHandler(HelpHandler h)
{
    HelpHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void showHelp(const QString &topic)
{
    if (handler())
        handler()(topic);
}

} // namespace omra::ui
