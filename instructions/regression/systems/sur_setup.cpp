// SUR's set-up: the equations and their variable union, the sample, the map from regressor
// slots to free coefficients, the cross products and the instrument and weighting settings.
#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/panel/panel_grouping.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_values.h"
#include "instructions/regression/systems/sur_instruction.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/series.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::ESample;
using estimation::Pair;

// Arguments follow the error number: kWrongSize is passed the expected rows and columns and then
// the actual ones, kNotInMoments the label of the missing regressor.
constexpr int kNoInstruments = 1408;
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kNoLastRegression = 1401;
constexpr int kWrongCount = 1403;
constexpr int kNotInMoments = 1405;
constexpr int kTooFewRows = 1421;

// Length of the packed triangle of a symmetric n by n matrix; n = 3 gives 6.
std::size_t Packed(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }

// Two pairs match when both the series pointer and the lag agree, so a series and its own first
// lag are separate variables. Returns -1 when the pair is absent.
std::int64_t IndexOf(const std::vector<Pair>& list, const Pair& p) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].series == p.series && list[i].lag == p.lag) return static_cast<std::int64_t>(i);
  return -1;
}

// Callers use the returned pointer without testing it, so this relies on ReportError not
// returning.
const double* MatrixData(const language::MATRIX* m) {
  if (m->RawData() == nullptr) runtime::ReportError(kNoData, m->Name());
  return static_cast<const double*>(m->RawData());
}

// Equation records, the union and the slots.
void ReadEquations(SurState& s, const SurRequest& q) {
  s.m = static_cast<std::int64_t>(q.equations.size());
  estimation::SURSystem& sys = s.system;
  sys.equations = s.m;
  // first_slot ends up with m + 1 entries, and equation i owns the slots from first_slot[i] up to
  // but not including first_slot[i + 1]. Equations of 3 and 2 terms give 0, 3, 5.
  sys.first_slot.assign(1, 0);
  for (const SurEquationRequest& e : q.equations) {
    language::EQUATION* eq = e.equation;
    eq->Validate(false);
    s.equations.push_back(eq);
    s.dependent.push_back(eq->dependent);
    if (eq->dependent == nullptr) runtime::ReportError(506);
    // A negative size is treated as an equation with no terms.
    std::vector<Pair> terms(eq->terms, eq->terms + std::max<std::int64_t>(eq->size, 0));
    s.terms.push_back(terms);
    const Pair y{eq->dependent, 0};
    // The union holds each variable once, even if one equation's dependent is a regressor
    // elsewhere. It grows at the end, so indexes already recorded in the system remain valid.
    if (IndexOf(s.variables, y) < 0) s.variables.push_back(y);
    for (const Pair& p : terms)
      if (IndexOf(s.variables, p) < 0) s.variables.push_back(p);
    sys.dependent.push_back(IndexOf(s.variables, y));
    for (const Pair& p : terms) {
      sys.slot_variable.push_back(IndexOf(s.variables, p));
      // The dependent of this equation has already been pushed, so the size less one is its index.
      s.slot_equation.push_back(static_cast<std::int64_t>(s.dependent.size()) - 1);
    }
    sys.first_slot.push_back(static_cast<std::int64_t>(sys.slot_variable.size()));
  }
  s.slots = sys.Slots();
  sys.variables = static_cast<std::int64_t>(s.variables.size());
}

// Range, SMPL, missing values, SPREAD, WEIGHT, clusters and the entry map.
void BuildSample(SurState& s, const SurRequest& q) {
  ESample& e = s.record.sample;
  // With stored cross moments the sample settings come from MomentSample, and the range, SMPL,
  // SPREAD and WEIGHT of the request are not read.
  if (q.cmoment) {
    MomentSample(e, s.spread, s.weight, s.map);
  } else {
    e.start = q.start;
    e.end = q.end;
    e.pending = true;
    // Series are included first, then SMPL and the missing values are applied, and Normalize comes
    // before the spread and weight are read over the sample. With instruments, their missing
    // values count against the sample as well as those of the variables.
    ESample::IncludeSeries(e, s.variables);
    if (q.instruments) ESample::IncludeSeries(e, estimation::InstrumentList());
    language::ESample::ApplySmpl(e, q.smpl);
    ESample::MarkMissing(e, s.variables);
    if (q.instruments) ESample::MarkMissing(e, estimation::InstrumentList());
    language::ESample::Normalize(e);
    s.spread = EntryValues(e, q.spread, 3);
    s.weight = EntryValues(e, q.weight, 2);
  }
  if (q.covariance.cluster != nullptr) s.clusters = EntryValues(e, q.covariance.cluster, 1);
  language::ESample::Check(e);
  // The sample borrows these buffers from s; resizing the vectors afterwards would leave it with
  // dangling pointers.
  e.spread = s.spread.empty() ? nullptr : s.spread.data();
  e.weight = s.weight.empty() ? nullptr : s.weight.data();
  if (q.shuffle != nullptr && !q.cmoment) {
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(q.shuffle, {e.start, e.end}, "Using"));
    s.map.assign(static_cast<std::size_t>(e.end + 1), 0);
    // data starts at the first stored entry of the series, which need not be the sample's start.
    // With storage from entry 5, entry 10 is read from data[5].
    for (std::int64_t t = e.start; t <= e.end; ++t) s.map[static_cast<std::size_t>(t)] = data[t - q.shuffle->StorageFirst()];
  }
  e.entry_map = s.map.empty() ? nullptr : s.map.data();
  if (e.entry_map != nullptr) ESample::CheckEntryMap(e, e.start, e.end);
  s.observations = language::ESample::Count(e);
}

// Equated positions share one coefficient (indexes 0, 1, ... in list order); every other
// slot gets the next index in slot order.
void CoefficientMap(SurState& s, const SurRequest& q) {
  estimation::SURSystem& sys = s.system;
  std::int64_t largest = 0;
  for (const auto& t : s.terms) largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(t.size()));
  // Indexed by the 1-based position in an equation, so place 0 is unused; -1 marks a position that
  // is not equated.
  std::vector<std::int64_t> shared(static_cast<std::size_t>(largest + 1), -1);
  std::int64_t next = 0;
  // Positions outside 1 to the longest length are ignored and a repeated one keeps its first
  // index. Each accepted position exists in at least one equation, so no coefficient is left
  // without a slot.
  for (std::int64_t p : q.equated)
    if (p >= 1 && p <= largest && shared[static_cast<std::size_t>(p)] < 0) shared[static_cast<std::size_t>(p)] = next++;
  sys.slot_coefficient.assign(static_cast<std::size_t>(s.slots), 0);
  // For equations of 3 and 2 terms with position 1 equated, shared[1] is 0 and the slots map to 0,
  // 1, 2, 0, 3, which makes K = 4.
  for (std::int64_t i = 0; i < s.m; ++i)
    for (std::int64_t a = sys.first_slot[i]; a < sys.first_slot[i + 1]; ++a) {
      const std::int64_t position = a - sys.first_slot[i] + 1;
      const std::int64_t c = shared[static_cast<std::size_t>(position)];
      sys.slot_coefficient[static_cast<std::size_t>(a)] = c >= 0 ? c : next++;
    }
  s.coefficients = sys.coefficients = next;
}

// The union cross products from the stored cross-moment matrix (error 1405 for a member
// that is not in it).
void StoredMoments(SurState& s) {
  const estimation::CrossMomentState& state = estimation::GetCrossMomentState();
  // Gives, for each variable of the union, its row in the stored matrix; the two lists may be in
  // different orders.
  std::vector<std::int64_t> index;
  for (const Pair& p : s.variables) {
    std::int64_t found = -1;
    for (std::size_t k = 0; k < state.variables.size(); ++k)
      if (state.variables[k].series == p.series && state.variables[k].lag == p.lag) found = static_cast<std::int64_t>(k);
    if (found < 0) {
      char label[estimation::kLabelSize + 1];
      estimation::FormatRegressorLabels(&p, 1, label);
      runtime::ReportError(kNotInMoments, label);
    }
    index.push_back(found);
  }
  const auto n = static_cast<std::int64_t>(index.size());
  s.moments.assign(Packed(n), 0.0);
  // Fills the lower triangle in union order. The looked-up row can be smaller than the looked-up
  // column, which is why the element is read through SymmetricAt.
  for (std::int64_t a = 0; a < n; ++a)
    for (std::int64_t b = 0; b <= a; ++b)
      s.moments[static_cast<std::size_t>(numerics::PackedIndex(a, b))] =
          numerics::SymmetricAt(state.matrix.data(), index[static_cast<std::size_t>(a)], index[static_cast<std::size_t>(b)]);
}

// The covariance flags of the weighting and the update mode.
void SettleFlags(SurState& s, const SurRequest& q) {
  // The comparison is with the whole flag value, so clustered flags pass through unchanged. ZUDEP,
  // centring, ZUMEAN or a mask keeps the general lag-window form.
  if (s.flags == estimation::kCovLagWindow && !q.zudep && !q.centre && q.zumean == nullptr && q.mask == nullptr)
    s.flags = kFlagNoDependence;
  // Depends on the step above: a lag window with zero lags and none of those options goes first to
  // no dependence and then to the factored form.
  if (s.flags == kFlagNoDependence && s.window.lags == 0) {
    s.flags = kFlagFactored;
    s.factored = true;
  }
  // The covariance engines read the settled flags; centring is a call flag, not a form.
  s.record.options.flags = s.flags;
  if (q.centre) s.flags |= kFlagCentred;
  // An explicit update choice wins. Otherwise a supplied weight matrix is kept fixed, a factored
  // weight built on a supplied covariance is computed once, and other cases iterate to
  // convergence.
  if (q.update != kUpdateDefault) s.update = q.update;
  else if (q.sw != nullptr || q.isw != nullptr) s.update = kUpdateNone;
  else if (s.factored && q.cv != nullptr) s.update = kUpdateOnce;
  else s.update = kUpdateConverge;
}

// Instrument block, Z'V, the mask, the moment count and the weight settings.
void SetUpInstruments(SurState& s, const SurRequest& q, estimation::CovarianceContext& ic) {
  // Needs the slot map, the variable rows and the covariance window, so SetUpSur calls it last.
  ESample& e = s.record.sample;
  estimation::InstrumentSetup(ic, 0, false);
  s.q = ic.n;
  estimation::CovarianceContext::InstrumentWeights(ic, q.wmatrix, q.iwmatrix, e);
  s.instrument_block = ic.a;
  const std::int64_t nv = s.system.variables;
  // zv holds the cross products of the q instruments with the variables of the union;
  // SURStackDesign builds the stacked design and right-hand side from it.
  std::vector<double> zv(static_cast<std::size_t>(s.q * nv), 0.0), vrow(static_cast<std::size_t>(nv));
  const std::int64_t rows = estimation::AccumulateCrossProducts2(zv.data(), ic.rows, s.q, ic.row.data(),
                                                                 s.variable_rows.source, nv, vrow.data(), e);
  if (q.mask != nullptr) {
    if (q.mask->Rows() != s.q || q.mask->Cols() != s.m)
      runtime::ReportError(kWrongSize, static_cast<long>(s.q), static_cast<long>(s.m), static_cast<long>(q.mask->Rows()),
                           static_cast<long>(q.mask->Cols()));
    const double* mas = MatrixData(q.mask);
    s.selection.assign(mas, mas + s.q * s.m);  // column i of the mask is equation i's block
  }
  // Without a mask each equation uses each instrument; with one, nonzero cells count. For 4
  // instruments and 2 equations that is 8 moments, or 7 if one cell is zero. The count has to be
  // final before the arrays below are sized.
  s.moments_count = 0;
  for (std::int64_t i = 0; i < s.m * s.q; ++i) s.moments_count += s.selection.empty() || s.selection[static_cast<std::size_t>(i)] != 0.0 ? 1 : 0;
  s.design.assign(static_cast<std::size_t>(s.moments_count * s.coefficients), 0.0);
  s.zy.assign(static_cast<std::size_t>(s.moments_count), 0.0);
  estimation::SURStackDesign(s.system, zv.data(), s.q, s.selection.empty() ? nullptr : s.selection.data(), s.design.data(),
                             s.zy.data());
  if (q.zumean != nullptr) {
    const language::MATRIX* z = q.zumean;
    // A row or a column is accepted, and so is a matrix reporting zero columns, provided its
    // element count equals the number of moments.
    const bool vector = z->Rows() == 1 || z->Cols() == 1 || z->Cols() == 0;
    if (!vector || z->ElementCount() != s.moments_count)
      runtime::ReportError(kWrongSize, static_cast<long>(s.moments_count), 1L, static_cast<long>(z->Rows()),
                           static_cast<long>(z->Cols()));
    MatrixData(z);
  }
  // Has to precede the weight choice, which branches on s.factored.
  SettleFlags(s, q);
  s.moment_rank = s.moments_count;
  const std::int64_t mm = s.moments_count;
  if (q.isw != nullptr || q.sw != nullptr) {
    // ISW takes precedence over SW when both are given.
    const language::MATRIX* w = q.isw != nullptr ? q.isw : q.sw;
    if (w->Rows() != mm || w->Cols() != mm)
      runtime::ReportError(kWrongSize, static_cast<long>(mm), static_cast<long>(mm), static_cast<long>(w->Rows()),
                           static_cast<long>(w->Cols()));
    const double* d = MatrixData(w);
    s.full_weight.assign(d, d + Packed(mm));
    // ISW is the inverse of the weight, so the copy is inverted in place and its rank becomes the
    // moment rank. SW is used as it stands, with the full count as rank.
    if (q.isw != nullptr) s.moment_rank = numerics::CholeskyFactor(s.full_weight.data(), mm, numerics::kCholeskyInverse);
    // A supplied matrix covers the stacked moments as a whole, so the factored form no longer
    // applies.
    s.factored = false;
    s.weight_given = true;
  } else if (!s.factored && rows < mm) {
    // An unfactored weight is estimated from one moment vector per row, so fewer rows than moments
    // would leave it singular: 8 rows cannot support 10 moments.
    runtime::ReportError(kTooFewRows, static_cast<long>(mm), static_cast<long>(rows));
  } else if (s.factored && q.iwmatrix != nullptr) {
    // The factored weight combines the equations with the instrument block, so the ranks multiply:
    // 3 equations and an instrument weight of rank 4 give 12.
    s.moment_rank = s.m * ic.weight_rank;
  }
  // Tests the settled flags rather than s.factored, so the instrument cross products are still
  // formed when SW or ISW has cleared s.factored.
  if ((q.covariance.robust || q.jrobust != 0) && (s.record.options.flags & kFlagFactored) != 0) {
    s.zz.assign(Packed(s.q), 0.0);
    estimation::AccumulateCrossProducts(s.zz.data(), nullptr, ic.rows, s.q, ic.row.data(), e, 0);
  }
}

// CREATE: the last regression's coefficients and covariance (errors 1401, 1403).
void TakeLastRegression(SurState& s) {
  // A record without coefficients is treated like having no last regression.
  if (!estimation::LastRegressionExists() || estimation::LastRegressionRecord().coefficients == nullptr)
    runtime::ReportError(kNoLastRegression);
  const estimation::RegressionResults& last = estimation::LastRegressionRecord();
  // The comparison is with the free coefficients, not the slots: 5 slots with one pair equated
  // need a regression of 4 coefficients.
  if (last.regressor_count != s.coefficients)
    runtime::ReportError(kWrongCount, "SUR(CREATE)", static_cast<long>(s.coefficients));
  const std::int64_t k = s.coefficients;
  std::copy(last.coefficients, last.coefficients + k, s.record.coefficients);
  if (last.covariance != nullptr) std::copy(last.covariance, last.covariance + Packed(k), s.record.covariance);
}

}  // namespace

// Sets the covariance options and s.flags together. It overwrites s.flags, so it must run before
// SettleFlags narrows them, and after BuildSample has filled the clusters.
void SetCovarianceWindow(SurState& s, const SurRequest& q) {
  estimation::CovarianceOptions& o = s.record.options;
  const ESample& e = s.record.sample;
  if (q.covariance.cluster != nullptr && !s.clusters.empty()) {
    o.kind = estimation::kWindowClustered;
    o.flags = estimation::kCovClustered;
    o.cluster_values = s.clusters.data();
    o.groups = estimation::GroupByValue(s.clusters.data(), e);
    s.window.kind = estimation::kWindowClustered;
    s.flags = estimation::kCovClustered;
    // Clustering replaces the lag window altogether; the lag and damping settings of the request
    // are not used.
    return;
  }
  s.window = ResolveLagWindow(q.covariance, e);
  o.kind = s.window.kind;
  o.flags = estimation::kCovLagWindow;
  o.damping = std::fabs(q.covariance.damp);
  o.lag_setting = std::fabs(q.covariance.lags);
  o.lags = s.window.lags;
  // Like the cluster values, the weights are borrowed from s, so s.window must not be changed
  // while the options are in use.
  o.window = s.window.weights.empty() ? nullptr : s.window.weights.data();
  o.symmetric = s.window.symmetric;
  s.flags = estimation::kCovLagWindow;
}

// Prepares the state in dependency order: equations, sample, coefficient map, record, then the
// moments for the chosen method. Set-up-only and CREATE runs leave early, before any cross
// products are formed.
void SetUpSur(SurState& s, const SurRequest& q) {
  estimation::RegressionResults& r = s.record;
  estimation::RegressionResults::Init(r);
  if (q.instruments && estimation::InstrumentList().empty()) runtime::ReportError(kNoInstruments);
  ReadEquations(s, q);
  BuildSample(s, q);
  CoefficientMap(s, q);
  // Sized by slots rather than free coefficients, because labels and pairs are first kept per
  // slot.
  r.regressor_count = s.slots;
  estimation::RegressionResults::Allocate(r, 0);
  if (s.slots > 0) {
    std::vector<Pair> slots;
    for (const auto& t : s.terms) slots.insert(slots.end(), t.begin(), t.end());
    std::copy(slots.begin(), slots.end(), r.Pairs());
    estimation::FormatRegressorLabels(r.Pairs(), s.slots, r.labels);
  }
  estimation::ColumnRows::Build(s.variable_rows, s.variables, &r.sample);
  s.system.variable_rows = s.variable_rows.source;
  s.residuals.assign(static_cast<std::size_t>(s.m),
                     std::vector<double>(static_cast<std::size_t>(std::max<std::int64_t>(r.sample.end + 1, 1)), runtime::MissingValue()));
  s.system.residuals.clear();
  // The system holds raw pointers into the residual vectors, so these must keep their size from
  // here on.
  for (auto& u : s.residuals) s.system.residuals.push_back(u.data());
  s.sigma.assign(Packed(s.m), 0.0);
  // Unless CV supplies a matrix, the residual covariance starts as the identity; for two equations
  // the packed values are 1, 0, 1.
  for (std::int64_t i = 0; i < s.m; ++i) s.sigma[static_cast<std::size_t>(numerics::PackedIndex(i, i))] = 1.0;
  if (q.cv != nullptr) {
    if (q.cv->Rows() != s.m || q.cv->Cols() != s.m)
      runtime::ReportError(kWrongSize, static_cast<long>(s.m), static_cast<long>(s.m), static_cast<long>(q.cv->Rows()),
                           static_cast<long>(q.cv->Cols()));
    const double* d = MatrixData(q.cv);
    s.sigma.assign(d, d + Packed(s.m));
  }
  if (q.setup_only) return;
  SetCovarianceWindow(s, q);
  if (q.create) {
    TakeLastRegression(s);
    return;
  }
  if (q.instruments) {
    SetUpInstruments(s, q, s.instrument_context);
    return;
  }
  // Without instruments the estimator works from the cross products of the union, either picked
  // from the stored matrix or accumulated over the sample.
  if (q.cmoment) {
    StoredMoments(s);
  } else {
    const std::int64_t nv = s.system.variables;
    s.moments.assign(Packed(nv), 0.0);
    std::vector<double> row(static_cast<std::size_t>(nv));
    estimation::AccumulateCrossProducts(s.moments.data(), nullptr, s.variable_rows.source, nv, row.data(), r.sample, 0);
  }
  s.system.moments = s.moments.data();
}

}  // namespace quob::regression
