// STWISE: regressors chosen from a candidate list by F tests on single coefficients,
// stepping candidates in and out on one swept cross-product matrix, then the least-squares
// regression on the chosen set with LINREG's covariance options.
#include <cmath>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/stepwise/stepwise_instruction.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/regression/entry_values.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/packed_index.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/distributions.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;

constexpr int kMissingParameter = 403;
constexpr int kNoDegrees = 1416;
constexpr int kStepwiseStatistics = estimation::kStatDependent | estimation::kStatObservations |
                                    estimation::kStatResidualSums | estimation::kStatFit |
                                    estimation::kStatDurbinWatson;

enum StepwiseOption : int {
  kEnt, kPri, kVcv, kSmp, kSpr, kWei, kDfc, kDef, kFrm, kFor, kSle, kSls, kMet, kUnr, kTit, kRob, kLag, kLwi,
  kLwf, kDam, kForm, kClu, kHc1, kShu,
};

using transform::SeriesParameter;

// The entries of the selection sample, as a formula the final regression applies as SMPL.
class SampleMask : public language::EntryFormula {
 public:
  explicit SampleMask(const estimation::ESample& s) : s_(s) {}
  bool Evaluate(double* value) const override {
    const std::int64_t t = language::GetInterpreterCells().current_entry;
    *value = t >= s_.start && t <= s_.end && s_.Included(t) ? 1.0 : 0.0;
    return true;
  }

 private:
  const estimation::ESample& s_;
};


// The swept cross-product matrix of [y, x1 .. xc] and the candidates that are in.
struct Selection {
  std::int64_t w = 0;          // c + 1
  std::vector<double> c;       // w x w, column-major
  std::vector<char> in;        // by position; position 0 is y
  std::int64_t n = 0;          // candidates in
  double t_prime = 0.0;        // usable rows less DFC
  bool print = true;
  const std::vector<Pair>* pairs = nullptr;

  double Rss() const { return c[0]; }
  double RssAfterSweep(std::int64_t k, std::vector<double>& copy) const {
    language::SweepPivot(copy.data(), c.data(), w, k);
    return copy[0];
  }
  void Sweep(std::int64_t k, bool entering) {
    language::SweepPivot(c.data(), c.data(), w, k);
    in[static_cast<std::size_t>(k)] = entering ? 1 : 0;
    n += entering ? 1 : -1;
  }
  void Report(const char* direction, double p, std::int64_t k) const {
    if (!print) return;
    char label[estimation::kLabelSize];
    estimation::RegressorLabel((*pairs)[static_cast<std::size_t>(k - 1)], label);
    runtime::FormatOutput(" Stepping %3.3s with P=%9.6lf Variable %s\n", direction, p, label);
  }
};

// One forward step; false when the selection ends.
bool ForwardStep(Selection& s, double slenter) {
  std::vector<double> copy(s.c.size());
  const double rss = s.Rss();
  std::int64_t best = -1;
  double reduction = 0.0;
  for (std::int64_t k = 1; k < s.w; ++k) {
    if (s.in[static_cast<std::size_t>(k)] != 0) continue;
    const double r = rss - s.RssAfterSweep(k, copy);
    if (best < 0 || r > reduction) {
      best = k;
      reduction = r;
    }
  }
  if (best < 0 || !(reduction > 0.0)) return false;
  const double df = s.t_prime - static_cast<double>(s.n) - 1.0;
  if (df <= 0.0) return false;
  const double ratio = rss / reduction - 1.0;
  double p = rss > 0.0 ? 0.0 : 1.0;
  if (ratio > 1e-12) p = numerics::FTestSignif(df / ratio, 1.0, df);
  if (p >= slenter) return false;
  s.Sweep(best, true);
  s.Report("In", p, best);
  return true;
}

// The F tail probability of dropping a candidate that raises the RSS by the increase.
double DropSignificance(const Selection& s, double increase) {
  const double u = s.t_prime - static_cast<double>(s.n);
  const double rss = s.Rss();
  // An exact fit: removing a candidate that carries any of it is infinitely significant.
  if (!(rss > 0.0)) return increase > 0.0 ? 0.0 : 1.0;
  return numerics::FTestSignif(u * increase / rss, 1.0, u);
}

// The backward step, repeated until it removes nothing; true when it removed any.
bool BackwardStep(Selection& s, std::int64_t forced, double slstay) {
  std::vector<double> copy(s.c.size());
  bool removed = false;
  for (;;) {
    const double rss = s.Rss();
    std::int64_t best = -1;
    double increase = 0.0;
    for (std::int64_t k = forced + 1; k < s.w; ++k) {
      if (s.in[static_cast<std::size_t>(k)] == 0) continue;
      const double r = s.RssAfterSweep(k, copy) - rss;
      if (best < 0 || r < increase) {
        best = k;
        increase = r;
      }
    }
    if (best < 0) return removed;
    const double p = DropSignificance(s, increase);
    if (p < slstay) return removed;
    s.Sweep(best, false);
    s.Report("Out", p, best);
    removed = true;
  }
}

// The position that is in after a forward step and was out before it.
std::int64_t EnteredCandidate(const std::vector<char>& before, const std::vector<char>& after) {
  for (std::size_t k = 0; k < before.size(); ++k)
    if (before[k] == 0 && after[k] != 0) return static_cast<std::int64_t>(k);
  return 0;
}

// General to specific: from the last candidate down, each insignificant one is dropped
// until one is significant.
void GeneralToSpecific(Selection& s, std::int64_t forced, double slstay) {
  std::vector<double> copy(s.c.size());
  for (std::int64_t k = s.w - 1; k > forced; --k) {
    if (s.in[static_cast<std::size_t>(k)] == 0) continue;
    const double p = DropSignificance(s, s.RssAfterSweep(k, copy) - s.Rss());
    if (p < slstay) return;
    s.Sweep(k, false);
    s.Report("Out", p, k);
  }
}

// ROBUST and the lag-window options, as LINREG reads them.
CovarianceRequest ReadCovariance(const language::EntryFormula* cluster) {
  CovarianceRequest cv;
  cv.robust = interp::OptionOn(kRob);
  cv.lags = interp::OptionRealValue(kLag);
  cv.lags_given = interp::OptionWritten(kLag);
  cv.window = interp::OptionWritten(kLwi) ? static_cast<int>(interp::OptionCount(kLwi)) : kWindowNone;
  cv.damp = interp::OptionRealValue(kDam);
  if (auto* lwf = interp::OptionArray(kLwf)) {
    cv.user_window_given = true;
    const double* d = interp::CoefficientValues(lwf, lwf->ElementCount());
    cv.user_window.assign(d, d + lwf->ElementCount());
  }
  cv.cluster = cluster;
  return cv;
}

}  // namespace

void InstrSTW() {
  language::SERIES* dependent = SeriesParameter(1);
  if (dependent == nullptr) runtime::ReportError(kMissingParameter, "STWISE", "depvar");
  const std::vector<Pair> candidates = interp::ReadRegressorCard(interp::OptionCount(kEnt));
  const auto c = static_cast<std::int64_t>(candidates.size());
  const int method = interp::OptionWritten(kMet) ? static_cast<int>(interp::OptionCount(kMet)) : 1;
  const double slenter = interp::OptionRealValue(kSle);
  double slstay = interp::OptionRealValue(kSls);
  if (method == 1 && slstay < slenter) slstay = slenter;
  const std::int64_t forced = std::min<std::int64_t>(std::max<std::int64_t>(interp::OptionCount(kFor), 0), c);

  // The sample: where the dependent variable and every candidate are usable.
  estimation::ESample s;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  s.pending = true;
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), cluster(kClu);
  language::ESample::FitToSeries(s, dependent, 0);
  estimation::ESample::IncludeSeries(s, candidates);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::DropMissing(s, dependent, 0);
  estimation::ESample::MarkMissing(s, candidates);
  language::ESample::Normalize(s);
  const std::vector<double> spreads = EntryValues(s, spread.OrNull(), 3), weights = EntryValues(s, weight.OrNull(), 1),
                            clusters = EntryValues(s, cluster.OrNull(), 1);
  language::ESample::Check(s);
  if (!spreads.empty()) s.spread = spreads.data();
  if (!weights.empty()) s.weight = weights.data();

  const CovarianceRequest covariance = ReadCovariance(cluster.OrNull());
  ResolveLagWindow(covariance, s);  // a window without lag weights fails here
  (void)clusters;

  // C = [y x]'[y x] over the sample, weighted.
  std::vector<Pair> all{{dependent, 0}};
  all.insert(all.end(), candidates.begin(), candidates.end());
  Selection sel;
  sel.w = c + 1;
  sel.pairs = &candidates;
  sel.print = interp::OptionOn(kPri);
  estimation::ColumnRows rows;
  estimation::ColumnRows::Build(rows, all, &s);
  std::vector<double> packed(static_cast<std::size_t>(sel.w * (sel.w + 1) / 2)), row(static_cast<std::size_t>(sel.w + 1));
  const std::int64_t usable =
      estimation::AccumulateCrossProducts(packed.data(), nullptr, rows.source, sel.w, row.data(), s, 0);
  sel.c.resize(static_cast<std::size_t>(sel.w * sel.w));
  for (std::int64_t i = 0; i < sel.w; ++i)
    for (std::int64_t j = 0; j < sel.w; ++j)
      sel.c[static_cast<std::size_t>(i + j * sel.w)] = numerics::SymmetricAt(packed.data(), i, j);
  sel.in.assign(static_cast<std::size_t>(sel.w), 0);
  sel.t_prime = static_cast<double>(usable - interp::OptionCount(kDfc));
  const bool full_start = method == 3 || method == 4;
  for (std::int64_t k = 1; k <= (full_start ? c : forced); ++k) sel.Sweep(k, true);
  if (static_cast<double>(sel.n) >= sel.t_prime)
    runtime::ReportError(kNoDegrees, static_cast<long>(sel.n), static_cast<long>(sel.t_prime));
  switch (method) {
    case 2:
      while (ForwardStep(sel, slenter)) {
      }
      break;
    case 3: BackwardStep(sel, forced, slstay); break;
    case 4: GeneralToSpecific(sel, forced, slstay); break;
    default:
      // A candidate dropped right after it entered leaves the selection as it was, and it
      // would enter again: the selection stops there.
      for (std::vector<char> before = sel.in; ForwardStep(sel, slenter); before = sel.in) {
        const std::int64_t entered = EnteredCandidate(before, sel.in);
        BackwardStep(sel, forced, slstay);
        if (sel.in[static_cast<std::size_t>(entered)] == 0) break;
      }
      break;
  }

  // The regression on the chosen candidates, in candidate order, over the selection sample.
  LinregRequest q;
  q.dependent = dependent;
  for (std::int64_t k = 1; k <= c; ++k)
    if (sel.in[static_cast<std::size_t>(k)] != 0) q.regressors.push_back(candidates[static_cast<std::size_t>(k - 1)]);
  q.start = s.start;
  q.end = s.end;
  const SampleMask mask(s);
  q.smpl = &mask;
  q.spread = spread.OrNull();
  q.weight = weight.OrNull();
  q.dfc = interp::OptionCount(kDfc);
  q.print = false;
  q.vcv = false;
  q.define = static_cast<language::EQUATION*>(interp::OptionPointer(kDef));
  q.frml = static_cast<language::FRML*>(interp::OptionPointer(kFrm));
  q.covariance = covariance;
  LinregResult result = EstimateLinreg(q);
  estimation::RegressionResults& r = result.record;
  const bool print = interp::OptionOn(kPri);
  const char* title = interp::OptionString(kTit);
  estimation::REGOUT report(print);
  report.Header(r, title != nullptr ? title : "Stepwise Regression", "Stepwise Regression", nullptr);
  report.StdErrorNote(r);
  report.Statistics(r, result.residuals.data(), result.dependent.data(), kStepwiseStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  report.CoefficientTable(table);
  report.Output();
  if (interp::OptionOn(kVcv)) estimation::ShowRegressionCovariance(r);
  if (language::SERIES* residuals = SeriesParameter(4))
    language::StoreResiduals(result.residuals.data(), residuals, {r.sample.start, r.sample.end}, dependent->Name());
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(r.coefficients, r.regressor_count);
}

}  // namespace quob::regression
