// ENC: the regressor card, the common sample, the targets and the encoding records.
#include "instructions/transform/statistics/encode_instruction.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of ENC, in the order of its option list.
enum EncodeOption { kEnt = 0, kCle = 1, kScr = 2, kRes = 3 };

constexpr int kNoTarget = 1417;
// Parameter 1 is the weight matrix and 2 and 3 are the range, so the series to be written start at
// 4.
constexpr int kFirstTarget = 4;

// The combination attached to a series that ENC wrote.
struct EncodingRecord {
  // Serves as the lookup key by address; the record does not own the series unless created is set.
  const language::SERIES* series;
  std::vector<estimation::EncodingComponent> components;
  bool created;  //!< made by ENC through SCR, deleted by the next ENC with CLE
};

// The one list shared by Attach, Lookup and ClearRecords. It is built on first use and keeps its
// contents from one ENC to the next.
std::vector<EncodingRecord>& Records() {
  static std::vector<EncodingRecord> records;
  return records;
}

// Returns a copy, so a later change to the records does not affect the caller. A series without a
// record gives an empty list.
std::vector<estimation::EncodingComponent> Lookup(const language::SERIES* series) {
  for (const EncodingRecord& r : Records())
    if (r.series == series) return r.components;
  return {};
}

// weights points at the target's first weight and stride is the distance to its next one. Any
// older record of the series is removed first, so a series has at most one record and Lookup
// cannot find an outdated combination.
void Attach(const language::SERIES* series, const std::vector<LaggedSeries>& list, const double* weights,
            std::int64_t stride, bool created) {
  std::vector<EncodingRecord>& records = Records();
  records.erase(std::remove_if(records.begin(), records.end(), [&](const EncodingRecord& r) { return r.series == series; }),
                records.end());
  EncodingRecord r{series, {}, created};
  for (std::size_t i = 0; i < list.size(); ++i)
    r.components.push_back({{const_cast<language::SERIES*>(list[i].series), list[i].lag},
                            weights[static_cast<std::int64_t>(i) * stride]});
  records.push_back(std::move(r));
}

// Releases every record and deletes the series an earlier ENC created.
void ClearRecords() {
  // The shared list is emptied before the first series is freed, so no record in it refers to a
  // deleted series.
  std::vector<EncodingRecord> records;
  records.swap(Records());
  for (const EncodingRecord& r : records)
    if (r.created) const_cast<language::SERIES*>(r.series)->FreeData(true);
}

// The constant has no stored entries and counts as 1. With lag 2, entry 10 reads stored entry 8;
// an entry outside the storage is missing, not an error.
double ValueAt(const LaggedSeries& v, std::int64_t t) {
  if (IsConstantVariable(v)) return 1.0;
  const language::SERIES* s = v.series;
  const std::int64_t k = t - v.lag;
  if (!s->HasStorage() || k < s->StorageFirst() || k > s->StorageLast()) return runtime::MissingValue();
  return *static_cast<const double*>(language::SERIES::EntryAddress(s, k));
}

// Sources are tried in a fixed order: series named as parameters, then the RES option, then the
// SCR option. The first one present wins, and an empty result means there is nowhere to write.
std::vector<language::SERIES*> Targets(std::int64_t rows) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> given;
  for (std::int64_t k = kFirstTarget; k <= block.Count(); ++k)
    if (ParameterGiven(static_cast<int>(k)))
      given.push_back(static_cast<language::SERIES*>(block.Record(static_cast<int>(k)).Object()));
  if (!given.empty()) return language::ExpandSeriesList(given.data(), static_cast<std::int64_t>(given.size()));
  std::vector<language::SERIES*> out;
  // The series are elements of the matrix itself, so they are reached by stepping ElementSize()
  // bytes through its data.
  if (auto* vector = static_cast<language::MATRIX*>(OptionObject(kRes))) {
    auto* bytes = static_cast<char*>(language::MATRIX::Dimension(vector, rows, 1));
    for (std::int64_t j = 0; j < rows; ++j) out.push_back(reinterpret_cast<language::SERIES*>(bytes + j * vector->ElementSize()));
    return out;
  }
  if (auto* numbers = static_cast<language::MATRIX*>(OptionObject(kScr))) {
    auto* slots = static_cast<std::int64_t*>(language::MATRIX::Dimension(numbers, rows, 1));
    // The new series have consecutive numbers. Each number is stored in the caller's matrix, which
    // is how the series can be found later.
    const std::int64_t first = language::CreateNumberedSeries(rows, language::kTypeReal);
    for (std::int64_t j = 0; j < rows; ++j) {
      language::SERIES* s = language::GetSeriesByNumber(first + j);
      char name[17];
      std::snprintf(name, sizeof name, "Encode(%ld)", static_cast<long>(first + j));
      s->SetName(name);
      slots[j] = first + j;
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace

void InstallEncodingLookup() { estimation::SetEncodingLookup(&Lookup); }

void InstrENC() {
  // Runs before the parameter test, so ENC with CLE and no weight matrix clears the records and
  // stops.
  if (OptionSwitch(kCle)) ClearRecords();
  if (!ParameterGiven(1)) return;
  language::MATRIX* weights = MatrixParameter(1);
  if (weights == nullptr) runtime::ReportError(615, 0L, 0L);
  language::MATRIX::DataAtLeast(weights, 1);
  const std::vector<LaggedSeries> list = ReadRegressorCard(OptionSet(kEnt) ? OptionInteger(kEnt) : 0);
  const auto n = static_cast<std::int64_t>(list.size());
  std::int64_t start = EntryParameter(2), end = EntryParameter(3);
  std::int64_t first = kNotGiven, last = kNotGiven;
  for (const LaggedSeries& v : list) {
    if (v.series == nullptr) runtime::ReportError(506);
    if (IsConstantVariable(v)) continue;
    // An entry t needs stored entry t - lag, so the usable range shifts by the lag. A series
    // defined over 1 to 100 with lag 2 serves 3 to 102; together with an unlagged one the common
    // range is 3 to 100.
    const std::int64_t f = v.series->DefinedFirst() + v.lag, l = v.series->DefinedLast() + v.lag;
    first = first == kNotGiven ? f : std::max(first, f);
    last = last == kNotGiven ? l : std::min(last, l);
  }
  // The common range fills only the ends that were not given. If the card holds nothing but the
  // constant, first and last stay unset and DefaultRange decides.
  if (start == kNotGiven && first != kNotGiven) start = first;
  if (end == kNotGiven && last != kNotGiven) end = last;
  const language::ESample s = DefaultRange(start, end);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end < s.start) runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  const std::int64_t rows = weights->Rows();
  const std::vector<language::SERIES*> targets = Targets(rows);
  if (targets.empty()) {
    runtime::ReportWarning(kNoTarget);
    return;
  }
  const auto* w = static_cast<const double*>(language::MATRIX::Data(weights, static_cast<std::int64_t>(targets.size()), n));
  // Must follow the order of sources in Targets: the series are ENC's own only when neither
  // parameters nor RES supplied them. A wrong true here would let the next CLE delete a user's
  // series.
  const bool created = OptionGiven(kScr) && !ParameterGiven(kFirstTarget) && !OptionGiven(kRes);
  const auto m = static_cast<std::int64_t>(targets.size());
  for (std::int64_t k = 0; k < m; ++k) {
    language::SERIES* target = targets[static_cast<std::size_t>(k)];
    double* out = WritableRange(target, s.start, s.end);
    // Weights are stored by column, so target k starts at w + k and its next weight is m further
    // on. With two targets and three regressors, target 1 uses elements 1, 3 and 5, as in the sum
    // below.
    Attach(target, list, w + k, m, created);
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      double sum = 0.0;
      // An excluded entry or a single missing regressor makes the whole result missing; partial
      // sums are not kept.
      bool valid = s.Included(t);
      for (std::int64_t i = 0; valid && i < n; ++i) {
        const double x = ValueAt(list[static_cast<std::size_t>(i)], t);
        valid = runtime::IsValidValue(x);
        sum += w[k + i * m] * x;
      }
      out[t - s.start] = valid ? sum : runtime::MissingValue();
    }
  }
}

}  // namespace quob::transform
