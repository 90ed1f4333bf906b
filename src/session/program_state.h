// The program state: the program-wide named values through which the parts of the program
// coordinate. One object, owned by the shell and passed by reference; never a global.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QString>

namespace omra {

inline constexpr char16_t kProgramVersion[] = u"2026.03";

struct ProgramState
{
    int nrocn = 0;                 // the open year
    int rokrok = 0;                // the year shown on the journal screen
    QString ver = QString::fromUtf16(kProgramVersion);
    QString name1 = QStringLiteral("(-)");   // the logged-in name
    bool stop = false;             // the last name-and-password check failed
    bool stop1 = false;            // the last check did not log in the administrator
    bool passwordFrontUsed = false; // the first check of the run has begun (stop, stop1 set)
    bool q = false;                // an activity owns the journal screen
    bool qq = false;               // totals or balances are on screen
    bool xq = true;                // keeps a hidden print entry disabled; never changes
    bool lukaz = false;            // the journal screen's fields are enabled for entry
    bool lobraz = false;           // the year dialogs were confirmed
    bool newLine = false;          // `new`: a new journal line is being entered
    bool lano = false;             // the line being entered is new rather than a correction
    bool opr = false;              // a journal line is being corrected
    bool lnie = false;             // a new line has just been saved; offer another one
    int prn = 1;                   // print mode 1 to 4
    QString vr_32;                 // "Náklady na farské priestory" / "... komunitné ..."
    Money pokl_poc;                // opening balances of all cash registers of the open year
    Money ucet_poc;                // opening balances of all bank accounts of the open year
    bool vlani = false;            // last year's database exists
    int nrocn_vlani = 0;
    Money pokl_kon_vlani;          // last year's closing balance of cash
    Money ucet_kon_vlani;          // last year's closing balance of bank
    int wzmena = 0;                // the code-table version of the open year
    // Set as a new journal line starts, over the whole journal by the money pairs: receipts
    // (pokl_p + ucet_p), payments (pokl_v + ucet_v), and receipts less payments of cash
    // (sumrozdiel_p) and of bank (sumrozdiel_u).
    Money sumprij, sumvydaj, sumrozdiel_p, sumrozdiel_u;
    QString nadpis = QStringLiteral("Nadpis");
    // The period of the last date dialog of a printout and the calendar year it was shown in;
    // empty until a date dialog sets them.
    QDate ved_od, ved_do;
    int rokdenika = 0;
    QString frml;                  // the layout being customized
    // Loan balances handed from year creation with carry-over to the opening of the new year.
    Money carryG1a, carryG2a, carryG3a;
    bool carryLoans = false;
};

} // namespace omra
