// Complex built-in functions of the expression machine: construction, parts,
// the elementary complex functions and the unit circle points of the
// frequency domain.
#include <cmath>
#include <numbers>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "numerics/complex_kernels.h"

namespace quob::interp::bodies {
namespace {

using numerics::Complex;

inline Complex ToComplex(const ComplexValue& z) { return {z.re, z.im}; }

void MakeComplex(int) {
  EvalSlot* s = Operands(2);
  SetComplex(s, s[0].real, s[1].real);
}
void RealPart(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, s->complex.re);
}
void ImaginaryPart(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, s->complex.im);
}
void Modulus(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, numerics::ComplexAbs(ToComplex(s->complex)));
}
void Argument(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, numerics::ComplexArg(ToComplex(s->complex)));
}
void Conjugate(int) {
  EvalSlot* s = CurrentSlot();
  SetComplex(s, s->complex.re, -s->complex.im);
}

// A complex function of the numerics kernels on the value in place.
template <Complex* (*F)(Complex*, const Complex*)>
void ComplexFunction(int) {
  EvalSlot* s = CurrentSlot();
  const Complex z = ToComplex(s->complex);
  Complex out;
  F(&out, &z);
  SetComplex(s, out.re, out.im);
}

// "%UNIT"(x): the point at angle x on the unit circle; (0, 0) for a missing x.
void UnitPoint(int) {
  EvalSlot* s = CurrentSlot();
  const double x = s->real;
  if (Valid(x))
    SetComplex(s, std::cos(x), std::sin(x));
  else
    SetComplex(s, 0.0, 0.0);
}

// "%UNIT2"(j, n): the j-th of n equally spaced points, starting at 1.
void UnitPointOfN(int) {
  EvalSlot* s = Operands(2);
  const std::int64_t j = s[0].integer, n = s[1].integer;
  const double t = n == 0 ? 0.0 : static_cast<double>(j - 1) * 2.0 * std::numbers::pi / static_cast<double>(n);
  SetComplex(s, std::cos(t), std::sin(t));
}

// "%ZLAG"(j, x): the lag operator L^x at frequency j of the current frequency-domain size.
void FrequencyLag(int) {
  EvalSlot* s = Operands(2);
  const std::int64_t j = s[0].integer;
  const double x = s[1].real;
  const std::int64_t n = AskInterpreter(&InterpreterSizeQueries::frequency_size);
  double t = 0.0;
  if (Valid(x) && n != 0 && x != 0.0)
    t = static_cast<double>(j - 1) * 2.0 * std::numbers::pi / static_cast<double>(n) * x;
  SetComplex(s, std::cos(t), -std::sin(t));
}

constexpr BodyRow kRows[] = {
    {177, MakeComplex},
    {178, RealPart},
    {179, ImaginaryPart},
    {180, ComplexFunction<numerics::ComplexExp>},
    {181, ComplexFunction<numerics::ComplexLog>},
    {182, Modulus},
    {183, ComplexFunction<numerics::ComplexSqrt>},
    {184, Conjugate},
    {185, Argument},
    {186, UnitPoint},
    {187, UnitPointOfN},
    {188, FrequencyLag},
};

}  // namespace
}  // namespace quob::interp::bodies

namespace quob::interp {

void InstallComplexBuiltinBodies() { bodies::RegisterRows(bodies::kRows); }

}  // namespace quob::interp
