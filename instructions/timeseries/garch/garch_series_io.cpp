// The estimation sample of GARCH and the series it writes.
#include "instructions/timeseries/garch/garch_series_io.h"

#include <algorithm>

#include "estimation/instruction_options.h"
#include "estimation/least_squares/stored_series.h"
#include "instructions/transform/handler_arguments.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

// Fixes the sample that GARCH is estimated on and moves data between series and flat arrays.
// GarchSample yields a range without gaps, and the writers depend on that: they treat values as
// one block per entry, counted from s.start, with no mask to consult. ReadGarchEntries goes the
// other way, from a series into an array. The target helpers find or dimension what an option
// names, and the writers do nothing when handed a null target.
constexpr int kErrSampleGaps = 1420;
constexpr int kErrTargetType = 4421;

// The range fitted to the series, SMPL's exclusion list and the missing values; the
// sample may have no gaps.
estimation::ESample GarchSample(language::SERIES* y, const std::vector<estimation::Pair>& pairs) {
  // The range has to be settled before exclusions and missing values are marked, and TrimExcluded
  // comes after them so that excluded entries at either end shorten the range instead of counting
  // as gaps.
  estimation::ESample s;
  s.start = transform::EntryParameter(1);
  s.end = transform::EntryParameter(2);
  s.pending = true;
  language::ESample::FitToSeries(s, y, 0);
  if (!pairs.empty()) estimation::ESample::IncludeSeries(s, pairs);
  language::ESample::ApplySmpl(s, nullptr);
  language::ESample::DropMissing(s, y, 0);
  if (!pairs.empty()) estimation::ESample::MarkMissing(s, pairs);
  language::ESample::Check(s);
  language::ESample::TrimExcluded(s, false);
  if (language::ESample::Count(s) == 0) runtime::ReportError(510);
  // Any excluded entry left now lies inside the range. For 3..10 the count must be 8; a count of 7
  // means one hole and raises the error.
  if (language::ESample::Count(s) != s.end - s.start + 1) runtime::ReportError(kErrSampleGaps, "GARCH", "a sample with gaps");
  // With the count equal to the length of the range, start and end describe the sample completely.
  s.mask = nullptr;
  return s;
}

void ReadGarchEntries(const language::SERIES* series, std::int64_t lag, bool term, std::int64_t start,
                      std::int64_t length, double* out) {
  // Only a regression term reads the constant as 1; with term false the series goes through the
  // ordinary paths below.
  if (term && language::IsConstantSeries(series)) {
    std::fill_n(out, length, 1.0);
    return;
  }
  estimation::StoredSeries stored;
  // For start 10, lag 2 and length 5 this covers entries 8..12, and entry 8 lands in out[0].
  const std::int64_t from = start - lag, to = from + length - 1;
  if (!estimation::StoredSeries::Of(series, &stored)) {
    for (std::int64_t k = from; k <= to; ++k) out[k - from] = series->Value(k);
    return;
  }
  // Missing before and after the stored entries, the stored run in one copy.
  const std::int64_t lo = std::max(from, stored.first), hi = std::min(to, stored.last);
  // If the storage begins at entry 10 and 8..12 is wanted, out[0] and out[1] stay missing and
  // three values are copied to out + 2. With no overlap lo exceeds hi and the whole output stays
  // missing.
  std::fill_n(out, length, runtime::MissingValue());
  if (lo <= hi) std::copy_n(stored.values + (lo - stored.first), hi - lo + 1, out + (lo - from));
}

void WriteGarchSeries(language::SERIES* target, const estimation::ESample& s, const double* values, std::int64_t stride) {
  if (target == nullptr) return;
  language::SERIES::BeginWrite(target, {s.start, s.end});
  for (std::int64_t t = s.start; t <= s.end; ++t)
    *static_cast<double*>(language::SERIES::EntryAddress(target, t)) = values[(t - s.start) * stride];
}

// The series elements of a VECTOR target, dimensioned to count and cleared.
std::vector<language::SERIES*> GarchSeriesVector(int option, std::int64_t count) {
  std::vector<language::SERIES*> out;
  auto* target = estimation::OptionObject<language::MATRIX>(option);
  if (target == nullptr) return out;
  language::MATRIX::Dimension(target, count, 1);
  // Element addresses count from 1. A null element is passed over, so the result can be shorter
  // than count.
  for (std::int64_t i = 0; i < count; ++i) {
    auto* s = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(target, i + 1));
    if (s == nullptr) continue;
    s->Clear();
    out.push_back(s);
  }
  return out;
}

void* GarchTypedTarget(int option, std::int64_t category, std::int64_t element, const char* name, const char* wanted) {
  // A given option whose value is 0 counts as not given, and its type is not checked.
  if (!estimation::OptionGiven(option) || estimation::OptionAt(option).value == 0) return nullptr;
  language::TypeTable& types = language::GetTypeTable();
  const language::TypeTriple& t = types.Triple(types.Unwrap(estimation::OptionAt(option).type_id));
  if (t.category != category || t.element != element) runtime::ReportError(kErrTargetType, name, wanted);
  return reinterpret_cast<void*>(estimation::OptionAt(option).value);
}

void WriteGarchMatrixSeries(language::SERIES* target, const estimation::ESample& s, const double* values,
                            std::int64_t n, bool symmetric) {
  if (target == nullptr) return;
  // Values per entry: for n = 3 a symmetric matrix takes 6 packed values and a vector takes 3.
  const std::int64_t stride = symmetric ? n * (n + 1) / 2 : n;
  language::SERIES::BeginWrite(target, {s.start, s.end});
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    auto* m = static_cast<language::MATRIX*>(language::SERIES::EntryAddress(target, t));
    if (m == nullptr) continue;
    auto* d = static_cast<double*>(language::MATRIX::Dimension(m, n, symmetric ? n : 1));
    if (d != nullptr) std::copy_n(values + (t - s.start) * stride, stride, d);
  }
}

void WriteGarchElementSeries(void* target, const estimation::ESample& s, const double* values, std::int64_t n) {
  if (target == nullptr) return;
  auto* array = static_cast<language::MATRIX*>(target);
  language::MATRIX::Dimension(array, n, n);
  const std::int64_t N = n * (n + 1) / 2;
  // Packed element (i,j) sits at i(i+1)/2 + j within each entry's block of N. For n = 3, element
  // (2,1), counted from 0, reads values[4], values[10] and so on. The lower triangle is enough
  // because the target is symmetric.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      auto* series = static_cast<language::SERIES*>(language::MATRIX::SymmetricElementAddress(array, i + 1, j + 1));
      if (series == nullptr) continue;
      series->Clear();
      WriteGarchSeries(series, s, values + i * (i + 1) / 2 + j, N);
    }
}

}  // namespace quob::timeseries
