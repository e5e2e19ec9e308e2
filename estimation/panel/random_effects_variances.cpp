// Moment and maximum-likelihood estimators of the random-effects variance components.
#include "estimation/panel/random_effects_variances.h"

#include <array>
#include <cmath>

#include "estimation/optimise/derivative_free.h"
#include "estimation/optimise/optimizer.h"
#include "numerics/lu.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Estimates sigma2 and the individual and time variances of a random-effects regression, either by
// solving a small linear system or by minimising minus the log likelihood. Moments measures the
// layout, takes residuals at the fixed-effects, between or pooled coefficients, and equates their
// sums of squares with the expectations, which are linear in the unknown variances; Solve then
// solves that system. Maximum likelihood starts a simplex from the Wansbeek-Kapteyn moments and
// reruns the panel filter at the trial variances. The filter state belongs to the caller's
// PanelStats, so a likelihood run overwrites what it held.
constexpr int kSingularMoments = 4462, kVarianceNotPositive = 4463, kTooFewEquations = 4464;
constexpr double kLog2Pi = 1.8378770664093456;

using Dense = std::vector<double>;  // k x k, row-major

// The packed store is read only for c <= a, so each element is written to both (a, c) and (c, a);
// Trace and Product can then index either triangle.
Dense Full(const std::vector<double>& packed, std::int64_t k) {
  Dense d(static_cast<std::size_t>(k * k));
  for (std::int64_t a = 0; a < k; ++a)
    for (std::int64_t c = 0; c <= a; ++c)
      d[static_cast<std::size_t>(a * k + c)] = d[static_cast<std::size_t>(c * k + a)] =
          packed[static_cast<std::size_t>(PanelStats::Packed(a, c))];
  return d;
}

// The product of two symmetric matrices need not be symmetric, so the order of factors matters
// where calls are chained, as in ao * zz * ao.
Dense Product(const Dense& a, const Dense& b, std::int64_t k) {
  Dense p(static_cast<std::size_t>(k * k), 0.0);
  for (std::int64_t r = 0; r < k; ++r)
    for (std::int64_t j = 0; j < k; ++j) {
      long double s = 0;
      for (std::int64_t c = 0; c < k; ++c) s += static_cast<long double>(a[static_cast<std::size_t>(r * k + c)]) * b[static_cast<std::size_t>(c * k + j)];
      p[static_cast<std::size_t>(r * k + j)] = static_cast<double>(s);
    }
  return p;
}

// Gives tr(ab) in k * k steps by pairing a(r, c) with b(c, r), without forming the product. For a
// = {1, 2, 3, 4} and b = {5, 6, 7, 8} it adds 5 + 14 + 18 + 32 = 69.
double Trace(const Dense& a, const Dense& b, std::int64_t k) {
  long double s = 0;
  for (std::int64_t r = 0; r < k; ++r)
    for (std::int64_t c = 0; c < k; ++c) s += static_cast<long double>(a[static_cast<std::size_t>(r * k + c)]) * b[static_cast<std::size_t>(c * k + r)];
  return static_cast<double>(s);
}

// Group sums of squares of a residual vector: centred between (Bc), uncentred (Bu) and
// squared sums (Bs).
struct ResidualSums {
  // For the groups {1, 3} and {5} the means are 2 and 5 and the overall mean is 3: centred = 2 * 1
  // + 1 * 4 = 6, uncentred = 2 * 4 + 25 = 33, squared = 16 + 25 = 41.
  double centred = 0, uncentred = 0, squared = 0;
};

// Counts, regressor sums and cells of the layout.
struct Layout {
  // nn and tt size the arrays and bound the loops; groups_mu and groups_la count only the groups
  // that hold data, and these enter the moment equations.
  std::int64_t n = 0, groups_mu = 0, groups_la = 0, k = 0, nn = 0, tt = 0;
  // cells is indexed i + t * nn and is filled only for two-way effects, so CellWeightedSums and
  // CrossCellSums may be called only then.
  std::vector<double> count_mu, count_la, cells;  // cells: N x T
  std::vector<double> sum_mu, sum_la;             // N x k, T x k
  std::vector<double> total;                      // k
  // s_ is the sum of squared group counts; c_ is the sum of squared cell counts, each over its
  // group's count. With 3 individuals, 4 periods and one entry per cell, s_mu = 3 * 16 = 48, s_la
  // = 4 * 9 = 36, c_mu = 12 / 4 = 3 and c_la = 12 / 3 = 4.
  double s_mu = 0, s_la = 0, c_mu = 0, c_la = 0;
};

// One pass over the sample fills the counts and sums; the squared-count terms follow afterwards
// because they need the final counts.
Layout MakeLayout(const RandomEffectsInput& in) {
  PanelStats& st = *in.stats;
  const language::ESample& s = *in.sample;
  Layout l;
  l.k = in.k;
  l.nn = st.n;
  l.tt = st.t;
  l.count_mu.assign(static_cast<std::size_t>(l.nn), 0.0);
  l.count_la.assign(static_cast<std::size_t>(l.tt), 0.0);
  l.sum_mu.assign(static_cast<std::size_t>(l.nn * l.k), 0.0);
  l.sum_la.assign(static_cast<std::size_t>(l.tt * l.k), 0.0);
  l.total.assign(static_cast<std::size_t>(l.k), 0.0);
  const bool cells = in.effects == 3;
  if (cells) l.cells.assign(static_cast<std::size_t>(l.nn * l.tt), 0.0);
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const std::int64_t i = st.IndividualOf(e), t = st.PeriodOf(e);
    ++l.n;
    for (std::int64_t j = 0; j < l.k; ++j) {
      const double* col = in.columns[static_cast<std::size_t>(j)];
      // A null column stands for the constant, here and in Residuals.
      const double x = col == nullptr ? 1.0 : col[e];
      l.total[static_cast<std::size_t>(j)] += x;
      if (i >= 0) l.sum_mu[static_cast<std::size_t>(i * l.k + j)] += x;
      // An entry whose period falls outside 0..tt-1 is kept out of the period sums but still
      // counts in n and total.
      if (t >= 0 && t < l.tt) l.sum_la[static_cast<std::size_t>(t * l.k + j)] += x;
    }
    if (i >= 0) l.count_mu[static_cast<std::size_t>(i)] += 1;
    if (t >= 0 && t < l.tt) l.count_la[static_cast<std::size_t>(t)] += 1;
    if (cells && i >= 0 && t >= 0 && t < l.tt) l.cells[static_cast<std::size_t>(i + t * l.nn)] += 1;
  }
  for (double c : l.count_mu)
    if (c > 0) ++l.groups_mu, l.s_mu += c * c;
  for (double c : l.count_la)
    if (c > 0) ++l.groups_la, l.s_la += c * c;
  if (cells)
    for (std::int64_t i = 0; i < l.nn; ++i)
      for (std::int64_t t = 0; t < l.tt; ++t) {
        const double c = l.cells[static_cast<std::size_t>(i + t * l.nn)];
        // A filled cell implies that both its individual and its period have a positive count, so
        // skipping empty cells also keeps 0 / 0 out of the two sums.
        if (c == 0) continue;
        l.c_mu += c * c / l.count_mu[static_cast<std::size_t>(i)];
        l.c_la += c * c / l.count_la[static_cast<std::size_t>(t)];
      }
  return l;
}

// u = y - X b over the sample, entry-indexed (missing outside it).
std::vector<double> Residuals(const RandomEffectsInput& in, const std::vector<double>& b) {
  // The raw columns are used whichever regression b comes from, so the effects stay in the
  // residuals and can be measured there. Unlike a regressor, the dependent at column k must not be
  // null.
  const language::ESample& s = *in.sample;
  std::vector<double> u(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    long double r = in.columns[static_cast<std::size_t>(in.k)][e];
    for (std::int64_t j = 0; j < in.k; ++j) {
      const double* col = in.columns[static_cast<std::size_t>(j)];
      r -= static_cast<long double>(b[static_cast<std::size_t>(j)]) * (col == nullptr ? 1.0 : col[e]);
    }
    u[static_cast<std::size_t>(e)] = static_cast<double>(r);
  }
  return u;
}

ResidualSums SumsOf(const RandomEffectsInput& in, const std::vector<double>& u, bool by_individual) {
  PanelStats& st = *in.stats;
  const language::ESample& s = *in.sample;
  const std::int64_t groups = by_individual ? st.n : st.t;
  std::vector<long double> sum(static_cast<std::size_t>(groups), 0.0L), count(static_cast<std::size_t>(groups), 0.0L);
  long double all = 0, n = 0;
  for (std::int64_t e = s.start; e <= s.end; ++e) {
    if (!s.Included(e)) continue;
    const std::int64_t g = by_individual ? st.IndividualOf(e) : st.PeriodOf(e);
    if (g < 0 || g >= groups) continue;
    sum[static_cast<std::size_t>(g)] += u[static_cast<std::size_t>(e)];
    count[static_cast<std::size_t>(g)] += 1;
    all += u[static_cast<std::size_t>(e)];
    n += 1;
  }
  ResidualSums r;
  // The mean is taken over entries, not over group means, so larger groups weigh more; this is
  // what makes centred equal uncentred - n * mean^2.
  const long double mean = n > 0 ? all / n : 0.0L;
  long double bc = 0, bu = 0, bs = 0;
  for (std::int64_t g = 0; g < groups; ++g) {
    const long double c = count[static_cast<std::size_t>(g)];
    if (c == 0) continue;
    const long double m = sum[static_cast<std::size_t>(g)] / c;
    bc += c * (m - mean) * (m - mean);
    bu += c * m * m;
    bs += sum[static_cast<std::size_t>(g)] * sum[static_cast<std::size_t>(g)];
  }
  r.centred = static_cast<double>(bc);
  r.uncentred = static_cast<double>(bu);
  r.squared = static_cast<double>(bs);
  return r;
}

double SumOfSquares(const RandomEffectsInput& in, const std::vector<double>& u) {
  long double s = 0;
  // Entries outside the sample hold the missing value in u and would spoil the sum, hence the
  // test.
  for (std::int64_t e = in.sample->start; e <= in.sample->end; ++e)
    if (in.sample->Included(e)) s += static_cast<long double>(u[static_cast<std::size_t>(e)]) * u[static_cast<std::size_t>(e)];
  return static_cast<double>(s);
}

std::vector<const double*> Regressors(const RandomEffectsInput& in) {
  return {in.columns.begin(), in.columns.begin() + in.k};
}

std::vector<const double*> Model(const RandomEffectsInput& in) {
  // The dependent goes last, so that in the (k + 1)-column cross products the first k columns are
  // the regressors, as the calls of PanelLeastSquares with k + 1 and k expect.
  return {in.columns.begin(), in.columns.begin() + in.k + 1};
}

// The moment system: up to three equations in (sigma2, indiv, time).
struct MomentSystem {
  // Both unknowns and effects must be set before the first Add, which uses them to place the
  // coefficients.
  int unknowns = 2;
  int effects = 1;
  std::vector<std::array<double, 4>> rows;
  // a0 sigma2 + a_mu indiv + a_la time = q.
  void Add(double a0, double a_mu, double a_la, double q) {
    // Column 3 holds the right-hand side. With a single effect its coefficient moves to column 1
    // whichever effect it is: for time effects Add(7, 0, 9, 20) stores {7, 9, 0, 20}.
    std::array<double, 4> row{a0, 0, 0, q};
    if (effects == 1) row[1] = a_mu;
    else if (effects == 2) row[1] = a_la;
    else row[1] = a_mu, row[2] = a_la;
    if (unknowns == 2) row[2] = 0;
    rows.push_back(row);
  }
};

// Wk of the outer products of the rows of sums (groups x k), or s s'/g.
Dense OuterSum(const std::vector<double>& rows, std::int64_t groups, std::int64_t k) {
  Dense d(static_cast<std::size_t>(k * k), 0.0);
  for (std::int64_t g = 0; g < groups; ++g)
    for (std::int64_t a = 0; a < k; ++a)
      for (std::int64_t c = 0; c < k; ++c)
        d[static_cast<std::size_t>(a * k + c)] += rows[static_cast<std::size_t>(g * k + a)] * rows[static_cast<std::size_t>(g * k + c)];
  return d;
}

// The short form of the cell sums for a balanced panel. There n_it / n_i = 1 / T, so every w_t
// equals total / T, and the T outer products add up to total total' / T.
Dense ScaledTotal(const Layout& l, double scale) {
  Dense d(static_cast<std::size_t>(l.k * l.k));
  for (std::int64_t a = 0; a < l.k; ++a)
    for (std::int64_t c = 0; c < l.k; ++c)
      d[static_cast<std::size_t>(a * l.k + c)] = scale * l.total[static_cast<std::size_t>(a)] * l.total[static_cast<std::size_t>(c)];
  return d;
}

// w_t = sum_i (n_it / n_i) s_i (by_individual) or v_i = sum_t (n_it / n_t) s_t: their outer-product sum.
Dense CellWeightedSums(const Layout& l, bool by_individual) {
  // outer is the dimension that keeps its own row in w, and inner is the one summed away, so
  // by_individual gives one row per period.
  const std::int64_t outer = by_individual ? l.tt : l.nn, inner = by_individual ? l.nn : l.tt, k = l.k;
  std::vector<double> w(static_cast<std::size_t>(outer * k), 0.0);
  for (std::int64_t o = 0; o < outer; ++o)
    for (std::int64_t g = 0; g < inner; ++g) {
      const std::int64_t i = by_individual ? g : o, t = by_individual ? o : g;
      const double c = l.cells[static_cast<std::size_t>(i + t * l.nn)];
      if (c == 0) continue;
      const double f = c / (by_individual ? l.count_mu[static_cast<std::size_t>(i)] : l.count_la[static_cast<std::size_t>(t)]);
      const double* s = by_individual ? &l.sum_mu[static_cast<std::size_t>(i * k)] : &l.sum_la[static_cast<std::size_t>(t * k)];
      for (std::int64_t a = 0; a < k; ++a) w[static_cast<std::size_t>(o * k + a)] += f * s[a];
    }
  return OuterSum(w, outer, k);
}

// R = sum_{i,t} (n_it / n_i) (s_i s_t' + s_t s_i') (by_individual), or with n_t.
Dense CrossCellSums(const Layout& l, bool by_individual) {
  const std::int64_t k = l.k;
  Dense d(static_cast<std::size_t>(k * k), 0.0);
  for (std::int64_t i = 0; i < l.nn; ++i)
    for (std::int64_t t = 0; t < l.tt; ++t) {
      const double c = l.cells[static_cast<std::size_t>(i + t * l.nn)];
      if (c == 0) continue;
      const double f = c / (by_individual ? l.count_mu[static_cast<std::size_t>(i)] : l.count_la[static_cast<std::size_t>(t)]);
      const double* si = &l.sum_mu[static_cast<std::size_t>(i * k)];
      const double* st = &l.sum_la[static_cast<std::size_t>(t * k)];
      for (std::int64_t a = 0; a < k; ++a)
        for (std::int64_t b = 0; b < k; ++b) d[static_cast<std::size_t>(a * k + b)] += f * (si[a] * st[b] + st[a] * si[b]);
    }
  return d;
}

double Determinant(const std::vector<std::array<double, 4>>& m, int c) {
  if (c == 2) return m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves the first c rows and turns the solution into variances. The caller must have added as
// many rows as there are unknowns.
VarianceComponents Solve(const MomentSystem& sys, int method) {
  const int c = sys.unknowns;
  double scale = 1.0;
  for (int r = 0; r < c; ++r) {
    double norm = 0;
    for (int j = 0; j < c; ++j) norm = std::fmax(norm, std::fabs(sys.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]));
    // Multiplying the largest coefficient of each row makes the singularity test independent of
    // the units of the equations: scaling a row by 100 scales det and scale alike.
    scale *= norm;
  }
  const double det = Determinant(sys.rows, c);
  // The negated comparison also catches a determinant that is not a number, which a plain <= would
  // let through.
  if (!(std::fabs(det) > 1e-12 * scale)) runtime::ReportError(kSingularMoments, VarianceMethodName(method));
  double a[9], q[3], x[3];
  for (int r = 0; r < c; ++r) {
    // GaussSolve gets the matrix column by column, while rows holds it by equation.
    for (int j = 0; j < c; ++j) a[r + j * c] = sys.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)];
    q[r] = sys.rows[static_cast<std::size_t>(r)][3];
  }
  numerics::GaussSolve(a, q, x, c);
  for (int j = 0; j < c; ++j)
    if (!std::isfinite(x[j])) runtime::ReportError(kSingularMoments, VarianceMethodName(method));
  // A sigma2 that is not positive is an error, but a negative effect variance, which moment
  // equations can well produce, is set to 0 below.
  if (!(x[0] > 0.0)) runtime::ReportError(kVarianceNotPositive, VarianceMethodName(method), x[0]);
  VarianceComponents v;
  v.sigma2 = x[0];
  if (sys.effects == 1) v.indiv = std::fmax(x[1], 0.0);
  else if (sys.effects == 2) v.time = std::fmax(x[1], 0.0);
  else v.indiv = std::fmax(x[1], 0.0), v.time = std::fmax(x[2], 0.0);
  return v;
}

// Builds one equation per unknown for the chosen method and solves them. In each row the
// coefficients are the expectations of the quadratic form q per unit of sigma2, the individual
// variance and the time variance.
VarianceComponents Moments(const RandomEffectsInput& in, int method) {
  const Layout l = MakeLayout(in);
  const std::int64_t k = in.k;
  const double n = static_cast<double>(l.n), g_mu = static_cast<double>(l.groups_mu), g_la = static_cast<double>(l.groups_la);
  const int eff = in.effects;
  const bool mu = eff != 2, la = eff != 1, both = eff == 3;
  const int cor = in.correct;
  // The rank is deducted under both the full and the degrees correction, and dropped only when no
  // correction is asked for.
  auto kk = [&](std::int64_t rank) { return cor == kCorrectNone ? 0.0 : static_cast<double>(rank); };
  const bool balanced = in.stats->balanced;
  MomentSystem sys;
  sys.effects = eff;
  sys.unknowns = both ? 3 : 2;
  const std::vector<const double*> xs = Regressors(in);
  // Regressor matrices: X'P X by individuals and periods, Z (uncentred group sums), J.
  const Dense xpx_mu = mu ? Full(GroupSumCrossProducts(*in.stats, xs, *in.sample, kGroupIndividuals | kGroupByCount), k) : Dense{};
  const Dense xpx_la = la ? Full(GroupSumCrossProducts(*in.stats, xs, *in.sample, kGroupPeriods | kGroupByCount), k) : Dense{};
  const Dense z_mu = mu ? Full(GroupSumCrossProducts(*in.stats, xs, *in.sample, kGroupIndividuals), k) : Dense{};
  const Dense z_la = la ? Full(GroupSumCrossProducts(*in.stats, xs, *in.sample, kGroupPeriods), k) : Dense{};
  const PanelFit& fe = *in.fixed;
  // The within residuals are free of the effects, so this row fixes sigma2 by itself. In a 3 x 3
  // two-way panel with 5 diffuse steps and rank 1 its coefficient is 9 - 5 - 1 = 3. WH and WOO
  // leave it out because the pooled row and one row per effect already make up their system.
  if (method != kVcompWH && method != kVcompWOO)
    sys.Add(n - static_cast<double>(in.diffuse_steps) - kk(fe.rank), 0, 0, fe.rss);
  if (method == kVcompWK) {
    const std::vector<double> u = Residuals(in, fe.b);
    const Dense af = Full(fe.inverse, k), jm = Full(GroupSumCrossProducts(*in.stats, xs, *in.sample, kGroupAll | kGroupByCount), k);
    const double tj = cor == kCorrectFull ? Trace(af, jm, k) : 0.0;
    if (mu) {
      // The traces account for the estimation error in fe.b; tj is subtracted because the sums are
      // centred, which removes the overall mean as well.
      const double t = cor == kCorrectFull ? Trace(af, xpx_mu, k) - tj : 0.0;
      // Centring drops any common level left in the residuals. With 3 individuals, 4 periods and
      // one entry per cell the row is 2 + t, 12 - 48 / 12 = 8 and 3 - 36 / 12 = 0, so the time
      // variance drops out of the individual equation in a balanced panel.
      sys.Add(g_mu - 1 + t, n - l.s_mu / n, l.c_mu - l.s_la / n, SumsOf(in, u, true).centred);
    }
    if (la) {
      const double t = cor == kCorrectFull ? Trace(af, xpx_la, k) - tj : 0.0;
      sys.Add(g_la - 1 + t, l.c_la - l.s_mu / n, n - l.s_la / n, SumsOf(in, u, false).centred);
    }
  } else if (method == kVcompSA) {
    for (int dim = 0; dim < 2; ++dim) {
      const bool ind = dim == 0;
      if ((ind && !mu) || (!ind && !la)) continue;
      const std::vector<double> cross =
          GroupSumCrossProducts(*in.stats, Model(in), *in.sample, (ind ? kGroupIndividuals : kGroupPeriods) | kGroupByCount);
      // The between regression uses cross products of group means weighted by their counts, so its
      // residual sum of squares is the uncentred group sum taken below.
      const PanelFit between = PanelLeastSquares(cross.data(), k + 1, k, {});
      const std::vector<double> e = Residuals(in, between.b);
      const double kb = static_cast<double>(between.rank), gg = ind ? g_mu : g_la, ss = ind ? l.s_mu : l.s_la;
      const Dense ab = Full(between.inverse, k);
      double a0 = gg, a1 = n;
      // ss / n is the count-weighted average group size. With 3 groups of 4 entries and rank 1 it
      // is 48 / 12 = 4, giving a0 = 3 - 1 = 2 and a1 = 12 - 4 = 8, that is 4 times a0.
      if (cor == kCorrectDegrees) a0 = gg - kb, a1 = n - kb * ss / n;
      if (cor == kCorrectFull) a0 = gg - kb, a1 = n - Trace(ab, ind ? z_mu : z_la, k);
      double a2 = 0;
      if (both) {
        a2 = ind ? l.c_mu : l.c_la;
        if (cor == kCorrectFull) {
          // A balanced panel takes the closed form, which saves the pass over all cells; an
          // unbalanced one needs the actual cell weights.
          const Dense w = balanced ? ScaledTotal(l, 1.0 / (ind ? g_la : g_mu)) : CellWeightedSums(l, ind);
          a2 -= Trace(ab, w, k);
        }
      }
      const double q = SumsOf(in, e, ind).uncentred;
      if (ind) sys.Add(a0, a1, a2, q);
      else sys.Add(a0, a2, a1, q);
    }
  } else {
    // Pooled least-squares residuals: WH, WOO, GRE and FB.
    const std::vector<double> cross = RawCrossProducts(Model(in), *in.sample);
    // The pooled fit ignores the effects, so its residuals carry all the variance components at
    // once.
    const PanelFit pooled = PanelLeastSquares(cross.data(), k + 1, k, {});
    const std::vector<double> e = Residuals(in, pooled.b);
    const double ko = static_cast<double>(pooled.rank);
    const Dense ao = Full(pooled.inverse, k);
    // The coefficient of an effect variance in the pooled residual sum of squares. GRE and WOO use
    // n - ko whatever the correction; the full form subtracts the part of the effect that the
    // regressors absorb.
    auto p_of = [&](bool ind) {
      if (method == kVcompGRE || method == kVcompWOO) return n - ko;
      if (cor == kCorrectNone) return n;
      if (cor == kCorrectDegrees) return n - ko * (ind ? l.s_mu : l.s_la) / n;
      return n - Trace(ao, ind ? z_mu : z_la, k);
    };
    // GRE and FB stop at this row: with the within row they have two equations, enough for one
    // effect but not for two.
    sys.Add(n - kk(pooled.rank), mu ? p_of(true) : 0.0, la ? p_of(false) : 0.0, SumOfSquares(in, e));
    if (method == kVcompWH) {
      for (int dim = 0; dim < 2; ++dim) {
        const bool ind = dim == 0;
        if ((ind && !mu) || (!ind && !la)) continue;
        const double gg = ind ? g_mu : g_la, ss = ind ? l.s_mu : l.s_la, so = ind ? l.s_la : l.s_mu;
        const Dense& xpx = ind ? xpx_mu : xpx_la;
        const Dense& zz = ind ? z_mu : z_la;
        double b0 = gg, b1 = n, b2 = 0;
        if (cor == kCorrectDegrees) b0 = gg - ko, b1 = n - ko * ss / n;
        if (cor == kCorrectFull) {
          b0 = gg - Trace(ao, xpx, k);
          // This is the trace of ZZ' M P M, where M = I - X ao X' makes the pooled residuals and P
          // takes group means. P leaves Z unchanged, so the two cross terms are equal and give the
          // factor 2.
          b1 = n - 2 * Trace(ao, zz, k) + Trace(xpx, Product(Product(ao, zz, k), ao, k), k);
        }
        if (both) {
          b2 = ind ? l.c_mu : l.c_la;
          if (cor == kCorrectDegrees) b2 -= ko * so / n;
          if (cor == kCorrectFull) {
            // Here R is twice total total' / T for individuals, since every weight is 1 / T and 2
            // * gg / n = 2N / (NT); for periods the same factor gives 2 / N.
            const Dense r = balanced ? ScaledTotal(l, 2.0 * gg / n) : CrossCellSums(l, ind);
            b2 += Trace(xpx, Product(Product(ao, ind ? z_la : z_mu, k), ao, k), k) - Trace(ao, r, k);
          }
        }
        const double q = SumsOf(in, e, ind).uncentred;
        if (ind) sys.Add(b0, b1, b2, q);
        else sys.Add(b0, b2, b1, q);
      }
    } else if (method == kVcompWOO) {
      if (mu) sys.Add(n - ko, l.s_mu - 3 * ko, n - ko, SumsOf(in, e, true).squared);
      if (la) sys.Add(n - ko, n - ko, l.s_la - 3 * ko, SumsOf(in, e, false).squared);
    }
  }
  return Solve(sys, method);
}

struct LikelihoodContext {
  // Borrowed, so the input has to outlive the simplex run.
  const RandomEffectsInput* in;
  std::vector<double> variances;
};

// Minus the log likelihood of the GLS regression at the variances x (NA where they are not usable).
double NegLogLikelihood(const double* x, void* context) {
  auto& c = *static_cast<LikelihoodContext*>(context);
  const RandomEffectsInput& in = *c.in;
  const double s2 = x[0];
  double mu = 0, la = 0;
  if (in.effects == 1) mu = x[1];
  else if (in.effects == 2) la = x[1];
  else mu = x[1], la = x[2];
  // The simplex can step to negative variances, which are turned down before the filter is
  // touched.
  if (!(s2 > 0) || !(mu >= 0) || !(la >= 0)) return runtime::MissingValue();
  PanelStats& st = *in.stats;
  // The reset must come before each run: it sets the new variances and starts the accumulation
  // afresh for this trial point.
  st.ResetFilter(s2, mu, la);
  st.RunFilter(*in.sample);
  // The filter outputs are already scaled by their standard deviations, so least squares on the
  // accumulated cross products gives the GLS residual sum, and the coefficients are concentrated
  // out of the likelihood.
  const PanelFit fit = PanelLeastSquares(st.accumulator.data(), static_cast<std::int64_t>(in.columns.size()), in.k, in.instruments, in.reference);
  return 0.5 * (static_cast<double>(in.observations) * kLog2Pi + st.log_variance_sum + fit.rss);
}

}  // namespace

const char* VarianceMethodName(int method) {
  // The order must follow VarianceMethod, whose values start at 1; a number outside 1..8 gives an
  // empty string.
  static constexpr const char* kNames[] = {"Wansbeek-Kapteyn", "Fuller-Battese", "Wallace-Hussain", "Swamy-Arora",
                                           "Maximum Likelihood", "Greene(textbook)", "Wooldridge(textbook)", "Nerlove"};
  return method >= 1 && method <= 8 ? kNames[method - 1] : "";
}

VarianceComponents RandomEffectsVariances(const RandomEffectsInput& in) {
  const int method = in.method;
  // Two-way effects have three unknowns, while FB and GRE supply only two equations; NER is
  // refused for every effects type.
  if (method == kVcompNER || (in.effects == 3 && (method == kVcompFB || method == kVcompGRE)))
    runtime::ReportError(kTooFewEquations, VarianceMethodName(method),
                         in.effects == 1 ? "individual" : in.effects == 2 ? "time" : "two-way");
  if (method != kVcompML) return Moments(in, method);
  // The start values pass through Solve, so maximum likelihood can also end in errors 4462 and
  // 4463, reported under the Wansbeek-Kapteyn name.
  const VarianceComponents start = Moments(in, kVcompWK);
  const int c = in.effects == 3 ? 3 : 2;
  // The order matches the unpacking in NegLogLikelihood: a single effect sits at p[1], and p[2] is
  // read only for two-way effects.
  double p[3] = {start.sigma2, in.effects == 2 ? start.time : start.indiv, start.time};
  SimplexState state;
  SimplexInit(state, c, p);
  for (int j = 0; j < c; ++j) {
    double* v = state.Vertex(j);
    std::copy(p, p + c, v);
    // Each vertex moves one coordinate by a tenth. A zero start would not move under scaling and
    // would leave the simplex flat, so it gets a tenth of sigma2: from (2, 0, 0.5) the first three
    // vertices are (2.2, 0, 0.5), (2, 0.2, 0.5) and (2, 0, 0.55).
    v[j] = p[j] == 0 ? 0.1 * start.sigma2 : 1.1 * p[j];
  }
  // The last of the c + 1 vertices is the unchanged start.
  std::copy(p, p + c, state.Vertex(c));
  Optimizer record;
  Optimizer::Init(record, c, false);
  record.settings.iterations = 30;
  record.trace = 0;
  LikelihoodContext context{&in, {}};
  const double* best = SimplexRun(state, record, &NegLogLikelihood, &context);
  VarianceComponents v;
  v.sigma2 = best[0];
  if (in.effects == 1) v.indiv = best[1];
  else if (in.effects == 2) v.time = best[1];
  else v.indiv = best[1], v.time = best[2];
  return v;
}

}  // namespace quob::estimation
