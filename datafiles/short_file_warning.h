// The warning of a file that ends before what its header announces has been read.
#pragma once
#include <cstdint>

namespace quob::runtime {
class UNIT;
}

namespace quob::datafiles {

//! Warning 1859 naming the unit's file and where it stops: "what" names the things counted
//! ("records", "observations"), read is how many the file holds, announced what its header says.
void ReportShortFile(const runtime::UNIT* unit, const char* what, std::int64_t read, std::int64_t announced);

}  // namespace quob::datafiles
