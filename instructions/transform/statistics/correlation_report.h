// The report of CORRELATE and CROSS: title rows, blocks of values by lag in row or column
// organisation, number pictures, and the output to a window or the OUTPUT unit.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::transform {

//! One block of values for lags first..last (values[lag - first]).
struct CorrelationBlock {
  const char* header;      //!< column header ("ACF", ...)
  const char* long_title;  //!< title row in row organisation (null: an empty title row)
  const double* values;
  bool columns_only = false;  //!< shown only in column organisation
};

//! The layout of one report.
struct CorrelationLayout {
  const char* title;
  std::int64_t start, end;       //!< the entry range, for the date row
  std::int64_t first_lag, last_lag;
  bool columns = false;          //!< column organisation
  const char* picture = nullptr; //!< the PICTURE option text, or null
  bool covariances = false;      //!< the values are covariances, not correlations
};

//! Starts the report: title, date row, blank row, the blocks; returns the next free row.
//! Every cell up to the last value row gets the picture of PICTURE, or the one chosen for
//! the first block's values at width 8 (correlations: with three significant digits at least).
std::int64_t BuildCorrelationReport(language::SPREADREPORT* r, const CorrelationLayout& layout,
                                    const std::vector<CorrelationBlock>& blocks);

//! Columns the report spans (10 in row organisation, 1 + blocks shown in columns).
std::int64_t ReportColumns(const CorrelationLayout& layout, const std::vector<CorrelationBlock>& blocks);

//! The picture of a '#', '.' and '*' pattern; false when the pattern is not valid.
bool PictureFromPattern(const char* pattern, char* picture, std::size_t size);

//! Fits the columns twice and shows the report: into a window titled window, else printed
//! to the OUTPUT unit; nothing with neither print nor window.
void ShowCorrelationReport(language::SPREADREPORT* r, bool print, const char* window);

}  // namespace quob::transform
