// GSAVE: the file pattern and format of automatic graph saving.
#pragma once

namespace quob::graphinstr {

//! GSAVE(FORMAT=word, NOHEADER, NOFOOTER, PATTERNS) "pattern": switches auto-saving on with
//! the pattern and format, or off without a pattern. Error 404, warning 1854.
void InstrGSAVE();

//! The file-type code of a graph format word (four letters, then three); default_code for
//! none; error 404 with the word and the list of words when it is not one of them.
int GraphFormatCode(const char* word, int default_code);

//! True when the file name's extension is one of the format's.
bool ExtensionFits(const char* name, int format_code);

}  // namespace quob::graphinstr
