// The year a printout computes on: the session's open year when the menu prints, or for
// "omra print NAME --year Y [--today D]" the year opened in a session of its own.
#pragma once

#include "platform/ui/scripted_ui.h"
#include "session/session.h"

#include <memory>

namespace omra::report { struct PrintRequest; }

namespace omra::print {

struct YearForPrint
{
    Session *session = nullptr;   // null when the year could not be had; `error` says why
    std::unique_ptr<ui::ScriptedUi> ui;
    std::unique_ptr<Session> own;
    QString error;
};

YearForPrint yearFor(const report::PrintRequest &req);

} // namespace omra::print
