// VCV and RATIO: the common sample of the listed series, second moments summed in a fixed
// order in extended precision, the report and the reserved variables.
#include "instructions/transform/statistics/covariance_instructions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_pieces.h"
#include "instructions/transform/array_outputs.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/distributions.h"
#include "numerics/kernel_team.h"
#include "numerics/lapack_decls.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options shared by VCV and RATIO: the sample formula, the spread and the weight.
constexpr int kSmp = 0, kSpr = 1, kWei = 2, kPri = 3;
// VCV's own options.
constexpr int kCen = 4, kMat = 5, kWin = 6, kVcvShu = 7;
// RATIO's own options.
constexpr int kMco = 4, kDeg = 5, kTit = 6, kRatShu = 7;

constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;

std::size_t Packed(std::int64_t i, std::int64_t j) { return static_cast<std::size_t>(i * (i + 1) / 2 + j); }

// The value of a listed series at an entry (missing outside its storage; CONSTANT is 1).
double ValueAt(const LaggedSeries& v, std::int64_t t) {
  if (IsConstantVariable(v)) return 1.0;
  const language::SERIES* s = v.series;
  const std::int64_t k = t - v.lag;
  if (!s->HasStorage() || k < s->StorageFirst() || k > s->StorageLast()) return runtime::MissingValue();
  return *static_cast<const double*>(language::SERIES::EntryAddress(s, k));
}

// The usable entries of the series' common range and the spread's square root at each.
struct CommonSample {
  std::vector<std::int64_t> entries;
  std::vector<double> root_spread;  //!< empty without SPREAD
};

CommonSample BuildSample(const std::vector<LaggedSeries>& list, int shuffle_option) {
  std::int64_t start = EntryParameter(1), end = EntryParameter(2);
  const bool start_given = start != kNotGiven, end_given = end != kNotGiven;
  std::int64_t first = kNotGiven, last = kNotGiven;
  for (const LaggedSeries& v : list) {
    if (v.series == nullptr) runtime::ReportError(506);
    if (IsConstantVariable(v)) continue;
    const std::int64_t f = v.series->DefinedFirst() + v.lag, l = v.series->DefinedLast() + v.lag;
    first = first == kNotGiven ? f : std::max(first, f);
    last = last == kNotGiven ? l : std::min(last, l);
  }
  if (!start_given && first != kNotGiven) start = first;
  if (!end_given && last != kNotGiven) end = last;
  language::ESample s = DefaultRange(start, end);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end < s.start) {
    if (!start_given || !end_given) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  const CompiledFormula smpl = OptionFormula(kSmp), spread = OptionFormula(kSpr), weight = OptionFormula(kWei);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  const double* spread_values = spread.OrNull() != nullptr ? language::ESample::EvaluateSeries(s, spread.OrNull(), 3) : nullptr;
  if (weight.OrNull() != nullptr) language::ESample::EvaluateSeries(s, weight.OrNull(), 2);
  const std::int64_t* map = nullptr;
  if (language::SERIES* shuffle = OptionSeries(shuffle_option)) {
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
    map = data + (s.start - shuffle->StorageFirst());
  }
  // Each series' stored values seen as one array where its storage is contiguous.
  struct Column {
    const double* values = nullptr;  //!< values[k - first]; null: read through ValueAt
    std::int64_t first = 0, last = -1;
  };
  std::vector<Column> columns(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const LaggedSeries& v = list[i];
    if (IsConstantVariable(v) || !v.series->HasStorage()) continue;
    const std::int64_t lo = v.series->StorageFirst(), hi = v.series->StorageLast();
    const auto* base = static_cast<const double*>(language::SERIES::EntryAddress(v.series, lo));
    if (base != nullptr && static_cast<const double*>(language::SERIES::EntryAddress(v.series, hi)) == base + (hi - lo))
      columns[i] = {base, lo, hi};
  }
  const auto value = [&](std::size_t i, std::int64_t e) {
    const Column& c = columns[i];
    if (c.values == nullptr) return ValueAt(list[i], e);
    const std::int64_t k = e - list[i].lag;
    return k >= c.first && k <= c.last ? c.values[k - c.first] : runtime::MissingValue();
  };
  // The included entries, then each series in turn clears those where its value is unusable.
  const auto size = static_cast<std::size_t>(s.end - s.start + 1);
  std::vector<std::uint8_t> usable(size, 0);
  for (std::int64_t t = s.start; t <= s.end; ++t) usable[static_cast<std::size_t>(t - s.start)] = s.Included(t) ? 1 : 0;
  const auto clear = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (IsConstantVariable(list[i])) continue;
      const Column& c = columns[i];
      if (map == nullptr && c.values != nullptr) {
        // Positions at whose entry lies in the storage read c.values[at + shift] in place.
        const std::int64_t shift = s.start - list[i].lag - c.first;
        const auto lo = static_cast<std::size_t>(
            std::clamp<std::int64_t>(-shift, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to)));
        const auto hi = static_cast<std::size_t>(std::clamp<std::int64_t>(
            c.last - c.first + 1 - shift, static_cast<std::int64_t>(lo), static_cast<std::int64_t>(to)));
        for (std::size_t at = from; at < lo; ++at) usable[at] = 0;
        for (std::size_t at = lo; at < hi; ++at) {
          // A missing value has the largest exponent: most values pass on that test alone.
          const double v = c.values[static_cast<std::int64_t>(at) + shift];
          const bool finite = (std::bit_cast<std::uint64_t>(v) & kExponent) != kExponent;
          usable[at] = static_cast<std::uint8_t>(usable[at] & (finite || runtime::IsValidValue(v) ? 1 : 0));
        }
        for (std::size_t at = hi; at < to; ++at) usable[at] = 0;
        continue;
      }
      for (std::size_t at = from; at < to; ++at) {
        const std::int64_t t = s.start + static_cast<std::int64_t>(at);
        const std::int64_t e = map != nullptr ? map[t - s.start] : t;
        usable[at] = usable[at] != 0 && runtime::IsValidValue(value(i, e)) ? 1 : 0;
      }
    }
  };
  // Stored columns are read in place, so pieces of a long range are tested on a team.
  bool in_place = true;
  for (std::size_t i = 0; i < list.size(); ++i)
    in_place = in_place && (IsConstantVariable(list[i]) || !list[i].series->HasStorage() || columns[i].values != nullptr);
  const estimation::RowPieces pieces = estimation::RowPieces::Of(0, static_cast<std::int64_t>(size) - 1, in_place);
  const auto test_piece = [&](std::int64_t p) {
    clear(static_cast<std::size_t>(pieces.First(p)), static_cast<std::size_t>(pieces.Last(p) + 1));
  };
  if (pieces.count == 1) {
    clear(0, size);
  } else {
    numerics::KernelTeam team(pieces.Members());
    team.Run(pieces.count, test_piece);
  }
  CommonSample out;
  out.entries.reserve(static_cast<std::size_t>(std::count(usable.begin(), usable.end(), std::uint8_t{1})));
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (usable[static_cast<std::size_t>(t - s.start)] == 0) continue;
    out.entries.push_back(map != nullptr ? map[t - s.start] : t);
    if (spread_values != nullptr) out.root_spread.push_back(std::sqrt(spread_values[t - s.start]));
  }
  if (out.entries.empty()) runtime::ReportError(510);
  return out;
}

// Packed (1/T) sum of e e' over the sample, e the rows of the list (divided by the spread's
// root), centred on the means when means is given.
std::vector<double> SecondMoments(const std::vector<LaggedSeries>& list, const CommonSample& s, double* means) {
  const auto n = static_cast<std::int64_t>(list.size());
  const auto count = static_cast<long double>(s.entries.size());
  std::vector<double> centre(static_cast<std::size_t>(n), 0.0);
  // Each series' values by entry (null for the constant); the sample holds only entries
  // where every value exists.
  std::vector<const double*> base(static_cast<std::size_t>(n), nullptr);
  std::vector<std::int64_t> offset(static_cast<std::size_t>(n), 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const LaggedSeries& v = list[static_cast<std::size_t>(i)];
    if (IsConstantVariable(v)) continue;
    base[static_cast<std::size_t>(i)] =
        static_cast<const double*>(language::SERIES::EntryAddress(v.series, v.series->StorageFirst()));
    offset[static_cast<std::size_t>(i)] = v.series->StorageFirst() + v.lag;
  }
  const auto rows_total = static_cast<std::int64_t>(s.entries.size());
  const estimation::RowPieces pieces = estimation::RowPieces::Of(0, rows_total - 1);
  numerics::KernelTeam team(std::max(pieces.Members(), numerics::KernelTeam::MembersFor(
                                                           static_cast<double>(rows_total) * static_cast<double>(n),
                                                           2.0 * estimation::RowPieces::kLeastEntries)));
  if (means != nullptr) {
    // Each series' sum over the rows in order, as a row at a time would add it; the series
    // are shared out among the team.
    const std::int64_t parts = std::min<std::int64_t>(n, numerics::KernelTeam::kMaxPieces);
    team.Run(team.Members() > 1 ? parts : 1, [&](std::int64_t part) {
      for (std::int64_t i = team.Members() > 1 ? part : 0; i < n; i += team.Members() > 1 ? parts : 1) {
        const double* b = base[static_cast<std::size_t>(i)];
        const std::int64_t off = offset[static_cast<std::size_t>(i)];
        long double sum = 0.0L;
        for (std::size_t r = 0; r < s.entries.size(); ++r) {
          double x = b == nullptr ? 1.0 : b[s.entries[r] - off];
          if (!s.root_spread.empty()) x /= s.root_spread[r];
          sum += x;
        }
        means[i] = centre[static_cast<std::size_t>(i)] = static_cast<double>(sum / count);
      }
    });
  }
  // Blocks of rows gathered column by column: each block's products are one symmetric
  // rank-k update in the BLAS, and the block sums are added in extended precision, so the
  // rounding left to the kernel is that of one block (the last bits of a figure may move
  // with the kernel, the digits reported do not). Longer blocks were no faster here. A long
  // sample is summed a piece at a time on the team, the pieces' sums added in order.
  constexpr std::size_t kBlock = 256;
  const auto cols = static_cast<std::size_t>(n);
  const std::size_t packed = Packed(n, 0);
  std::vector<long double> sums(static_cast<std::size_t>(pieces.count) * packed, 0.0L);
  const numerics::lapack::Int in = static_cast<numerics::lapack::Int>(n), lda = static_cast<numerics::lapack::Int>(kBlock);
  const auto sum_piece = [&](std::int64_t p) {
    std::vector<double> block(kBlock * cols), product(cols * cols);
    long double* acc = sums.data() + static_cast<std::size_t>(p) * packed;
    const double one = 1.0, zero = 0.0;
    const auto end = static_cast<std::size_t>(pieces.Last(p) + 1);
    for (auto r0 = static_cast<std::size_t>(pieces.First(p)); n > 0 && r0 < end; r0 += kBlock) {
      const std::size_t rows = std::min(kBlock, end - r0);
      for (std::size_t i = 0; i < cols; ++i) {
        const double* b = base[i];
        const double c = centre[i];
        double* out = block.data() + i * kBlock;
        const std::int64_t* e = s.entries.data() + r0;
        if (b == nullptr) {
          for (std::size_t r = 0; r < rows; ++r) out[r] = 1.0;
        } else {
          const std::int64_t off = offset[i];
          for (std::size_t r = 0; r < rows; ++r) out[r] = b[e[r] - off];
        }
        if (!s.root_spread.empty())
          for (std::size_t r = 0; r < rows; ++r) out[r] /= s.root_spread[r0 + r];
        for (std::size_t r = 0; r < rows; ++r) out[r] -= c;
      }
      const auto ik = static_cast<numerics::lapack::Int>(rows);
      dsyrk_("L", "T", &in, &ik, &one, block.data(), &lda, &zero, product.data(), &in, 1, 1);
      for (std::size_t i = 0; i < cols; ++i)
        for (std::size_t j = 0; j <= i; ++j)
          acc[Packed(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j))] += product[j * cols + i];
    }
  };
  if (pieces.count == 1) sum_piece(0);
  else team.Run(pieces.count, sum_piece);
  std::vector<long double> acc(packed, 0.0L);
  for (std::int64_t p = 0; p < pieces.count; ++p)
    for (std::size_t k = 0; k < packed; ++k) acc[k] += sums[static_cast<std::size_t>(p) * packed + k];
  std::vector<double> out(acc.size());
  for (std::size_t k = 0; k < acc.size(); ++k) out[k] = static_cast<double>(acc[k] / count);
  return out;
}

std::vector<char> Labels(const std::vector<LaggedSeries>& list) {
  std::vector<char> labels(list.size() * estimation::kLabelSize, '\0');
  for (std::size_t i = 0; i < list.size(); ++i) {
    char* slot = labels.data() + i * estimation::kLabelSize;
    const char* name = list[i].series->Name();
    if (list[i].lag == 0) std::snprintf(slot, estimation::kLabelSize, "%s", name);
    else std::snprintf(slot, estimation::kLabelSize, "%s{%ld}", name, static_cast<long>(list[i].lag));
  }
  return labels;
}

}  // namespace

void InstrVCV() {
  const std::vector<LaggedSeries> list = ReadRegressorCard(0);
  EntryScope scope;
  const CommonSample s = BuildSample(list, kVcvShu);
  const auto n = static_cast<std::int64_t>(list.size());
  const bool centred = OptionSwitch(kCen);
  std::vector<double> means(static_cast<std::size_t>(n), 0.0);
  std::vector<double> packed = SecondMoments(list, s, centred ? means.data() : nullptr);
  if (auto* target = static_cast<language::MATRIX*>(OptionObject(kMat))) {
    auto* out = static_cast<double*>(language::MATRIX::Dimension(target, n, n));
    std::copy(packed.begin(), packed.end(), out);
  }
  const char* window = OptionText(kWin);
  if (OptionSwitch(kPri) || window != nullptr) {
    const std::vector<char> labels = Labels(list);
    estimation::ShowCovarianceReport(window != nullptr ? window : "Covariance\\Correlation Matrix", labels.data(),
                                     packed.data(), n, true);
  }
  language::SetReservedScalar("%NOBS", static_cast<std::int64_t>(s.entries.size()));
  std::vector<double> sigma = packed;
  estimation::SetSigmaLogdet(sigma.data(), n);
  if (centred) language::SetReservedArray("%MEANV", n, 1, means.data());
  language::SetReservedScalar("%NVAR", n);
}

void InstrRATIO() {
  std::vector<LaggedSeries> first = ReadRegressorCard(0);
  const std::vector<LaggedSeries> second = ReadRegressorCard(0);
  if (first.size() != second.size())
    runtime::ReportError(1211, static_cast<long>(first.size()), static_cast<long>(second.size()));
  const auto n = static_cast<std::int64_t>(first.size());
  std::vector<LaggedSeries> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EntryScope scope;
  const CommonSample s = BuildSample(both, kRatShu);
  const auto t = static_cast<std::int64_t>(s.entries.size());
  const bool print = OptionSwitch(kPri);
  if (print && OptionText(kTit) != nullptr) runtime::FormatOutput("\n%s\n", OptionText(kTit));
  double log_det[2] = {0.0, 0.0};
  bool full = true;
  for (int k = 0; k < 2; ++k) {
    std::vector<double> m = SecondMoments(k == 0 ? first : second, s, nullptr);
    const std::int64_t rank = numerics::CholeskyFactor(m.data(), n, 0, &log_det[k]);
    if (rank < n) {
      full = false;
      runtime::ReportWarning(1406, k == 0 ? "VCV-1" : "VCV-2", static_cast<long>(rank + 1), "series");
    }
  }
  const std::int64_t degrees = OptionSet(kDeg) ? OptionInteger(kDeg) : 0;
  const std::int64_t correction = OptionSet(kMco) ? OptionInteger(kMco) : 0;
  if (degrees == 0) runtime::ReportWarning(210, "RATIO", "DEGREES");
  if (degrees < 0) runtime::ReportWarning(1502, "DEGREES", static_cast<long>(degrees), ">0");
  if (correction >= t) runtime::ReportWarning(1501, "MCORR", static_cast<long>(correction), 1L, static_cast<long>(t - 1));
  double statistic = runtime::MissingValue(), signif = runtime::MissingValue();
  if (full && degrees >= 0 && correction < t) {
    statistic = std::fabs(log_det[0] - log_det[1]) * static_cast<double>(t - correction);
    signif = numerics::ChiSquareSignif(statistic, static_cast<double>(degrees));
    if (print) {
      runtime::FormatOutput("Log Determinants are %lf %lf\n", log_det[0], log_det[1]);
      runtime::FormatOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", static_cast<long>(degrees),
                            statistic, signif);
      runtime::FormatOutput("\n");
    }
  }
  language::SetReservedScalar("%CDSTAT", statistic);
  language::SetReservedScalar("%SIGNIF", signif);
  language::SetReservedScalar("%NOBS", t);
  language::SetReservedScalar("%NDFTEST", degrees);
  language::SetReservedScalar("%NVAR", n);
}

}  // namespace quob::transform
