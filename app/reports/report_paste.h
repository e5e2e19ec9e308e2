// What report windows paste: the clipboard's bytes read by the data reader of their format
// into a table of report cells.
#pragma once
#include <string_view>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! Reads the bytes with the table reader of the format code and puts every cell read into
//! the table at its row and column: numbers as integers or reals (default picture), texts
//! (a text spanning to the last column keeps doing so), blank and missing cells as empty
//! items. False when nothing could be read; a reader's numbered error unwinds with the
//! table as it was.
bool ReadPastedReport(int reader_code, std::string_view bytes, language::SPREADREPORT& table);

}  // namespace quob::reports
