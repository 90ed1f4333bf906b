// The general settings of the identification record ("Nastavenia"): the date a new journal line
// is offered, the quick texts of F11 and F12, and whether the books are a parish's or a
// religious community's, with the wording that choice gives the statements and the captions
// of expense columns 30 and 31.
#pragma once

#include "settings/setup_grid.h"

#include <QString>

namespace omra {
struct Session;
}

namespace omra::settings {

class GeneralSettings
{
public:
    explicit GeneralSettings(Session &s);

    // 1 "aktuálny (systémový)", 2 "posledný použitý"; another value selects no option.
    int offeredDate() const;
    void setOfferedDate(int option);
    // 1 "farnosť", 2 "komunitu" (0 counts as a parish but selects no option).
    int usage() const;
    void setUsage(int option);
    QString quickText(int key) const;                 // key 11 or 12
    bool setQuickText(int key, const QString &text);  // false (message shown) when it does not fit

    bool hasUnsavedEdits() const;
    // "OK" and Esc: the save question when something changed, then the wording of the choice
    // between parish and community is applied (whatever the answer).
    Outcome ok();

private:
    int number(const QString &field) const;
    void setNumber(const QString &field, int value);
    Session &m_s;
};

// The wording of the parish or the community: `vr_32` of the program state and the screen
// captions of expense columns 30 and 31 (stored at once). `pouziv` 0 and 1 are a parish.
void applyUsageWording(Session &s, int pouziv);

} // namespace omra::settings
