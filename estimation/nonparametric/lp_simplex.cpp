// The two-phase revised simplex method. A program of up to kUpdateFrom rows factors its
// basis afresh at every iteration; a larger one keeps B^-1 and B^-1 A, updated by the
// exchange at each pivot and formed again from a fresh factorisation every kRefreshEvery
// pivots (and after a pivot small beside its column), so that pricing takes no solve.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "estimation/nonparametric/linear_programming.h"
#include "numerics/dense_kernels.h"
#include "numerics/lu.h"

namespace quob::estimation {
namespace {

using Index = std::int64_t;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Index kUpdateFrom = 32;
constexpr Index kRefreshEvery = 50;
// A pivot below this fraction of its column's largest element is not taken into the kept
// inverse: the next iteration factors the basis afresh.
constexpr double kSmallPivot = 1e-7;

// Columns taken four at a time by the sums below: each column's sum still runs down its
// rows in order (the same value to the last bit), while the four sums overlap.
constexpr Index kPricedTogether = 4;

// out[j] = cost[j] - a_j'y for the columns of w (m rows, column-major).
void ReducedCosts(const double* w, Index m, Index columns, const double* y, const double* cost, double* out) {
  Index j = 0;
  for (; j + kPricedTogether <= columns; j += kPricedTogether) {
    const double* c = w + j * m;
    double d0 = cost[j], d1 = cost[j + 1], d2 = cost[j + 2], d3 = cost[j + 3];
    for (Index i = 0; i < m; ++i) {
      d0 -= c[i] * y[i];
      d1 -= c[m + i] * y[i];
      d2 -= c[2 * m + i] * y[i];
      d3 -= c[3 * m + i] * y[i];
    }
    out[j] = d0, out[j + 1] = d1, out[j + 2] = d2, out[j + 3] = d3;
  }
  for (; j < columns; ++j) {
    const double* c = w + j * m;
    double d = cost[j];
    for (Index i = 0; i < m; ++i) d -= c[i] * y[i];
    out[j] = d;
  }
}

// out[j] = w_j'v for the columns of w (m rows, column-major), summed down the rows.
void ColumnDots(const double* w, Index m, Index columns, const double* v, double* out) {
  Index j = 0;
  for (; j + kPricedTogether <= columns; j += kPricedTogether) {
    const double* c = w + j * m;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (Index i = 0; i < m; ++i) {
      s0 += c[i] * v[i];
      s1 += c[m + i] * v[i];
      s2 += c[2 * m + i] * v[i];
      s3 += c[3 * m + i] * v[i];
    }
    out[j] = s0, out[j + 1] = s1, out[j + 2] = s2, out[j + 3] = s3;
  }
  for (; j < columns; ++j) {
    const double* c = w + j * m;
    double s = 0.0;
    for (Index i = 0; i < m; ++i) s += c[i] * v[i];
    out[j] = s;
  }
}

// The Euclidean norm of a column of m values, summed down the rows.
double ColumnNorm(const double* c, Index m) {
  double s = 0.0;
  for (Index i = 0; i < m; ++i) s += c[i] * c[i];
  return std::sqrt(s);
}

// ColumnNorm of four columns at once.
void ColumnNorms(const double* const* c, Index m, double* out) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  for (Index i = 0; i < m; ++i) {
    s0 += c[0][i] * c[0][i];
    s1 += c[1][i] * c[1][i];
    s2 += c[2][i] * c[2][i];
    s3 += c[3][i] * c[3][i];
  }
  out[0] = std::sqrt(s0), out[1] = std::sqrt(s1), out[2] = std::sqrt(s2), out[3] = std::sqrt(s3);
}

// The columns [A | slacks | artificials] of one program and the simplex state over them.
class Simplex {
 public:
  Simplex(const double* a, const double* b, const ProgramRows& rows, bool keep_inverse)
      : a_(a), b_(b), n_(rows.n), m_(rows.m), e_(rows.equalities), g_(rows.greater), p_(rows.non_negative),
        slacks_(rows.m - rows.equalities), lu_(static_cast<std::size_t>(m_ * m_)), perm_(static_cast<std::size_t>(m_)),
        scale_(static_cast<std::size_t>(m_)), work_(static_cast<std::size_t>(m_)), xb_(static_cast<std::size_t>(m_)),
        y_(static_cast<std::size_t>(m_)), h_(static_cast<std::size_t>(m_)), cost_(static_cast<std::size_t>(n_ + slacks_ + m_), 0.0),
        updating_(keep_inverse && m_ > kUpdateFrom) {
    if (updating_) {
      binv_.resize(static_cast<std::size_t>(m_ * m_));
      wa_.resize(static_cast<std::size_t>(m_ * n_));
    }
  }

  Index Structural() const { return n_; }
  bool Artificial(Index j) const { return j >= n_ + slacks_; }
  bool Free(Index j) const { return j >= p_ && j < n_; }

  // Column j into out (m values).
  void Column(Index j, double* out) const {
    if (j < n_) {
      std::copy(a_ + j * m_, a_ + (j + 1) * m_, out);
      return;
    }
    std::fill(out, out + m_, 0.0);
    if (j < n_ + slacks_) {
      const Index s = j - n_, row = e_ + s;
      out[row] = row >= m_ - g_ ? -1.0 : 1.0;
    } else {
      out[j - n_ - slacks_] = 1.0;
    }
  }

  // Factors the basis and forms x_B and y; false when the basis is singular.
  bool Factor() {
    for (Index k = 0; k < m_; ++k) Column(basis[static_cast<std::size_t>(k)], lu_.data() + k * m_);
    std::int16_t status = 0;
    std::int32_t sign = 0;
    if (m_ > 0) numerics::LUDecompose(&status, lu_.data(), m_, perm_.data(), scale_.data(), &sign);
    if (m_ > 0 && status == 0) return false;
    std::copy(b_, b_ + m_, xb_.begin());
    Solve(xb_.data(), false);
    for (Index k = 0; k < m_; ++k) y_[static_cast<std::size_t>(k)] = cost_[static_cast<std::size_t>(basis[static_cast<std::size_t>(k)])];
    Solve(y_.data(), true);
    return true;
  }

  void Solve(double* v, bool transposed) {
    if (m_ > 0) numerics::LUSolve(lu_.data(), v, m_, perm_.data(), work_.data(), transposed);
  }

  // Reduced cost of column j; without the kept inverse h receives a_j.
  double Reduced(Index j) {
    if (updating_) return reduced_[static_cast<std::size_t>(j)];
    Column(j, h_.data());
    double d = cost_[static_cast<std::size_t>(j)];
    for (Index i = 0; i < m_; ++i) d -= h_[static_cast<std::size_t>(i)] * y_[static_cast<std::size_t>(i)];
    return d;
  }
  // Replaces h by B^-1 h and returns its norm.
  double Transform() {
    Solve(h_.data(), false);
    double s = 0.0;
    for (double v : h_) s += v * v;
    return std::sqrt(s);
  }

  // Makes x_B and y for this iteration's basis: from a fresh factorisation, or from the
  // kept inverse between refreshes. False when a fresh factorisation finds B singular.
  bool Prepare() {
    if (!updating_) return Factor();
    if (since_refresh_ < 0 || since_refresh_ >= kRefreshEvery) {
      if (!Factor()) return false;
      Invert();
    } else {
      FromInverse();
    }
    Price();
    return true;
  }

  // Reduced costs of every column; the norms of B^-1 a_j are taken when a column's reduced
  // cost asks for one (Norm).
  void Price() {
    const Index m = m_, columns = n_ + slacks_ + m_;
    reduced_.resize(static_cast<std::size_t>(columns));
    norms_.resize(static_cast<std::size_t>(columns));
    norm_known_.assign(static_cast<std::size_t>(columns), 0);
    ReducedCosts(a_, m, n_, y_.data(), cost_.data(), reduced_.data());
    for (Index s = 0; s < slacks_; ++s) {
      const Index row = e_ + s, j = n_ + s;
      const double sign = row >= m_ - g_ ? -1.0 : 1.0;
      reduced_[static_cast<std::size_t>(j)] = cost_[static_cast<std::size_t>(j)] - sign * y_[static_cast<std::size_t>(row)];
    }
    for (Index k = 0; k < m; ++k) {
      const Index j = n_ + slacks_ + k;
      reduced_[static_cast<std::size_t>(j)] = cost_[static_cast<std::size_t>(j)] - y_[static_cast<std::size_t>(k)];
    }
    // The norms the pricing will ask for (a negative reduced cost, or a positive one of a
    // free variable), four at a time; any other is taken when asked.
    Index wanted[kPricedTogether];
    int count = 0;
    for (Index j = 0; j < columns; ++j) {
      const double d = reduced_[static_cast<std::size_t>(j)];
      if (!(d < 0.0 || (Free(j) && d > 0.0))) continue;
      wanted[count++] = j;
      if (count < kPricedTogether) continue;
      const double* kept[kPricedTogether];
      double norms[kPricedTogether];
      for (int q = 0; q < kPricedTogether; ++q) kept[q] = KeptColumn(wanted[q]);
      ColumnNorms(kept, m, norms);
      for (int q = 0; q < kPricedTogether; ++q) {
        norms_[static_cast<std::size_t>(wanted[q])] = norms[q];
        norm_known_[static_cast<std::size_t>(wanted[q])] = 1;
      }
      count = 0;
    }
  }

  // The kept column B^-1 a_j (up to the sign of a slack column).
  const double* KeptColumn(Index j) const {
    if (j < n_) return wa_.data() + j * m_;
    if (j < n_ + slacks_) return binv_.data() + (e_ + j - n_) * m_;
    return binv_.data() + (j - n_ - slacks_) * m_;
  }

  // x_B and y from the kept inverse.
  void FromInverse() {
    const Index m = m_;
    for (Index i = 0; i < m; ++i) xb_[static_cast<std::size_t>(i)] = 0.0;
    for (Index k = 0; k < m; ++k) {
      const double bk = b_[k];
      const double* col = binv_.data() + k * m;
      for (Index i = 0; i < m; ++i) xb_[static_cast<std::size_t>(i)] += col[i] * bk;
    }
    basic_cost_.resize(static_cast<std::size_t>(m));
    for (Index i = 0; i < m; ++i)
      basic_cost_[static_cast<std::size_t>(i)] = cost_[static_cast<std::size_t>(basis[static_cast<std::size_t>(i)])];
    ColumnDots(binv_.data(), m, m, basic_cost_.data(), y_.data());
  }

  // B^-1 from the factors just made, and B^-1 A.
  void Invert() {
    const Index m = m_;
    std::fill(binv_.begin(), binv_.end(), 0.0);
    for (Index k = 0; k < m; ++k) binv_[static_cast<std::size_t>(k * m + k)] = 1.0;
    numerics::LUSolveColumns(lu_.data(), binv_.data(), m, m, perm_.data());
    numerics::MultiplyMatrices(binv_.data(), a_, wa_.data(), m, m, n_);
    since_refresh_ = 0;
  }

  // h = B^-1 a_j; returns its norm.
  double Entering(Index j) {
    if (!updating_) {
      Column(j, h_.data());
      return Transform();
    }
    const Index m = m_;
    const double* col = KeptColumn(j);
    const double sign = j >= n_ && j < n_ + slacks_ && e_ + j - n_ >= m_ - g_ ? -1.0 : 1.0;
    double s = 0.0;
    for (Index i = 0; i < m; ++i) {
      const double v = sign * col[i];
      h_[static_cast<std::size_t>(i)] = v;
      s += v * v;
    }
    return std::sqrt(s);
  }

  // The norm of B^-1 a_j, after Reduced(j); with the kept inverse, summed down the kept
  // column once an iteration.
  double Norm(Index j) {
    if (!updating_) return Transform();
    const auto k = static_cast<std::size_t>(j);
    if (!norm_known_[k]) {
      norms_[k] = ColumnNorm(KeptColumn(j), m_);
      norm_known_[k] = 1;
    }
    return norms_[k];
  }

  // Column position enters at row, h holding B^-1 of the entering column.
  void Pivot(Index row, std::size_t position) {
    std::swap(basis[static_cast<std::size_t>(row)], nonbasic[position]);
    if (!updating_) return;
    const Index m = m_;
    const double pivot = h_[static_cast<std::size_t>(row)];
    double largest = 0.0;
    for (double v : h_) largest = std::max(largest, std::fabs(v));
    if (++since_refresh_ >= kRefreshEvery || !(std::fabs(pivot) >= kSmallPivot * largest)) {
      since_refresh_ = -1;
      return;
    }
    auto exchange = [&](double* w, Index columns) {
      for (Index c = 0; c < columns; ++c) {
        double* col = w + c * m;
        const double f = col[row] / pivot;
        if (f != 0.0)
          for (Index i = 0; i < m; ++i) col[i] -= h_[static_cast<std::size_t>(i)] * f;
        col[row] = f;
      }
    };
    exchange(binv_.data(), m);
    exchange(wa_.data(), n_);
  }

  // x = 0 and each basic structural column's value into its variable.
  void Extract(double* x) const {
    std::fill(x, x + n_, 0.0);
    for (Index k = 0; k < m_; ++k)
      if (basis[static_cast<std::size_t>(k)] < n_) x[basis[static_cast<std::size_t>(k)]] = xb_[static_cast<std::size_t>(k)];
  }

  int PhaseOne(Index limit, double tol);
  int PhaseTwo(const double* c, Index limit, double tol);

  std::vector<Index> basis, nonbasic;
  const double* a_;
  const double* b_;
  Index n_, m_, e_, g_, p_, slacks_;
  std::vector<double> lu_;
  std::vector<Index> perm_;
  std::vector<double> scale_, work_;
  std::vector<double> xb_, y_, h_, cost_;
  bool updating_;
  Index since_refresh_ = -1;  // pivots taken into the kept inverse; -1: factor afresh
  std::vector<double> binv_, wa_, reduced_, norms_, basic_cost_;
  std::vector<char> norm_known_;  // the norm of the column was taken this iteration
};

int Simplex::PhaseOne(Index limit, double tol) {
  const Index columns = n_ + slacks_;
  basis.resize(static_cast<std::size_t>(m_));
  nonbasic.resize(static_cast<std::size_t>(columns));
  for (Index k = 0; k < m_; ++k) basis[static_cast<std::size_t>(k)] = columns + k;
  for (Index j = 0; j < columns; ++j) nonbasic[static_cast<std::size_t>(j)] = j;
  std::fill(cost_.begin(), cost_.end(), 0.0);
  std::fill(cost_.begin() + columns, cost_.end(), 1.0);
  if (limit <= 0) return kSimplexLimit;
  Index pivots = 0;
  for (;;) {
    if (!Prepare()) return kProgramInfeasible;
    std::size_t chosen = nonbasic.size();
    double best = kInfinity;
    bool negative = false;
    for (std::size_t q = 0; q < nonbasic.size(); ++q) {
      const Index j = nonbasic[q];
      double d = Reduced(j);
      const bool flip = Free(j) && d > 0.0;
      if (flip) d = -d;
      if (d < 0.0) d /= Norm(j) + 1.0;
      if (d < best - tol || (std::fabs(d - best) <= tol && !Artificial(j))) {
        best = d;
        chosen = q;
        negative = flip;
      }
    }
    Index leaving = -1;
    if (chosen == nonbasic.size() || best >= -tol) {
      // Optimal for phase I; an artificial column left basic at a zero level gives way
      // to the first non-basic structural column that can take its row (none: the row
      // is redundant and the artificial stays).
      std::size_t q = nonbasic.size();
      Index row = -1;
      for (Index k = 0; k < m_ && q == nonbasic.size(); ++k) {
        if (!Artificial(basis[static_cast<std::size_t>(k)]) || std::fabs(xb_[static_cast<std::size_t>(k)]) >= tol) continue;
        for (std::size_t i = 0; i < nonbasic.size() && q == nonbasic.size(); ++i) {
          if (nonbasic[i] >= n_) continue;
          Entering(nonbasic[i]);
          if (std::fabs(h_[static_cast<std::size_t>(k)]) > tol) q = i, row = k;
        }
      }
      if (q == nonbasic.size()) break;
      chosen = q;
      leaving = row;
    } else {
      Entering(nonbasic[chosen]);
      if (negative)
        for (double& v : h_) v = -v;
      double ratio = kInfinity;
      for (Index k = 0; k < m_; ++k) {
        const Index j = basis[static_cast<std::size_t>(k)];
        const double hk = h_[static_cast<std::size_t>(k)], xk = xb_[static_cast<std::size_t>(k)];
        bool candidate;
        if (!Free(j)) candidate = hk >= tol;
        else candidate = (xk >= 0.0 && (xk == 0.0 || hk >= tol)) || (xk < 0.0 && hk <= -tol);
        if (!candidate) continue;
        const double r = (std::fabs(xk) + tol) / std::fabs(hk);
        if (r >= 0.0 && r < ratio) {
          ratio = r;
          leaving = k;
        }
      }
      if (leaving < 0) return kProgramUnbounded;
      if (negative)
        for (double& v : h_) v = -v;
    }
    Pivot(leaving, chosen);
    if (++pivots >= limit) return kSimplexLimit;
  }
  for (Index k = 0; k < m_; ++k)
    if (Artificial(basis[static_cast<std::size_t>(k)]) && std::fabs(xb_[static_cast<std::size_t>(k)]) > tol) return kProgramInfeasible;
  std::erase_if(nonbasic, [&](Index j) { return Artificial(j); });
  return kProgramSolved;
}

int Simplex::PhaseTwo(const double* c, Index limit, double tol) {
  std::fill(cost_.begin(), cost_.end(), 0.0);
  std::copy(c, c + n_, cost_.begin());
  if (limit < 0) return kSimplexLimit;
  Index iterations = 0;
  for (;;) {
    ++iterations;
    if (!Prepare()) return kProgramSingular;
    std::size_t chosen = nonbasic.size();
    double best = 0.0;
    for (std::size_t q = 0; q < nonbasic.size(); ++q) {
      double d = Reduced(nonbasic[q]);
      if (d < 0.0) d /= Norm(nonbasic[q]) + 1.0;
      if (d < best) {
        best = d;
        chosen = q;
      }
    }
    if (chosen == nonbasic.size() || best >= -tol) return kProgramSolved;
    Entering(nonbasic[chosen]);
    Index leaving = -1;
    double ratio = kInfinity;
    for (Index k = 0; k < m_; ++k) {
      const double w = h_[static_cast<std::size_t>(k)];
      if (w <= 0.0) continue;
      const double r = (std::fabs(xb_[static_cast<std::size_t>(k)]) + tol) / w;
      if (r < ratio) {
        ratio = r;
        leaving = k;
      }
    }
    if (leaving < 0) return kProgramUnbounded;
    Pivot(leaving, chosen);
    if (iterations > limit) return kSimplexLimit;
  }
}

int SolveProgram(double* x, const double* c, const ProgramRows& rows, std::int64_t limit, bool feasible_only, double tol,
                 double* minimum, double* multipliers, bool keep_inverse) {
  const Index n = rows.n, m = rows.m;
  // An equality row with a negative right-hand side is negated so that the artificial
  // start is a basis at a non-negative level; its multiplier is negated back.
  std::vector<double> a(rows.a, rows.a + n * m), b(rows.b, rows.b + m);
  std::vector<bool> negated(static_cast<std::size_t>(m), false);
  for (Index i = 0; i < rows.equalities; ++i)
    if (b[static_cast<std::size_t>(i)] < 0.0) {
      negated[static_cast<std::size_t>(i)] = true;
      b[static_cast<std::size_t>(i)] = -b[static_cast<std::size_t>(i)];
      for (Index j = 0; j < n; ++j) a[static_cast<std::size_t>(i + j * m)] = -a[static_cast<std::size_t>(i + j * m)];
    }
  Simplex s(a.data(), b.data(), rows, keep_inverse);
  int status = s.PhaseOne(limit, tol);
  s.Extract(x);
  if (status != kProgramSolved || feasible_only) return status;
  status = s.PhaseTwo(c, limit, tol);
  if (status != kProgramSolved) return status;
  s.Extract(x);
  double f = 0.0;
  for (Index j = 0; j < n; ++j) f += c[j] * x[j];
  *minimum = f;
  if (multipliers != nullptr)
    for (Index i = 0; i < m; ++i) multipliers[i] = negated[static_cast<std::size_t>(i)] ? -s.y_[static_cast<std::size_t>(i)] : s.y_[static_cast<std::size_t>(i)];
  return kProgramSolved;
}

}  // namespace

int LPSimplex(double* x, const double* c, const ProgramRows& rows, std::int64_t limit, bool feasible_only,
              double tol, double* minimum, double* multipliers) {
  return SolveProgram(x, c, rows, limit, feasible_only, tol, minimum, multipliers, true);
}

int LPSimplexFactoringEach(double* x, const double* c, const ProgramRows& rows, std::int64_t limit,
                           bool feasible_only, double tol, double* minimum, double* multipliers) {
  return SolveProgram(x, c, rows, limit, feasible_only, tol, minimum, multipliers, false);
}

}  // namespace quob::estimation
