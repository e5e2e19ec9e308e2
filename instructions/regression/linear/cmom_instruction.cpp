// CMOM: the cross-product matrix of a list of variables over a sample, plain, centred or
// as correlations, left in the cross-moment state.
#include <vector>

#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/instrument_list.h"
#include "instructions/regression/linear/cross_moment_setup.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

// Builds a weighted cross-product matrix of a variable list and leaves it in the shared
// cross-moment state. InstrCMO has CrossMomentSetup choose the variables and sample, then takes
// one of three paths: a zeroed matrix with no data read, products against a second list, or the
// full accumulation. The full path finishes the sample, accumulates packed sums, optionally
// rescales them, stores them through StoreMatrix and keeps the sample last. The later steps read
// fields and flags written by the earlier ones, so their order matters.
constexpr int kNoInstruments = 1408;
enum CmomOption : int { kCor = 12, kSet = 13, kZxm = 14, kExt = 15, kShu = 16 };

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
bool Switch(int k) { return Opt(k).value != 0; }

// ZXMATRIX: cross products of the variables (n) with the second list (p) into n x p.
void SecondListProducts(MomentSetup& m, const std::vector<estimation::Pair>& second, language::MATRIX* out) {
  const auto n = static_cast<std::int64_t>(m.variables.size()), p = static_cast<std::int64_t>(second.size());
  // Both lists are fetched as one row, the n variables first and the p second-list values after
  // them, so one sample mask, weight and entry map serve both sides.
  std::vector<estimation::Pair> both = m.variables;
  both.insert(both.end(), second.begin(), second.end());
  const estimation::MomentRows rows = RowsOf(m, both);
  auto* data = static_cast<double*>(language::MATRIX::Dimension(out, n, p));
  for (std::int64_t i = 0; i < n * p; ++i) data[i] = 0.0;
  std::vector<double> row(static_cast<std::size_t>(n + p));
  std::int64_t usable = 0;
  double w = 0.0;
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    // An entry with no usable row adds nothing and is not counted, so %NOBS is a count of rows and
    // not a sum of weights.
    if (!estimation::FetchMomentRow(rows, t, row.data(), &w)) continue;
    ++usable;
    // The output is stored by columns: with n = 3, variable i = 1 and second-list item k = 2 meet
    // at data[1 + 2 * 3], element 7.
    for (std::int64_t k = 0; k < p; ++k)
      for (std::int64_t i = 0; i < n; ++i) data[i + k * n] += w * row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(n + k)];
  }
  estimation::GetCrossMomentState().flags = estimation::kMomentSampleNotSaved;
  language::SetReservedScalar("%NOBS", usable);
}

// The packed matrix into the state (and MATRIX when given), with its reserved variables.
void StoreMatrix(MomentSetup& m, std::vector<double>& packed, std::vector<double>& means, std::vector<double>& scale) {
  estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  const std::int64_t n = m.c;
  state.n = n;
  state.c = n;
  state.matrix = packed;
  // Extended sums from an earlier run would not match the new matrix, so they are dropped here;
  // InstrCMO puts fresh ones back only after this call.
  state.matrix_ext.clear();
  state.means = means;
  state.scale = scale;
  state.variables = m.variables;
  if (m.mat != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(m.mat, n, n));
    std::copy(packed.begin(), packed.end(), data);
    language::SetReservedMatrix("%CMOM", n, n, nullptr);
  } else {
    language::SetReservedMatrix("%CMOM", n, n, state.matrix.data());
  }
  language::SetReservedScalar("%NCMOM", n);
}

}  // namespace

void InstrCMO() {
  MomentSetup m;
  CrossMomentSetup(m, 0);
  estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  // This path allocates a zeroed packed triangle, c(c + 1)/2 values, so 3 variables give 6. It
  // returns before the sample is finished or a data row is read.
  if (Switch(kSet)) {
    state.n = state.c = m.c;
    state.variables = m.variables;
    state.matrix.assign(static_cast<std::size_t>(m.c * (m.c + 1) / 2), 0.0);
    state.matrix_ext.clear();
    language::SetReservedMatrix("%CMOM", m.c, m.c, state.matrix.data());
    language::SetReservedScalar("%NCMOM", m.c);
    return;
  }
  language::MATRIX* zxm = Opt(kZxm).given != 0 ? reinterpret_cast<language::MATRIX*>(Opt(kZxm).value) : nullptr;
  std::vector<estimation::Pair> second;
  if (zxm != nullptr) {
    // With both switches on, the set-up has already taken the last regression's regressors as the
    // first list, so the instruments become the second. Otherwise the second list is read from a
    // card, after any card the set-up read for the first.
    if (Switch(kMomIns) && Switch(kMomLas)) {
      second = estimation::InstrumentList();
      if (second.empty()) runtime::ReportError(kNoInstruments);
    } else {
      second = interp::ReadRegressorCard(0);
    }
    // The second list must narrow the sample before FinishSample, which fixes the range that the
    // weights, spread and map are copied over.
    NarrowSample(m, second);
  }
  FinishSample(m, kShu);
  if (zxm != nullptr) {
    SecondListProducts(m, second, zxm);
    return;
  }
  // Correlation implies centring, whether or not the centring switch is on.
  const std::int32_t flags = Switch(kCor) ? estimation::kMomentCentred | estimation::kMomentCorrelation
                                          : (Switch(kMomCen) ? estimation::kMomentCentred : 0);
  // The scale stays all zero unless correlations are asked for, and %SCALEV is set from it either
  // way.
  std::vector<double> packed, means, scale(static_cast<std::size_t>(m.c), 0.0);
  std::vector<long double> sums;
  const std::int64_t usable = estimation::AccumulateMoments(RowsOf(m, m.variables), flags, packed, means, &sums);
  if ((flags & estimation::kMomentCorrelation) != 0) estimation::ScaleToCorrelation(packed, m.c, scale);
  StoreMatrix(m, packed, means, scale);
  // The long double sums belong to the raw products, so they are kept only when the matrix was
  // neither centred nor rescaled.
  if (flags == 0) state.matrix_ext = std::move(sums);
  // The flags must be final before CrossMomentKeepSample, which tests the not-saved bit to decide
  // whether to record the sample.
  state.flags = flags | (m.mat != nullptr ? estimation::kMomentSampleNotSaved : 0);
  state.nobs = usable;
  if (Switch(kMomPri)) {
    const std::vector<char> labels = MomentLabels(m.variables);
    estimation::ShowCovarianceReport(Switch(kCor) ? "Correlation Matrix" : "Cross-Product Matrix", labels.data(),
                                     state.matrix.data(), m.c, false);
  }
  language::SetReservedScalar("%NOBS", usable);
  language::SetReservedArray("%MEANV", m.c, 1, state.means.data());
  language::SetReservedArray("%SCALEV", m.c, 1, state.scale.data());
  CrossMomentKeepSample(m);
}

}  // namespace quob::regression
