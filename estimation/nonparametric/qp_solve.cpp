// Convex quadratic programs by an active-set method from a feasible point of the simplex
// method, each working-set system solved by preconditioned conjugate gradients.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "estimation/nonparametric/linear_programming.h"
#include "runtime/text/formatter.h"

namespace quob::estimation {
namespace {

using Index = std::int64_t;

// One working row g'x <= h (or = h): its coefficients, right-hand side and the row of A
// it came from (-1 for a bound row).
struct WorkingRow {
  // Coefficients over all n variables, already multiplied by -1 for a >= row, so that every
  // inequality reads g'x <= h.
  std::vector<double> g;
  double h = 0.0;
  Index source = -1;
  bool equality = false;
  // Used by inequality rows only: true while the row is held at its limit. An equality enters
  // every system with this left false.
  bool active = false;
};

double Dot(const double* u, const double* v, Index n) {
  double s = 0.0;
  for (Index i = 0; i < n; ++i) s += u[i] * v[i];
  return s;
}

// Computes 0.5 x'Wx + c'x with w column-major. For n = 1, w = 2, c = -4, x = 2 this gives 4 - 8 =
// -4.
double Objective(const std::vector<double>& w, const double* c, const double* x, Index n) {
  double f = 0.0;
  for (Index j = 0; j < n; ++j) {
    double wx = 0.0;
    for (Index i = 0; i < n; ++i) wx += w[static_cast<std::size_t>(i + j * n)] * x[i];
    f += 0.5 * x[j] * wx + c[j] * x[j];
  }
  return f;
}

}  // namespace

// Solves W d + R'l = -g, R d = 0 for z = (d, l), which holds n + rows values. w must be symmetric,
// since the recurrences rest on a symmetric K; with rows = 0 only the W block remains. Returns
// false when the residual is still too large at the iteration bound.
bool QPConjugateGradient(const double* w, const double* r, const double* g, std::int64_t n, std::int64_t rows,
                         std::int64_t limit, double tol, double* z) {
  const Index s = n + rows;
  std::vector<double> diag(static_cast<std::size_t>(s), 1.0), res(static_cast<std::size_t>(s)), y(res), p(res), kp(res);
  // The preconditioner is the diagonal of W in absolute value, with 1 for near-zero entries and
  // for the multiplier block, whose diagonal in K is zero. All entries stay positive, so ry is a
  // weighted sum of squares and can't be negative.
  for (Index i = 0; i < n; ++i) {
    const double d = std::fabs(w[i + i * n]);
    diag[static_cast<std::size_t>(i)] = d < 1e-12 ? 1.0 : d;
  }
  // K v = [W v1 + R' v2; R v1].
  auto apply = [&](const double* v, double* out) {
    for (Index i = 0; i < n; ++i) {
      double t = 0.0;
      for (Index j = 0; j < n; ++j) t += w[i + j * n] * v[j];
      for (Index k = 0; k < rows; ++k) t += r[k + i * rows] * v[n + k];
      out[i] = t;
    }
    for (Index k = 0; k < rows; ++k) {
      double t = 0.0;
      for (Index j = 0; j < n; ++j) t += r[k + j * rows] * v[j];
      out[n + k] = t;
    }
  };
  std::fill(z, z + s, 0.0);
  // r = Kz - rhs with z = 0 and rhs = [-g; 0].
  for (Index i = 0; i < s; ++i) res[static_cast<std::size_t>(i)] = i < n ? g[i] : 0.0;
  for (Index i = 0; i < s; ++i) y[static_cast<std::size_t>(i)] = res[static_cast<std::size_t>(i)] / diag[static_cast<std::size_t>(i)];
  for (Index i = 0; i < s; ++i) p[static_cast<std::size_t>(i)] = -y[static_cast<std::size_t>(i)];
  // ry is compared with a sum over s elements, so the test bounds the root mean square of the
  // scaled residual by 0.01 * tol.
  const double threshold = static_cast<double>(s) * (0.01 * tol) * (0.01 * tol);
  double ry = Dot(res.data(), y.data(), s);
  if (ry <= threshold) return true;
  // A small limit is raised to ten passes per unknown: s = 5 with limit 20 allows 50.
  const Index bound = std::max(limit, 10 * s);
  for (Index it = 0; it < bound; ++it) {
    apply(p.data(), kp.data());
    double alpha = ry / Dot(p.data(), kp.data(), s);
    // K is indefinite, so p'Kp can be zero or tiny. The negated comparison also catches NaN; a
    // zero step then leaves z and the residual as they were.
    if (!(std::fabs(alpha) < 1e8)) alpha = 0.0;
    for (Index i = 0; i < s; ++i) {
      z[i] += alpha * p[static_cast<std::size_t>(i)];
      res[static_cast<std::size_t>(i)] += alpha * kp[static_cast<std::size_t>(i)];
      y[static_cast<std::size_t>(i)] = res[static_cast<std::size_t>(i)] / diag[static_cast<std::size_t>(i)];
    }
    const double next = Dot(res.data(), y.data(), s);
    if (next <= threshold) return true;
    // After a rejected step the old direction is dropped and the search restarts from -y.
    const double beta = alpha == 0.0 ? 0.0 : next / ry;
    for (Index i = 0; i < s; ++i) p[static_cast<std::size_t>(i)] = beta * p[static_cast<std::size_t>(i)] - y[static_cast<std::size_t>(i)];
    ry = next;
  }
  runtime::FormatOutput("## Warning : The conjugate gradient method did not converge in %d iterations\n", static_cast<int>(bound));
  // At the bound, a root mean square residual within ten times the target is still accepted, as ry
  // is a squared measure.
  return ry < 100.0 * threshold;
}

int QPSolve(double* x, const double* q, const double* c, const ProgramRows& rows, std::int64_t* iterations,
            bool trace, double tol, double* minimum, double* multipliers) {
  const Index n = rows.n, m = rows.m, e = rows.equalities;
  std::vector<double> w(static_cast<std::size_t>(n * n));
  // Only the symmetric part of q affects x'qx, and the gradient Wx + c needs it: off-diagonal
  // elements 2 and 0 both become 1.
  for (Index j = 0; j < n; ++j)
    for (Index i = 0; i < n; ++i) w[static_cast<std::size_t>(i + j * n)] = 0.5 * (q[i + j * n] + q[j + i * n]);

  // Equalities, bounds -x_i <= 0, then the inequality rows as <= rows.
  std::vector<WorkingRow> work;
  // A sign of -1 turns a'x >= b into -a'x <= -b. The multiplier reported for such a row belongs to
  // this negated form.
  auto row_of_a = [&](Index i, double sign) {
    WorkingRow r;
    r.g.resize(static_cast<std::size_t>(n));
    for (Index j = 0; j < n; ++j) r.g[static_cast<std::size_t>(j)] = sign * rows.a[i + j * m];
    r.h = sign * rows.b[i];
    r.source = i;
    return r;
  };
  for (Index i = 0; i < e; ++i) {
    work.push_back(row_of_a(i, 1.0));
    work.back().equality = true;
  }
  for (Index i = 0; i < rows.non_negative; ++i) {
    WorkingRow r;
    r.g.assign(static_cast<std::size_t>(n), 0.0);
    r.g[static_cast<std::size_t>(i)] = -1.0;
    work.push_back(std::move(r));
  }
  for (Index i = e; i < m; ++i) work.push_back(row_of_a(i, i >= m - rows.greater ? -1.0 : 1.0));

  // Read here because *iterations is overwritten with the count of passes at the end.
  const Index limit = *iterations;
  double unused = 0.0;
  const int start = LPSimplex(x, c, rows, limit, true, tol, &unused, nullptr);
  if (start != kProgramSolved) return start;
  if (trace) {
    runtime::FormatOutput("Initial feasible solution x = \n");
    PrintValueRows(x, n);
  }
  auto slack = [&](const WorkingRow& r) { return r.h - Dot(r.g.data(), x, n); };
  // Inequalities that the starting point meets with equality, within tol, form the first working
  // set.
  for (WorkingRow& r : work)
    if (!r.equality) r.active = std::fabs(slack(r)) <= tol;

  std::vector<double> gradient(static_cast<std::size_t>(n)), z, rmat, d(static_cast<std::size_t>(n));
  std::vector<std::size_t> in_system;
  Index count = 0;
  int status = kProgramSolved;
  // The solver keeps R d = 0 only to its tolerance, so variables on an active bound are put back
  // to exactly 0 to stop drift building up.
  auto zero_active_bounds = [&] {
    for (const WorkingRow& r : work)
      if (r.active && r.source < 0)
        for (Index j = 0; j < n; ++j)
          if (r.g[static_cast<std::size_t>(j)] != 0.0) x[j] = 0.0;
  };
  for (;;) {
    if (count > limit) {
      status = kQuadraticLimit;
      break;
    }
    ++count;
    if (trace) {
      runtime::FormatOutput("Number of iterations = %d\n", static_cast<int>(count));
      runtime::FormatOutput("Objective function = %14.8lf\n", Objective(w, c, x, n));
      runtime::FormatOutput("x = \n");
      PrintValueRows(x, n);
    }
    for (Index i = 0; i < n; ++i) {
      double t = c[i];
      for (Index j = 0; j < n; ++j) t += w[static_cast<std::size_t>(i + j * n)] * x[j];
      gradient[static_cast<std::size_t>(i)] = t;
    }
    // The order built here fixes which multiplier belongs to which row: z[n + k] is that of
    // work[in_system[k]].
    in_system.clear();
    for (std::size_t k = 0; k < work.size(); ++k)
      if (work[k].equality) in_system.push_back(k);
    for (std::size_t k = 0; k < work.size(); ++k)
      if (work[k].active) in_system.push_back(k);
    const auto rcount = static_cast<Index>(in_system.size());
    rmat.assign(static_cast<std::size_t>(rcount * n), 0.0);
    for (Index k = 0; k < rcount; ++k)
      for (Index j = 0; j < n; ++j) rmat[static_cast<std::size_t>(k + j * rcount)] = work[in_system[static_cast<std::size_t>(k)]].g[static_cast<std::size_t>(j)];
    z.assign(static_cast<std::size_t>(n + rcount), 0.0);
    if (!QPConjugateGradient(w.data(), rmat.data(), gradient.data(), n, rcount, limit, tol, z.data())) {
      status = kProgramSingular;
      break;
    }
    std::copy(z.begin(), z.begin() + n, d.begin());
    // Infinity stands when no inequality is active, so the optimality tests below then pass.
    // Equalities are left out because their multipliers may have either sign.
    double smallest = std::numeric_limits<double>::infinity();
    std::size_t holder = work.size();
    for (Index k = 0; k < rcount; ++k) {
      const std::size_t row = in_system[static_cast<std::size_t>(k)];
      if (work[row].equality) continue;
      if (z[static_cast<std::size_t>(n + k)] < smallest) {
        smallest = z[static_cast<std::size_t>(n + k)];
        holder = row;
      }
    }
    const double step = std::sqrt(Dot(d.data(), d.data(), n)) / static_cast<double>(n);
    bool stop = false;
    if (step > tol) {
      // Ratio test: the full step is cut at the first inactive row it would cross. Only rows with
      // g'd > tol are approached; a slack of 0.5 with g'd = 2 limits v to 0.25.
      double v = 1.0;
      std::size_t blocking = work.size();
      for (std::size_t k = 0; k < work.size(); ++k) {
        if (work[k].equality || work[k].active) continue;
        const double gd = Dot(work[k].g.data(), d.data(), n);
        if (gd <= tol) continue;
        const double limit_here = slack(work[k]) / gd;
        if (limit_here < v) {
          v = limit_here;
          blocking = k;
        }
      }
      for (Index j = 0; j < n; ++j) x[j] += v * d[static_cast<std::size_t>(j)];
      zero_active_bounds();
      // After a full step x minimises over the working set, and the multipliers from this solve
      // already belong to the new point. If none is negative x is optimal; otherwise the row with
      // the most negative one is released.
      if (v >= 1.0 || blocking == work.size()) {
        if (smallest >= 0.0) stop = true;
        else work[holder].active = false;
      } else {
        // The step was cut short, so the multipliers don't describe this point; the blocking row
        // joins and the system is solved again.
        work[blocking].active = true;
      }
    } else if (smallest >= 0.0) {
      // No movement is left on this working set, so the multipliers alone decide.
      stop = true;
    } else {
      work[holder].active = false;
    }
    if (stop) break;
  }
  zero_active_bounds();
  *iterations = count;
  *minimum = Objective(w, c, x, n);
  // Only rows of A are reported, and bounds (source -1) are skipped. A row released after the last
  // solve, as can happen when the limit ends the loop, keeps 0, as do inactive rows.
  if (multipliers != nullptr) {
    std::fill(multipliers, multipliers + m, 0.0);
    for (Index k = 0; k < static_cast<Index>(in_system.size()) && static_cast<std::size_t>(n + k) < z.size(); ++k) {
      const WorkingRow& r = work[in_system[static_cast<std::size_t>(k)]];
      if (r.source >= 0 && (r.equality || r.active)) multipliers[r.source] = z[static_cast<std::size_t>(n + k)];
    }
  }
  return status;
}

}  // namespace quob::estimation
