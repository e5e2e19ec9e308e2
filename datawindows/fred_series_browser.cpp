// The FRED series window over its loaded rows.
#include "datawindows/fred_series_browser.h"

#include <algorithm>

#include "runtime/missing_value.h"

namespace quob::datawindows {

// The rows are moved into the member before the body runs, so they are in place when ReloadList
// asks for the items.
FREDSeriesBrowser::FREDSeriesBrowser(std::string kind, std::string id, std::vector<services::browsers::FREDSeriesRow> rows,
                                     std::string title)
    : kind_(std::move(kind)), id_(std::move(id)), rows_(std::move(rows)), title_(std::move(title)) {
  SetReadOnly(true);
  ReloadList(true);
}

bool FREDSeriesBrowser::LoadItems() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const services::browsers::FREDSeriesRow& row = rows_[i];
    SeriesListItem item;
    item.SetName(row.name.c_str());
    item.SetComments(row.title.c_str(), "");
    item.calendar = row.calendar;
    // A negative count is listed as 0, so no item has a length below zero.
    item.count = std::max<std::int64_t>(row.count, 0);
    // The source position is the row's place (1-based) among the loaded rows.
    AppendItem(item, 0, static_cast<std::int64_t>(i) + 1, nullptr);
  }
  return true;
}

void FREDSeriesBrowser::FetchValues(std::int64_t key, std::int64_t n, double* out) {
  // Positions count from 1, so position 3 reads rows_[2]. Position 0, or one past the last row,
  // fills all n values with missing and sends no request.
  const std::int64_t row = Item(key).source_position;
  if (row < 1 || row > static_cast<std::int64_t>(rows_.size())) {
    std::fill(out, out + n, runtime::MissingValue());
    return;
  }
  services::browsers::FetchFREDValues(rows_[static_cast<std::size_t>(row - 1)], out, n);
}

}  // namespace quob::datawindows
