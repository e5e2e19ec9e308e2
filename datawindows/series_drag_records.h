// The series a drag between lists carries: the records of the selected lines with their
// values, as the bytes of the drag format "application/x-series-list".
#pragma once
#include <string>
#include <vector>

#include "datawindows/series_list_item.h"

namespace quob::datawindows {

class EDataDocument;

//! The MIME type of series dragged between lists.
inline constexpr const char* kSeriesListMime = "application/x-series-list";

//! A dragged series: its header and its values.
struct DraggedSeries {
  SeriesListItem item;
  std::vector<double> values;
};

//! The selected lines of a list with their values, as bytes.
std::string EncodeSelectedSeries(EDataDocument& list);
//! The series of the bytes; false (nothing) when they are not a whole record set.
bool DecodeSeries(const std::string& bytes, std::vector<DraggedSeries>& out);
//! Stores dragged series into a list that accepts them; answers the number taken.
int DropSeriesInto(EDataDocument& list, const std::vector<DraggedSeries>& series);

}  // namespace quob::datawindows
