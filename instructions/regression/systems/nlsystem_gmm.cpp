// Systems GMM of NLSYSTEM: the moments u(t) ⊗ z(t) over the pairs the mask keeps, their
// weight (S^-1 ⊗ W(z), a given system weight, or the inverse of the middle matrix of the
// residuals) and the Gauss-Newton products, all through the systems covariance engines.
#include <algorithm>
#include <cmath>

#include "estimation/least_squares/cross_products.h"
#include "estimation/instruction_options.h"
#include "estimation/least_squares/instrument_list.h"
#include "instructions/regression/systems/nlsystem_context.h"
#include "language/matrix.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// Builds and maintains the GMM weighting that NLSYSTEM uses once instruments are given. Setup runs
// once, after the residual arrays and the inverse of S exist, and fixes the mask, the covariance
// form and the update rule in the shared NlsystemGmm. During the iterations the weight is rebuilt
// when due, then the moment products are summed and passed to the optimiser, and the criterion
// reuses that weight at trial points. The sandwich and the expanded weight serve the final
// estimates. The option numbers are positions, so this list must stay identical to the one in
// nlsystem_instruction.cpp.
enum Option : int {
  kMod, kFrm, kJac, kSv, kCv, kSta, kRej, kOnl, kEst, kSmp, kIte, kTra, kCvc, kSub, kPar, kIns, kMas, kWma, kIwm,
  kRob, kLag, kLwi, kLwf, kDam, kClu, kZud, kCen, kSec, kSw, kIsw, kSwo, kPri, kVcv, kTit, kSig, kCvo, kRes, kDer,
  kDfc, kZum, kUpd, kJro, kShu,
};

constexpr int kErrNoData = 601;
constexpr int kErrDimensions = 605;
constexpr int kErrTooFewRows = 1421;
// The centring bit lies above the low four bits, so a test on flags & 15 sees the same form with
// or without it: 8 | 16 = 24, and 24 & 15 = 8.
constexpr std::int32_t kFlagNoDependence = 2, kFlagFactored = 8, kFlagCentred = 16;

// Length of a packed lower triangle: n = 3 gives 6.
std::size_t Packed(std::int64_t n) { return static_cast<std::size_t>(n * (n + 1) / 2); }

const double* MatrixData(const language::MATRIX* m) {
  if (m->RawData() == nullptr) runtime::ReportError(kErrNoData, m->Name());
  return static_cast<const double*>(m->RawData());
}

void CheckSize(const language::MATRIX* m, std::int64_t rows, std::int64_t cols) {
  if (m->Rows() != rows || m->Cols() != cols)
    runtime::ReportError(kErrDimensions, static_cast<long>(rows), static_cast<long>(cols), static_cast<long>(m->Rows()),
                         static_cast<long>(m->Cols()));
}

// An empty selection keeps every pair. Otherwise the mask is stored by columns of m instruments,
// so with m = 3 equation 1 and instrument 2 (both from 0) read element 5.
bool Selected(const NlsystemGmm& g, std::int64_t i, std::int64_t j) {
  return g.selection.empty() || g.selection[static_cast<std::size_t>(i * g.m + j)] != 0.0;
}

// The instrument row at t; false when one is missing.
bool InstrumentRow(NlsystemGmm& g, std::int64_t t) {
  // The row lands in g.z_row, which NlsystemGmmProducts reads straight after a true result; the
  // next call overwrites it.
  if (!estimation::RowSource::FetchRow(g.instruments.rows, t, g.z_row.data())) return false;
  for (double z : g.z_row)
    if (!runtime::IsValidValue(z)) return false;
  return true;
}

// The factored weight S^-1 ⊗ W(z) at the current S^-1: structured, or expanded over the
// pairs the mask keeps.
void BlockWeight(NlsystemContext& c) {
  NlsystemGmm& g = c.gmm;
  // A copy is kept because c.inverse can change later, while NlsystemGmmFullWeight must expand the
  // weight that was really used.
  g.weight_sigma_inverse = c.inverse;
  g.record.sigma_inverse = c.inverse;
  g.record.block = g.instruments.a;
  // In structured form the two factors in the record are the weight and context.a is not filled
  // here; otherwise the expanded packed matrix is written to context.a.
  g.record.structured = g.factored;
  if (!g.factored) estimation::SystemCovarianceBlocks(g.context.a.data(), g.record, g.context);
}

}  // namespace

// Needs c.equations with their u arrays allocated and c.inverse already computed, because the
// column readers point into those arrays and the first weight is built from that inverse.
void NlsystemSetUpGmm(NlsystemContext& c, const language::MATRIX* cv) {
  NlsystemGmm& g = c.gmm;
  estimation::ESample& s = c.sample;
  estimation::InstrumentSetup(g.instruments, 0, false);
  g.m = g.instruments.n;
  g.z_row.assign(static_cast<std::size_t>(g.m), 0.0);
  estimation::CovarianceContext::InstrumentWeights(g.instruments, estimation::OptionObject<language::MATRIX>(kWma),
                                                   estimation::OptionObject<language::MATRIX>(kIwm), s);
  const auto* mask = estimation::OptionObject<language::MATRIX>(kMas);
  if (mask != nullptr) {
    // Rows of the mask are instruments and columns are equations.
    CheckSize(mask, g.m, c.w);
    const double* data = MatrixData(mask);
    g.selection.assign(data, data + g.m * c.w);  // column j of the mask is equation j's block
  }
  // The residual rows over the equations' arrays, which keep their storage from here on.
  std::vector<estimation::ColumnReader> columns;
  for (NlsystemEquation& e : c.equations)
    columns.push_back(estimation::ColumnReader::OfArray(e.u.data(), 0, s.end, 0));
  estimation::ColumnRows::BuildFromColumns(g.residual_rows, std::move(columns), nullptr);
  estimation::SystemCovariance::Allocate(g.record, c.w, g.m);
  g.record.residual_rows = g.residual_rows.source;
  // The record holds a pointer into g.selection, so that vector must not be resized afterwards.
  g.record.selection = g.selection.empty() ? nullptr : g.selection.data();
  estimation::SystemCovariance::AllocateEquation(g.record, g.context, c.n, g.instruments.rows);
  // One moment per kept pair: 2 equations and 3 instruments give q = 6, or 5 when the mask drops
  // one pair.
  g.q = g.context.n;
  g.context.options = &c.options;
  g.context.use_mean_score = estimation::OptionSwitch(kCen);
  g.context.offset = nullptr;
  if (const auto* zumean = estimation::OptionObject<language::MATRIX>(kZum)) {
    if (zumean->RawData() == nullptr) runtime::ReportError(kErrNoData, zumean->Name());
    const bool vector = zumean->Rows() == 1 || zumean->Cols() == 1 || zumean->Cols() == 0;
    if (!vector || zumean->ElementCount() != g.q)
      runtime::ReportError(kErrDimensions, static_cast<long>(g.q), 1L, static_cast<long>(zumean->Rows()),
                           static_cast<long>(zumean->Cols()));
    // The offset points into the option's matrix and is not copied, so that matrix must outlive
    // the estimation.
    g.context.offset = MatrixData(zumean);
  }
  // The covariance flags: without any dependence of the weight on the instruments and the
  // residuals jointly the lag-window form has no ZU dependence, and without lags it is the
  // factored form S^-1 ⊗ W(z).
  g.flags = c.options.flags;
  // A mask, an offset or centring blocks this reduction, and so the factored form too. With none
  // of them and no lags the flags go from the lag window to 2 and then to 8; with 4 lags they stop
  // at 2.
  if (g.flags == estimation::kCovLagWindow && !estimation::OptionSwitch(kZud) && !estimation::OptionSwitch(kCen) &&
      g.context.offset == nullptr && mask == nullptr)
    g.flags = kFlagNoDependence;
  if (g.flags == kFlagNoDependence && c.window.lags == 0) {
    g.flags = kFlagFactored;
    g.factored = true;
  }
  // Stored before the centring bit is added: the engines read the plain form through
  // context.options and learn of centring from use_mean_score and the call argument.
  c.options.flags = g.flags;
  if (estimation::OptionSwitch(kCen)) g.flags |= kFlagCentred;
  g.moment_rank = g.q;
  const auto* sw = estimation::OptionObject<language::MATRIX>(kSw);
  const auto* isw = estimation::OptionObject<language::MATRIX>(kIsw);
  const std::int64_t rows = language::ESample::Count(s);
  if (isw != nullptr || sw != nullptr) {
    // The inverse weight wins when both matrices are given. It is inverted in place below and its
    // rank becomes the moment rank; a direct weight is used as it stands, with the rank left at q.
    const language::MATRIX* given = isw != nullptr ? isw : sw;
    CheckSize(given, g.q, g.q);
    const double* data = MatrixData(given);
    g.context.a.assign(data, data + Packed(g.q));
    if (isw != nullptr) g.moment_rank = numerics::CholeskyFactor(g.context.a.data(), g.q, numerics::kCholeskyInverse);
    g.factored = false;
    g.weight_given = true;
    g.record.structured = false;
  } else if (!g.factored && g.q > rows) {
    // A middle matrix summed from fewer entries than moments cannot have full rank, so there would
    // be no proper inverse to use as the weight.
    runtime::ReportError(kErrTooFewRows, static_cast<long>(g.q), static_cast<long>(rows));
  } else if (g.factored && estimation::OptionGiven(kIwm)) {
    // The rank of a Kronecker product is the product of the ranks: 2 equations and an instrument
    // weight of rank 3 give 6.
    g.moment_rank = c.w * g.instruments.weight_rank;
  }
  // An explicit option value overrides the derived rule, but NlsystemGmmWeight still leaves a
  // given weight alone.
  if (estimation::OptionGiven(kUpd)) g.update = static_cast<int>(estimation::OptionInteger(kUpd));
  else if (g.weight_given) g.update = kUpdateNone;
  else if (estimation::OptionSwitch(kSec) || (g.factored && cv != nullptr)) g.update = kUpdateOnce;
  else g.update = kUpdateConverge;
  // The first weight, so that a weight never updated is still one.
  if (!g.weight_given) BlockWeight(c);
}

// Apart from pass 0 and the factored form, the caller must first bring the residuals to the
// current coefficients, since the middle matrix is summed from them.
void NlsystemGmmWeight(NlsystemContext& c, std::int64_t iteration) {
  NlsystemGmm& g = c.gmm;
  if (g.weight_given) return;
  if (iteration == 0 || g.factored) {
    BlockWeight(c);
    return;
  }
  g.record.structured = false;
  const int call = (g.flags & kFlagCentred) != 0 ? estimation::kMiddleCentre : 0;
  estimation::CovarianceContext& z = g.context;
  if ((g.flags & estimation::kCovClustered) != 0)
    estimation::SystemCovarianceMiddleClustered(z.middle.data(), g.record, z, call, c.sample);
  else if ((g.flags & estimation::kCovLagWindow) != 0)
    estimation::SystemCovarianceMiddleLags(z.middle.data(), g.record, z, call, c.sample);
  else
    estimation::SystemCovarianceMiddle(z.middle.data(), g.record, z, call, c.sample);
  // The middle matrix is kept as it is and only the copy is inverted, so both stay available in
  // the context.
  z.a = z.middle;
  z.weight_rank = numerics::CholeskyFactor(z.a.data(), z.n, numerics::kCholeskyInverse);
}

// Sums Z'u and Z'D over the usable entries, then forms the normal equations with the current
// weight. The optimiser's inverse_hessian receives the matrix not yet inverted; Iterate inverts
// it.
void NlsystemGmmProducts(NlsystemContext& c, const double* x) {
  NlsystemGmm& g = c.gmm;
  estimation::CovarianceContext& z = g.context;
  NlsystemOwnResiduals(c, x);
  for (std::int64_t l = 0; l < c.n; ++l) NlsystemDerivatives(c, x, l);
  std::fill(z.moments.begin(), z.moments.end(), 0.0);
  std::fill(z.zx.begin(), z.zx.end(), 0.0);
  const std::int64_t q = g.q, span = c.Span();
  std::int64_t rows = 0;
  for (std::int64_t t = c.sample.start; t <= c.sample.end; ++t) {
    if (!NlsystemUsable(c, t, true) || !InstrumentRow(g, t)) continue;
    // Counts the kept pairs, equation by equation. A dropped pair does not advance it, so the
    // moments stay dense and line up with the q by q weight.
    std::int64_t e = 0;
    for (std::int64_t i = 0; i < c.w; ++i) {
      const NlsystemEquation& eq = c.equations[static_cast<std::size_t>(i)];
      const double u = eq.u[static_cast<std::size_t>(t)];
      for (std::int64_t j = 0; j < g.m; ++j) {
        if (!Selected(g, i, j)) continue;
        const double zj = g.z_row[static_cast<std::size_t>(j)];
        z.moments[static_cast<std::size_t>(e)] += u * zj;
        for (std::int64_t l = 0; l < c.n; ++l)
          z.zx[static_cast<std::size_t>(e + l * q)] += eq.d[static_cast<std::size_t>(l * span + t)] * zj;
        ++e;
      }
    }
    ++rows;
  }
  // The moments are sums and the offset is per entry, hence the factor: 100 rows and an offset of
  // 0.2 take off 20.
  if (z.offset != nullptr)
    for (std::int64_t e = 0; e < q; ++e) z.moments[static_cast<std::size_t>(e)] -= static_cast<double>(rows) * z.offset[e];
  g.record.rows_counted = 0;
  estimation::SystemGMMNormalEquations(g.record, z, c.n, c.record.inverse_hessian(), c.record.g());
}

// The moments are summed again from the residuals at x, without derivatives. A missing value tells
// the caller that x gave no residuals.
double NlsystemGmmCriterion(NlsystemContext& c, const double* x) {
  if (!NlsystemOwnResiduals(c, x)) return runtime::MissingValue();
  NlsystemGmm& g = c.gmm;
  estimation::SystemMoments(g.record, g.context, c.sample);
  return estimation::SystemGMMObjective(g.record, g.context);
}

std::vector<double> NlsystemGmmFullWeight(NlsystemContext& c) {
  NlsystemGmm& g = c.gmm;
  if (!g.record.structured) return g.context.a;
  std::vector<double> full(Packed(g.q));
  // Expansion works on a copy, so the live record keeps its structured form.
  estimation::SystemCovariance blocks = g.record;
  blocks.structured = false;
  blocks.sigma_inverse = g.weight_sigma_inverse;
  estimation::SystemCovarianceBlocks(full.data(), blocks, g.context);
  return full;
}

// FinishEstimates must put the final residual covariance in c.sigma first, because the factored
// branch uses it as S.
void NlsystemGmmSandwich(NlsystemContext& c, const double* bread, double* cov) {
  NlsystemGmm& g = c.gmm;
  if ((g.flags & 15) != kFlagFactored) {
    estimation::SystemCovariance::Robust(g.record, g.context, c.sample, bread, c.n, cov);
    return;
  }
  // Without ZU dependence and lags the middle is S ⊗ Z'Z (S of the final residuals); the
  // sandwich reads the weight expanded.
  g.context.a = NlsystemGmmFullWeight(c);
  g.record.structured = false;
  estimation::SystemCovariance blocks = g.record;
  // For the middle matrix the field named sigma_inverse carries S itself and the block carries
  // Z'Z, so the same engine forms S ⊗ Z'Z.
  blocks.sigma_inverse = c.sigma;
  blocks.block.assign(Packed(g.m), 0.0);
  estimation::AccumulateCrossProducts(blocks.block.data(), nullptr, g.instruments.rows, g.m, g.z_row.data(), c.sample, 0);
  estimation::SystemCovariance::Robust(blocks, g.context, c.sample, bread, c.n, cov);
}

}  // namespace quob::regression
