// Category bins: nice units, bin counts scored by fit and penalty, and counting values into bins.
#include "runtime/category_bins.h"

#include <cmath>

#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::runtime {

namespace {

// Penalties for 1 to 10 units in one bin.
constexpr int kUnitsPenalty[10] = {0, 3, 8, 8, 0, 10, 12, 8, 12, 0};

// Units beyond this cannot be held as a 64-bit start.
constexpr double kLargestUnits = 4.0e18;

}  // namespace

// Lower scores are better. The bin fields are written only when some units-per-bin value fits;
// otherwise they keep their old values and kNoBinFit comes back.
int CategoryBins::FitBins(double low, double high, int n, bool integer) {
  if (n < 1) return kNoBinFit;
  const double e = std::log10((high - low) / n);
  // Equal edges give minus infinity and reversed ones NaN, so both stop here.
  if (!std::isfinite(e)) return kNoBinFit;
  double g = std::floor(e);
  const double r = e - g;
  double h = 1;
  // The unit comes out at about a tenth to a quarter of the raw bin width. For 0 to 100 in 10 bins
  // the raw width is 10, so r is 0 and the unit 2; 50 units are needed, and 5 per bin fit exactly
  // with score 0.
  if (r < 0.301) h = 2;
  else if (r < 0.602) h = 5;
  else g += 1;
  double u_nice = h * std::pow(10.0, g - 1);
  if (integer && u_nice <= 1) u_nice = 1;
  const double u_real = std::floor(low / u_nice);
  const double v_real = std::ceil(high / u_nice) - u_real;
  // Written as negated comparisons so that NaN is refused too, before the casts, which are
  // undefined for values out of range.
  if (!(std::fabs(u_real) < kLargestUnits) || !(v_real < kLargestUnits)) return kNoBinFit;
  const auto u = static_cast<std::int64_t>(u_real);
  const auto v = static_cast<std::int64_t>(v_real);
  std::int64_t fewest = (v + n - 1) / n;
  if (fewest < 1) fewest = 1;
  if (fewest > 10) return kNoBinFit;
  int best = kNoBinFit;
  for (std::int64_t k = fewest; k <= 10; ++k) {
    const std::int64_t covered = n * k;
    std::int64_t first = u / k * k;
    // Division truncates toward zero, so negative starts need a step down: u = -3 with k = 5 gives
    // 0, then -5.
    if (first > u) first -= k;
    // Aligning the start to a multiple of k uses up spare units; too few would leave the high end
    // uncovered.
    if (covered - v < u - first) continue;
    const int score = static_cast<int>(30 * (covered - v) / covered) + kUnitsPenalty[k - 1];
    if (score < best) {
      best = score;
      unit = u_nice;
      units_per_bin = static_cast<std::int32_t>(k);
      start = first;
      count = n;
    }
  }
  return best;
}

void CategoryBins::ChooseNice(double low, double high, int first, int last, bool integer) {
  if (!(low < high)) {
    low -= 1;
    high += 1;
  }
  // On a log scale the edges become exponents and the unit at least 1. A low end of zero or less
  // has no logarithm, so the scale turns linear for good.
  if (log_base > 1) {
    if (low > 0) {
      low = std::log(low) / std::log(log_base);
      high = std::log(high) / std::log(log_base);
      first = 1;
      integer = true;
    } else {
      log_base = 1;
    }
  }
  CategoryBins best = *this;
  // If no count fits, the result keeps count 0, which CountValues answers with 0.
  best.count = 0;
  int best_total = 0;
  bool taken = false;
  for (int n = first < 1 ? 1 : first; n <= last; ++n) {
    CategoryBins trial = *this;
    const int score = trial.FitBins(low, high, n, integer);
    // The first term favours more bins: for counts 5 to 20 it falls from 20 at n = 5 to 5 at n =
    // 20.
    const int total = last * first / n + score;
    if (!taken || total < best_total) {
      if (score < kNoBinFit) best = trial;
      best_total = total;
      taken = true;
    }
  }
  *this = best;
}

void CategoryBins::Range(double* low, double* high) const {
  *low = LowEdge();
  *high = *low + count * BinWidth();
  if (log_base > 1) {
    *low = std::pow(log_base, *low);
    *high = std::pow(log_base, *high);
  }
}

std::int64_t CategoryBins::CountValues(const double* values, std::int64_t n, std::int64_t* counts) const {
  for (std::int32_t b = 0; b < count; ++b) counts[b] = 0;
  if (count < 1) return 0;
  const double low = LowEdge();
  const double width = BinWidth();
  std::int64_t largest = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    if (!IsValidValue(values[k])) continue;
    double b = std::trunc((values[k] - low) / width);
    // The high edge itself belongs to the last bin; values outside the bins are not counted.
    if (b == count && values[k] <= low + count * width) b = count - 1;
    // Tested as a double before the cast, so NaN or a huge quotient never becomes an index.
    if (!(b >= 0 && b < count)) continue;
    const std::int64_t c = ++counts[static_cast<std::int64_t>(b)];
    if (c > largest) largest = c;
  }
  return largest;
}

void CategoryBins::LabelPicture(PictureResult& result) const {
  const double width = BinWidth();
  const double tiny = 100 * width * NumericTolerance;
  double edges[3] = {LowEdge(), LowEdge() + width, LowEdge() + count * width};
  // Rounding can leave a residue where an edge should be zero. It is cleared before the power is
  // taken, so exponent 0 gives exactly 1.
  for (int k = 1; k < 3; ++k) {
    if (std::fabs(edges[k]) <= tiny) edges[k] = 0;
  }
  if (log_base > 1) {
    for (double& x : edges) x = std::pow(log_base, x);
  }
  CommonPicture(edges, 3, 10, result);
}

}  // namespace quob::runtime
