// The run record of one X11 adjustment: settings, spans and the entry-indexed work
// arrays shared by the iterations, the regression and the table printing.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/calendar/calendar.h"
#include "runtime/text/number_picture.h"

namespace quob::transform::x11 {

//! Decomposition modes.
enum Mode : int { kMultiplicative = 1, kAdditive = 2, kPseudoAdditive = 3, kLogAdditive = 4 };

//! The combine operations of the iterations (see Combine).
enum Operation : int { kOp1 = 1, kOp2, kOp3, kOp4, kOp5, kOp6, kOp7, kOp8, kCopy };

struct Run {
  int mode = kMultiplicative;
  int print_level = 1;
  int s = 12;
  std::int64_t start = 0, end = 0, extended_end = 0;  //!< adjustment span and the working span's end
  std::int64_t top = 0;                                //!< last entry of the arrays: max(end + s, extended end)
  std::int64_t start_period_index = 0;                 //!< year * s + period - 1 of entry start
  bool graduate = true;
  double lower = 1.5, upper = 2.5;
  bool trading_day = false;
  double tds = 2.5;
  double critical = 0.0;  //!< missing until given or computed
  int easter = 0, labor_day = 0, thanksgiving = 0;
  bool has_prior = false;
  runtime::ECalendar calendar;
  int cell_width = 8;  //!< width of the cells of the level tables (the cell picture's)
  char cell_picture[runtime::kPictureSize] = {};
  char total_picture[runtime::kPictureSize] = {};
  double moving_seasonality_ratio = 0.0;

  // Entry-indexed arrays (index = entry, 0 .. top).
  std::vector<double> a1, prior, b1, x, trend, si, seasonal, sa, irregular, td, weights, replacement, d8, factors;

  //! Multiplicative-type modes: multiplicative and pseudo-additive.
  bool MultiplicativeType() const { return mode == kMultiplicative || mode == kPseudoAdditive; }
  //! Neutral value of factors: 1 in multiplicative-type modes, else 0.
  double Neutral() const { return MultiplicativeType() ? 1.0 : 0.0; }
  //! Calendar year and 0-based period of an entry.
  std::int64_t Year(std::int64_t k) const { return (start_period_index + k - start) / s; }
  int Period(std::int64_t k) const { return static_cast<int>((start_period_index + k - start) % s); }
  //! Allocates every array (missing values) over 0 .. top.
  void Allocate();
};

//! out = x (op) y over [p0, p1]; q is the trend of the pseudo-additive forms.
void Combine(const Run& run, Operation op, std::vector<double>& out, const std::vector<double>& x,
             const std::vector<double>& y, const std::vector<double>* q, std::int64_t p0, std::int64_t p1);

}  // namespace quob::transform::x11
