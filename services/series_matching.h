// Picking the series of a dataflow that a mapping row asks for in one area, and the name
// and comment lines of the output series.
#pragma once
#include <cstdint>
#include <string>

#include "services/oecd_download_state.h"

namespace quob::services {

//! The next series from first on that matches the area and the row's required values:
//! a monthly one at once, else the last quarterly or the first other; -1 when none. A
//! required value that the dataflow lacks matches nothing.
std::int64_t FindMatchingSeries(OECDDownloadState& state, std::int64_t first, const char* area, std::size_t row);

//! The two comment lines (at most 80 characters each) from the area, the structure and
//! the labels of the required values.
void BuildSeriesComments(OECDDownloadState& state);

//! Area code, stem and the suffix shortened ("SA" ends as "S", the "I" of "IX" dropped).
std::string BuildSeriesName(const char* area, const char* stem, const char* suffix);

//! Order of mapping rows: by the dataflow id (column 3), then the stem (column 0); rows
//! without the cell after those with it.
int CompareMappingRows(const MappingRow& a, const MappingRow& b);

}  // namespace quob::services
