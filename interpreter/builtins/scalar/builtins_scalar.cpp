// Scalar built-in functions of the expression machine: elementary REAL
// functions, INTEGER and cycle arithmetic, packed positions, distributions and
// special functions, and the scalar random draws.
#include <bit>
#include <cmath>
#include <ctime>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/packed_index.h"
#include "numerics/bivariate_normal.h"
#include "numerics/complex_kernels.h"
#include "numerics/distributions.h"
#include "numerics/error_distribution.h"
#include "numerics/extreme_value_distributions.h"
#include "numerics/multivariate_densities.h"
#include "numerics/noncentral_distributions.h"
#include "numerics/normal_distribution.h"
#include "numerics/nyblom_test.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/special_functions.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {
// Shared by the bodies below and, through AskInterpreter, by the complex built-ins. Entries are
// plain function pointers, and an entry that is null counts as a query answered with 0.
InterpreterSizeQueries size_queries;  // the interpreter's answers, installed at start-up
}

// The old set is copied before the overwrite and handed back, so a caller can install its own
// queries for a while and then restore the earlier ones with a second call.
InterpreterSizeQueries SetInterpreterSizeQueries(const InterpreterSizeQueries& queries) {
  const InterpreterSizeQueries previous = size_queries;
  size_queries = queries;
  return previous;
}

// Gives a reference to the live object, not a snapshot: what it shows changes with the next
// SetInterpreterSizeQueries.
const InterpreterSizeQueries& InstalledInterpreterSizeQueries() { return size_queries; }

namespace bodies {

// The argument is a pointer to member, so one function serves each query of the struct. Since 0
// also stands for "not installed", callers that divide by the answer or need a positive one must
// handle 0 themselves, as FreqSize does.
std::int64_t AskInterpreter(std::int64_t (*InterpreterSizeQueries::*query)()) {
  auto f = size_queries.*query;
  return f ? f() : 0;
}

namespace {

// Built from the runtime's bit pattern rather than computed, so the missing value written here has
// exactly those bits. Tests for it go through Valid, not through a comparison with kNA.
constexpr double kNA = std::bit_cast<double>(runtime::kMissingBits);

// Function templates over the operands: a missing operand of a Keep body leaves the slot
// as it is; an Either body writes the missing value when any operand is missing; the
// plain ones leave missing operands to the function.
template <double (*F)(double)>
void Keep1(int) {
  // The type is set on both paths, so a missing operand still ends up as a REAL result; only the
  // call of F is skipped.
  EvalSlot* s = CurrentSlot();
  if (Valid(s->real)) s->real = F(s->real);
  s->type = language::kTypeReal;
}
// F runs even on a missing operand. Log, Sqrt, Acos and Asin test for it themselves, and IsValid
// has to see it: under Keep1 a missing x would come back missing instead of as 0.0.
template <double (*F)(double)>
void Real1(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, F(s->real));
}
template <double (*F)(double, double)>
void Real2(int) {
  // s[0] is both the first operand and the slot that receives the result. F's arguments are read
  // before SetReal stores, so overwriting it does no harm; the wider templates rely on the same
  // order.
  EvalSlot* s = Operands(2);
  SetReal(s, F(s[0].real, s[1].real));
}
// For functions with no test of their own. Larger, for example, returns one of its two operands
// whatever they are, so without this check a missing one could be lost or passed on depending on
// its position.
template <double (*F)(double, double)>
void Either2(int) {
  EvalSlot* s = Operands(2);
  const double a = s[0].real, b = s[1].real;
  SetReal(s, Valid(a) && Valid(b) ? F(a, b) : kNA);
}
template <double (*F)(double, double, double)>
void Real3(int) {
  EvalSlot* s = Operands(3);
  SetReal(s, F(s[0].real, s[1].real, s[2].real));
}
template <double (*F)(double, double, double, double)>
void Real4(int) {
  EvalSlot* s = Operands(4);
  SetReal(s, F(s[0].real, s[1].real, s[2].real, s[3].real));
}
// REAL a, INTEGER k.
template <double (*F)(double, std::int64_t)>
void RealInt(int) {
  // The second slot is read through its integer member with no conversion, so this template fits
  // only built-ins whose second operand really is an INTEGER.
  EvalSlot* s = Operands(2);
  SetReal(s, F(s[0].real, s[1].integer));
}
// REAL a, INTEGER k, REAL c.
template <double (*F)(double, std::int64_t, double)>
void RealIntReal(int) {
  EvalSlot* s = Operands(3);
  SetReal(s, F(s[0].real, s[1].integer, s[2].real));
}

// Elementary functions.
double Cot(double x) { return 1.0 / std::tan(x); }
double Sec(double x) { return 1.0 / std::cos(x); }
double Csc(double x) { return 1.0 / std::sin(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Atan(double x) { return std::atan(x); }
double Cosh(double x) { return std::cosh(x); }
double Sinh(double x) { return std::sinh(x); }
double Tanh(double x) { return std::tanh(x); }
double Exp(double x) { return std::exp(x); }
double Abs(double x) { return std::fabs(x); }
// Outside [-1, 1] the result is the missing value instead of what std::acos would give; Asin, Log
// and Sqrt guard their domains the same way. Sqrt accepts 0, Log does not.
double Acos(double x) { return Valid(x) && std::fabs(x) <= 1.0 ? std::acos(x) : kNA; }
double Asin(double x) { return Valid(x) && std::fabs(x) <= 1.0 ? std::asin(x) : kNA; }
double Log(double x) { return Valid(x) && x > 0.0 ? std::log(x) : kNA; }
double Sqrt(double x) { return Valid(x) && x >= 0.0 ? std::sqrt(x) : kNA; }
double Sign(double x) { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; }
// A zero b gives 0, not the magnitude of a: (3, -2) gives -3 and (3, 0) gives 0.
double TransferSign(double a, double b) { return b > 0.0 ? std::fabs(a) : b < 0.0 ? -std::fabs(a) : 0.0; }
double Centimetres(double x) { return x * 0.39370078740157477; }
double PositivePart(double x) { return x > 0.0 ? x : 0.0; }
// Keeps the sign, so PositivePart and NegativePart add up to x: -3 splits into 0 and -3.
double NegativePart(double x) { return x < 0.0 ? x : 0.0; }
double Larger(double a, double b) { return b > a ? b : a; }
double Smaller(double a, double b) { return b < a ? b : a; }
// Measured from the floor, so negative values count upwards from the integer below: -1.25 gives
// -1.25 - (-2) = 0.75.
double Fraction(double x) { return x - std::floor(x); }
double NoPrecision(double x) { return numerics::NearZero(x, 1.0) ? 1.0 : 0.0; }
double IsValid(double x) { return Valid(x) ? 1.0 : 0.0; }
// The limits themselves pass: 1e50 is kept, and only values beyond it in either direction become
// missing.
double OverflowCheck(double x) { return x > 1e50 || x < -1e50 ? kNA : x; }
// At lambda 0 the quotient would be 0/0, so its limit, the logarithm, is used, with Log's missing
// value for x not above 0. For x = 4 and lambda = 0.5 the result is (2 - 1) / 0.5 = 2.
double BoxCox(double x, double lambda) { return lambda != 0.0 ? (std::pow(x, lambda) - 1.0) / lambda : Log(x); }
double StandardDensity(double x) { return std::exp(-x * x / 2.0) * 0.3989422804014327; }

// "%ROUND"(x, n): halves away from zero at n decimals.
void Round(int) {
  // Works on the magnitude and puts the sign back last, which makes negative values mirror
  // positive ones. The type is set before the early return, so a missing x stays missing but is
  // typed REAL.
  EvalSlot* s = Operands(2);
  const double x = s[0].real;
  s->type = language::kTypeReal;
  if (!Valid(x)) return;
  const double f = std::pow(10.0, static_cast<double>(s[1].integer));
  // The excess over 0.5 lifts halves that binary arithmetic leaves slightly low. With x = -2.345
  // and n = 2, f * |x| is about 234.5, the floor gives 235, and the result is -2.35.
  const double y = std::floor(f * std::fabs(x) + 0.50000000001) / f;
  s->real = x < 0.0 ? -y : y;
}

// Normal-family wrappers.
double CDF(double x) { return numerics::NormalCDF(x); }
// Uses only the tail probability that NormalCDF writes through its second argument; the returned
// value is dropped. Doubling the tail makes the test two-sided.
double ZTest(double x) {
  double tail = 0.0;
  numerics::NormalCDF(x, &tail);
  return 2.0 * tail;
}
// The variance comes first and x is divided by its square root: v = 4 and x = 2 evaluate the CDF
// at 1.
double LogCDF(double v, double x) { return std::log(numerics::NormalCDF(x / std::sqrt(v))); }
// The kernel works on arrays, so the scalars are passed by address with dimension 1.
double LogDensity1(double v, double x) { return numerics::LogNormalDensity(&v, &x, 1); }
double LogTDensity1(double v, double x, double nu) { return numerics::LogTDensity(&v, &x, 1, nu); }
// Differs from LogTDensity1 only in the sign of nu, which is how the kernel is told to use the
// other scaling; the minus must stay.
double LogTDensityStd1(double v, double x, double nu) { return numerics::LogTDensity(&v, &x, 1, -nu); }
// Starting from kNA means the result is missing if the kernel leaves its output unwritten; DMills
// does the same for the derivative.
double Mills(double x) {
  double lambda = kNA;
  numerics::MillsRatio(x, &lambda);
  return lambda;
}
double DMills(double x) {
  double lambda = kNA, dlambda = kNA;
  numerics::MillsRatio(x, &lambda, &dlambda);
  return dlambda;
}
double GEDCDF2(double x, double c) { return numerics::GEDCDF(x, c); }

// Wrappers with INTEGER operands, or operands in another order.
double ChiSquareNCCDF3(double x, std::int64_t df, double lambda) { return numerics::ChiSquareNCCDF(x, df, lambda); }
double PoissonCDFk(double mean, std::int64_t k) { return numerics::PoissonCDF(mean, static_cast<double>(k)); }
double PoissonProbk(double mean, std::int64_t k) { return numerics::PoissonProb(mean, static_cast<double>(k)); }
double LogPoissonProbk(double mean, std::int64_t k) { return numerics::LogPoissonProb(mean, static_cast<double>(k)); }
double GammaIncSwapped(double a, double b) { return numerics::IncompleteGamma(b, a); }
// The first operand moves to the end: operands (x, p, q) reach the kernel as (p, q, x).
double BetaIncRotated(double a, double b, double c) { return numerics::IncompleteBeta(b, c, a); }

// "%BESSELJ"(n, x): INTEGER order first.
void Bessel(int) {
  // RealInt does not fit here because it expects the REAL operand first.
  EvalSlot* s = Operands(2);
  SetReal(s, numerics::BesselFunction(static_cast<long long>(s[0].integer), s[1].real));
}

// INTEGER functions.
void IntegerMax(int) {
  EvalSlot* s = Operands(2);
  // Compared and stored as integers throughout, so values too large for a double to hold exactly
  // are not rounded.
  SetInteger(s, s[1].integer > s[0].integer ? s[1].integer : s[0].integer);
}
void IntegerMin(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, s[1].integer < s[0].integer ? s[1].integer : s[0].integer);
}
void IntegerAbs(int) {
  EvalSlot* s = CurrentSlot();
  // Negation is done in unsigned arithmetic because negating the smallest 64-bit integer would
  // overflow. That one value comes back unchanged, still negative; others give their magnitude.
  const auto u = static_cast<std::uint64_t>(s->integer);
  SetInteger(s, static_cast<std::int64_t>(s->integer < 0 ? 0 - u : u));
}
// Remainder with the sign of the dividend; 0 for a divisor of 0 (and of -1, which never leaves one).
std::int64_t Remainder(std::int64_t a, std::int64_t b) { return b == 0 || b == -1 ? 0 : a % b; }
void Modulo(int) {
  EvalSlot* s = Operands(2);
  // The sign follows the dividend: -7 and 3 give -1, while 7 and -3 give 1.
  SetInteger(s, Remainder(s[0].integer, s[1].integer));
}
void IntegerDiv(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, IntegerQuotient(s[0].integer, s[1].integer));
}
// "%CLOCK"(a, b): the position 1..b of a within its cycle of b.
void Clock(int) {
  EvalSlot* s = Operands(2);
  const std::int64_t a = s[0].integer, b = s[1].integer;
  // Subtracting 1 before the remainder and adding it after makes a full cycle end at b rather than
  // 0: with b = 12, a = 12 gives 12 and a = 13 gives 1. Zero and below continue backwards, so a =
  // 0 gives 12 and a = -1 gives 11.
  SetInteger(s, b == 0 ? 0 : a > 0 ? Remainder(a - 1, b) + 1 : b - Remainder(-a, b));
}
// "%BLOCK"(a, b): the number of the cycle of b that a falls in.
void Block(int) {
  EvalSlot* s = Operands(2);
  const std::int64_t a = s[0].integer, b = s[1].integer;
  if (b == 0 || b == -1) {  // -1: the quotients below would overflow for the smallest a
    SetInteger(s, b == 0 ? 0 : a > 0 ? 1 - a : a);
    return;
  }
  // For positive a the shift by 1 keeps the last position in its own cycle: with b = 12, a = 12
  // gives 11 / 12 + 1 = 1 and a = 13 gives 12 / 12 + 1 = 2.
  SetInteger(s, a > 0 ? (a - 1) / b + 1 : -(a / b));
}
// Takes no operands, so it pushes a fresh slot instead of overwriting the current one; the other
// bodies without operands do likewise.
void ClockSeconds(int) { SetInteger(EvalStackPush(), static_cast<std::int64_t>(std::time(nullptr))); }
void Version(int) { SetReal(EvalStackPush(), 11.1); }
void AllocEnd(int) { SetInteger(EvalStackPush(), AskInterpreter(&InterpreterSizeQueries::default_series_length)); }
// The same query that FrequencyLag divides by, so both see one frequency-domain size.
void FreqEnd(int) { SetInteger(EvalStackPush(), AskInterpreter(&InterpreterSizeQueries::frequency_size)); }
// "%FREQSIZE"(n): the transform length for n under the calendar's periods per year.
void FreqSize(int) {
  EvalSlot* s = CurrentSlot();
  // A calendar with no positive period count, including the 0 of an uninstalled query, is treated
  // as having 1 period per year.
  const std::int64_t periods = AskInterpreter(&InterpreterSizeQueries::periods_per_year);
  SetInteger(s, numerics::FFTSize(s->integer, static_cast<int>(periods > 0 ? periods : 1)));
}

// Packed SYMMETRIC positions, 1-based.
void SymmetricRow(int) {
  // The packed_index helpers count from 0 and the language from 1, hence the shift on the way in
  // and out.
  EvalSlot* s = CurrentSlot();
  SetInteger(s, language::PackedRow(s->integer - 1) + 1);
}
void SymmetricColumn(int) {
  EvalSlot* s = CurrentSlot();
  SetInteger(s, language::PackedColumn(s->integer - 1) + 1);
}
void SymmetricPosition(int) {
  EvalSlot* s = Operands(2);
  const std::int64_t i = s[0].integer, j = s[1].integer;
  // The larger index is always taken as the row, so (2, 3) and (3, 2) share a position: 2 + 3 * 2
  // / 2 = 5. Row i follows the i * (i - 1) / 2 elements of the rows before it.
  SetInteger(s, i < j ? i + j * (j - 1) / 2 : j + i * (i - 1) / 2);
}

// Scalar random draws.
[[noreturn]] void ReportBadParameter(const char* name) {
  // The throw makes sure control never returns to the calling body, even if ReportError does, so
  // no draw is made with a rejected parameter.
  runtime::ReportError(608, name);
  throw 0;
}

// "%RANINTEGER"(lo, hi): an empty range (lo above hi) is error 608.
void DrawIntegerBetween(int) {
  EvalSlot* s = Operands(2);
  // Equal bounds are allowed. The check comes before the draw, so the generator is not called for
  // an empty range.
  if (s[0].integer > s[1].integer) ReportBadParameter("%RANINTEGER");
  std::int64_t n = 0;
  numerics::RandomIntegers(&n, 1, s[0].integer, s[1].integer, 1);
  SetInteger(s, n);
}
// "%RANSVKSC"(y, m, v): missing operands give a missing draw; a variance that is not positive is error 608.
void DrawSVKSC(int) {
  EvalSlot* s = Operands(3);
  const double y = s[0].real, m = s[1].real, v = s[2].real;
  // Must precede the variance test, so that a missing variance gives a missing draw and not an
  // error.
  if (!Valid(y) || !Valid(m) || !Valid(v)) return SetReal(s, kNA);
  // Written as a negated comparison so that a NaN would be rejected too, which v <= 0 would let
  // through.
  if (!(v > 0)) ReportBadParameter("%RANSVKSC");
  SetReal(s, numerics::RandomSVKSC(y, m, v));
}
// Reads a value held in the numerics library, not an operand, so the result depends on what ran
// before it.
void LastLogKernel(int) { SetReal(EvalStackPush(), numerics::DrawLogKernel); }

// Pairs a built-in's number with its body. The template fixes how many slots are used, which
// member of each is read and how missing values are treated, so a new row needs the one that
// matches the operands and whether the function checks them itself. Rows need not be in numeric
// order: 43 follows 57.
constexpr BodyRow kRows[] = {
    {38, Keep1<Sin>},
    {40, Keep1<Cos>},
    {42, Keep1<Tan>},
    {49, Keep1<Cot>},
    {50, Keep1<Sec>},
    {51, Keep1<Csc>},
    {52, Real1<Acos>},
    {53, Real1<Asin>},
    {54, Keep1<Atan>},
    {55, Keep1<Cosh>},
    {56, Keep1<Sinh>},
    {57, Keep1<Tanh>},
    {43, Real1<Log>},
    {44, Keep1<Exp>},
    {45, Keep1<Abs>},
    {46, Real1<Sqrt>},
    {47, Keep1<Sign>},
    {48, Either2<TransferSign>},
    {64, Keep1<Centimetres>},
    {247, Keep1<PositivePart>},
    {249, Keep1<NegativePart>},
    {99, Either2<Larger>},
    {100, Either2<Smaller>},
    {101, Round},
    {102, Keep1<Fraction>},
    {103, Keep1<NoPrecision>},
    {105, Real1<IsValid>},
    {106, Keep1<OverflowCheck>},
    {109, Either2<BoxCox>},
    {110, Keep1<StandardDensity>},
    {96, IntegerMax},
    {97, IntegerMin},
    {98, IntegerAbs},
    {60, Modulo},
    {61, IntegerDiv},
    {58, Clock},
    {59, Block},
    {62, ClockSeconds},
    {63, Version},
    {94, AllocEnd},
    {189, FreqSize},
    {190, FreqEnd},
    {275, SymmetricRow},
    {276, SymmetricColumn},
    {277, SymmetricPosition},
    {112, Real2<LogDensity1>},
    {117, Keep1<CDF>},
    {118, Either2<LogCDF>},
    {119, Keep1<ZTest>},
    {120, Real3<numerics::BivariateNormalCDF>},
    {121, Real3<numerics::FTestSignif>},
    {122, Real2<numerics::TDensity>},
    {123, Real2<numerics::TCDF>},
    {125, Real3<LogTDensity1>},
    {127, Real3<LogTDensityStd1>},
    {128, Real2<numerics::TTestSignif>},
    {129, Real2<numerics::InverseTTest>},
    {130, Real2<numerics::InverseTCDF>},
    {131, Real3<numerics::TDensityNC>},
    {132, Real3<numerics::TCDFNC>},
    {133, Real2<numerics::ChiSquareSignif>},
    {135, Real2<numerics::ChiSquareDensity>},
    {137, Real2<numerics::InverseChiSquare>},
    {134, RealIntReal<ChiSquareNCCDF3>},
    {136, RealIntReal<numerics::ChiSquareNCDensity>},
    {138, RealIntReal<numerics::InverseChiSquareNC>},
    {139, Real3<numerics::LogInvChiSquareDensity>},
    {140, RealInt<PoissonCDFk>},
    {141, RealInt<PoissonProbk>},
    {142, RealInt<LogPoissonProbk>},
    {143, Real3<numerics::BinomialCDF>},
    {144, Real3<numerics::BinomialProb>},
    {145, Real2<GEDCDF2>},
    {149, Real2<numerics::InverseGED>},
    {146, Real1<numerics::InverseNormal>},
    {147, Real1<numerics::InverseZTest>},
    {148, Real3<numerics::InverseFTest>},
    {150, Real1<Mills>},
    {151, Real1<DMills>},
    {152, Real1<numerics::GammaFunction>},
    {153, Real1<numerics::LogGamma>},
    {154, Real1<numerics::Digamma>},
    {155, Real1<numerics::Trigamma>},
    {156, Real2<GammaIncSwapped>},
    {157, Real3<numerics::LogGammaDensity>},
    {158, Real3<numerics::LogInvGammaDensity>},
    {159, Real2<numerics::LogBeta>},
    {160, Real3<BetaIncRotated>},
    {161, Real3<numerics::LogBetaDensity>},
    {163, Bessel},
    {164, Real3<numerics::NegBinomialProb>},
    {165, Real3<numerics::LogNegBinomialProb>},
    {166, Real1<numerics::LogLogistic>},
    {167, Real2<numerics::Logistic>},
    {168, Real4<numerics::GPCDF>},
    {169, Real4<numerics::LogGPDensity>},
    {170, Real4<numerics::InverseGP>},
    {171, Real4<numerics::GEVCDF>},
    {172, Real4<numerics::LogGEVDensity>},
    {173, Real4<numerics::InverseGEV>},
    {176, RealInt<numerics::NyblomTest>},
    {194, Real1<numerics::Factorial>},
    {195, Real2<numerics::BinomialCoef>},
    {449, DrawIntegerBetween},
    {441, LastLogKernel},
    {457, DrawSVKSC},
};

}  // namespace
}  // namespace bodies

// Also installs the complex table, so one call covers both; their numbers do not overlap. The
// string bodies have an install function of their own that is not called here.
void InstallScalarBuiltinBodies() {
  bodies::RegisterRows(bodies::kRows);
  InstallComplexBuiltinBodies();
}

}  // namespace quob::interp
