// The estimation sample of GARCH and the series it writes.
#include "instructions/timeseries/garch_series_io.h"

#include "estimation/instruction_options.h"
#include "instructions/transform/handler_arguments.h"
#include "language/matrix.h"
#include "runtime/error_report.h"

namespace quob::timeseries {

constexpr int kErrSampleGaps = 1420;

// The range fitted to the series, SMPL's exclusion list and the missing values; the
// sample may have no gaps.
estimation::ESample GarchSample(language::SERIES* y, const std::vector<estimation::Pair>& pairs) {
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
  if (language::ESample::Count(s) != s.end - s.start + 1) runtime::ReportError(kErrSampleGaps, "GARCH", "a sample with gaps");
  s.mask = nullptr;
  return s;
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
  for (std::int64_t i = 0; i < count; ++i) {
    auto* s = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(target, i + 1));
    if (s == nullptr) continue;
    s->Clear();
    out.push_back(s);
  }
  return out;
}

}  // namespace quob::timeseries
