// Reading numbers and names typed into dialog items.
#pragma once
#include <string>
#include <string_view>

namespace quob::framework::dialogs {

//! 1 empty (value 0 unless keep), -1 not of the accepted form, -3 below low, -2 above high
//! (a bound of -999 is none), 0 read. The form: blanks, an optional sign, digits with at
//! most one point, blanks; read in the "C" locale.
int ParseNumberText(std::string_view text, double& value, double low, double high, bool keep);
//! True when the text has no digit but a ".", "N" or "n": the missing value.
bool ReadMissingValue(std::string_view text, double& value);
//! 0 with the name upper-cased, 1 empty, or the message's number below (< 0):
//! -1 "Blank within Name", -2 "Only Letters, Digits, %, _ and $ Allowed in Name",
//! -3 "Start Name with Letter, % or _".
int CheckNameText(std::string_view text, std::string& name);
//! The message of a CheckNameText failure.
const char* NameMessage(int code);

}  // namespace quob::framework::dialogs
