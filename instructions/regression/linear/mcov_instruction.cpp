// MCOV: the "Matrix Covariogram", the lag-weighted or clustered long-run covariance of
// the products of the variables with one or more residual series.
#include <bit>
#include <cmath>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/panel/panel_grouping.h"
#include "instructions/regression/linear/cross_moment_setup.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "instructions/regression/option_formula.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/lag_window.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Computes a covariance matrix of products of variables with residual series and stores it as the
// current cross-moment state. After the setup has fixed variables and sample, one of two paths
// runs: a plain sum of u x x' for the first residual series, or score rows handed to the shared
// covariance engines with a lag window or clusters. Both leave a packed lower triangle of order c,
// while the full matrix and the means come only from the second. The handler then fills the state,
// the reserved variables and the requested arrays, and keeps the sample last.
constexpr int kOptionsClash = 1420;
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
// The values index the option records of the current instruction, so their order matters: kLag is
// 12 and the others count up from it to kShu at 24. Inserting a name shifts all that follow.
enum McovOption : int {
  kLag = 12, kLwi, kLwf, kDam, kSqu, kRma, kZud, kMea, kOpg, kClu, kZum, kMas, kShu,
};

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
bool Given(int k) { return interp::OptionGiven(k); }
bool Switch(int k) { return interp::OptionSwitch(k); }
double Real(int k) { return interp::OptionReal(k); }
// The option's value field holds the array's address as an integer; null means the option was not
// given.
language::MATRIX* Array(int k) { return Given(k) ? reinterpret_cast<language::MATRIX*>(Opt(k).value) : nullptr; }

// The residual series: parameters from the third on.
std::vector<estimation::Pair> ResidualSeries() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<estimation::Pair> out;
  for (std::int64_t k = 3; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // Empty parameters are passed over, an integer is looked up as a series number, and an object
    // outside the series category is ignored. Each series enters with lag 0.
    if (r.type == 0) continue;
    if (r.type == language::kTypeInteger) out.push_back({language::GetSeriesByNumber(r.Integer()), 0});
    else if (language::GetTypeTable().Category(r.type) == language::kCatSeries)
      out.push_back({static_cast<language::SERIES*>(r.Object()), 0});
  }
  return out;
}

// Score rows: element j n + i = x_i(t) u_j(t) / sqrt(spread) (the engine divides once more).
struct ProductRows {
  std::vector<estimation::ColumnReader> x, u;
  const double* spread = nullptr;  // entry-indexed
};

double ProductElement(std::int64_t t, std::int64_t e, const void* data, const void*) {
  const auto* p = static_cast<const ProductRows*>(data);
  const auto n = static_cast<std::int64_t>(p->x.size());
  // The variable index runs fastest. With n = 2, element e = 3 is variable 3 % 2 = 1 times
  // residual series 3 / 2 = 1.
  const double v = p->x[static_cast<std::size_t>(e % n)].At(t) * p->u[static_cast<std::size_t>(e / n)].At(t);
  return p->spread != nullptr ? v / std::sqrt(p->spread[t]) : v;
}

// The window of LWF or LWINDOW (weights w(-m..m)); false when it is not symmetric.
bool ResolveWindow(estimation::CovarianceOptions& o, std::vector<double>& weights, const estimation::ESample& s) {
  o.flags = estimation::kCovLagWindow;
  language::LagWindow w;
  language::LagWindowSetup(&w, static_cast<std::int32_t>(Opt(kLwi).value), Real(kLag), Real(kDam), Array(kLwf),
                           nullptr, s);
  o.kind = w.kind;
  o.lags = w.half_length;
  // Without lags no weights are copied, and the window counts as symmetric.
  if (o.lags <= 0) return true;
  // Copied into the caller's vector because o.window is used after the local w is gone. Two lags
  // give five weights, w(-2) to w(2).
  weights.assign(w.weights, w.weights + 2 * o.lags + 1);
  o.window = weights.data();
  // The symmetric field is consulted only for a user window; the other kinds are taken as
  // symmetric.
  return w.kind != language::kWindowUser || w.symmetric;
}

// Sum of u x x' (first residual series) over the usable rows: NOSQUARE.
std::int64_t CrossMomentNoSquare(MomentSetup& m, const estimation::Pair& residual, std::vector<double>& packed) {
  std::vector<estimation::Pair> both = m.variables;
  // The residual goes last, so a fetched row has the variables in elements 0 to n-1 and the
  // residual in element n.
  both.push_back(residual);
  const estimation::MomentRows rows = RowsOf(m, both);
  const auto n = static_cast<std::int64_t>(m.variables.size());
  packed.assign(static_cast<std::size_t>(n * (n + 1) / 2), 0.0);
  std::vector<double> row(static_cast<std::size_t>(n + 1));
  std::int64_t usable = 0;
  double w = 0.0;
  for (std::int64_t t = rows.start; t <= rows.end; ++t) {
    if (!estimation::FetchMomentRow(rows, t, row.data(), &w)) continue;
    ++usable;
    // The residual column was divided by sqrt(spread) like the others; undo that.
    const double u = m.spread.empty() ? row[static_cast<std::size_t>(n)]
                                      : row[static_cast<std::size_t>(n)] * std::sqrt(m.spread[static_cast<std::size_t>(t - rows.start)]);
    // The variables keep their division by sqrt(spread), so the term is w u x x' / spread. With x
    // = 4, u = 3 and spread = 4 the row holds 2 and 1.5, u is restored to 3, and the term is w * 3
    // * 2 * 2 = 12 w.
    numerics::AddScaledOuterProduct(packed.data(), row.data(), n, w * u);
  }
  return usable;
}

// Entry-indexed copy (0..end) of an array indexed by t - start; null when empty.
const double* ByEntry(const std::vector<double>& by_offset, const estimation::ESample& s, std::vector<double>& store) {
  if (by_offset.empty()) return nullptr;
  // Entries before the start are filled with 1, which is neutral as a divisor or a weight. The
  // returned pointer is good only while store lives unchanged.
  store.assign(static_cast<std::size_t>(s.end + 1), 1.0);
  for (std::int64_t t = s.start; t <= s.end; ++t) store[static_cast<std::size_t>(t)] = by_offset[static_cast<std::size_t>(t - s.start)];
  return store.data();
}

// OPG statistic nobs^2 m'V^-1 m.
double OpgStatistic(const std::vector<double>& packed, const double* means, std::int64_t c, std::int64_t nobs) {
  // The inverse is formed in place, so it works on a copy and leaves the caller's matrix intact.
  // For c = 1, V = 4, a mean of 0.2 and 10 observations the statistic is 0.04 / 4 * 100 = 1.
  std::vector<double> inverse(packed);
  numerics::CholeskyFactor(inverse.data(), c, numerics::kCholeskyInverse);
  return numerics::QuadraticForm(inverse.data(), means, c) * static_cast<double>(nobs) * static_cast<double>(nobs);
}

// On the NOSQUARE path full and means stay empty, and the output steps test for that before
// reading them.
struct McovResult {
  std::vector<double> packed;  // symmetric part, packed c
  std::vector<double> full;    // c x c
  std::vector<double> means;   // c
  std::int64_t nobs = 0;
};

void SquaredProducts(MomentSetup& m, const std::vector<estimation::Pair>& residuals, McovResult& out) {
  const std::int64_t c = m.c;
  estimation::ESample& s = m.sample;
  // These vectors back raw pointers placed in the sample and the options, so they must outlive the
  // engine calls below.
  std::vector<double> spread_store, weight_store, cluster_store;
  s.spread = ByEntry(m.spread, s, spread_store);
  s.weight = ByEntry(m.weights, s, weight_store);
  ProductRows products;
  for (const estimation::Pair& p : m.variables) products.x.push_back(estimation::ColumnReader::OfPair(p));
  for (const estimation::Pair& p : residuals) products.u.push_back(estimation::ColumnReader::OfPair(p));
  products.spread = s.spread;
  estimation::RowSource rows;
  rows.n = c;
  rows.element_data = &products;
  rows.getter = ProductElement;
  if (s.mask != nullptr) {
    rows.skip = estimation::MaskSkip;
    rows.skip_data = &s;
  }
  estimation::CovarianceContext context;
  estimation::CovarianceContext::Init(context, c, c, rows);
  estimation::CovarianceOptions options;
  context.options = &options;
  std::vector<double> weights;
  bool symmetric = true;
  const OptionFormula cluster(kClu);
  // A cluster formula takes the place of the lag window: ResolveWindow is not called in this
  // branch.
  if (cluster.OrNull() != nullptr) {
    const double* v = language::ESample::EvaluateSeries(s, &cluster, 1);
    // Entries before the start stay missing, and so does the whole array when the evaluation gives
    // null.
    cluster_store.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
    for (std::int64_t t = s.start; v != nullptr && t <= s.end; ++t) cluster_store[static_cast<std::size_t>(t)] = v[t - s.start];
    options.kind = estimation::kWindowClustered;
    options.flags = estimation::kCovClustered;
    options.cluster_values = cluster_store.data();
    options.groups = estimation::GroupByValue(cluster_store.data(), s);
  } else {
    symmetric = ResolveWindow(options, weights, s);
  }
  if (language::MATRIX* z = Array(kZum)) {
    if (z->RawData() == nullptr) runtime::ReportError(kNoData, z->Name());
    // There must be one offset per product, in a single column; a 1 x c array is refused for c
    // above 1. The values are read in place, not copied.
    if (z->ElementCount() != c || (z->Cols() != 1 && z->Cols() != 0))
      runtime::ReportError(kWrongSize, static_cast<long>(c), 1L, static_cast<long>(z->Rows()), static_cast<long>(z->Cols()));
    context.offset = static_cast<const double*>(z->RawData());
  }
  const bool centre = Switch(kMomCen);
  context.use_mean_score = centre;
  // The offset and the centring switch are set on the context before this call, and the middle
  // matrix is computed after it. The calls share the context, so this order must be kept.
  estimation::MeanScore(nullptr, context, s);
  const int flags = centre ? estimation::kMiddleCentre : 0;
  out.full.assign(static_cast<std::size_t>(c * c), 0.0);
  out.packed.assign(static_cast<std::size_t>(c * (c + 1) / 2), 0.0);
  if (symmetric) {
    out.nobs = estimation::SelectCovarianceMiddle(out.packed.data(), nullptr, context, flags, s);
    for (std::int64_t i = 0; i < c; ++i)
      for (std::int64_t j = 0; j < c; ++j) out.full[static_cast<std::size_t>(i + j * c)] = numerics::SymmetricAt(out.packed.data(), i, j);
  } else {
    out.nobs = estimation::CovarianceMiddleLagsFull(out.full.data(), nullptr, context, flags, s);
    // The packed form gets the symmetric part: 3 at (1, 0) and 5 at (0, 1) are stored as 4, while
    // full keeps both values.
    for (std::int64_t i = 0; i < c; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        out.packed[static_cast<std::size_t>(numerics::PackedIndex(i, j))] =
            0.5 * (out.full[static_cast<std::size_t>(i + j * c)] + out.full[static_cast<std::size_t>(j + i * c)]);
  }
  out.means = context.mean_score;
  // s is the caller's m.sample, and the arrays behind these pointers end with this function, so
  // they are reset before returning.
  s.spread = s.weight = nullptr;
}

}  // namespace

void InstrMCO() {
  const std::vector<estimation::Pair> residuals = ResidualSeries();
  MomentSetup m;
  // The residual series are read first because the setup needs their number and the narrowing of
  // the sample needs the list itself.
  CrossMomentSetup(m, static_cast<std::int64_t>(residuals.size()));
  NarrowSample(m, residuals);
  FinishSample(m, -1);
  McovResult result;
  if (!Switch(kSqu)) {
    if (Given(kLag)) runtime::ReportError(kOptionsClash, "LAGS", "NOSQUARE");
    if (residuals.empty()) runtime::ReportError(kNoData, "MCOV");
    // NOSQUARE sums a single x x' block, so the order is reset to the number of variables, and
    // only the first residual series enters.
    m.c = static_cast<std::int64_t>(m.variables.size());
    result.nobs = CrossMomentNoSquare(m, residuals.front(), result.packed);
  } else {
    if (residuals.empty()) runtime::ReportError(kNoData, "MCOV");
    SquaredProducts(m, residuals, result);
  }
  const std::int64_t c = m.c;
  estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  state.n = static_cast<std::int64_t>(m.variables.size());
  state.c = c;
  state.matrix = result.packed;
  // Extended sums of an earlier matrix would not belong to this one. Left empty, they fail the
  // size comparison in MomentLeastSquares, which then reads the doubles.
  state.matrix_ext.clear();
  state.means = result.means;
  state.scale.assign(static_cast<std::size_t>(c), 0.0);
  state.variables = m.variables;
  state.nobs = result.nobs;
  // The covariogram flag makes MomentSample refuse this matrix in both of its modes, so it is not
  // taken for X'X.
  state.flags |= estimation::kMomentCovariogram | (Switch(kMomCen) ? estimation::kMomentCentred : 0);
  if (m.mat != nullptr) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(m.mat, c, c));
    std::copy(result.packed.begin(), result.packed.end(), data);
    language::SetReservedMatrix("%CMOM", c, c, nullptr);
  } else {
    language::SetReservedMatrix("%CMOM", c, c, state.matrix.data());
  }
  language::SetReservedScalar("%NCMOM", c);
  if (language::MATRIX* rma = Array(kRma)) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(rma, c, c));
    // Elements run down the columns: for c = 3, i = 5 is row 2, column 1. The full matrix is used
    // where there is one, since it keeps the asymmetry that the packed form averages out.
    for (std::int64_t i = 0; i < c * c; ++i)
      data[i] = result.full.empty() ? numerics::SymmetricAt(result.packed.data(), i % c, i / c) : result.full[static_cast<std::size_t>(i)];
  }
  if (language::MATRIX* mea = Array(kMea)) {
    auto* data = static_cast<double*>(language::MATRIX::Dimension(mea, c, 1));
    // Without means the array is still dimensioned, and set to zero.
    for (std::int64_t i = 0; i < c; ++i) data[i] = result.means.empty() ? 0.0 : result.means[static_cast<std::size_t>(i)];
  }
  // The option's value is the address of the variable that receives the statistic; without means
  // it is left untouched.
  if (Given(kOpg) && Opt(kOpg).value != 0 && !result.means.empty())
    *reinterpret_cast<double*>(Opt(kOpg).value) = OpgStatistic(result.packed, result.means.data(), c, result.nobs);
  if (Switch(kMomPri)) {
    std::vector<estimation::Pair> labelled;
    // The variable list is repeated once per residual series, in the element order of
    // ProductElement, and cut to c names below. Two variables and two residual series give x0, x1,
    // x0, x1.
    for (std::size_t j = 0; j < std::max<std::size_t>(residuals.size(), 1) && labelled.size() < static_cast<std::size_t>(c); ++j)
      labelled.insert(labelled.end(), m.variables.begin(), m.variables.end());
    labelled.resize(static_cast<std::size_t>(c));
    const std::vector<char> labels = MomentLabels(labelled);
    estimation::ShowCovarianceReport("Matrix Covariogram", labels.data(), state.matrix.data(), c, false);
  }
  language::SetReservedScalar("%NOBS", result.nobs);
  CrossMomentKeepSample(m);
}

}  // namespace quob::regression
