// The numbered reports of a data file that is cut short, damaged or lacks the sheet asked for:
// each names the file.
#pragma once
#include <cstdint>

namespace quob::runtime {
class UNIT;
}

namespace quob::datafiles {

//! Warning 1859 naming the unit's file and where it stops: "what" names the things counted
//! ("records", "observations"), read is how many the file holds, announced what its header says.
void ReportShortFile(const runtime::UNIT* unit, const char* what, std::int64_t read, std::int64_t announced);

//! Warning 1863: the unit's file ends at the byte offset before the record that ends it.
void ReportCutFile(const runtime::UNIT* unit, std::int64_t size);

//! Error 1861: the workbook of the unit's file has no (visible) sheet of that name. The unit
//! is closed first.
void ReportMissingSheet(runtime::UNIT* unit, const char* sheet);

//! Error 1862: the unit's file cannot be read as the format, for the reason given. The unit is
//! closed first.
void ReportDamagedFile(runtime::UNIT* unit, const char* format, const char* reason);

}  // namespace quob::datafiles
