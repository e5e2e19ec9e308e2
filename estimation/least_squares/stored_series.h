// The stored REAL values of a series, read in place rather than one call per entry.
#pragma once
#include <cstdint>

#include "language/series.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

//! A series' storage seen as a plain array over its stored entries.
struct StoredSeries {
  const double* values = nullptr;  //!< values[k - first] for first <= k <= last
  std::int64_t first = 0;
  std::int64_t last = -1;

  //! What SERIES::Value gives at entry k: the stored value, missing outside the storage.
  double At(std::int64_t k) const { return k >= first && k <= last ? values[k - first] : runtime::MissingValue(); }
  //! The view of a series whose every entry reads as its stored value; false when
  //! SERIES::Value has to be asked entry by entry (constant series, elements that are not
  //! one double, a formula being evaluated on a panel calendar, addresses not contiguous).
  static bool Of(const language::SERIES* series, StoredSeries* view);
};

}  // namespace quob::estimation
