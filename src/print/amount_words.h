// The amount of a cash voucher in Slovak words ("Dvesto päťdesiat 5/100").
#pragma once

#include "platform/core/money.h"

#include <QString>
#include <cstdint>

namespace omra::print {

// The largest amount written in words is 1 999 999,99.
inline constexpr int64_t slovomLimitUnits = 2'000'000;

// The amount in words with the cents as "/100"; the first letter is a capital. From 2 000 000 up
// the text is empty (the caller tells the user). A negative amount (which no voucher passes)
// also gives an empty text.
QString slovom(Money amount);

// Whether the amount is too large for slovom.
inline bool tooLargeForWords(Money amount) { return amount.cents() / 100 >= slovomLimitUnits; }

// The named steps of slovom, in lower case and without cents.
QString slo(int n);              // the word for 0 to 19 (empty for 0)
QString stovky(int h);           // the hundreds word of a group: "jednosto ", "dvesto ", ...
QString jednotky(int c);         // a group of three digits, 1 to 999
QString tisicky(int t);          // the thousands group with "tisíc " (t from 1 to 999)
QString miliony(int m);          // the millions group (m is 0 or 1)
QString slovom2(int64_t n);      // the integer part, 0 < n < 2 000 000

} // namespace omra::print
