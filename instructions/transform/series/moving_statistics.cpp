// MVSTATS: the range, the working copy with its end rule, and the window statistics.
#include "instructions/transform/series/moving_statistics.h"

#include <algorithm>
#include <cmath>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of MVSTATS, in the order of its option list.
enum MovingOption { kWid = 0, kCen = 1, kExt = 2, kMea = 3, kVar = 4, kMin = 5, kMax = 6, kMed = 7, kIqr = 8, kFra = 9, kRes = 10 };
// Choices of EXT.
enum EndRule { kNoRule = 0, kZeros = 1, kRepeat = 2, kRestrict = 3, kShorten = 4 };

constexpr int kBadProbability = 1505;
constexpr int kTypeMismatch = 122;

// A sum with Neumaier's compensation: adding and removing thousands of terms keeps it exact
// to a few units of the last place of the terms.
struct CompensatedSum {
  // The true total is sum + carry: sum holds the rounded running total and carry gathers the
  // low-order parts that rounding dropped. Adding 1e16, 1 and -1e16 leaves sum 0 and carry 1, so
  // Value() gives 1 where a plain sum gives 0.
  double sum = 0.0, carry = 0.0;
  void Add(double x) {
    const double t = sum + x;
    // The operand of larger magnitude is subtracted first, because only in that order does the
    // expression recover what t lost. Floating-point reassociation by the compiler would reduce
    // the whole term to zero.
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double Value() const { return sum + carry; }
  void Clear() { sum = carry = 0.0; }
};

// Running count, sum and sum of squares of the window's values less a fixed reference (the
// first valid value), so that a large common level cancels before squaring.
class RunningMoments {
 public:
  // The reference must stay the same for the life of the object, since Remove has to subtract
  // exactly the deviation that Add put in. For 1000001, 1000002 and 1000003 with the first as
  // reference, the deviations 0, 1, 2 give a sum of 3 and squares of 5, hence mean 1000002 and
  // variance (5 - 9/3) / 2 = 1.
  explicit RunningMoments(double reference) : reference_(reference) {}
  void Add(double x) {
    if (!runtime::IsValidValue(x)) return;
    const double d = x - reference_;
    ++n_, s_.Add(d), q_.Add(d * d);
  }
  void Remove(double x) {
    // Missing values are skipped here as in Add, otherwise n_ would drift away from the number of
    // values actually summed.
    if (!runtime::IsValidValue(x)) return;
    const double d = x - reference_;
    // When the last valid value leaves, the sums are reset rather than reduced, so no rounding
    // residue passes to the values that enter after a gap.
    if (--n_ == 0) s_.Clear(), q_.Clear();
    else s_.Add(-d), q_.Add(-d * d);
  }
  double Mean() const { return n_ < 1 ? runtime::MissingValue() : reference_ + s_.Value() / static_cast<double>(n_); }
  double Variance() const {
    if (n_ < 2) return runtime::MissingValue();
    const double s = s_.Value(), n = static_cast<double>(n_);
    // The divisor is n - 1. Rounding can push the difference slightly below zero for a nearly
    // constant window, and the clamp keeps a later square root valid.
    return std::max(0.0, (q_.Value() - s * s / n) / (n - 1.0));
  }

 private:
  double reference_;
  std::int64_t n_ = 0;
  CompensatedSum s_, q_;
};

// The fractile p of the ascending values sorted[0 .. m-1].
double Fractile(const std::vector<double>& sorted, double p) {
  const auto m = static_cast<std::int64_t>(sorted.size());
  if (m == 0) return runtime::MissingValue();
  // The position is counted from 0 over m - 1 intervals. The added 1e-10 keeps a product that
  // rounds to just under a whole number from being floored to the entry before; it is taken out
  // again in r.
  const double x = static_cast<double>(m - 1) * p + 1e-10;
  const auto i = static_cast<std::int64_t>(std::floor(x));
  const double r = x - static_cast<double>(i) - 1e-10;
  const auto at = [&](std::int64_t k) { return sorted[static_cast<std::size_t>(k)]; };
  // Interpolates between neighbours: with m = 4 and p = 0.5, x is about 1.5, so i = 1 and the
  // result is halfway between sorted[1] and sorted[2]. With p = 1 there is no upper neighbour and
  // the last value is returned below.
  if (r > 0.0 && i + 1 < m) return (1.0 - r) * at(i) + r * at(i + 1);
  return at(std::min(i, m - 1));
}

bool WantsOrder(const MovingOutputs& out) {
  return out.minimum != nullptr || out.maximum != nullptr || out.median != nullptr || out.iqr != nullptr ||
         !out.fractiles.empty();
}

void Insert(std::vector<double>& sorted, double x) {
  if (runtime::IsValidValue(x)) sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), x), x);
}

void Erase(std::vector<double>& sorted, double x) {
  if (!runtime::IsValidValue(x)) return;
  // Exact comparison is enough because the value being removed is read from the same array element
  // that was inserted. One copy is erased, so duplicates still in the window survive.
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), x);
  if (at != sorted.end() && *at == x) sorted.erase(at);
}

// The value of the series at an entry, missing outside its storage.
double ValueAt(const language::SERIES* series, std::int64_t entry) {
  if (!series->HasStorage() || entry < series->StorageFirst() || entry > series->StorageLast())
    return runtime::MissingValue();
  return *static_cast<const double*>(language::SERIES::EntryAddress(series, entry));
}

std::vector<double> Probabilities(bool* given) {
  std::vector<double> p;
  *given = OptionSet(kFra);  // written, or set by DEFAULT
  if (!*given) return p;
  // One real, or an array of reals: the option is read as any value and sorted out here.
  const std::int64_t type = interp::OptionValueType(kFra);
  // Works out the base type behind the option's declared type; 0 stands for a type the table does
  // not recognise and ends in the mismatch error below.
  const language::TypeTable& types = language::GetTypeTable();
  const std::int64_t base = types.IsValid(type) ? types.Unwrap(type) : 0;
  if (base == language::kTypeReal || base == language::kTypeInteger) {
    p.push_back(OptionReal(kFra));
  } else {
    // Anything that is not a scalar number must be an array whose elements are REAL, because the
    // data is read further down as plain doubles.
    if (base == 0 || !language::IsArrayCategory(types.Category(base)) ||
        types.Triple(base).element != language::kTypeReal) {
      char found[256] = "";
      if (base != 0) types.DisplayName(base, found, sizeof found);
      runtime::ReportError(kTypeMismatch, found, "REAL or VECTOR[REAL]");
    }
    auto* vector = static_cast<language::MATRIX*>(OptionObject(kFra));
    if (vector == nullptr) runtime::ReportError(615, 0L, 0L);
    const auto* data = static_cast<const double*>(language::MATRIX::DataAtLeast(vector, 0));
    p.assign(data, data + vector->ElementCount());
  }
  // The negated test also rejects a NaN, for which both comparisons are false.
  for (const double x : p)
    if (!(x >= 0.0 && x <= 1.0)) runtime::ReportError(kBadProbability, "FRA", x, "between 0 and 1");
  return p;
}

}  // namespace

void MovingWindowStatistics(const double* v, std::int64_t count, std::int64_t back, std::int64_t forward,
                            const MovingOutputs& out) {
  // v must hold count + width - 1 values, and count must be at least 1 because the first window is
  // loaded before the loop runs. InstrMVS meets both by its range checks and the size it gives its
  // working copy.
  const std::int64_t width = back + forward + 1;
  if (out.mean != nullptr || out.variance != nullptr) {
    double reference = 0.0;
    for (std::int64_t k = 0; k < count + width - 1; ++k)
      if (runtime::IsValidValue(v[k])) {
        reference = v[k];
        break;
      }
    RunningMoments m(reference);
    for (std::int64_t k = 0; k < width; ++k) m.Add(v[k]);
    for (std::int64_t t = 0; t < count; ++t) {
      // Sliding from t - 1 to t drops v[t - 1] and takes in v[t + width - 1], so the cost per
      // entry does not grow with the width.
      if (t > 0) m.Remove(v[t - 1]), m.Add(v[t + width - 1]);
      if (out.mean != nullptr) out.mean[t] = m.Mean();
      if (out.variance != nullptr) out.variance[t] = m.Variance();
    }
  }
  // The sorted window is kept only when an order statistic is wanted, as each step may shift up to
  // a window's worth of elements.
  if (!WantsOrder(out)) return;
  std::vector<double> sorted;
  sorted.reserve(static_cast<std::size_t>(width));
  for (std::int64_t k = 0; k < width; ++k) Insert(sorted, v[k]);
  const double na = runtime::MissingValue();
  for (std::int64_t t = 0; t < count; ++t) {
    if (t > 0) Erase(sorted, v[t - 1]), Insert(sorted, v[t + width - 1]);
    if (out.minimum != nullptr) out.minimum[t] = sorted.empty() ? na : sorted.front();
    if (out.maximum != nullptr) out.maximum[t] = sorted.empty() ? na : sorted.back();
    if (out.median != nullptr) out.median[t] = Fractile(sorted, 0.5);
    if (out.iqr != nullptr) out.iqr[t] = sorted.empty() ? na : Fractile(sorted, 0.75) - Fractile(sorted, 0.25);
    // The loop is bounded by fractiles, so probabilities needs at least as many elements, in the
    // same order.
    for (std::size_t j = 0; j < out.fractiles.size(); ++j) out.fractiles[j][t] = Fractile(sorted, out.probabilities[j]);
  }
}

void InstrMVS() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(506);
  std::int64_t w = OptionInteger(kWid);
  if (w < 1) w = 5;
  const bool centred = OptionSwitch(kCen);
  // A width of 5 gives back = 2 and forward = 2 when centred, and back = 4 and forward = 0 when
  // the window ends at the current entry.
  const std::int64_t back = centred ? w / 2 : w - 1, forward = centred ? w / 2 : 0;
  const std::int64_t rule = OptionSet(kExt) ? OptionInteger(kExt) : std::int64_t{kNoRule};
  const std::int64_t start_given = EntryParameter(2), end_given = EntryParameter(3);
  language::ESample fit;
  fit.start = start_given, fit.end = end_given;
  // Without an end rule the omitted ends keep every window inside the series' data.
  if (rule == kNoRule && (fit.start == kNotGiven || fit.end == kNotGiven)) {
    // With data in entries 1 to 100 and a width of 5, omitted ends become 5 to 100 for a trailing
    // window and 3 to 98 for a centred one. An end that was given is left alone, so its windows
    // may reach past the data and pick up missing values.
    std::int64_t first = kEmpty, last = kEmpty;
    input->DefinedRange(&first, &last);
    if (fit.start == kNotGiven) fit.start = first == kEmpty ? kEmpty : first + back;
    if (fit.end == kNotGiven) fit.end = last == kEmpty ? kEmpty : last - forward;
  }
  if (fit.start == kEmpty || fit.end == kEmpty) runtime::ReportError(510);
  const language::ESample s = DefaultRange(fit.start, fit.end);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  // A reversed range that was partly derived is reported as having no usable data; if both ends
  // were given, the two entries are reported instead.
  if (s.end < s.start) {
    if (start_given == kNotGiven || end_given == kNotGiven) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  CheckRange(s);
  bool fractiles_given = false;
  MovingOutputs out;
  out.probabilities = Probabilities(&fractiles_given);
  const std::int64_t count = s.end - s.start + 1;
  std::vector<double> v(static_cast<std::size_t>(count + back + forward));
  const double na = runtime::MissingValue();
  // Position k stands for entry s.start - back + k, so v[back] is the first entry of the range.
  // Inside the range the SMPL mask decides between the value and missing; outside it the end rule
  // does, and without a rule the series' own values are used.
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(v.size()); ++k) {
    const std::int64_t e = s.start - back + k;
    double x;
    if (e >= s.start && e <= s.end) x = s.Included(e) ? ValueAt(input, e) : na;
    else if (rule == kZeros) x = 0.0;
    else if (rule == kRepeat) x = ValueAt(input, e < s.start ? s.start : s.end);
    else if (rule == kRestrict || rule == kShorten) x = na;
    else x = ValueAt(input, e);
    v[static_cast<std::size_t>(k)] = x;
  }
  // Parameter 5 names the entry that receives the result for s.start, and the other results follow
  // it. With a range starting at 5 and a parameter of 1, the shift is -4.
  const std::int64_t shift = ParameterGiven(5) ? EntryParameter(5) - s.start : 0;
  const auto output = [&](language::SERIES* series) -> double* {
    return series == nullptr ? nullptr : WritableRange(series, s.start + shift, s.end + shift);
  };
  // The input has already been copied into v, so an output may be the input series itself.
  out.mean = output(OptionSeries(kMea));
  out.variance = output(OptionSeries(kVar));
  out.minimum = output(OptionSeries(kMin));
  out.maximum = output(OptionSeries(kMax));
  out.median = output(OptionSeries(kMed));
  out.iqr = output(OptionSeries(kIqr));
  if (OptionGiven(kRes) && !out.probabilities.empty()) {
    auto* vector = static_cast<language::MATRIX*>(OptionObject(kRes));
    const auto n = static_cast<std::int64_t>(out.probabilities.size());
    // The array gets one series per probability, and the elements are reached by stepping
    // ElementSize() bytes at a time.
    auto* bytes = static_cast<char*>(language::MATRIX::Dimension(vector, n, 1));
    for (std::int64_t j = 0; j < n; ++j)
      out.fractiles.push_back(output(reinterpret_cast<language::SERIES*>(bytes + j * vector->ElementSize())));
  } else if (!out.probabilities.empty() && SeriesParameter(4) != nullptr) {
    // A single output series can hold one fractile, so only the first probability is kept.
    out.probabilities.resize(1);
    out.fractiles.push_back(output(SeriesParameter(4)));
  } else {
    out.probabilities.clear();
  }
  MovingWindowStatistics(v.data(), count, back, forward, out);
}

}  // namespace quob::transform
