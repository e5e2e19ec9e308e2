// Paste into a spreadsheet document's grid: the pasted table's rows inserted at a row and
// its cells put in from a cell on, each keeping its type.
#pragma once
#include <cstdint>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::framework::table {

//! Inserts as many rows as were pasted at the row, then copies every pasted cell to
//! (row + r, column + c) keeping its type; reals take the default picture, and a text that
//! spans to the last column keeps doing so.
void InsertPastedCells(language::SPREADREPORT& report, const language::SPREADREPORT& pasted, std::int64_t row,
                       std::int64_t column);

}  // namespace quob::framework::table
