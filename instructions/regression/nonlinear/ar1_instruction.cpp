// AR1: y(t) = x(t)'b + u(t), u(t) = RHO u(t-1) + e(t). For every RHO the coefficients come
// from least squares on the quasi-differenced data, so each method works on a function of
// RHO alone: the Cochrane-Orcutt and Beach-MacKinnon iterations, and grid-plus-line searches
// of the sum of squares (Hildreth-Lu without, Prais-Winsten with the first entry) or of the
// exact negative log likelihood.
#include "instructions/regression/nonlinear/ar1_instruction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/instruction_options.h"
#include "estimation/optimise/optimizer.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/equation_builder.h"
#include "language/frml.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;

// The enumerators are passed as option numbers to OptionSet, OptionSwitch, OptionInteger and the
// like, so their order matters: a name inserted in the middle shifts the number of each later
// option.
enum Option : int {
  kDfc, kDef, kMet, kPri, kVcv, kEnt, kSmp, kSpr, kEqu, kFrm, kUnr, kIns, kWma, kIwm, kCvc, kHet, kRho, kPrh, kTit,
};

// MET is cast straight to these values, and kTitles is indexed by them, so numbers and titles must
// stay in step. kGiven is chosen in InstrAR1 when a valid RHO is supplied.
enum Method : int { kCorc = 1, kHilu = 2, kMaxl = 3, kSearch = 4, kPrais = 5, kGiven = 6 };

constexpr int kErrNoSeries = 506;
constexpr int kErrNoInstruments = 1408;
constexpr int kWarnGap = 1418;
constexpr int kErrNoRoot = 4360;       // the Beach-MacKinnon cubic has no real root in [-1, 1]
constexpr int kWarnIterations = 4361;  // the RHO iteration reached its limit
constexpr int kIterationLimit = 500;
constexpr int kErrTooFewEntries = 4470;
constexpr int kErrOverflow = 4471;
constexpr std::int64_t kRegressorListKind = 8;
// 0.5 log(2 pi) + 0.5 = 0.918939 + 0.5, the part of the negative log likelihood per observation
// that is left constant once the variance is replaced by s / n.
constexpr double kHalfLogTwoPiPlusHalf = 1.4189385332046727;
// pi / 3, the shift that picks the middle of the three real roots in the trigonometric solution of
// the cubic in AR1Iterate.
constexpr double kThirdPi = 1.0471975511965976;
constexpr int kAR1Statistics = 0x11F;
constexpr int kPublishAR1 = 0x6F;
const char* const kTitles[] = {"", "Cochrane-Orcutt", "Hildreth-Lu Search", "Beach-MacKinnon",
                               "Maximum Likelihood Search", "Prais-Winsten", "Input Value of Rho"};

bool Valid(double v) { return runtime::IsValidValue(v); }

using transform::SeriesParameter;

// Reads the regressor list from the supplementary card. The expected number of items comes from
// ENT when that is set, otherwise 0 is passed.
std::vector<Pair> ReadRegressors() {
  const std::int64_t kind =
      language::GetTypeTable().Intern(language::kCatDescriptor, kRegressorListKind, language::kTypeInteger);
  const std::int64_t expected = estimation::OptionSet(kEnt) ? estimation::OptionInteger(kEnt) : 0;
  const interp::CardValues card = interp::ReadSupplementaryCard(kind, expected, true);
  const std::span<const std::int64_t> items(card.words.data(), static_cast<std::size_t>(card.count));
  // Two passes over the same items: the count fixes the size of the vector first, because the
  // expansion writes through a bare pointer and can't grow it.
  std::vector<Pair> pairs(static_cast<std::size_t>(estimation::CountRegressorList(items)));
  if (!pairs.empty()) estimation::ExpandRegressorList(pairs.data(), items);
  return pairs;
}

// The data over the range, the included entries in order, and the work of one regression.
struct AR1Context {
  estimation::ESample sample;
  std::int64_t k = 0;                 // regressors
  // Row r and entry t are different indexes: x, y, z, first and row_rho go by row, u and d by
  // entry. entries[r] converts the first into the second, and the difference of two neighbours is
  // the gap the differencing has to bridge.
  std::vector<std::int64_t> entries;  // included entries, ascending
  std::vector<double> x;              // row r of the included entries: x[r * k + i]
  std::vector<double> y;              // by included row
  // Both are sized to the last entry of the range plus one, so an entry number indexes them
  // directly. Entries that take no part hold the missing value.
  std::vector<double> u, d;           // untransformed and transformed residuals, entry-indexed
  std::vector<double> xx, xy, b, row, cov;
  std::int64_t m = 0;                 // instruments (0 without INST)
  std::vector<double> z;              // row r of the instruments: z[r * m + j]
  std::vector<double> w;              // packed m x m instrument weight matrix
  std::vector<double> moments;        // m: sum of sqrt(g) d z of the last criterion
  // A flagged row has no predecessor to difference against. It is either scaled by sqrt(1 - rho^2)
  // or left out, depending on keep_first.
  std::vector<char> first;            // by included row: the first of the range or of its individual
  std::vector<double> row_rho;        // by included row: the individual's RHO (HET), else empty
  // likelihood switches AR1Criterion from the sum of squares to the negative log likelihood.
  // InstrAR1 turns keep_first on whenever likelihood is on, but Prais-Winsten has keep_first
  // alone.
  bool keep_first = false, likelihood = false;
  double criterion = 1e-5;
  int method = kHilu;
  int panel = 0;                      // 0 none, 1 one RHO per individual, 2 panel calendar
  // The limits start crossed and far outside the range of a usual RHO, so the first individual
  // replaces both.
  double rho_low = 5e10, rho_high = -5e10;
  std::int64_t individuals = 0;

  // An empty row_rho means one common RHO. Once IndividualRhos has filled it, the rho passed in is
  // ignored, so callers can pass 0.
  double RowRho(std::int64_t r, double rho) const { return row_rho.empty() ? rho : row_rho[static_cast<std::size_t>(r)]; }

  std::int64_t Rows() const { return static_cast<std::int64_t>(entries.size()); }
};

// The quasi-differencing multipliers of row r at RHO: h and r^c (the previous row r - 1
// sits c entries back). Row 0: sqrt(1 - rho^2) and 0 when kept.
void Factors(const AR1Context& c, std::int64_t r, double rho, double& h, double& power) {
  // Callers pass the common RHO. Under HET it is replaced here by the one of the row's individual.
  rho = c.RowRho(r, rho);
  if (c.first[static_cast<std::size_t>(r)] != 0) {
    h = std::sqrt(1 - rho * rho);
    power = 0;
    return;
  }
  const std::int64_t gap = c.entries[static_cast<std::size_t>(r)] - c.entries[static_cast<std::size_t>(r - 1)];
  // Over a gap of c entries the error keeps rho^c of its old value and gathers c shocks, with
  // variance (1 - rho^2c) / (1 - rho^2) times that of one. Multiplying by h brings the row back to
  // the variance of a single shock. With rho 0.5 and a gap of 2, power is 0.25 and h is sqrt(0.75
  // / 0.9375) = 0.894. For a gap of 1 the same formula gives exactly 1.
  power = gap == 1 ? rho : std::pow(rho, static_cast<double>(gap));
  h = gap == 1 ? 1.0 : std::sqrt((1 - rho * rho) / (1 - power * power));
}

// X*'X* (with the RHO column when asked, summed row by row in entry order) inverted into
// c.cov, and with coefficients
// b = (X*'X*)^-1 X*'y* and u = y - x'b.
void AR1Regress(AR1Context& c, double rho, bool rho_column, bool coefficients) {
  // RHO takes the last position, k. In packed lower storage by rows the first k(k+1)/2 numbers are
  // then still the block of the regressors, which InstrAR1 relies on when it overwrites that
  // block.
  const std::int64_t k = c.k, m = rho_column ? k + 1 : k;
  std::vector<double> xx(static_cast<std::size_t>(m * (m + 1) / 2), 0.0), xy(static_cast<std::size_t>(k), 0.0);
  c.row.assign(static_cast<std::size_t>(m), 0.0);
  double* row = c.row.data();
  std::vector<double> zx(static_cast<std::size_t>(c.m * m), 0.0), zy(static_cast<std::size_t>(c.m), 0.0);
  const std::int64_t rows = c.Rows();
  for (std::int64_t r = 0; r < rows; ++r) {
    const bool first = c.first[static_cast<std::size_t>(r)] != 0;
    // A first row that is left out still serves: its x and y are the lagged values that the next
    // row subtracts.
    if (first && !c.keep_first) continue;
    double h = 1, power = 0;
    Factors(c, r, rho, h, power);
    const double* xr = c.x.data() + r * k;
    double ys = 0;
    if (first) {
      for (std::int64_t i = 0; i < k; ++i) row[i] = h * xr[i];
      ys = h * c.y[static_cast<std::size_t>(r)];
      // The RHO column is minus the derivative of the transformed residual. For a kept first row,
      // sqrt(1 - rho^2) u gives rho / h u; for an adjacent pair, u(t) - rho u(t-1) gives u(t-1).
      // Both read c.u, so a call with coefficients at the same RHO has to come before a call that
      // asks for this column.
      if (rho_column) row[k] = c.RowRho(r, rho) / h * c.u[static_cast<std::size_t>(c.entries[static_cast<std::size_t>(r)])];
    } else {
      const double* xp = xr - k;
      for (std::int64_t i = 0; i < k; ++i) row[i] = h * (xr[i] - power * xp[i]);
      ys = h * (c.y[static_cast<std::size_t>(r)] - power * c.y[static_cast<std::size_t>(r - 1)]);
      if (rho_column) row[k] = h * c.u[static_cast<std::size_t>(c.entries[static_cast<std::size_t>(r - 1)])];
    }
    // With instruments the row goes only into Z'X* and Z'y*, the instruments themselves staying
    // undifferenced. X*'X* is then formed after the loop from these sums and the weight matrix.
    if (c.m > 0) {
      const double* zr = c.z.data() + r * c.m;
      for (std::int64_t j = 0; j < c.m; ++j) {
        for (std::int64_t i = 0; i < m; ++i) zx[static_cast<std::size_t>(j + i * c.m)] += zr[j] * row[i];
        zy[static_cast<std::size_t>(j)] += zr[j] * ys;
      }
      continue;
    }
    double* p = xx.data();
    // Fills the packed lower triangle in storage order, so p simply advances. The RHO column has
    // no entry in xy, since no coefficient is solved for it.
    for (std::int64_t i = 0; i < m; ++i) {
      const double ri = row[i];
      for (std::int64_t j = 0; j <= i; ++j) *p++ += ri * row[j];
      if (i < k) xy[static_cast<std::size_t>(i)] += ri * ys;
    }
  }
  if (c.m > 0) {
    // X*'Z W Z'X* and X*'Z W Z'y*.
    std::vector<double> wzx(zx.size(), 0.0), wzy(static_cast<std::size_t>(c.m), 0.0);
    for (std::int64_t a = 0; a < c.m; ++a)
      for (std::int64_t b2 = 0; b2 < c.m; ++b2) {
        const double wab = numerics::SymmetricAt(c.w.data(), a, b2);
        for (std::int64_t i = 0; i < m; ++i) wzx[static_cast<std::size_t>(a + i * c.m)] += wab * zx[static_cast<std::size_t>(b2 + i * c.m)];
        wzy[static_cast<std::size_t>(a)] += wab * zy[static_cast<std::size_t>(b2)];
      }
    for (std::int64_t i = 0; i < m; ++i) {
      for (std::int64_t j = 0; j <= i; ++j) {
        double sum = 0;
        for (std::int64_t a = 0; a < c.m; ++a) sum += zx[static_cast<std::size_t>(a + i * c.m)] * wzx[static_cast<std::size_t>(a + j * c.m)];
        xx[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = sum;
      }
      if (i < k) {
        double sum = 0;
        for (std::int64_t a = 0; a < c.m; ++a) sum += zx[static_cast<std::size_t>(a + i * c.m)] * wzy[static_cast<std::size_t>(a)];
        xy[static_cast<std::size_t>(i)] = sum;
      }
    }
  }
  c.cov.assign(xx.begin(), xx.end());
  // The factorisation works in place on c.cov, which turns from the cross products into their
  // inverse.
  numerics::CholeskyFactor(c.cov.data(), m, numerics::kCholeskyInverse);
  // Without coefficients c.b and c.u keep the values of the previous call, so the RHO column can
  // be added to the covariance without disturbing the fit.
  if (!coefficients) return;
  c.b.assign(static_cast<std::size_t>(k), 0.0);
  for (std::int64_t i = 0; i < k; ++i) {
    long double s = 0;
    for (std::int64_t j = 0; j < k; ++j) s += static_cast<long double>(numerics::SymmetricAt(c.cov.data(), i, j)) * xy[static_cast<std::size_t>(j)];
    c.b[static_cast<std::size_t>(i)] = static_cast<double>(s);
  }
  // Residuals are computed for all included rows, even first rows left out of the sums, because
  // the differencing of the following row needs them.
  for (std::int64_t r = 0; r < rows; ++r) {
    const double* xr = c.x.data() + r * k;
    long double fit = 0;
    for (std::int64_t i = 0; i < k; ++i) fit += static_cast<long double>(c.b[static_cast<std::size_t>(i)]) * xr[i];
    c.u[static_cast<std::size_t>(c.entries[static_cast<std::size_t>(r)])] =
        static_cast<double>(c.y[static_cast<std::size_t>(r)] - fit);
  }
}

// The criterion of RHO: the sum of squares of the transformed residuals, or with the
// likelihood flag the concentrated negative log likelihood.
double AR1Criterion(double rho, void* data) {
  auto& c = *static_cast<AR1Context*>(data);
  // Outside (-1, 1) the factors break down, as 1 - rho^2 is no longer positive. The negated test
  // also catches a NaN. The regression is skipped then, so c.b, c.u and c.d keep their former
  // contents.
  if (!(std::fabs(rho) < 1)) return runtime::MissingValue();
  // The coefficients are re-estimated for each RHO, which makes the criterion a function of RHO
  // alone. As a side effect c.b, c.u, c.cov and c.d belong to the last RHO tried, not to the best
  // one.
  AR1Regress(c, rho, false, true);
  const double common = rho;
  long double s = 0, log_term = 0;
  std::int64_t count = 0;
  // Clears the entries that the loop skips: excluded ones and, without keep_first, the first ones.
  // They must reach the report as missing, not as leftovers of another RHO.
  std::fill(c.d.begin(), c.d.end(), runtime::MissingValue());
  c.moments.assign(static_cast<std::size_t>(c.m), 0.0);
  for (std::int64_t r = 0; r < c.Rows(); ++r) {
    const std::int64_t t = c.entries[static_cast<std::size_t>(r)];
    const double ut = c.u[static_cast<std::size_t>(t)];
    double dt = 0, g = 1;
    rho = c.RowRho(r, common);
    if (c.first[static_cast<std::size_t>(r)] != 0) {
      if (!c.keep_first) continue;
      dt = std::sqrt(1 - rho * rho) * ut;
      // The kept first row adds minus log(1 - rho^2), a penalty that grows without limit as RHO
      // nears 1 or -1. At rho 0.6 it is -log(0.64) = 0.446.
      log_term -= std::log(1 - rho * rho);
    } else {
      const std::int64_t previous = c.entries[static_cast<std::size_t>(r - 1)];
      const std::int64_t gap = t - previous;
      const double power = gap == 1 ? rho : std::pow(rho, static_cast<double>(gap));
      dt = ut - power * c.u[static_cast<std::size_t>(previous)];
      if (gap > 1) {
        // g is the square of the h that Factors returns for this row. It weights the square in s
        // and the moment below, while c.d keeps the plain u(t) - rho^c u(t-c).
        g = (1 - rho * rho) / (1 - power * power);
        log_term -= std::log(g);
      }
    }
    c.d[static_cast<std::size_t>(t)] = dt;
    s += g * static_cast<long double>(dt) * dt;
    ++count;
    if (c.m > 0) {
      const double* zr = c.z.data() + r * c.m;
      const double f = std::sqrt(g) * dt;
      for (std::int64_t j = 0; j < c.m; ++j) c.moments[static_cast<std::size_t>(j)] += f * zr[j];
    }
  }
  // With instruments the criterion is the quadratic form of the moments in the weight matrix W,
  // returned ahead of the likelihood branch. InstrAR1 has already replaced the likelihood methods
  // in that case.
  if (c.m > 0) {
    double q = 0;
    for (std::int64_t a = 0; a < c.m; ++a)
      for (std::int64_t b = 0; b < c.m; ++b)
        q += c.moments[static_cast<std::size_t>(a)] * numerics::SymmetricAt(c.w.data(), a, b) * c.moments[static_cast<std::size_t>(b)];
    return q;
  }
  if (!c.likelihood) return static_cast<double>(s);
  const double n = static_cast<double>(count);
  // The variance is concentrated out as s / n. With n = 100, s = 400 and log_term 0 this gives 0.5
  // * 100 * log(4) + 141.894 = 211.21. The value is a negative log likelihood, so the search can
  // minimise it just like a sum of squares.
  return 0.5 * (n * std::log(static_cast<double>(s) / n) + static_cast<double>(log_term)) + kHalfLogTwoPiPlusHalf * n;
}

// Cochrane-Orcutt (RHO from the residual pairs) or Beach-MacKinnon (the root of the
// likelihood's cubic) iterated until RHO moves by no more than the criterion.
double AR1Iterate(AR1Context& c) {
  // A criterion this large could never be exceeded by a change of RHO, so no iteration is run. RHO
  // 0 is returned and the later regression leaves the data undifferenced.
  if (c.criterion >= 1000) return 0;
  double rho = 0;
  for (int iteration = 1;; ++iteration) {
    AR1Regress(c, rho, false, true);
    long double s11 = 0, s00 = 0, s01 = 0;
    std::int64_t pairs = 0;
    for (std::int64_t r = 1; r < c.Rows(); ++r) {
      const std::int64_t t = c.entries[static_cast<std::size_t>(r)];
      // Only neighbours one entry apart count, and a pair never crosses from one individual to the
      // next.
      if (c.entries[static_cast<std::size_t>(r - 1)] != t - 1 || c.first[static_cast<std::size_t>(r)] != 0) continue;
      const long double ut = c.u[static_cast<std::size_t>(t)], up = c.u[static_cast<std::size_t>(t - 1)];
      s11 += up * up;
      s00 += ut * ut;
      s01 += ut * up;
      ++pairs;
    }
    double next = 0;
    if (c.method == kCorc) {
      // A perfect fit leaves no lagged residuals to divide by, and RHO is then taken as 0.
      next = s11 > 0 ? static_cast<double>(s01 / s11) : 0.0;
    } else {
      // Setting the derivative of the likelihood to zero gives rho^3 + A rho^2 + B rho + C = 0. b
      // is the number of pairs, one less than the number of entries. S11 includes the first
      // residual, so subtracting e0^2 in D leaves the squares of the interior ones.
      const double e0 = c.u[static_cast<std::size_t>(c.entries[0])];
      const double b = static_cast<double>(pairs);
      const double S11 = static_cast<double>(s11), S00 = static_cast<double>(s00), S01 = static_cast<double>(s01);
      const double D = b * (S11 - e0 * e0);
      const double A = (1 - b) * S01 / D;
      const double B = (-D - S11 - S00) / D;
      const double C = (b + 1) * S01 / D;
      // H and Q are the scale and the cosine of the trigonometric solution after the shift by A /
      // 3 removes the square term.
      const double H = std::sqrt((A * A / 3 - B) / 3);
      const double Q = (1.5 * (C - A * B / 3) + A * A * A / 9) / (H * (B - A * A / 3));
      // Beyond 1 in absolute value Q has no arc cosine, and the cubic then lacks the three real
      // roots this solution needs.
      if (!Valid(Q) || !(std::fabs(Q) <= 1)) runtime::ReportError(kErrNoRoot);
      // Of the three roots this is the middle one. With S01 = 0, A, C and Q are all 0, the angle
      // is pi/6 + pi/3 = pi/2 and the root is 0, as expected for uncorrelated residuals.
      next = -2 * H * std::cos(std::acos(Q) / 3 + kThirdPi) - A / 3;
    }
    // The test is negated so that a NaN also ends the loop. The range check in InstrAR1 then
    // reports it.
    if (!(std::fabs(next - rho) > c.criterion)) return next;
    // Reaching the limit is only a warning, and the last value of RHO is still used.
    if (iteration >= kIterationLimit) {
      runtime::ReportWarning(kWarnIterations, static_cast<long>(kIterationLimit));
      return next;
    }
    rho = next;
  }
}

// A grid from 0.9999 down to -0.9997, a finer one when the values turn more than twice,
// then Brent's minimisation over the bracket of the best grid point.
double AR1Search(AR1Context& c) {
  double best = 0.9999, step = 0;
  // The steps are 0.19996 for the coarse grid and 0.04999 for the fine one. The fine grid starts
  // over and keeps nothing from the coarse one.
  for (int k : {10, 40}) {
    step = 1.9996000200000001 / k;
    best = 0.9999;
    double best_value = AR1Criterion(best, &c), previous = best_value;
    int turns = 0, direction = 0;
    for (int i = 1; i <= k; ++i) {
      const double r = 0.9999 - i * step;
      const double v = AR1Criterion(r, &c);
      // The first valid value replaces an invalid start, so a failure at 0.9999 does not block the
      // rest of the grid.
      if (Valid(v) && (!Valid(best_value) || v < best_value)) {
        best_value = v;
        best = r;
      }
      // direction starts at 0, so the first move already counts as a turn. A single valley, down
      // and then up, gives 2 and is accepted; a second valley gives 4 and calls for the finer
      // grid. Equal neighbours keep the old direction.
      const int now = v > previous ? 1 : (v < previous ? -1 : direction);
      if (now != direction) ++turns;
      direction = now;
      previous = v;
    }
    if (turns <= 2) break;
  }
  double lower = best - step, upper = best + step;
  // The bracket must stay inside the interval where the criterion is defined. At the top of the
  // grid the best point becomes the upper end, and at the bottom, -0.9997, the lower end. The
  // exact comparison works because best is set from this same literal.
  if (best == 0.9999) {
    lower = 0.9999 - step;
    upper = 0.9999;
  } else if (best - step < -0.9999) {
    lower = best;
  }
  double rho = best;
  estimation::LineMinimize(&rho, lower, upper, &AR1Criterion, c.criterion, &c);
  return rho;
}

// One RHO per individual from the residuals at RHO 0: the ratio of the sums of u(t)u(t-1)
// and u(t-1)^2 over its included pairs (0 when the second is 0), written to the rows of the
// individual and to every entry of it in the range.
void IndividualRhos(AR1Context& c, double* rho_entries) {
  // row_rho is still empty here, so the 0 applies to all rows and the residuals are those of
  // undifferenced data. Filling row_rho before this call would change them.
  AR1Regress(c, 0.0, false, true);
  const estimation::ESample& s = c.sample;
  const std::int64_t periods = language::PanelPeriods(), rows = c.Rows();
  c.row_rho.assign(static_cast<std::size_t>(rows), 0.0);
  std::int64_t r = 0;
  for (std::int64_t from = s.start; from <= s.end;) {
    // The last entry of the individual that contains from, cut at the end of the range. With 12
    // periods, from = 5 gives (4 / 12 + 1) * 12 = 12, and the next individual runs from 13 to 24.
    const std::int64_t last = std::min(s.end, ((from - 1) / periods + 1) * periods);
    long double s01 = 0, s11 = 0;
    const std::int64_t r0 = r;
    for (; r < rows && c.entries[static_cast<std::size_t>(r)] <= last; ++r) {
      const std::int64_t t = c.entries[static_cast<std::size_t>(r)];
      // The first included row of the individual has no predecessor within it, and a row after a
      // gap has none one entry back.
      if (r == r0 || c.entries[static_cast<std::size_t>(r - 1)] != t - 1) continue;
      const long double ut = c.u[static_cast<std::size_t>(t)], up = c.u[static_cast<std::size_t>(t - 1)];
      s01 += ut * up;
      s11 += up * up;
    }
    // An individual without included entries is not counted and does not touch the limits. Its
    // part of rho_entries keeps the 0 that the caller put there.
    if (r > r0) {
      const double rho = s11 != 0 ? static_cast<double>(s01 / s11) : 0.0;
      c.rho_low = std::min(c.rho_low, rho);
      c.rho_high = std::max(c.rho_high, rho);
      ++c.individuals;
      for (std::int64_t i = r0; i < r; ++i) c.row_rho[static_cast<std::size_t>(i)] = rho;
      for (std::int64_t t = from; t <= last; ++t) rho_entries[t - s.start] = rho;
    }
    from = last + 1;
  }
}

// The sums of squares of the dependent and regressor columns must be finite, else every
// cross product built from them overflows.
void CheckCrossProducts(const AR1Context& c) {
  // Column -1 stands for the dependent variable, so one loop covers y and all regressors. By the
  // Cauchy-Schwarz inequality finite sums of squares also bound the cross products. largest is
  // kept only for the message.
  const std::int64_t k = c.k;
  double largest = 0;
  bool finite = true;
  for (std::int64_t i = -1; i < k; ++i) {
    double sum = 0;
    for (std::int64_t r = 0; r < c.Rows(); ++r) {
      const double v = i < 0 ? c.y[static_cast<std::size_t>(r)] : c.x[static_cast<std::size_t>(r * k + i)];
      largest = std::max(largest, std::fabs(v));
      sum += v * v;
    }
    finite = finite && std::isfinite(sum);
  }
  if (!finite) runtime::ReportError(kErrOverflow, "AR1", largest);
}

// True when an excluded entry lies between two included ones. Included flags 1 1 0 1 have such a
// gap, while 0 1 1 0 do not, since excluded entries at the ends leave the rest adjacent.
bool InteriorGap(const estimation::ESample& s) {
  if (s.mask == nullptr) return false;
  bool seen_included = false, gap = false;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (s.Included(t)) {
      if (gap) return true;
      seen_included = true;
    } else if (seen_included) {
      gap = true;
    }
  }
  return false;
}

}  // namespace

// Carries out the instruction: settles the sample and the method, copies the included rows into
// the context, finds RHO, refits at that value and then reports and stores the results. The order
// of the last regressions matters, because each reads or overwrites the work arrays of the
// context.
void InstrAR1() {
  const bool instruments = estimation::OptionSwitch(kIns);
  if (instruments && estimation::InstrumentList().empty()) runtime::ReportError(kErrNoInstruments);
  auto* equation = estimation::OptionObject<language::EQUATION>(kEqu);
  const std::vector<Pair> pairs = equation != nullptr ? estimation::CopyRegressorList(equation, false) : ReadRegressors();
  language::SERIES* dependent = SeriesParameter(1);
  // The first parameter takes precedence, and the equation supplies the dependent variable only
  // when that is absent.
  if (dependent == nullptr && equation != nullptr) dependent = equation->dependent;
  if (dependent == nullptr) runtime::ReportError(kErrNoSeries);
  auto context = std::make_unique<AR1Context>();
  AR1Context& c = *context;
  const std::int64_t k = static_cast<std::int64_t>(pairs.size());
  c.k = k;
  estimation::ESample& s = c.sample;
  s.start = EntryParameter(2);
  s.end = EntryParameter(3);
  s.pending = true;
  language::ESample::FitToSeries(s, dependent, 0);
  estimation::ESample::IncludeSeries(s, pairs);
  if (instruments) estimation::ESample::IncludeSeries(s, estimation::InstrumentList());
  const OptionFormula smpl(kSmp);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::DropMissing(s, dependent, 0);
  estimation::ESample::MarkMissing(s, pairs);
  if (instruments) estimation::ESample::MarkMissing(s, estimation::InstrumentList());
  language::ESample::Normalize(s);
  language::ESample::Check(s);

  c.method = estimation::OptionGiven(kMet) ? static_cast<int>(estimation::OptionInteger(kMet)) : kHilu;
  const std::int64_t periods = language::PanelPeriods();
  if (periods > 0) {
    // A panel calendar: each individual starts afresh; HET gives each its own RHO.
    if (s.mask == nullptr) language::ESample::AllocateMask(s);
    // HET overrides any MET choice. RHO then comes from residual ratios in one pass, so neither
    // the iteration nor the search runs.
    if (estimation::OptionSwitch(kHet)) {
      c.panel = 1;
      c.method = kCorc;
    } else {
      // With one RHO for the whole panel the iterative methods are replaced by the matching
      // search, sum of squares for sum of squares and likelihood for likelihood, because only the
      // criterion handles the start of each individual.
      c.panel = 2;
      if (c.method == kCorc) c.method = kHilu;
      else if (c.method == kMaxl) c.method = kSearch;
    }
  } else if ((c.method == kCorc || c.method == kMaxl) && InteriorGap(s)) {
    runtime::ReportWarning(kWarnGap);
    c.method = c.method == kCorc ? kHilu : kSearch;
  }
  if (instruments) {
    // Instrumental variables: the likelihood methods become their least-squares forms.
    if (c.method == kMaxl) c.method = kCorc;
    else if (c.method == kSearch || c.method == kPrais) c.method = kHilu;
  }
  const double given_rho = estimation::OptionSet(kRho) ? estimation::OptionReal(kRho) : runtime::MissingValue();
  // A supplied RHO replaces whatever method was settled above, except under HET. The flags below
  // follow from the final method, so a given RHO works on sums of squares with the first entry
  // dropped.
  if (Valid(given_rho) && c.panel != 1) c.method = kGiven;
  c.likelihood = c.method == kMaxl || c.method == kSearch;
  c.keep_first = c.method == kMaxl || c.method == kSearch || c.method == kPrais;
  c.criterion = estimation::OptionSet(kCvc) ? estimation::OptionReal(kCvc) : 1e-5;
  // Keeps the tolerance at 1e-8 or above, also when CVC is missing, zero or negative. A zero
  // tolerance could keep the iteration running until its limit.
  if (!Valid(c.criterion) || c.criterion <= 1e-8) c.criterion = 1e-8;

  // The included rows, read once.
  estimation::ColumnRows columns;
  estimation::ColumnRows::Build(columns, pairs, &s);
  std::vector<double> row(static_cast<std::size_t>(std::max<std::int64_t>(k, 1)));
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    // Excluded entries leave no row behind, so from here on row r - 1 is the previous included
    // entry, however far back it lies.
    if (!s.Included(t)) continue;
    c.entries.push_back(t);
    for (std::int64_t i = 0; i < k; ++i) c.x.push_back(columns.columns[static_cast<std::size_t>(i)].At(t));
    c.y.push_back(dependent->Value(t));
  }
  if (c.entries.empty()) runtime::ReportError(510);
  c.first.assign(c.entries.size(), 0);
  // The first included row has no predecessor whatever the calendar; c.first must have at least
  // one element at this point.
  c.first[0] = 1;
  for (std::size_t r = 1; r < c.entries.size(); ++r)
    c.first[r] = c.panel != 0 && !language::SamePanelIndividual(c.entries[r - 1], c.entries[r]) ? 1 : 0;
  {
    // The rows the regression uses against the coefficients and RHO (one per individual
    // with HET) it estimates.
    const auto firsts = static_cast<std::int64_t>(std::count(c.first.begin(), c.first.end(), char{1}));
    const std::int64_t usable = c.Rows() - (c.keep_first ? 0 : firsts);
    // With k = 2 and one RHO three parameters are free, or two when RHO is given. Under HET with
    // three individuals there are 2 + 3 = 5.
    const std::int64_t free = k + (c.panel == 1 ? firsts : 1) - (c.method == kGiven ? 1 : 0);
    // The test on Rows() adds just one case: no regressors and a single kept entry, where usable
    // and free are both 1.
    if (usable < std::max<std::int64_t>(free, 1) || c.Rows() < 2)
      runtime::ReportError(kErrTooFewEntries, "AR1", static_cast<long>(std::max<std::int64_t>(usable, 0)),
                           static_cast<long>(free));
  }
  CheckCrossProducts(c);
  estimation::CovarianceContext weights;
  if (instruments) {
    estimation::InstrumentSetup(weights, k + 1, true);
    estimation::CovarianceContext::InstrumentWeights(weights, estimation::OptionObject<language::MATRIX>(kWma),
                                                     estimation::OptionObject<language::MATRIX>(kIwm), s);
    // Setting c.m is what switches AR1Regress and AR1Criterion to their instrument branches, so
    // the weights and the rows of z must be in place before RHO is estimated.
    c.m = weights.n;
    c.w = weights.a;
    std::vector<double> zrow(static_cast<std::size_t>(c.m));
    // Follows c.entries, so that row r of z belongs to the same entry as row r of x and y.
    for (const std::int64_t t : c.entries) {
      estimation::RowSource::FetchRow(weights.rows, t, zrow.data());
      c.z.insert(c.z.end(), zrow.begin(), zrow.end());
    }
  }
  c.u.assign(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  c.d = c.u;

  // Under HET this stays 0: the individual values live in c.row_rho, and the calls below ignore
  // the common one.
  double rho = 0;
  double* rho_entries = nullptr;
  std::vector<double> rho_work;
  if (c.panel == 1) {
    // The values for each individual go straight into the PRH series when one is given, otherwise
    // into a work array. Both start at 0 and are indexed from the start of the range.
    if (auto* prh = estimation::OptionObject<language::SERIES>(kPrh)) {
      language::SERIES::BeginWrite(prh, {s.start, s.end});
      rho_entries = static_cast<double*>(language::SERIES::EntryAddress(prh, s.start));
      std::fill(rho_entries, rho_entries + (s.end - s.start + 1), 0.0);
    } else {
      rho_work.assign(static_cast<std::size_t>(s.end - s.start + 1), 0.0);
      rho_entries = rho_work.data();
    }
    IndividualRhos(c, rho_entries);
  } else if (c.method == kGiven) rho = given_rho;
  else if (c.method == kCorc || c.method == kMaxl) rho = AR1Iterate(c);
  else rho = AR1Search(c);
  // One check for all methods, including a RHO supplied by the user. The regressions below divide
  // by or take roots of 1 - rho^2.
  if (!Valid(rho) || !(std::fabs(rho) < 1)) runtime::ReportError(kErrNoRoot);

  // The covariance with the RHO column at RHO, then the coefficients' block at fixed RHO.
  AR1Regress(c, rho, false, true);
  std::vector<double> covariance(static_cast<std::size_t>((k + 1) * (k + 2) / 2), 0.0);
  if (c.panel != 1) {
    // Uses the residuals of the regression just above for the RHO column. That column adds a last
    // row to the inverse and also alters the block of the regressors, which is put back below.
    AR1Regress(c, rho, true, false);
    covariance = c.cov;
  }
  // Refits at the final RHO, leaving c.d, c.b and c.cov in the state that is reported. c.cov has k
  // rows again, so the copy replaces only the leading block and the RHO row of covariance
  // survives.
  double value = AR1Criterion(rho, &c);
  std::copy(c.cov.begin(), c.cov.end(), covariance.begin());
  // The criterion was minimised as a negative log likelihood; the reported value is the log
  // likelihood itself.
  if (c.likelihood) value = -value;

  estimation::RegressionResults r;
  estimation::RegressionResults::Init(r);
  r.regressor_count = k;
  estimation::RegressionResults::Allocate(r, 1);
  if (k > 0) std::copy(pairs.begin(), pairs.end(), r.Pairs());
  std::copy(c.b.begin(), c.b.end(), r.coefficients);
  r.coefficients[k] = rho;
  std::copy(covariance.begin(), covariance.end(), r.covariance);
  // UNRAVEL: the coefficients of encoded regressors re-expressed in the underlying series,
  // RHO kept as the one trailing coefficient.
  std::int64_t shown = k;
  if (estimation::OptionSwitch(kUnr) && k > 0) {
    // RHO is counted as an ordinary regressor during the expansion so that its coefficient and
    // covariance row are carried along, and is then split off again. shown may differ from k
    // afterwards, so later code must use shown for the table and k for pairs and c.b.
    r.regressor_count = k + 1;
    r.added_coefficients = 0;
    estimation::RegressionResults::ExpandEncoded(r, 1);
    shown = r.regressor_count - 1;
    r.regressor_count = shown;
    r.added_coefficients = 1;
    r.total_coefficients = shown + 1;
  }
  if (shown > 0) estimation::FormatRegressorLabels(r.Pairs(), shown, r.labels);
  // The RHO label goes into the fixed-size slot right after those of the regressors.
  std::snprintf(r.labels + shown * static_cast<std::int64_t>(estimation::kLabelSize), estimation::kLabelSize, "RHO");
  r.sample = s;
  // The panel test comes first because HET also carries the method kCorc, and moving only the
  // start of the range would drop the first entry of one individual instead of all.
  if (c.panel != 0 && !c.keep_first) {
    // On a panel calendar the first entry of every individual is dropped.
    for (std::int64_t r2 = 0; r2 < c.Rows(); ++r2)
      if (c.first[static_cast<std::size_t>(r2)] != 0) r.sample.Exclude(c.entries[static_cast<std::size_t>(r2)]);
  } else if (c.method == kCorc || c.method == kHilu || (c.method == kGiven && !c.likelihood)) {
    // The statistics leave out the first entry the transformation drops.
    r.sample.start = c.entries[1];
  }
  // r holds the address of c.d, not a copy, so AR1Criterion must not run again before the results
  // are reported.
  r.residuals = c.d.data();
  r.dependent = dependent;
  std::vector<double> dependent_values(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t i = 0; i < c.Rows(); ++i)
    dependent_values[static_cast<std::size_t>(c.entries[static_cast<std::size_t>(i)])] = c.y[static_cast<std::size_t>(i)];
  r.dependent_values = dependent_values.data();
  r.state = 79;
  r.covariance_mode = 1;
  r.variance_mode = 0;
  r.least_squares = !instruments;
  r.covariance_switch = 1;
  // Counts what was really estimated: with k = 2 that is 3 for one RHO, 2 for a given RHO and 5
  // for three individuals under HET. AdjustmentB carries the part beyond the coefficients shown,
  // so the two always add up to this number.
  const std::int64_t estimated = k + (c.panel == 1 ? c.individuals : 1) - (c.method == kGiven ? 1 : 0);
  r.AdjustmentA() = estimation::OptionSet(kDfc) ? estimation::OptionInteger(kDfc) : 0;
  r.AdjustmentB() = estimated - shown;
  r.FreeParameters() = estimated + 1;
  r.Rank() = estimated;
  r.log_likelihood = c.likelihood ? value : runtime::MissingValue();
  estimation::RegressionResults::TakeSampleArrays(r, s.end);
  estimation::REGOUT report(estimation::OptionSwitch(kPri));
  report.Header(r, estimation::OptionText(kTit), "Regression with AR1",
                instruments ? "Instrumental Variables" : kTitles[c.method]);
  report.Statistics(r, c.d.data(), dependent_values.data(), kAR1Statistics);
  report.QStatistic(c.d.data(), r.sample, 1);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.dependent = dependent;
  // Under HET there is no single RHO to list, so the table stops at the regressors and the range
  // of the estimates is printed below it.
  table.count = c.panel == 1 ? shown : shown + 1;
  table.mode = 1;
  report.CoefficientTable(table);
  report.Output();
  if (c.panel == 1 && estimation::OptionSwitch(kPri) && !r.observations_suppressed)
    runtime::FormatOutput("RHO estimates range from %10.7lf to %10.7lf\n\n", c.rho_low, c.rho_high);
  const bool vcv = estimation::OptionSwitch(kVcv);
  if (vcv) estimation::ShowRegressionCovariance(r);
  estimation::PublishRegression(r, vcv, kPublishAR1);
  if (c.panel != 1) {
    // The published coefficients, covariance, standard errors and t statistics are those
    // of the table: the regressors and RHO last. The last regression keeps RHO beyond its
    // regressors, so projections use the regressors alone.
    r.regressor_count = shown + 1;
    estimation::RegressionResults::SetStdErrors(r);
    language::SetReservedArray("%BETA", shown + 1, 1, r.coefficients);
    language::SetReservedArray("%XX", shown + 1, shown + 1, r.covariance);
    r.regressor_count = shown;
  }
  // The log likelihood for the likelihood methods, otherwise the sum of squares, or the quadratic
  // form in the moments with instruments.
  language::SetReservedScalar("%FUNCVAL", value);
  if (instruments) language::SetReservedScalar("%UZWZU", value);
  language::SetReservedScalar("%RHO", rho);
  language::StoreResiduals(c.d.data(), SeriesParameter(4), {r.sample.start, s.end}, dependent->Name());
  // The unravelled equation: y = RHO y{1} + sum of b x{l} - RHO b x{l+1}, terms on the same
  // series and lag (on the CONSTANT, any lag) added together.
  auto* define = estimation::OptionObject<language::EQUATION>(kDef);
  auto* formula = estimation::OptionObject<language::FRML>(kFrm);
  if (define != nullptr || formula != nullptr) {
    language::EquationBuilder builder;
    builder.Reset();
    builder.dependent = dependent;
    builder.variance = r.seesq;
    builder.AddTerm(dependent, 1, rho);
    // Works from pairs and c.b, the regressors as given, not from the expanded ones in r. With b =
    // 2 on x{0} and RHO 0.5 the terms are 2 x and -1 x{1}; for the constant both fall on one term
    // and leave 2 - 1 = 1.
    for (std::int64_t i = 0; i < k; ++i) {
      const Pair& p = pairs[static_cast<std::size_t>(i)];
      language::SERIES* series = p.series != nullptr ? p.series : language::GetConstantSeries();
      const double b = c.b[static_cast<std::size_t>(i)];
      builder.AddTerm(series, p.lag, b);
      builder.AddTerm(series, p.lag + 1, -rho * b);
    }
    // define may be null when only FRML was asked for, so the code below takes the terms for the
    // formula from the equation that Build returns.
    language::EQUATION* unravelled = builder.Build(define, true);
    unravelled->dependent = dependent;
    unravelled->variance = r.seesq;
    if (define != nullptr) {
      define->SetResiduals(c.d.data() + 0, {r.sample.start, s.end});
      if (define->formula != nullptr) {
        define->formula->BuildLinear(define->size, define->terms, define->Coefficients(), nullptr, nullptr);
        define->formula->dependent = dependent;
      }
    }
    if (formula != nullptr) {
      formula->BuildLinear(unravelled->size, unravelled->terms, unravelled->Coefficients(), nullptr, nullptr);
      formula->dependent = dependent;
      formula->variance = r.seesq;
    }
  }
  // Stores the coefficients of the regressors as shown in the table, without RHO.
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(r.coefficients, shown);
}

// Connects the instruction name to InstrAR1 by searching the table, so no row number is fixed
// here. Row numbers start at 1 while the table is indexed from 0, hence the n - 1.
void InstallAR1Handler() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "AR1") interp::RegisterInstructionHandler(n, &InstrAR1);
}

}  // namespace quob::regression
