// The estimation sample: a range with an inclusion mask plus SPREAD, WEIGHT and an entry
// map, fitted to the regressors and cleared of entries with unusable values.
#pragma once
#include <cstdint>
#include <span>

#include "estimation/least_squares/regressor_list.h"
#include "language/sample.h"

namespace quob::estimation {

//! Arrays called entry-indexed here hold the value of entry t at index t.
struct ESample : language::ESample {
  const double* spread = nullptr;        //!< by mapped entry; null: none
  const double* weight = nullptr;        //!< by mapped entry; null: none
  const std::int64_t* entry_map = nullptr;  //!< by entry: the entry whose data are used

  //! The entry whose data entry t uses.
  std::int64_t Mapped(std::int64_t t) const { return entry_map != nullptr ? entry_map[t] : t; }
  //! WEIGHT/SPREAD of the mapped entry k (1 without either).
  double Factor(std::int64_t k) const {
    return (weight != nullptr ? weight[k] : 1.0) / (spread != nullptr ? spread[k] : 1.0);
  }
  //! WEIGHT of the mapped entry k (1 without).
  double Weight(std::int64_t k) const { return weight != nullptr ? weight[k] : 1.0; }

  //! Fits the range to the pairs' defined ranges (error 506 for a null series).
  static void IncludeSeries(ESample& s, std::span<const Pair> pairs);
  //! Excludes entries where a pair's value is unusable (error 506 for a null series).
  static void MarkMissing(ESample& s, std::span<const Pair> pairs);
  //! Excludes entries whose SPREAD is missing or not positive or whose WEIGHT is missing.
  static void MarkUnusableWeights(ESample& s);
  //! Error 515 when an included entry maps outside first..last.
  static void CheckEntryMap(const ESample& s, std::int64_t first, std::int64_t last);
};

//! The value of the pair at entry t (1 for the constant series, missing outside the data).
double PairValue(const Pair& pair, std::int64_t t);
//! Position of entry t within its individual on a panel calendar (R entries each).
inline std::int64_t PanelPosition(std::int64_t t, std::int64_t r) { return (t - 1) % r; }

}  // namespace quob::estimation
