// INTEGER and REAL operators of the expression machine: arithmetic, the lag
// operator, comparisons and logic, with the missing-value rules of each.
#include <bit>
#include <cmath>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "runtime/errors/error_report.h"

namespace quob::interp::bodies {

std::int64_t IntegerQuotient(std::int64_t a, std::int64_t b) {
  if (b == 0) {
    runtime::ReportWarning(1511);
    return 0;
  }
  if (b == -1) return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a));  // wraps
  return a / b;
}

void RegisterRows(const BodyRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) RegisterBuiltinBody(rows[i].key, rows[i].body);
}

namespace {

constexpr int kErrOutsideInteger = 4102;  // a REAL value that no INTEGER holds

constexpr double kNA = std::bit_cast<double>(runtime::kMissingBits);
constexpr int kOpcodeIntegerToReal = 588;

using U64 = std::uint64_t;

// "+", "-", "*" on INTEGER: two's-complement wrapping.
void IntegerAdd(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, static_cast<std::int64_t>(static_cast<U64>(s[0].integer) + static_cast<U64>(s[1].integer)));
}
void IntegerSubtract(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, static_cast<std::int64_t>(static_cast<U64>(s[0].integer) - static_cast<U64>(s[1].integer)));
}
void IntegerMultiply(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, static_cast<std::int64_t>(static_cast<U64>(s[0].integer) * static_cast<U64>(s[1].integer)));
}
void IntegerDivide(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, IntegerQuotient(s[0].integer, s[1].integer));
}

// A double truncated toward zero; what no 64-bit integer holds gives the smallest one.
std::int64_t TruncateToInteger(double x) {
  if (!(x > -9.2233720368547758e18 && x < 9.2233720368547758e18)) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}

// "^" on INTEGER: the double power; an immediately following INTEGER-to-REAL
// conversion is taken over and the power kept as REAL.
void IntegerPower(int) {
  EvalSlot* s = Operands(2);
  const double p = std::pow(static_cast<double>(s[0].integer), static_cast<double>(s[1].integer));
  const std::int64_t*& pc = ProgramCounter();
  if (pc != nullptr && OpcodeOf(*pc) == kOpcodeIntegerToReal) {
    ++pc;
    SetReal(s, p);
    return;
  }
  // A power that no INTEGER holds is an error, not a wrapped number.
  if (!(p >= -9.2233720368547758e18 && p < 9.2233720368547758e18)) runtime::ReportError(kErrOutsideInteger, p);
  if (s[1].integer >= 0) {
    // Exact in 64 bits (the double power loses the last digits of large results).
    std::int64_t result = 1, base = s[0].integer;
    bool overflow = false;
    for (std::int64_t e = s[1].integer; e > 0; e >>= 1) {
      if ((e & 1) != 0) overflow |= __builtin_mul_overflow(result, base, &result);
      if (e > 1) overflow |= __builtin_mul_overflow(base, base, &base);
    }
    if (overflow) runtime::ReportError(kErrOutsideInteger, p);
    SetInteger(s, result);
    return;
  }
  SetInteger(s, TruncateToInteger(p > 0 ? p + 1e-12 : p < 0 ? p - 1e-12 : p));
}

void IntegerNegate(int) {
  EvalSlot* s = CurrentSlot();
  SetInteger(s, static_cast<std::int64_t>(0 - static_cast<U64>(s->integer)));
}

// "+", "-", "*", "/" on REAL: the missing value when either operand is missing.
void RealAdd(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? a + b : kNA);
}
void RealSubtract(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? a - b : kNA);
}
void RealMultiply(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? a * b : kNA);
}
void RealDivide(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) && b != 0.0 ? a / b : kNA);
}
// "^" on REAL: only a missing base is tested; pow decides the rest.
void RealPower(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) ? std::pow(a, b) : kNA);
}
void RealNegate(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, Valid(s->real) ? -s->real : kNA);
}

// The lag operator: the entry that a lag of n reads from the current one.
void LagEntry(int) {
  EvalSlot* s = CurrentSlot();
  SetInteger(s, static_cast<std::int64_t>(static_cast<U64>(CurrentEntry()) - static_cast<U64>(s->integer)));
}

// Comparisons of INTEGER values give INTEGER 1 or 0.
template <Relation R>
void IntegerCompare(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, Holds<R>(s[0].integer, s[1].integer) ? 1 : 0);
}

// What a REAL comparison gives when one or both operands are missing.
struct MissingOutcome {
  double one;
  double both;
};
constexpr MissingOutcome kMissingOutcomes[] = {
    {0.0, 1.0},  // ==
    {1.0, 0.0},  // <>
    {kNA, kNA},  // >
    {kNA, kNA},  // <
    {kNA, 1.0},  // >=
    {kNA, 1.0},  // <=
};

// Comparisons of REAL values give 1.0 or 0.0, or the outcome for missing operands.
template <Relation R>
void RealCompare(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  const bool va = Valid(a), vb = Valid(b);
  const MissingOutcome& m = kMissingOutcomes[static_cast<int>(R)];
  SetReal(s, va && vb ? (Holds<R>(a, b) ? 1.0 : 0.0) : va || vb ? m.one : m.both);
}

// Logic on INTEGER: a value is true when it is not 0.
void IntegerAnd(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, s[0].integer != 0 && s[1].integer != 0 ? 1 : 0);
}
void IntegerOr(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, s[0].integer != 0 || s[1].integer != 0 ? 1 : 0);
}
void IntegerXor(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, (s[0].integer != 0) != (s[1].integer != 0) ? 1 : 0);
}
void IntegerNot(int) {
  EvalSlot* s = CurrentSlot();
  SetInteger(s, s->integer == 0 ? 1 : 0);
}

// Logic on REAL: a valid 0.0 decides .AND. by itself; otherwise a missing operand gives NA.
void RealAnd(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  const bool va = Valid(a), vb = Valid(b);
  SetReal(s, (va && a == 0.0) || (vb && b == 0.0) ? 0.0 : va && vb ? 1.0 : kNA);
}
void RealOr(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? (a != 0.0 || b != 0.0 ? 1.0 : 0.0) : kNA);
}
void RealXor(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? ((a != 0.0) != (b != 0.0) ? 1.0 : 0.0) : kNA);
}
void RealNot(int) {
  EvalSlot* s = CurrentSlot();
  const double a = s->real;
  SetReal(s, Valid(a) ? (a == 0.0 ? 1.0 : 0.0) : kNA);
}

constexpr BodyRow kRows[] = {
    {467, IntegerAdd},
    {482, IntegerSubtract},
    {493, IntegerMultiply},
    {506, IntegerDivide},
    {551, IntegerPower},
    {542, IntegerNegate},
    {468, RealAdd},
    {483, RealSubtract},
    {494, RealMultiply},
    {507, RealDivide},
    {552, RealPower},
    {543, RealNegate},
    {545, LagEntry},
    {546, IntegerCompare<Relation::kEqual>},
    {562, IntegerCompare<Relation::kNotEqual>},
    {559, IntegerCompare<Relation::kGreater>},
    {570, IntegerCompare<Relation::kLess>},
    {555, IntegerCompare<Relation::kGreaterEqual>},
    {566, IntegerCompare<Relation::kLessEqual>},
    {547, RealCompare<Relation::kEqual>},
    {563, RealCompare<Relation::kNotEqual>},
    {560, RealCompare<Relation::kGreater>},
    {571, RealCompare<Relation::kLess>},
    {556, RealCompare<Relation::kGreaterEqual>},
    {567, RealCompare<Relation::kLessEqual>},
    {573, IntegerAnd},
    {574, RealAnd},
    {577, IntegerOr},
    {578, RealOr},
    {579, IntegerXor},
    {580, RealXor},
    {575, IntegerNot},
    {576, RealNot},
};

}  // namespace
}  // namespace quob::interp::bodies

namespace quob::interp {

void InstallScalarOperatorBodies() { bodies::RegisterRows(bodies::kRows); }

void InstallMachineScalarBodies() {
  InstallScalarOperatorBodies();
  InstallComplexOperatorBodies();
  InstallStringOperatorBodies();
  InstallScalarBuiltinBodies();
  InstallStringBuiltinBodies();
}

}  // namespace quob::interp
