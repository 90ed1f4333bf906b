// The entries of the menu Rok: each shows the journal screen anew for the year then open.
#include "app/menu_actions.h"

#include "session/year_opening.h"
#include "shell/gui/menu_bar.h"
#include "years/new_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireYearMenu(const MenuWiring &w)
{
    Session &s = w.s;
    w.menu.setHandler(u"year.list"_s, w.closedScreen([&s] { openYearFromList(s); }));
    w.menu.setHandler(u"year.number"_s, w.closedScreen([&s] { openYearByNumber(s); }));
    w.menu.setHandler(u"year.current"_s, w.closedScreen([&s] { openCurrentYear(s); }));
    w.menu.setHandler(u"year.sample"_s, w.closedScreen([&s] { openSampleYear(s); }));
    w.menu.setHandler(u"year.new.carry"_s, w.closedScreen([&s] { years::createNewYear(s, years::NewYearWay::CarryOver); }));
    w.menu.setHandler(u"year.new.blank"_s, w.closedScreen([&s] { years::createNewYear(s, years::NewYearWay::Templates); }));
}

} // namespace omra::app
