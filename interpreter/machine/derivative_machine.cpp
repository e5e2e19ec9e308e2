// The derivative expression machine: the expression machine's loop over a
// subset of the opcodes, carrying one gradient row beside every stack slot and
// applying the chain rule with the analytic partial derivatives of each
// operator and function.
#include "interpreter/machine/derivative_machine.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/machine/machine_internal.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/distributions.h"
#include "numerics/multivariate_densities.h"
#include "numerics/normal_distribution.h"
#include "numerics/special_functions.h"
#include "numerics/vector_kernels.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

// The storage belongs to the caller of SetDerivativeRows. Rows are counted from the base of the
// running evaluation, so a second evaluation started inside another would write over the same
// rows.
DerivativeRows derivative_rows;  // the single process-wide instance

using language::MATRIX;
using language::SERIES;

// Half of ln 2, then 2 / sqrt(2π), then sqrt(2π).
constexpr double kLn2Half = 0.34657359027997264;
constexpr double kTwoOverRootTwoPi = 0.7978845608028654;
constexpr double kRootTwoPi = 2.5066282746310007;
constexpr int kNullAddress = 615;
constexpr int kNullTarget = 613;

// How the machine treats a key it hands to a body.
enum class Chain : std::int8_t {
  // The row beside such a result keeps whatever it held; opcodes 35 and 588 clear it when an
  // INTEGER becomes REAL.
  kNone,     // INTEGER results or the lag operator: rows are not touched
  kZero,     // REAL or INTEGER results whose derivative is taken as zero
  kPartials  // REAL results: chain rule with the partials of Partials()
};
// The arity is the number of stack slots the key consumes. It may not exceed 3, the length of the
// operand and partial arrays in ApplyKey.
struct KeyRule {
  int key;
  std::int8_t arity;
  Chain chain;
};

// A key added here with kPartials also needs its own case in Partials or OneOperandPartial.
// Without one it falls through to the last default and silently gets the derivative meant for key
// 194.
constexpr KeyRule kRules[] = {
    // INTEGER arithmetic, comparisons and logic; the lag operator; dates.
    {467, 2, Chain::kNone}, {482, 2, Chain::kNone}, {493, 2, Chain::kNone}, {61, 2, Chain::kNone},
    {506, 2, Chain::kNone}, {542, 1, Chain::kNone}, {546, 2, Chain::kNone}, {555, 2, Chain::kNone},
    {559, 2, Chain::kNone}, {562, 2, Chain::kNone}, {566, 2, Chain::kNone}, {570, 2, Chain::kNone},
    {573, 2, Chain::kNone}, {575, 1, Chain::kNone}, {577, 2, Chain::kNone}, {579, 2, Chain::kNone},
    {545, 1, Chain::kNone}, {551, 2, Chain::kZero}, {66, 2, Chain::kZero},  {585, 2, Chain::kZero},
    {584, 3, Chain::kZero},
    // REAL comparisons and logic.
    {547, 2, Chain::kZero}, {556, 2, Chain::kZero}, {560, 2, Chain::kZero}, {563, 2, Chain::kZero},
    {567, 2, Chain::kZero}, {571, 2, Chain::kZero}, {574, 2, Chain::kZero}, {576, 1, Chain::kZero},
    {578, 2, Chain::kZero}, {580, 2, Chain::kZero},
    // REAL arithmetic.
    {468, 2, Chain::kPartials}, {483, 2, Chain::kPartials}, {494, 2, Chain::kPartials},
    {507, 2, Chain::kPartials}, {552, 2, Chain::kPartials}, {543, 1, Chain::kPartials},
    // Functions of one operand.
    {38, 1, Chain::kPartials}, {40, 1, Chain::kPartials}, {42, 1, Chain::kPartials}, {49, 1, Chain::kPartials},
    {50, 1, Chain::kPartials}, {51, 1, Chain::kPartials}, {52, 1, Chain::kPartials}, {53, 1, Chain::kPartials},
    {54, 1, Chain::kPartials}, {55, 1, Chain::kPartials}, {56, 1, Chain::kPartials}, {57, 1, Chain::kPartials},
    {43, 1, Chain::kPartials}, {44, 1, Chain::kPartials}, {45, 1, Chain::kPartials}, {46, 1, Chain::kPartials},
    {110, 1, Chain::kPartials}, {117, 1, Chain::kPartials}, {119, 1, Chain::kPartials},
    {146, 1, Chain::kPartials}, {150, 1, Chain::kPartials}, {151, 1, Chain::kPartials},
    {152, 1, Chain::kPartials}, {153, 1, Chain::kPartials}, {154, 1, Chain::kPartials},
    {194, 1, Chain::kPartials},
    // Functions of several operands.
    {99, 2, Chain::kZero},       {100, 2, Chain::kZero},      {107, 3, Chain::kPartials},
    {108, 3, Chain::kPartials},  {109, 2, Chain::kPartials},  {112, 2, Chain::kPartials},
    {118, 2, Chain::kPartials},  {122, 2, Chain::kPartials},  {125, 3, Chain::kPartials},
    {128, 2, Chain::kPartials},  {129, 2, Chain::kPartials},  {133, 2, Chain::kPartials},
    {134, 3, Chain::kZero},      {135, 2, Chain::kPartials},  {136, 3, Chain::kZero},
    {137, 2, Chain::kPartials},  {140, 2, Chain::kPartials},  {156, 2, Chain::kPartials},
    {159, 2, Chain::kPartials},  {160, 3, Chain::kPartials},  {164, 3, Chain::kPartials},
    {165, 3, Chain::kPartials},
};

// Must stay above every key in kRules and agree with the 620 tested in Unsupported and ExecuteOp.
constexpr int kKeyLimit = 620;

// Position + 1 of each key's rule in kRules (0: the machine does not know the key).
constexpr std::array<std::uint8_t, kKeyLimit> kRuleIndex = [] {
  std::array<std::uint8_t, kKeyLimit> index{};
  for (std::size_t i = 0; i < std::size(kRules); ++i) index[static_cast<std::size_t>(kRules[i].key)] = static_cast<std::uint8_t>(i + 1);
  return index;
}();
static_assert(std::size(kRules) < 255, "rule positions fit a byte");

// Returns null for a key outside the table as well as for one without a rule; ApplyKey reports
// both as unsupported.
const KeyRule* RuleOf(int key) {
  const int at = key >= 0 && key < kKeyLimit ? kRuleIndex[static_cast<std::size_t>(key)] : 0;
  return at ? &kRules[at - 1] : nullptr;
}

// The standard normal density, despite a name often used for the cumulative function, which here
// is numerics::NormalCDF.
inline double Phi(double x) { return std::exp(-0.5 * x * x) / kRootTwoPi; }
inline bool Missing(double x) { return !runtime::IsValidValue(x); }

// Keys whose value this machine computes itself rather than through the body.
double OwnValue(int key, const double* x) {
  const double na = runtime::MissingValue();
  switch (key) {
    case 507: return x[0] / x[1];
    case 552: return std::pow(x[0], x[1]);
    case 107:
    case 108: {
      if (Missing(x[0]) || Missing(x[1]) || Missing(x[2])) return na;
      // The two keys are inverses in their first operand. With x = (100, 0.1, 2), d is 1 - 1 /
      // 1.21 = 0.17355 and key 107 gives 173.55; key 108 turns 173.55 back into 100.
      const double d = 1 - std::pow(1 + x[1], -x[2]);
      return key == 107 ? x[0] * d / x[1] : x[0] * x[1] / d;
    }
    default: {  // 125: the univariate t log density with variance x[0] at x[1], ν = x[2]
      if (Missing(x[0]) || Missing(x[1]) || Missing(x[2])) return na;
      // The density function takes the variance through a non-const pointer, so it gets a copy and
      // x stays intact for the partials computed afterwards.
      double s = x[0];
      const double u = x[1];
      return numerics::LogTDensity(&s, &u, 1, x[2]);
    }
  }
}
bool HasOwnValue(int key) { return key == 507 || key == 552 || key == 107 || key == 108 || key == 125; }

// Partials of the univariate t log density with respect to the variance, the value and ν.
void LogTPartials(const double* x, double* p) {
  const double s = x[0], u = x[1], nu = x[2];
  const double g = (nu - 2) / nu, dg = 2 / (nu * nu);
  const double q = u * u / (s * g) + nu;
  p[0] = -0.5 / s + (nu + 1) * u * u / (2 * s * s * g * q);
  p[1] = -(nu + 1) * u / (s * g * q);
  const double dq = 1 - u * u * dg / (s * g * g);
  p[2] = 0.5 * numerics::Digamma((nu + 1) / 2) - 0.5 * numerics::Digamma(nu / 2) + 0.5 * std::log(nu) + 0.5 -
         0.5 * dg / g - 0.5 * std::log(q) - (nu + 1) / 2 * dq / q;
}

// Receives the operand a and the value v already computed for it, so partials that contain the
// function itself can reuse v.
void OneOperandPartial(int key, double a, double v, double* p) {
  using numerics::Digamma;
  switch (key) {
    case 543: *p = -1; return;
    case 38: *p = std::cos(a); return;
    case 40: *p = -std::sin(a); return;
    case 42: *p = 1 / (std::cos(a) * std::cos(a)); return;
    case 49: *p = -1 / (std::sin(a) * std::sin(a)); return;
    case 50: *p = std::tan(a) / std::cos(a); return;
    case 51: *p = -std::cos(a) / (std::sin(a) * std::sin(a)); return;
    case 52: *p = -1 / std::sqrt(1 - a * a); return;
    case 53: *p = 1 / std::sqrt(1 - a * a); return;
    case 54: *p = 1 / (1 + a * a); return;
    case 55: *p = std::sinh(a); return;
    case 56: *p = std::cosh(a); return;
    case 57: *p = 1 / (std::cosh(a) * std::cosh(a)); return;
    case 43: *p = 1 / a; return;
    case 44: *p = std::exp(a); return;
    // At exactly 0 the slope from the left, -1, is used.
    case 45: *p = a <= 0 ? -1 : 1; return;
    case 46: *p = 0.5 / std::sqrt(a); return;
    case 110: *p = -a * Phi(a); return;
    case 117: *p = Phi(a); return;
    // The slope is minus twice the normal density for positive a and plus twice for negative a,
    // with 0 chosen at the kink.
    case 119: *p = a > 0 ? -kTwoOverRootTwoPi * std::exp(-a * a / 2) : a < 0 ? kTwoOverRootTwoPi * std::exp(-a * a / 2) : 0;
      return;
    // An inverse function: the slope is one over the normal density at the result v, not at the
    // operand. For v = 0 it is 2.5066.
    case 146: *p = kRootTwoPi * std::exp(v * v / 2); return;
    case 150:
    case 151: {
      double lambda = 0, dlambda = 0;
      // Fills λ and its derivative together. The second branch below is the derivative of -λ(λ +
      // a) by the product rule.
      numerics::MillsRatio(a, &lambda, &dlambda);
      *p = key == 150 ? dlambda : -2 * lambda * dlambda - a * dlambda - lambda;
      return;
    }
    // The derivative of a gamma function written as its value times the digamma function, which
    // avoids evaluating it again.
    case 152: *p = v * Digamma(a); return;
    case 153: *p = Digamma(a); return;
    case 154: *p = numerics::Trigamma(a); return;
    // The same rule for Γ(a + 1). Any key without a case above also ends here.
    default: *p = v * Digamma(a + 1); return;  // 194
  }
}

// Writes one partial per operand into p, with v the value of the key at x. Several cases
// differentiate the logarithm of the function and multiply by v.
void Partials(int key, const double* x, double v, double* p) {
  using numerics::Digamma;
  using numerics::LogGamma;
  // All three are read whatever the arity; ApplyKey pads x with zeros, so missing operands are
  // defined.
  const double a = x[0], b = x[1], c = x[2];
  switch (key) {
    case 468: p[0] = 1, p[1] = 1; return;
    case 483: p[0] = 1, p[1] = -1; return;
    case 494: p[0] = b, p[1] = a; return;
    case 507: p[0] = 1 / b, p[1] = -a / (b * b); return;
    case 552:
      // The zero cases avoid dividing by a zero base and taking the logarithm of a base that is
      // not positive. For a = 2 and b = 3, v is 8 and the partials are 12 and 8 ln 2 = 5.545.
      p[0] = a == 0 ? 0 : b * v / a;
      p[1] = a <= 0 ? 0 : v * std::log(a);
      return;
    case 107: {
      // With x = (100, 0.1, 2), w is 0.82645 and the first partial is 1.7355, the value per unit
      // of the first operand.
      const double w = std::pow(1 + b, -c);
      p[0] = (1 - w) / b, p[1] = (a * c * std::pow(1 + b, -c - 1) - v) / b, p[2] = a * std::log(1 + b) * w / b;
      return;
    }
    case 108: {
      const double w = std::pow(1 + b, -c), d = 1 - w;
      p[0] = b / d, p[1] = (1 - c * b * w / ((1 + b) * d)) * a / d, p[2] = v * w / (w - 1) * std::log(1 + b);
      return;
    }
    // These are the partials of (a^b - 1) / b, where the second reuses v.
    case 109: p[0] = b == 1 ? 1 : std::pow(a, b - 1), p[1] = (std::pow(a, b) * std::log(a) - v) / b; return;
    case 112: p[0] = -1 / (2 * a) + b * b / (2 * a * a), p[1] = -b / a; return;
    case 118: {
      // The chain goes through z = b / sqrt(a): r is the slope of the log of the normal CDF at z,
      // and the partial of z by a is -z / (2a).
      const double z = b / std::sqrt(a), r = Phi(z) / numerics::NormalCDF(z);
      p[0] = -r * z / (2 * a), p[1] = r / std::sqrt(a);
      return;
    }
    case 122:
      p[0] = -(b + 1) * a * v / (b + a * a);
      p[1] = (0.5 * Digamma((b + 1) / 2) - 0.5 * Digamma(b / 2) - 1 / (2 * b) - 0.5 * std::log(1 + a * a / b) +
              (b + 1) * a * a / (2 * b * (b + a * a))) * v;
      return;
    case 125: LogTPartials(x, p); return;
    // The second operand is treated as a constant: its partial is 0, so a parameter that enters
    // there adds nothing to the gradient. The same holds for the trailing operands of 129, 133,
    // 137, 140, 156 and 160.
    case 128: p[0] = a > 0 ? -2 * numerics::TDensity(a, b) : a < 0 ? 2 * numerics::TDensity(a, b) : 0, p[1] = 0; return;
    // An inverse tail function, so the density is taken at the result v.
    case 129: p[0] = -0.5 / numerics::TDensity(v, b), p[1] = 0; return;
    // The density is assembled as a logarithm and exponentiated once, so that large powers and
    // gamma functions cancel before they can overflow. For a = b = 2 the partial is -0.5 / e =
    // -0.1839.
    case 133: p[0] = -0.5 * std::exp((b / 2 - 1) * std::log(a / 2) - LogGamma(b / 2) - a / 2), p[1] = 0; return;
    case 135:
      p[0] = ((b / 2 - 1) / a - 0.5) * v;
      p[1] = (0.5 * std::log(a) - 0.5 * Digamma(b / 2) - kLn2Half) * v;
      return;
    case 137: p[0] = -1 / numerics::ChiSquareDensity(v, b), p[1] = 0; return;
    case 140: p[0] = -std::exp(b * std::log(a) - LogGamma(b + 1) - a), p[1] = 0; return;
    case 156: p[0] = std::exp((b - 1) * std::log(a) - LogGamma(b) - a), p[1] = 0; return;
    case 159: p[0] = Digamma(a) - Digamma(a + b), p[1] = Digamma(b) - Digamma(a + b); return;
    case 160:
      // Also formed in logarithms, for the same reason; log(a) and log(1 - a) need a strictly
      // between 0 and 1.
      p[0] = std::exp((b - 1) * std::log(a) + (c - 1) * std::log(1 - a) - LogGamma(b) - LogGamma(c) + LogGamma(b + c));
      p[1] = p[2] = 0;
      return;
    case 164:
    case 165: {
      // The two keys share their formulas: 165 is the logarithm of 164, so the partials for 164
      // carry the extra factor v.
      const double scale = key == 164 ? v : 1;
      p[0] = (Digamma(a + b) - Digamma(a + 1) + std::log(1 - c)) * scale;
      p[1] = (Digamma(a + b) - Digamma(b) + std::log(c)) * scale;
      p[2] = (b / c - a / (1 - c)) * scale;
      return;
    }
    default: OneOperandPartial(key, a, v, p); return;
  }
}

// One evaluation's bookkeeping.
struct Evaluation {
  // The stack top before the evaluation began; slot base + 1 is the first one that belongs to it.
  int base;
  // The n addresses to differentiate by; n is also the length of a row.
  const void* const* parameters;
  std::int64_t n;
};

double* RowOfSlot(const Evaluation& ev, int slot) {
  // Slot base + 1 owns row 0. With base 4 and n = 3, slot 6 starts at element 3. Nothing is
  // checked against the size of the storage, which must have a row for the deepest slot the
  // expression reaches.
  return derivative_rows.storage + static_cast<std::int64_t>(slot - ev.base - 1) * ev.n;
}

// Has to run after each change of the stack top and before current_row is used, or the gradient
// lands beside the wrong slot. With the stack at its base, row_index is -1 and current_row points
// at row 0.
void SyncRows(const Evaluation& ev) {
  derivative_rows.row_index = EvalStackTop() - ev.base - 1;
  derivative_rows.current_row =
      derivative_rows.storage + (derivative_rows.row_index > 0 ? derivative_rows.row_index : 0) * ev.n;
}

void FillRow(double* row, std::int64_t n, double x) {
  for (std::int64_t i = 0; i < n; ++i) row[i] = x;
}

// The row of the new slot still holds old numbers. Callers that push a REAL or INTEGER constant
// clear it; references leave it, as reading through them fills it.
EvalSlot* Push(const Evaluation& ev, std::int64_t type) {
  EvalSlot* s = EvalStackPush();
  s->type = type;
  SyncRows(ev);
  return s;
}

inline std::int64_t NextWord() { return *ProgramCounter()++; }

double RealOf(const EvalSlot& s) {
  return s.type == language::kTypeInteger ? static_cast<double>(s.integer) : s.real;
}

// Opcode 609 (and the end of 399): a REAL through the reference with its unit row.
void ReadReal(const Evaluation& ev, EvalSlot* s) {
  // Taken out before the slot is written, as the value may overlay the address.
  const void* p = s->address;
  s->type = language::kTypeReal;
  s->real = p ? *static_cast<const double*>(p) : runtime::MissingValue();
  double* row = derivative_rows.current_row;
  // Parameters are recognised by address, not by value. A read of the third of three parameters
  // gives the row 0, 0, 1; any other variable gives zeros and so counts as a constant.
  for (std::int64_t i = 0; i < ev.n; ++i) row[i] = p != nullptr && p == ev.parameters[i] ? 1.0 : 0.0;
}

void ElementAddress(std::int32_t op) {
  const int pops = op == 613 ? 1 : 2;
  // The subscripts stay readable just above the lowered top as s[1] and s[2], as long as nothing
  // is pushed in between. The array's slot then becomes the element reference.
  EvalSlot* s = EvalStackPopN(pops);
  auto* m = static_cast<MATRIX*>(s->address);
  if (m == nullptr) xb::Fail(kNullAddress, 0L, 0L);
  const std::int64_t i = s[1].integer, j = pops == 2 ? s[2].integer : 0;
  void* address = op == 613   ? MATRIX::VectorElementAddress(m, i)
                  : op == 614 ? MATRIX::RectElementAddress(m, i, j)
                              : MATRIX::SymmetricElementAddress(m, i, j);
  s->type = m->ElementType();
  s->address = address;
}

void SeriesEntryAddress() {
  EvalSlot* s = EvalStackPop();
  auto* series = static_cast<SERIES*>(s->address);
  // A missing series gives a null reference rather than an error; reading it later yields a
  // missing value.
  s->address = series ? SERIES::EntryAddress(series, s[1].integer) : nullptr;
  s->type = language::kTypeReal;
}

void SeriesEntryByNumber(const Evaluation& ev) {
  EvalSlot* s = EvalStackPop();
  // Needed before ReadReal at the end, which writes its unit row to current_row.
  SyncRows(ev);
  MachineState& m = GetMachineState();
  const bool confined = m.panel_confined;
  // The confinement is lifted while the series and its entry are looked up, and the former setting
  // is put back before the value is read.
  m.panel_confined = false;
  SERIES* series = language::GetSeriesByNumber(s->integer);
  // A pointer of -1 is treated like null: neither is dereferenced, and the entry reads as missing.
  const bool usable = series != nullptr && reinterpret_cast<std::intptr_t>(series) != -1;
  s->address = usable ? SERIES::EntryAddress(series, s[1].integer) : nullptr;
  m.panel_confined = confined;
  ReadReal(ev, s);
}

// Opcodes 517 and 518: (target reference, value) -> the value, stored through the reference.
void Assign(const Evaluation& ev, std::int32_t op) {
  // After the pop the target is on top, and the value is still intact in the slot above it.
  EvalSlot* target = EvalStackPop();
  if (target->address == nullptr) xb::Fail(kNullTarget, "assignment through a reference to no element");
  EvalSlot* value = target + 1;
  void* address = target->address;
  if (op == 517)
    *static_cast<std::int64_t*>(address) = value->integer;
  else
    *static_cast<double*>(address) = value->real;
  target->type = op == 517 ? language::kTypeInteger : language::kTypeReal;
  // Moves all 64 bits through the integer member for REAL values too, which relies on integer and
  // real sharing storage in the slot.
  target->integer = value->integer;
  SyncRows(ev);
  if (op == 518) {
    // The gradient follows the value down one slot. INTEGER assignments skip this, as their rows
    // carry no derivative.
    const double* from = RowOfSlot(ev, EvalStackTop() + 1);
    double* to = derivative_rows.current_row;
    for (std::int64_t i = 0; i < ev.n; ++i) to[i] = from[i];
  }
}

// Opcode 18: (..., A, B) -> (..., A, A, B), rows moved the same way.
void DuplicateUnder(const Evaluation& ev) {
  // B is copied out before the push and then placed on the new top; A is copied into the slot B
  // had.
  const EvalSlot b = *CurrentSlot();
  EvalSlot* s = EvalStackPush();
  *s = b;
  s[-1] = s[-2];
  SyncRows(ev);
  const int top = EvalStackTop();
  double* rb = RowOfSlot(ev, top);
  double* ra = RowOfSlot(ev, top - 1);
  const double* src = RowOfSlot(ev, top - 2);
  // The order within each step matters: B's number must leave ra for rb before A's number
  // overwrites it.
  for (std::int64_t i = 0; i < ev.n; ++i) rb[i] = ra[i], ra[i] = src[i];
}

std::int64_t Fix(double x) {
  // A missing value becomes 0, and this test must come first because NaN would fail the range test
  // below.
  if (!runtime::IsValidValue(x)) return 0;
  // The upper bound is 2^63, itself too large for the integer type and therefore excluded. Values
  // inside the range are cut towards zero: -2.7 gives -2.
  if (!(x >= -9.2233720368547758e18 && x < 9.2233720368547758e18)) runtime::ReportError(4102, x);
  return static_cast<std::int64_t>(x);
}

[[noreturn]] void Unsupported(std::int32_t op) {
  xb::Fail(kDerivativeOpcodeError, op >= 37 && op < 620 ? xb::NameOfKey(op) : "internal code", static_cast<long>(op));
}

// An operator or function: its value (by its body or here) and the chain rule on its rows.
void ApplyKey(const Evaluation& ev, std::int32_t op) {
  // Works in a fixed order: save the operands, compute the value, move to the row of the result,
  // then combine the operand rows in place.
  const KeyRule* rule = RuleOf(op);
  if (rule == nullptr) Unsupported(op);
  // The slot of the first operand, which also receives the result: with the top at 9 and three
  // operands it is 7.
  const int first = EvalStackTop() - (rule->arity - 1);
  double x[3] = {0, 0, 0};
  bool any_missing = false;
  // The operands are saved now because the result overwrites the first of them, and the partials
  // are taken at the original values.
  for (int k = 0; k < rule->arity; ++k) {
    x[k] = RealOf(*EvalStackSlot(first + k));
    any_missing = any_missing || Missing(x[k]);
  }
  if (rule->chain == Chain::kPartials && HasOwnValue(op)) {
    // Lowering the top drops the other operands, as a built-in body does for the remaining keys.
    EvalSlot* s = EvalStackSetTop(first);
    s->type = language::kTypeReal;
    s->real = OwnValue(op, x);
  } else {
    CallBuiltinBody(op);
  }
  SyncRows(ev);
  double* row = derivative_rows.current_row;
  if (rule->chain == Chain::kZero) FillRow(row, ev.n, 0.0);
  if (rule->chain != Chain::kPartials) return;
  const double v = CurrentSlot()->real;
  // A missing operand or value makes the whole row NaN, so the gap shows in the gradient rather
  // than passing for a zero slope.
  if (any_missing || Missing(v)) {
    FillRow(row, ev.n, std::numeric_limits<double>::quiet_NaN());
    return;
  }
  double p[3] = {0, 0, 0};
  Partials(op, x, v, p);
  if (rule->arity == 1) {
    numerics::VectorScale(row, ev.n, p[0]);
    return;
  }
  // These rows lie above the lowered top and still hold the gradients of the second and third
  // operands, since just the current row has been selected for writing.
  const double* r2 = RowOfSlot(ev, first + 1);
  const double* r3 = rule->arity == 3 ? RowOfSlot(ev, first + 2) : nullptr;
  // The first operand's row doubles as the result row, so each column is read and replaced in one
  // step. For 3 times 4 with rows (1, 0) and (0, 1), the partials 4 and 3 give the row (4, 3).
  for (std::int64_t i = 0; i < ev.n; ++i) row[i] = p[0] * row[i] + p[1] * r2[i] + (r3 ? p[2] * r3[i] : 0.0);
}

void ExecuteOp(const Evaluation& ev, std::int32_t op) {
  EvalSlot* s;
  switch (op) {
    case 1: case 20: return;
    // Empties this evaluation's part of the stack; slots below base belong to the caller and are
    // kept.
    case 2: EvalStackSetTop(ev.base); SyncRows(ev); return;
    case 3:
      s = Push(ev, language::kTypeReal);
      // The constant sits in the code as its raw 64 bits, so it is reinterpreted rather than
      // converted.
      s->real = std::bit_cast<double>(NextWord());
      FillRow(derivative_rows.current_row, ev.n, 0.0);
      return;
    case 4:
      s = Push(ev, language::kTypeInteger);
      s->integer = NextWord();
      FillRow(derivative_rows.current_row, ev.n, 0.0);
      return;
    case 6: {
      // The value comes before its type in the code, so it must be fetched in a statement of its
      // own before Push takes the type word.
      const std::int64_t value = NextWord();
      Push(ev, NextWord())->integer = value;
      return;
    }
    case 7: {
      const std::int64_t k = NextWord();
      std::int64_t* frame = RunningLocalFrame();
      // In a three-word local entry, k + 1 is the storage word and k + 2 the type bound now.
      // Opcode 8 below pushes the address of a word instead of its contents.
      Push(ev, frame[k + 2])->integer = frame[k + 1];
      return;
    }
    case 8: {
      std::int64_t* word = RunningLocalFrame() + NextWord();
      Push(ev, NextWord())->address = word;
      return;
    }
    case 12: Push(ev, language::kTypeInteger)->integer = CurrentEntry(); return;
    case 16: if (CurrentSlot()->address == nullptr) xb::Fail(kNullAddress, 0L, 0L); return;
    case 17: EvalStackPop(); SyncRows(ev); return;
    case 18: DuplicateUnder(ev); return;
    case 35:
    case 588:
      s = CurrentSlot();
      // The integer is read before the slot is retyped. The zero row makes the converted number a
      // constant for the gradient.
      s->real = static_cast<double>(s->integer);
      s->type = language::kTypeReal;
      FillRow(derivative_rows.current_row, ev.n, 0.0);
      return;
    case 36:
      s = CurrentSlot();
      // Truncation is flat almost everywhere, so the derivative is dropped here and stays zero if
      // the number is later made REAL again.
      s->integer = Fix(s->real);
      s->type = language::kTypeInteger;
      FillRow(derivative_rows.current_row, ev.n, 0.0);
      return;
    case 608:
      s = CurrentSlot();
      // A null reference reads as 0 for INTEGER, where ReadReal gives a missing value.
      s->integer = s->address ? *static_cast<const std::int64_t*>(s->address) : 0;
      s->type = language::kTypeInteger;
      FillRow(derivative_rows.current_row, ev.n, 0.0);
      return;
    case 609: ReadReal(ev, CurrentSlot()); return;
    case 613: case 614: case 615: ElementAddress(op); SyncRows(ev); return;
    case 616: SeriesEntryAddress(); SyncRows(ev); return;
    case 399: SeriesEntryByNumber(ev); return;
    case 517: case 518: Assign(ev, op); return;
    default:
      // Codes below 37 that have no case above are internal ones this machine does not handle; the
      // rest must be keys with a rule.
      if (op < 37 || op >= 620) Unsupported(op);
      ApplyKey(ev, op);
  }
}

void Finish(const Evaluation& ev, const std::int64_t* saved_pc) {
  EvalStackSetTop(ev.base);
  // The result stays one slot above the restored top, so the caller has to use it before anything
  // else is pushed.
  GetEvalStack().result = EvalStackSlot(ev.base + 1);
  derivative_rows.row_index = -1;
  // Row 0 belongs to the first slot of the evaluation, so current_row now points at the gradient
  // of the result.
  derivative_rows.current_row = derivative_rows.storage;
  ProgramCounter() = saved_pc;
}

}  // namespace

DerivativeRows& GetDerivativeRows() { return derivative_rows; }

// The storage is borrowed and must outlive the evaluations that use it. Rows are spaced by the n
// passed to EvalExprDerivs, so the same n should be given in both places.
void SetDerivativeRows(double* storage, std::int64_t n) {
  derivative_rows.storage = storage;
  derivative_rows.length = n;
  derivative_rows.row_index = -1;
  derivative_rows.current_row = storage;
}

std::int64_t* EvalExprDerivs(std::int64_t* result_type, std::int64_t* code, const void* const* parameters,
                             std::int64_t n) {
  // Fixes the base before anything is pushed; every row address is computed from it.
  const Evaluation ev{EvalStackTop(), parameters, n};
  const std::int64_t* saved_pc = ProgramCounter();
  const bool own_level = static_cast<std::int32_t>(code[kCodeWordMode]) == kModeOwnTempLevel;
  // Code with this mode gets a temporary level of its own, which both the normal and the failing
  // way out must pop exactly once.
  if (own_level) runtime::PushTemp();
  ProgramCounter() = code + kCodeWordFirst;
  try {
    // Opcode 0 ends the expression. Operands are fetched inside ExecuteOp, so each time round the
    // program counter stands on an opcode.
    for (std::int32_t op; (op = OpcodeOf(NextWord())) != 0;) ExecuteOp(ev, op);
  } catch (...) {
    // A failure in any opcode gives back the temporary level, the row position and the caller's
    // program counter before the exception travels on.
    if (own_level) runtime::MemPopTemp();
    derivative_rows.row_index = -1;
    derivative_rows.current_row = derivative_rows.storage;
    ProgramCounter() = saved_pc;
    throw;
  }
  *result_type = CurrentSlot() ? CurrentSlot()->type : 0;
  // By now the type has been read from the top slot, before Finish lowers the stack below it.
  if (own_level) runtime::MemPopTemp();
  Finish(ev, saved_pc);
  return result_type;
}

}  // namespace quob::interp
