// Category bins: a nice bin width and count for histograms, on a linear or logarithmic scale.
#pragma once
#include <cstdint>

#include "runtime/text/number_picture.h"

namespace quob::runtime {

//! Score of a bin count that cannot be fitted.
inline constexpr int kNoBinFit = 16000;

//! Histogram bins of nice width: 1, 2 or 5 times a power of ten per unit.
struct CategoryBins {
  double unit = 1.0;           //!< the nice unit
  std::int64_t start = 0;      //!< the low edge, in units
  std::int32_t units_per_bin = 1;  //!< 1 to 10
  std::int32_t count = 0;      //!< number of bins
  double log_base = 0.0;       //!< a base above 1 puts the bins on a logarithmic scale

  //! Chooses the best bins for counts first..last over [low, high].
  void ChooseNice(double low, double high, int first, int last, bool integer);
  //! Score of the best fit with n bins (kNoBinFit when none); fills the bins when a fit exists.
  int FitBins(double low, double high, int n, bool integer);
  //! Low and high edges (powers of the base on a log scale).
  void Range(double* low, double* high) const;
  //! Counts of the values per bin; returns the largest count.
  std::int64_t CountValues(const double* values, std::int64_t n, std::int64_t* counts) const;
  //! Picture of width 10 for the edge labels.
  void LabelPicture(PictureResult& result) const;

  double LowEdge() const { return static_cast<double>(start) * unit; }
  double BinWidth() const { return units_per_bin * unit; }
};

}  // namespace quob::runtime
