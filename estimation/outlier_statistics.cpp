/*
 * Turns a sample into a robust scale and a sample size into an outlier cut-off. SampleMedian
 * gathers the usable values in a scratch vector, selects the middle by partial sorting and
 * rescales it. OutlierCriticalValue evaluates a three-term curve whose coefficients are solved
 * once from three calibration points and then shared by later calls. The two functions do not call
 * each other.
 */
#include "estimation/outlier_statistics.h"

#include <algorithm>
#include <cmath>

#include "numerics/lu.h"
#include "numerics/normal_distribution.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

double SampleMedian(const double* values, const language::ESample& sample, double* absolute,
                    std::vector<double>* work) {
  std::vector<double> own;
  std::vector<double>& v = work != nullptr ? *work : own;
  // A caller's scratch vector loses its contents and comes back holding the filtered values in
  // partly sorted order.
  v.clear();
  for (std::int64_t t = sample.start; t <= sample.end; ++t) {
    double x = values[t];
    if (absolute != nullptr) {
      x = runtime::IsValidValue(x) ? std::fabs(x) : x;
      absolute[t] = x;
    }
    if (sample.Included(t) && runtime::IsValidValue(x)) v.push_back(x);
  }
  if (v.empty()) return runtime::MissingValue();
  const std::size_t b = v.size();
  // This is the lower middle. For {1, 2, 3, 10} mid is 1, and nth_element leaves nothing smaller
  // than v[1] after it, so the least of the rest, 3, is the upper middle and the median is 2.5.
  const std::size_t mid = (b - 1) / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  double median = v[mid];
  if (b % 2 == 0) {
    const double next = *std::min_element(v.begin() + static_cast<std::ptrdiff_t>(mid) + 1, v.end());
    median = 0.5 * next + 0.5 * median;
  }
  return median * 1.4825796886582654;
}

namespace {

// cv(n) = a + b·(ln ln n + ln 4π)/(2√(2 ln n)) + c·√(2 ln n), calibrated at n = 2, 100, 200.
struct CriticalValueCurve {
  double a, b, c;
  CriticalValueCurve() {
    // Column-major: one column per unknown, one row per calibration point.
    double rows[9] = {1, 1, 1,
                      0.9191833282356734, 0.6685994658638986, 0.644868607808429,
                      1.1774100225154747, 3.034854258770293, 3.2552472614374586};
    double rhs[3] = {numerics::InverseNormal(0.9873397172404481), 3.810087572005488,
                     3.9564582926503977};
    double x[3] = {0, 0, 0};
    numerics::GaussSolve(rows, rhs, x, 3);
    a = x[0];
    b = x[1];
    c = x[2];
  }
};

}  // namespace

double OutlierCriticalValue(std::int64_t n) {
  // At n = 1 ln n is 0, which would make the curve take log(0) and divide by 0.
  if (n <= 1) return numerics::InverseNormal(0.975);
  static const CriticalValueCurve curve;
  const double ln = std::log(static_cast<double>(n));
  const double root = std::sqrt(2.0 * ln);
  return curve.a + curve.b * (std::log(ln) + 2.5310242469692907) / (2.0 * root) + curve.c * root;
}

}  // namespace quob::estimation
