// The download state: arrays sized to the years from 1960 through the current one.
#include "services/oecd_download_state.h"

#include <tinyxml.h>

#include <chrono>

#include "runtime/missing_value.h"

namespace quob::services {

void ObservationArray::Reset() {
  std::fill(values.begin(), values.end(), runtime::MissingValue());
  // The bounds start beyond both ends, so the first observation placed sets both of them.
  lowest = 99999;
  highest = -1;
}

OECDDownloadState::OECDDownloadState() : document(std::make_unique<TiXmlDocument>()) {
  const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // Counts both end years: 2024 gives 65 years and therefore 780 months.
  years = static_cast<int>(today.year()) - 1959;
  // The new elements are zeros, not missing values, so Reset must run before the first read, as
  // ProcessRow does for each area.
  monthly.values.resize(static_cast<std::size_t>(12 * years));
  quarterly.values.resize(static_cast<std::size_t>(4 * years));
  annual.values.resize(static_cast<std::size_t>(years));
}

// Defined here because the header only declares TiXmlDocument, and unique_ptr needs the full type
// to delete it.
OECDDownloadState::~OECDDownloadState() = default;

const std::string* OECDDownloadState::Cell(std::size_t row, std::size_t column) const {
  // A cell that is present but empty gives a pointer to an empty string, so callers test for both.
  if (row >= mapping.size() || column >= mapping[row].size() || !mapping[row][column]) return nullptr;
  return &*mapping[row][column];
}

}  // namespace quob::services
