// The normal distribution function, its tail, inverse and Mills ratio.
#include "numerics/normal_distribution.h"

#include <array>
#include <cmath>

#include "numerics/distribution_constants.h"
#include "numerics/find_root.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

// Rational approximations of erf(b) = b·N(c)/D(c) on 0 <= c = b² < 4, one row per unit of c:
// r0..r4 the numerator, r5..r8 the denominator beyond its leading 1.
constexpr std::array<std::array<double, 9>, 4> kErfRows = {{
    {1.128379167095505, 0.1467748274315713, 0.04138931677248204, 0.001524276413866016, 6.446735060792293e-05,
     0.4634091373807411, 0.09115003944230762, 0.009202810998465876, 0.0004136556475649603},
    {1.12837912669688, 0.1949125962696683, 0.0469980814601723, 0.003082508364992733, 7.651316154476071e-05,
     0.5060698780167828, 0.1103416852437253, 0.01271350476113128, 0.0006928192331778744},
    {1.128371635082972, 0.2981586595269047, 0.0602876790645683, 0.006914597650101938, 0.0001387059651150738,
     0.5975417132703849, 0.1526621642929055, 0.02100955049706933, 0.001505108228833368},
    {1.129704595038684, -1.51319489972272, -0.1593923058333961, -0.06401595848661756, -0.001273817615960935,
     -1.004064414692161, -0.581138858096514, -0.1216814234304269, -0.01485418261729646},
}};

// erfc(b) = d⁸ for b >= 2, d = (1 + s5·b + … + s8·b⁴)/(s0 + … + s4·b⁴); rows b < 2.6 and b >= 2.6.
constexpr std::array<std::array<double, 9>, 2> kErfcRows = {{
    {1.00084541432073, -0.2843923062891304, 0.1092108192926445, -0.01527772637419641, 0.002148934244216602,
     -0.422165311688229, 0.07366383700493244, -0.007019333235639463, 0.0003288077506867711},
    {1.001359061637748, -0.2494807113671172, 0.09184372393217913, -0.01146786063777893, 0.001511101856100138,
     -0.3856472903078299, 0.04915134772845926, -0.001814017076333239, -3.473349241860678e-05},
}};

// Eight-term rational approximation of erfc(b)·e^{b²}: numerator and denominator.
constexpr std::array<double, 8> kCodyP = {300.4592610201616,  451.9189537118729,  339.3208167343437,
                                          152.9892850469404,  43.162227222056735, 7.2117582508830935,
                                          0.564195517478974,  -1.368648573827167e-07};
constexpr std::array<double, 8> kCodyQ = {300.4592609569833,  790.9509253278981,  931.3540948506096,
                                          638.9802644656312,  277.58544474398764, 77.00015293522948,
                                          12.782727319629423, 1.0};

// Horner's rule on N coefficients, constant term first: for 1, 2, 3 at x = 2 it goes 3, 8, 17.
template <std::size_t N>
double Polynomial(const double* c, double x) {
  double value = c[N - 1];
  for (std::size_t j = N - 1; j-- > 0;) value = value * x + c[j];
  return value;
}

// erf(b) for c = b² < 4.
double ErfSmall(double b, double c) {
  // The cast truncates, so c = 2.7 reads row 2; c = 4 would read past the last row.
  const auto& r = kErfRows[static_cast<std::size_t>(c)];
  const double numerator = Polynomial<5>(r.data(), c);
  const double denominator = 1 + c * Polynomial<4>(r.data() + 5, c);
  return b * numerator / denominator;
}

// erfc(b) for b >= 2.
double ErfcLarge(double b) {
  const auto& s = kErfcRows[b < 2.6 ? 0 : 1];
  const double d = (1 + b * Polynomial<4>(s.data() + 5, b)) / Polynomial<5>(s.data(), b);
  // Three squarings give d⁸.
  const double d2 = d * d, d4 = d2 * d2;
  return d4 * d4;
}

// Half of erfc(b), which is the upper normal tail at b√2; c must be b².
double CodyTail(double b, double c) {
  return std::exp(-c) * Polynomial<8>(kCodyP.data(), b) / Polynomial<8>(kCodyQ.data(), b) / 2;
}

// Upper tail 1 − Φ(x) and its derivative −φ(x), for the inverse.
double UpperTail(double x, double* derivative, const void*) {
  double tail = 0;
  NormalCDF(x, &tail);
  *derivative = -kInvSqrt2Pi * std::exp(-x * x / 2);
  // NormalCDF gives the tail of |x|, so a negative x needs the complement: at x = −1, 1 − 0.1587 =
  // 0.8413.
  return x >= 0 ? tail : 1 - tail;
}

}  // namespace

// Sums the asymptotic series 1 − 1/y² + 3/y⁴ − … for large y = |x|; the tail and ratio returned
// belong to |x|, whatever the sign of x.
double NormalTail(double x, double* tail, double* ratio) {
  if (!IsValidValue(x)) {
    if (tail) *tail = MissingValue();
    if (ratio) *ratio = MissingValue();
    return MissingValue();
  }
  const double y = std::fabs(x);
  const double inv_y2 = 1 / (y * y);
  double sum = 1, term = 1, sign = 1;
  for (int k = 1; k <= 100; ++k) {
    const double next = term * (2 * k - 1) * inv_y2;
    // The series diverges in the end: terms shrink only while 2k − 1 < y², so summing past the
    // smallest one would lose accuracy. At y = 10 the terms are 0.01, 0.0003, 0.000015.
    if (next < 3e-12 || next > term) break;
    sign = -sign;
    sum += sign * next;
    term = next;
  }
  const double upper = sum * kInvSqrt2Pi / y * std::exp(-y * y / 2);
  if (tail) *tail = upper;
  // The upper tail is φ(y)·sum/y, so this is φ(y) over the tail, formed without either factor that
  // can underflow.
  if (ratio) *ratio = y / sum;
  return x >= 0 ? 1 - upper : upper;
}

double NormalCDF(double x, double* tail) {
  if (!IsValidValue(x)) {
    if (tail) *tail = MissingValue();
    return MissingValue();
  }
  if (std::fabs(x) > 5) return NormalTail(x, tail);
  // Φ(x) = (1 + erf(x/√2))/2, hence the change of variable; c < 4 below means |x| < 2√2, about
  // 2.83.
  const double b = std::fabs(x) * kInvSqrt2;
  const double c = b * b;
  // Complement of erf(b), computed directly where erf is near 1 so that Φ(x < 0) keeps its digits.
  double erf_value = 0, erfc_value = 0;
  if (c < 4) {
    erf_value = ErfSmall(b, c);
    erfc_value = 1 - erf_value;
  } else {
    erfc_value = ErfcLarge(b);
    erf_value = 1 - erfc_value;
  }
  // The tail is that of |x|. Beyond b = 0.47 (|x| about 0.66) it comes from a separate
  // approximation, so it need not match the returned value to the last digit.
  if (tail) *tail = b <= 0.47 ? erfc_value / 2 : CodyTail(b, c);
  return x >= 0 ? (1 + erf_value) / 2 : erfc_value / 2;
}

// Approximate |x| for a probability q, used only as a starting point; q and 1 − q give the same
// value, about 1.960 for 0.975 and 0.025.
double InverseNormalApprox(double q) {
  const double t = std::sqrt(-2 * std::log(std::fmin(q, 1 - q)));
  const double z =
      t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
  // Near q = ½ the approximation error could push z below zero.
  return std::fmax(z, 0.0);
}

double InverseNormal(double p) {
  // The lower bound also protects the start: for a target under about 5.5e-17, 1 − target rounds
  // to 1 and InverseNormalApprox would take the logarithm of 0.
  if (!IsValidValue(p) || p <= 1e-16 || p >= 1) return MissingValue();
  // Solve on the upper tail 1 − Φ(x) = min(p, 1 − p) so that small probabilities keep their digits.
  const double target = p < 0.5 ? p : 1 - p;
  const double start = InverseNormalApprox(1 - target);
  // For p close to ½ the root lies next to 0, so it is sought between two points on either side of
  // it.
  const double root = start < 1e-5 ? FindRoot(UpperTail, -1e-5, 1e-5, target, nullptr)
                                   : FindRootFrom(UpperTail, start, target, false, nullptr);
  // The root belongs to the upper tail: p = 0.975 and p = 0.025 both solve for 0.025 and return
  // 1.96 and −1.96.
  return p >= 0.5 ? root : -root;
}

double InverseZTest(double p) {
  if (!IsValidValue(p) || p <= 0 || p >= 1) return MissingValue();
  // Half of p goes in each tail: p = 0.05 gives −InverseNormal(0.025), about 1.96.
  return -InverseNormal(p / 2);
}

// λ = φ(x)/Φ(x) and its derivative −(λ + x)·λ; at x = 0 they are 0.798 and −0.637. The return
// value depends on the arguments: the derivative when dlambda is given, otherwise Φ(x).
double MillsRatio(double x, double* lambda, double* dlambda) {
  if (!IsValidValue(x)) {
    if (lambda) *lambda = MissingValue();
    if (dlambda) *dlambda = MissingValue();
    return MissingValue();
  }
  double ratio = 0, cdf = 0;
  if (x >= -5) {
    cdf = NormalCDF(x);
    ratio = kInvSqrt2Pi * std::exp(-x * x / 2) / cdf;
  } else {
    // For x < −5, Φ(x) is the upper tail of |x|, so the series ratio is λ itself. At x = −40 both
    // φ and Φ underflow to 0 and their quotient would be NaN.
    cdf = NormalTail(x, nullptr, &ratio);
  }
  const double derivative = -(ratio + x) * ratio;
  if (lambda) *lambda = ratio;
  if (dlambda) {
    *dlambda = derivative;
    return derivative;
  }
  return cdf;
}

}  // namespace quob::numerics
