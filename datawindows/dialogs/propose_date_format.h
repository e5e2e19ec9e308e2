// The date format the spreadsheet import proposes from the statistics the cell tokenizer
// kept of up to three numeric parts of the date strings, and the reader limits of the
// dialog's bottom row and right column.
#pragma once
#include <cstdint>
#include <string>

#include "datafiles/date_form.h"

namespace quob::datawindows {

//! Parts present have smallest >= 0 and come first. False when no format can be proposed
//! (format empty); otherwise the letters "y", "m", "q", "p", "d" joined by the separator.
bool ProposeDateFormat(const datafiles::DatePartStats parts[3], char separator, std::string& format);
//! The same over a reader's date form; a proposal becomes its picture.
bool ProposeDateFormat(datafiles::EDateForm& form, std::string& format);

//! A bottom row or right column (1-based) as a reader's last row or column: -999 for the
//! grid's last one, else one less.
std::int64_t ReaderLimit(std::int64_t chosen, std::int64_t grid_count);

}  // namespace quob::datawindows
