// A running program: its state, its folder, the open year and the way to the user. Menu
// actions, screens and batch commands all work on one Session.
#pragma once

#include "platform/ui/ui_port.h"
#include "session/program_state.h"
#include "store/open_year.h"
#include "store/program_folder.h"

#include <QDate>
#include <functional>
#include <memory>

namespace omra {

struct Session
{
    Session(const QString &programFolder, ui::UiPort &ui) : folder(programFolder), ui(&ui) {}

    ProgramState state;
    store::ProgramFolder folder;
    std::unique_ptr<store::OpenYear> year;   // null only while a year is being opened
    ui::UiPort *ui;
    // The calendar the program reads (today's date); tests set another day.
    std::function<QDate()> clock;
    QDate today() const { return clock ? clock() : QDate::currentDate(); }
    // The installation key that the history of changes is keyed with; a session without it
    // (a tool, a test of something else) keeps no history.
    std::function<QByteArray()> historyKey;
};

} // namespace omra
