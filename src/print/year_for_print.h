// The year a printout computes on for "omra print NAME --year Y [--today D]": the year opened in
// a session of its own. (The menu and the preview build on the run's session.)
#pragma once

#include "platform/ui/scripted_ui.h"
#include "session/session.h"

#include <memory>

namespace omra::report { struct PrintRequest; struct PrintOption; }

namespace omra::print {

struct YearForPrint
{
    Session *session = nullptr;   // null when the year could not be had; `error` says why
    std::unique_ptr<ui::ScriptedUi> ui;
    std::unique_ptr<Session> own;
    QString error;
    bool wrongOption = false;   // `error` is about --year or --today
};

YearForPrint yearFor(const report::PrintRequest &req);

// The options yearFor reads: --year and --today.
QList<report::PrintOption> yearOptions();

} // namespace omra::print
