// The DATA instruction: reads series of a data file into permanent series.
#pragma once

namespace quob::datainstr {

//! Handler of DATA.
void InstrDAT();

//! True when a file series name matches a name pattern ("*" the rest, "?" one character,
//! case ignored, within 16 characters).
bool NameMatchesPattern(const char* name, const char* pattern);

//! True for a valid series name (letter, "_" or "%" first; letters, digits, "_", "$", "%").
bool IsValidSeriesName(const char* name);

}  // namespace quob::datainstr
