// Reading the option block of the current instruction: the one place where a handler
// learns an option's value, whether it was written in the statement or set by DEFAULT.
#pragma once
#include <cstdint>

namespace quob::interp {

// Options are numbered from 0 in the order of the instruction's option list.

//! True when option k was written in the statement.
bool OptionGiven(int k);
//! True when option k was written, or its default was changed by DEFAULT.
bool OptionSet(int k);
//! A switch: on or off, default included.
bool OptionSwitch(int k);
//! The raw word of a switch, a choice (1-based, 0 none) or an INTEGER, default included;
//! a REAL value truncated (0 when it is missing or out of the INTEGER range).
std::int64_t OptionInteger(int k);
//! A count or size given to option k (an INTEGER or a REAL, default included), checked
//! before any work: a value outside low to high (NaN, an infinity, a huge or negative
//! number among them) is error 5392 naming the option, the value and the range. A REAL
//! value is truncated; a value of another type is left to the handler (0 here).
std::int64_t OptionCount(int k, std::int64_t low, std::int64_t high);
//! A size given to option k (REAL, default included) from low to high; error 5392 as for
//! OptionCount otherwise (NaN and infinities among them).
double OptionSize(int k, double low, double high);
//! A REAL value, default included; an INTEGER value converted.
double OptionReal(int k);
//! The text of a STRING option, given or by DEFAULT; null when it has none.
const char* OptionText(int k);
//! The object or address of option k, given or by DEFAULT; null when it has none.
void* OptionObject(int k);
//! The type id of option k's value: the evaluated type when written, the option's own
//! type when set by DEFAULT, 0 otherwise.
std::int64_t OptionValueType(int k);

}  // namespace quob::interp
