/*
 * Fits the common grid screen to one of the two views of the code table: titles, column widths,
 * fixed texts and buttons. The work itself is done by CodesSetup; each button returns an Outcome
 * that tells the frame to stay open or close. The view given here should be the one the setup was
 * built with, because the widths follow that view's columns.
 */
#include "settings/gui/codes_screen.h"

#include "settings/gui/screen_texts.h"
#include "settings/gui/setup_grid_view.h"

#include <QHeaderView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

CodesScreen::CodesScreen(CodesSetup &setup, CodesSetup::View view, QWidget *parent)
    : GridScreen(setup, view == CodesSetup::View::Codes ? u"Stĺpce"_s : u"Zbierky na odoslanie "_s, parent)
{
    if (view == CodesSetup::View::Codes) {
        // One width for each of the seven columns of gridColumns(Codes), in the same order; column
        // 3, the name, takes the spare width.
        this->view()->setColumnChars({5, 6, 7, 52, 6, 6, 6});
        this->view()->setStretchColumn(3);
        textsAbove()->addWidget(fixedText(
            u"Riadky k kódom  ..00  neupravujte!   Ak treba, vytvorte nový riadok s kódom  ..01, ..02 až ..99 ."_s,
            this, true));
    } else {
        this->view()->setColumnChars({5, 6, 50, 6});
        this->view()->setStretchColumn(2);
        textsBelow()->addWidget(wrappedText(
            u"(Pri pridávaní novej zbierky je potrebné správne editovať riadok s kódom 14.. a stĺpcom 14 pre "
            "prijatú zbierku,  a tiež riadok s kódom 37.. a stĺpcom 37 pre odoslanú zbierku.)"_s, this));
        textsAbove()->addWidget(wrappedText(
            u"V stĺpci \"Výkaz ordin.\" označte, kde sa má zbierka zobraziť v Ročnom výkaze hospodárenia. "
            "\"E\" označuje tabuľku E, číslo označuje riadok tejto tabuľky (0 pre riadok č. 10)."_s, this));
    }
    this->view()->horizontalHeader()->setStretchLastSection(false);

    // The final true makes the frame open the first cell of the new row for typing.
    addButton(u"Pridať"_s, [&setup] { setup.add(); return Outcome::Stay; }, true);
    addButton(u"Vymazať"_s, [this, &setup] {
        const Outcome o = setup.remove();
        // After the save question of "Vymazať" the grid stays read-only.
        this->view()->viewport()->update();
        return o;
    });
    addButton(u"OK"_s, [&setup] { return setup.ok(); });
    // Esc runs the same action as the button, so both settle the row in the same way.
    setOkAction([&setup] { return setup.ok(); });
    resize(view == CodesSetup::View::Codes ? 790 : 640, 520);
}

} // namespace omra::settings::gui
