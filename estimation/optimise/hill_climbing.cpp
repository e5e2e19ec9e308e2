// The hill-climbing iteration shared by BFGS and BHHH: direction d = H g, its check
// against the gradient, the line search, and the damped BFGS update of H.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/optimizer.h"
#include "numerics/cholesky.h"
#include "runtime/application_hooks.h"

namespace quob::estimation {
namespace {

// Turns the gradient and the packed inverse Hessian H into one accepted step, and updates H from
// successive gradients. HillClimbStep forms d = H g, lets DirectionCheck repair d and return the
// slope, runs the line search along x0 - step * d, then tests convergence; with Marquardt set,
// damped trial steps replace all of that. The diagnostic and near_convergence fields persist
// between iterations and decide how strictly the next direction is checked. BFGSUpdate needs the
// previous gradient and coefficients to have been saved before the step.
constexpr double kEps = 4.440892098500626e-16;  // 2^-51
constexpr int kAlphaCycleLength = 8;

// Shared by all optimizer records, so it carries over from one optimisation to the next until
// ChooseAlpha resets it or a caller does so through AlphaCycle.
int alpha_cycle = 0;

std::int64_t Diagonal(std::int64_t i) { return i * (i + 1) / 2 + i; }

// out := H v for the packed lower triangle H.
void PackedTimes(const double* h, const double* v, double* out, std::int64_t n) {
  std::fill_n(out, n, 0.0);
  for (std::int64_t i = 0; i < n; ++i) {
    const double* row = h + i * (i + 1) / 2;
    // Each off-diagonal element is stored once but stands for two, so it contributes to both
    // out[i] and out[j]; out must not overlap v.
    for (std::int64_t j = 0; j < i; ++j) {
      out[i] += row[j] * v[j];
      out[j] += row[j] * v[i];
    }
    out[i] += row[i] * v[i];
  }
}

// H := H + a u u'.
void RankOne(double* h, double a, const double* u, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    double* row = h + i * (i + 1) / 2;
    const double ai = a * u[i];
    for (std::int64_t j = 0; j <= i; ++j) row[j] += ai * u[j];
  }
}

double Dot(const double* a, const double* b, std::int64_t n) {
  double s = 0;
  for (std::int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

double ChooseAlpha(Optimizer& o) {
  const double base = o.settings.alpha;
  if (!(o.diagnostic >= 1.5 || o.near_convergence != 0)) {
    alpha_cycle = 0;
    return 0;
  }
  const int c = alpha_cycle;
  const int count = o.near_convergence;
  double alpha = 0;
  if (c == 1 || count == 1) alpha = base;
  else if (c == 3 || count == 2) alpha = std::min(100 * base, 0.001);
  else if (c == 5) alpha = base;
  else if (c == 7) alpha = std::min(1000 * base, 0.01);
  alpha_cycle = (c + 1) % kAlphaCycleLength;
  return alpha;
}

}  // namespace

int& AlphaCycle() { return alpha_cycle; }

double Optimizer::DirectionCheck(const double* g, Optimizer& o) {
  const std::int64_t n = o.n;
  double* h = o.inverse_hessian();
  double* d = o.d();
  double sss = 0, sgs = 0, ssd = 0;
  bool switched = false;
  double* s = o.HillVector(6);
  for (std::int64_t i = 0; i < n; ++i) {
    double& hii = h[Diagonal(i)];
    // d already contains the old negative term, so twice the new one is added to keep d = H g.
    // With hii = -3 and g = 2 the term was -6, and adding 12 makes it 6.
    if (hii < 0) {
      hii = -hii;
      d[i] += 2 * hii * g[i];
      o.trace_flags |= kTraceSignsSwitched;
      switched = true;
    }
    s[i] = hii * g[i];
    sss += s[i] * s[i];
    sgs += s[i] * g[i];
    ssd += s[i] * d[i];
  }
  // This is g'Dg with D the diagonal of H, the scaled gradient norm that ConvergenceTest later
  // compares with 1.
  o.gradient_norm = sgs;
  const double gd = Dot(g, d, n), gg = Dot(g, g, n), dd = Dot(d, d, n);
  double alpha = ChooseAlpha(o);
  // After a tiny step with a gradient still large, more accurate derivatives are tried first; once
  // the order is already above 1, the angle limit is raised instead.
  if (o.small_step && 2.0 * static_cast<double>(n) < sgs) {
    if (o.settings.derivative_order == 1) o.settings.derivative_order = 2;
    else alpha = o.settings.alpha;
  }
  o.alpha_used = alpha;
  // Old trouble fades by 0.6 per iteration, so only repeated additions keep the measure high.
  o.diagnostic *= 0.6;
  const double norms = std::sqrt(dd * gg);
  // A zero g or d leaves no angle to measure; the slope of 0 makes HillClimbStep skip the line
  // search, which would divide by it.
  if (norms <= kEps * std::fabs(gd)) {
    o.cosine = 0;
    return 0;
  }
  const double cosine = gd / norms;
  o.cosine = cosine;
  if (cosine >= alpha) return gd;
  if (cosine < 0 || switched) o.diagnostic += 1;
  if (cosine < 0) alpha = std::max(alpha, 0.05);
  o.trace_flags |= kTraceDirectionAdjusted;
  // Looks for t such that d + t s has a squared cosine with g of alpha squared. Writing out (gd +
  // t sgs)^2 = k |d + t s|^2 gives the quadratic in t below, and the smaller usable root changes d
  // least.
  const double k = alpha * alpha * gg;
  const double a = sgs * sgs - k * sss;
  const double b = 2 * (gd * sgs - k * ssd);
  const double c = gd * gd - k * dd;
  const double disc = b * b - 4 * a * c;
  if (disc >= 0 && a != 0) {
    const double t1 = (std::sqrt(disc) - b) / (2 * a);
    const double t2 = (-b - std::sqrt(disc)) / (2 * a);
    double t = -1;
    if (t1 > 0 && t1 < t2) t = t1;
    else if (t2 >= 0) t = t2;
    else if (t1 >= 0) t = t1;
    if (t >= 0) {
      for (std::int64_t i = 0; i < n; ++i) d[i] += t * s[i];
      return gd + t * sgs;
    }
  }
  // With no usable root, g itself is mixed in until the cosine equals alpha. For d = (0,1), g =
  // (1,0) and alpha = 0.6, m is 0.6 / 0.8 = 0.75, and (0.75,1) has cosine 0.75 / 1.25 = 0.6.
  if (cosine > -0.9) {
    const double m = (alpha * std::sqrt((1 - cosine * cosine) / (1 - alpha * alpha)) - cosine) * std::sqrt(dd / gg);
    for (std::int64_t i = 0; i < n; ++i) d[i] += m * g[i];
    return gd + m * gg;
  }
  // d points almost straight against g, so reversing it gives a good direction with a positive
  // slope.
  for (std::int64_t i = 0; i < n; ++i) d[i] = -d[i];
  return -gd;
}

void Optimizer::MarquardtHillClimbStep(double& value, LineFunction objective, Optimizer& o, void* context) {
  const std::int64_t n = o.n, packed = o.PackedSize();
  double* H = o.inverse_hessian();
  double* m = o.second_packed();
  std::copy_n(H, packed, m);
  // m becomes the Hessian itself, kept undamped so that each trial can add its own damping to a
  // fresh copy.
  numerics::CholeskyFactor(m, n, numerics::kCholeskyInverse);
  std::copy_n(o.x(), n, o.x0());
  const double factor = o.settings.marquardt_factor;
  // Starts one factor below the damping last used, so success relaxes it. With a scale of 1 and a
  // factor of 10 the trials use 0.1, 1, 10 and so on.
  double damping = o.distance_scale / factor;
  double trial = value;
  o.subiteration_count = 1;
  while (o.subiteration_count <= o.settings.subiterations) {
    std::copy_n(m, packed, H);
    for (std::int64_t i = 0; i < n; ++i) H[Diagonal(i)] += damping * m[Diagonal(i)];
    numerics::CholeskyFactor(H, n, numerics::kCholeskyInverse);
    PackedTimes(H, o.g(), o.dx(), n);
    for (std::int64_t i = 0; i < n; ++i) o.x()[i] = o.x0()[i] - o.dx()[i];
    trial = objective(o.x(), context);
    if (trial < value) break;
    ++o.subiteration_count;
    damping *= factor;
  }
  double c = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    o.dx()[i] = o.x0()[i] - o.x()[i];
    const double xi = o.x()[i];
    c = std::max(c, std::fabs(xi) >= 1 ? std::fabs(o.dx()[i] / xi) : std::fabs(o.dx()[i]));
  }
  o.distance_scale = o.step.previous_step = damping;
  o.final_criterion = c;
  o.status = c <= o.settings.criterion ? 1 : 0;
  o.step.best_value = value = trial;
}

void Optimizer::HillClimbStep(double& value, LineFunction objective, Optimizer& o, void* context) {
  runtime::PumpMessages(1);
  if (o.settings.marquardt) {
    MarquardtHillClimbStep(value, objective, o, context);
    return;
  }
  const std::int64_t n = o.n;
  o.trace_flags &= ~(kTraceSignsSwitched | kTraceDirectionAdjusted);
  std::copy_n(o.x(), n, o.x0());
  // Must be read before DirectionCheck, which overwrites gradient_norm.
  const double previous_norm = o.gradient_norm;
  PackedTimes(o.inverse_hessian(), o.g(), o.d(), n);
  o.slope = DirectionCheck(o.g(), o);
  if (o.half_gradient) o.slope *= 2;
  if (o.gradient_norm > 0.9 * previous_norm && previous_norm > 0) o.diagnostic += 0.7;
  if (o.slope != 0) {
    const bool exact = o.settings.exact_line_search != 0 || o.near_convergence > 0;
    LineSearch(o, value, objective, context, exact, 1e-4);
  } else {
    // Leaves best_step at 0, so x returns to x0 and the convergence test sees no change.
    ResetStepControl(o, value, 0);
    o.subiteration_count = 0;
  }
  const double step = o.step.best_step;
  o.step.previous_step = o.distance_scale = step;
  // The two additions accumulate: a step of 0.1 adds 0.3, one of 1e-5 adds 0.6.
  if (step < 0.25) o.diagnostic += 0.3;
  if (step < 1e-4) o.diagnostic += 0.3;
  o.small_step = step < 0.01;
  for (std::int64_t i = 0; i < n; ++i) {
    o.dx()[i] = step * o.d()[i];
    o.x()[i] = o.x0()[i] - o.dx()[i];
  }
  ConvergenceTest(o);
  value = o.step.best_value;
}

void Optimizer::BFGSUpdate(Optimizer& o) {
  const std::int64_t n = o.n;
  o.trace_flags = 0;
  double* y = o.old_gradient();
  double* s = o.old_coefficients();
  const double* g = o.g();
  const double* x_new = o.new_coefficients();
  for (std::int64_t i = 0; i < n; ++i) {
    // The saved arrays are overwritten with the differences y and s, so the caller must store
    // fresh values before the next update.
    y[i] = g[i] - y[i];
    s[i] = x_new[i] - s[i];
  }
  double* h = o.HillVector(6);
  double* u = o.HillVector(7);
  double* v = o.HillVector(8);
  double* H = o.inverse_hessian();
  PackedTimes(H, y, h, n);
  const double sy = Dot(s, y, n);
  const double yhy = Dot(h, y, n);
  // Without positive curvature of H along y the update would divide by zero or flip signs, so H
  // stays as it is; the negated test also catches NaN.
  if (!(yhy > 0)) return;
  ++o.bfgs_updates;
  std::copy_n(s, n, u);
  double c = sy;
  const double theta = o.settings.theta;
  // Blends s with H y so that u'y equals theta * yhy and stays positive for a positive theta. With
  // theta = 0.2 and r = -1, phi is 1.2 / 2 = 0.6, and 0.4 * -1 + 0.6 = 0.2.
  if (sy / yhy < theta) {
    const double r = sy / yhy;
    const double phi = (theta - r) / (1 - r);
    for (std::int64_t i = 0; i < n; ++i) u[i] = (1 - phi) * s[i] + phi * h[i];
    c = theta * yhy;
    o.trace_flags |= kTraceUpdateAdjusted;
  }
  if (c > 0) RankOne(H, 1 / c, u, n);
  RankOne(H, -1 / yhy, h, n);
  if (c > 0) {
    // v is orthogonal to y, so this term leaves the new H y equal to u, as the secant condition
    // requires.
    for (std::int64_t i = 0; i < n; ++i) v[i] = u[i] / c - h[i] / yhy;
    RankOne(H, yhy, v, n);
  }
}

}  // namespace quob::estimation
