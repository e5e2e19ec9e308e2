// The entry-by-entry complex series instructions.
#include "instructions/transform/frequency/complex_element_instructions.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "instructions/transform/series/series_arithmetic.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/complex_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

using numerics::Complex;

// Carries out the complex series instructions that work pair by pair, together with the thinning,
// folding and polar ones. A handler reads its parameters and options from the interpreter's
// current instruction, settles an entry range, reserves the series and loops over (re, im) pairs
// counted from zero. CUN, CSC, CAD, CEX and CAC get their range from the set-ups of
// complex_series, which also copy an input that a shifted output would overwrite; the other
// handlers work out their own bounds. CUN, CAD and CEX serve several keys and choose the operation
// from the key of the running instruction.
constexpr int kNoSeries = 506;
constexpr int kNoComplexSeries = 502;
constexpr int kBadValue = 1505;
// Relative limit used by Cut, about 4.44e-12: beside a part of size 1, a part of 1e-13 counts as
// zero and one of 1e-11 is kept.
constexpr double kPartEpsilon = 10000.0 * 4.440892098500626e-16;  // 10000 x 2^-51

bool KeyIs(const char* key) { return std::strncmp(interp::CurrentInstruction().key, key, 3) == 0; }

// Entry k counts from zero and takes two doubles, so k = 3 starts at pairs[6]. The cast needs
// Complex to be exactly re followed by im, 16 bytes; the memset sizes further down rest on the
// same layout.
Complex* At(double* pairs, std::int64_t k) { return reinterpret_cast<Complex*>(pairs + 2 * k); }
const Complex* At(const double* pairs, std::int64_t k) { return reinterpret_cast<const Complex*>(pairs + 2 * k); }

// The complex series of the parameters from index first on, expanded (an empty list: all).
std::vector<language::SERIES*> ComplexList(int first) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  for (std::int64_t k = first; k <= block.Count(); ++k)
    records.push_back(static_cast<language::SERIES*>(block.Record(static_cast<int>(k)).Object()));
  return language::ExpandComplexSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
}

// log z for the complex log instruction: the kernel's value, missing for z = 0.
Complex* LogOrMissing(Complex* out, const Complex* z) {
  // Both parts must be exactly zero; a tiny nonzero z still goes to the kernel.
  if (z->re == 0.0 && z->im == 0.0) {
    out->re = out->im = runtime::MissingValue();
    return out;
  }
  return numerics::ComplexLog(out, z);
}

struct KeyFunction {
  const char* key;
  numerics::ComplexElementFunction f;
};

// Keys that InstrCEX looks up, with functions of one (out, in) signature. A key absent from this
// table runs as a plain copy.
constexpr KeyFunction kFunctions[] = {
    {"CEX", &numerics::ComplexExp}, {"CLN", &LogOrMissing},           {"CMV", &numerics::ComplexCopy},
    {"CSQ", &numerics::ComplexSqrt}, {"CON", &numerics::ComplexConjugate},
};

struct KeyOperation {
  const char* key;
  ComplexOperation op;
};

// CMU stands for the conjugate product, not the plain one.
constexpr KeyOperation kOperations[] = {
    {"CAD", ComplexOperation::kAdd},
    {"CSU", ComplexOperation::kSubtract},
    {"CMU", ComplexOperation::kConjugateProduct},
    {"CDI", ComplexOperation::kDivide},
};

// a / b with b's rules of the running-sum scaling: real b divides both parts, 0 gives 0.
Complex Quotient(const Complex& a, const Complex& b) {
  // A division run over one pair, so the scaling in InstrCAC follows the same rules as CDI. The
  // result lands in q first, which lets the caller assign it over a.
  double q[2];
  ComplexSeriesOperation c;
  c.count = 1;
  c.target = q;
  c.first = &a.re;
  c.second = &b.re;
  RunComplexOperation(ComplexOperation::kDivide, c);
  return {q[0], q[1]};
}

// A part taken as 0 when its magnitude is at most 10000 eps of the scale.
double Cut(double part, double scale) { return std::fabs(part) <= kPartEpsilon * scale ? 0.0 : part; }

}  // namespace

// CUN and CZE share this loop; a key other than CUN writes zeros.
void InstrCUN() {
  const double value = KeyIs("CUN") ? 1.0 : 0.0;
  const ComplexRange r = OutputOnlyRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3));
  for (std::int64_t k = 0; k < r.Count(); ++k) *At(r.out, k) = {value, 0.0};
}

// Zeroes the whole storage of the listed series and marks them as having no defined entries. A
// series without storage first gets entries 1 to the default complex length.
void InstrCCL() {
  const std::vector<language::SERIES*> list = ComplexList(1);
  if (list.empty()) runtime::ReportError(kNoComplexSeries);
  for (language::SERIES* s : list) {
    if (s == nullptr) continue;
    std::int64_t first = 1, last = DefaultComplexLength();
    if (s->HasStorage()) first = s->StorageFirst(), last = s->StorageLast();
    double* out = WritableComplex(s, first, last);
    std::memset(out, 0, static_cast<std::size_t>(last - first + 1) * 16);
    // Must follow WritableComplex, which widens the defined range and would undo an earlier reset.
    s->SetDefined(0, 0);
  }
}

// Copies real series into the real parts of complex ones, paired by position on two cards that are
// read in this order: real, then complex. Surplus complex series are left alone, while too few is
// an error. The range is fitted again for every pair, so lengths can differ.
void InstrRTO() {
  const std::vector<std::int64_t> reals = interp::ReadSeriesListCard(language::kTypeSeriesReal, false);
  const std::vector<std::int64_t> complexes = interp::ReadSeriesListCard(language::kTypeSeriesComplex, false);
  if (complexes.size() < reals.size()) runtime::ReportError(kNoSeries);
  const bool pad = OptionSwitch(0), label = OptionSwitch(1), even = OptionSwitch(2);
  const std::int64_t f = DefaultComplexLength();
  std::int64_t observations = 0;
  for (std::size_t p = 0; p < reals.size(); ++p) {
    auto* r = reinterpret_cast<language::SERIES*>(reals[p]);
    auto* c = reinterpret_cast<language::SERIES*>(complexes[p]);
    if (r == nullptr || c == nullptr) runtime::ReportError(kNoSeries);
    const language::ESample s =
        FitRangeToSeries(EntryParameter(1), EntryParameter(2), r, RangeRules{true, false, false, false});
    const double* x = ReadableRange(r, s.start, s.end);
    // Both options need a full series of f entries. Reserving 1..f first makes the storage cover
    // it; the clearing then spans the entire storage, so old values outside 1..f go too.
    if (pad || even) {
      WritableComplex(c, 1, f);
      std::memset(ComplexEntries(c, c->StorageFirst()), 0,
                  static_cast<std::size_t>(c->StorageLast() - c->StorageFirst() + 1) * 16);
      c->SetDefined(1, f);
    }
    const std::int64_t at = EntryParameter(3) != kNotGiven ? EntryParameter(3) : s.start;
    const std::int64_t n = s.end - s.start + 1;
    double* out = WritableComplex(c, at, at + n - 1);
    for (std::int64_t k = 0; k < n; ++k)
      *At(out, k) = {runtime::IsValidValue(x[k]) ? x[k] : 0.0, 0.0};
    if (even) {
      // base starts at entry 1, whereas out starts at entry at. Index j is entry j + 1, so the
      // copy mirrors about entry 1: with f = 8, entries 2, 3 and 4 go to 8, 7 and 6, while 1 and 5
      // stay. Data already in the upper half is overwritten.
      double* base = WritableComplex(c, 1, f);
      for (std::int64_t j = 1; j <= (f - 1) / 2; ++j) *At(base, f - j) = *At(base, j);
    }
    if (label) c->SetName(r->Name());
    observations = n;
  }
  // With several pairs this is the range length of the last one; with empty lists it is 0.
  language::SetReservedScalar("%NOBS", observations);
}

// Takes one part of the complex series into real series: part 2 is the imaginary part, 3 the
// modulus, and other values mean the real part. The complex card is read first, the reverse of
// InstrRTO.
void InstrCTO() {
  const std::vector<std::int64_t> complexes = interp::ReadSeriesListCard(language::kTypeSeriesComplex, false);
  const std::vector<std::int64_t> reals = interp::ReadNewSeriesListCard();
  if (reals.size() < complexes.size()) runtime::ReportError(kNoSeries);
  const std::int64_t part = OptionInteger(0);
  const std::int64_t step = OptionInteger(1) > 1 ? OptionInteger(1) : 1;
  for (std::size_t p = 0; p < complexes.size(); ++p) {
    auto* c = reinterpret_cast<language::SERIES*>(complexes[p]);
    auto* r = reinterpret_cast<language::SERIES*>(reals[p]);
    if (r == nullptr || c == nullptr) runtime::ReportError(kNoSeries);
    const std::int64_t start = EntryParameter(1) != kNotGiven ? EntryParameter(1) : c->DefinedFirst();
    const std::int64_t end = EntryParameter(2) != kNotGiven ? EntryParameter(2) : c->DefinedLast();
    const double* x = ReadableComplex(c, start, end);
    const std::int64_t v = EntryParameter(3) != kNotGiven ? EntryParameter(3) : start;
    // Kept entries are packed together: start 1, end 10 and step 4 give 9 / 4 + 1 = 3 values, from
    // entries 1, 5 and 9, stored at v, v + 1 and v + 2.
    const std::int64_t n = (end - start) / step + 1;
    double* out = WritableRange(r, v, v + n - 1);
    for (std::int64_t k = 0; k < n; ++k) {
      const Complex& z = *At(x, k * step);
      out[k] = part == 2 ? z.im : part == 3 ? numerics::ComplexAbs(z) : z.re;
    }
  }
}

void InstrCSC() {
  const ComplexRange r =
      OneInputRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5));
  ComplexSeriesOperation c;
  c.count = r.Count();
  c.target = r.out;
  c.first = r.in;
  c.factor = OptionReal(0);
  RunComplexOperation(ComplexOperation::kScale, c);
}

void InstrCAD() {
  ComplexOperation op = ComplexOperation::kAdd;
  for (const KeyOperation& k : kOperations)
    if (KeyIs(k.key)) op = k.op;
  // The inputs are cut to the entries they share, and the result goes over the first input when
  // parameter 5 is absent.
  const ComplexRange r = TwoInputRange(SeriesParameter(1), SeriesParameter(2), EntryParameter(3),
                                       EntryParameter(4), SeriesParameter(5), EntryParameter(6));
  ComplexSeriesOperation c;
  c.count = r.Count();
  c.target = r.out;
  c.first = r.in;
  c.second = r.in2;
  // The option is read for CMU alone; the other keys run with factor 1.
  c.factor = op == ComplexOperation::kConjugateProduct ? OptionReal(0) : 1.0;
  RunComplexOperation(op, c);
}

void InstrCEX() {
  numerics::ComplexElementFunction f = &numerics::ComplexCopy;
  for (const KeyFunction& k : kFunctions)
    if (KeyIs(k.key)) f = k.f;
  const ComplexRange r =
      OneInputRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5));
  for (std::int64_t k = 0; k < r.Count(); ++k) {
    // A local copy, because input and output can be the same pair and a function that stores re
    // before reading im would otherwise mix old and new parts.
    Complex z = *At(r.in, k);
    f(At(r.out, k), &z);
  }
}

// Forms running sums, reading a pair before writing the same position, so it can run in place.
// With the option on, the sums are divided by the total: real entries 1 and 3 become 1 and 4, then
// 0.25 and 1.
void InstrCAC() {
  const ComplexRange r =
      OneInputRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5));
  Complex sum{0.0, 0.0};
  for (std::int64_t k = 0; k < r.Count(); ++k) {
    sum.re += At(r.in, k)->re;
    sum.im += At(r.in, k)->im;
    *At(r.out, k) = sum;
  }
  if (!OptionSwitch(0)) return;
  // sum now holds the total and lies outside the series, so the divisor stays fixed while the
  // entries are rewritten.
  for (std::int64_t k = 0; k < r.Count(); ++k) *At(r.out, k) = Quotient(*At(r.out, k), sum);
}

// Keeps one entry in q and closes the gaps. The default bounds are settled before WritableComplex
// runs, because that call widens the defined range and the output may be the input.
void InstrCSA() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(kNoSeries);
  const std::int64_t q = OptionInteger(0) > 0 ? OptionInteger(0) : 1;
  const std::int64_t start = EntryParameter(2) != kNotGiven ? EntryParameter(2) : input->DefinedFirst();
  const std::int64_t end = EntryParameter(3) != kNotGiven ? EntryParameter(3) : input->DefinedLast();
  const std::int64_t at = EntryParameter(5) != kNotGiven ? EntryParameter(5) : start;
  language::SERIES* output = SeriesParameter(4) != nullptr ? SeriesParameter(4) : input;
  // Start 1, end 12 and q = 4 give 11 / 4 + 1 = 3, for entries 1, 5 and 9. An end before start
  // gives 0, which leaves the output range empty too.
  const std::int64_t n = end >= start ? (end - start) / q + 1 : 0;
  WritableComplex(output, at, at + n - 1);
  const double* x = ReadableComplex(input, start, end);
  std::vector<Complex> picked(static_cast<std::size_t>(n));  // the output may overlap the input
  for (std::int64_t k = 0; k < n; ++k) picked[static_cast<std::size_t>(k)] = *At(x, k * q);
  double* out = ComplexEntries(output, at);
  for (std::int64_t k = 0; k < n; ++k) *At(out, k) = picked[static_cast<std::size_t>(k)];
}

// Cuts the range into h stretches of length o and adds them term by term, collecting the sums in a
// buffer so that the output may overlap the input.
void InstrFOL() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(kNoSeries);
  const std::int64_t given = OptionInteger(0);
  // OptionSet tells an explicit FACTOR of 0 or less, an error, from an absent one, which means 1.
  if (OptionSet(0) && given <= 0) runtime::ReportError(kBadValue, "FACTOR", static_cast<double>(given), "> 0");
  const std::int64_t h = given > 0 ? given : 1;
  const std::int64_t start = EntryParameter(2) != kNotGiven ? EntryParameter(2) : input->DefinedFirst();
  const std::int64_t end = EntryParameter(3) != kNotGiven ? EntryParameter(3) : input->DefinedLast();
  const std::int64_t at = EntryParameter(5) != kNotGiven ? EntryParameter(5) : start;
  language::SERIES* output = SeriesParameter(4) != nullptr ? SeriesParameter(4) : input;
  // Rounds up so that h stretches cover the range: 12 entries with h = 4 give o = 3, and so do 10
  // entries, whose last stretch is short.
  const std::int64_t o = end >= start ? (end - start) / h + 1 : 0;
  WritableComplex(output, at, at + o - 1);
  const double* x = ReadableComplex(input, start, end);
  const std::int64_t n = end - start + 1;
  std::vector<Complex> folded(static_cast<std::size_t>(o), Complex{0.0, 0.0});
  // With o = 3 and 12 entries, index 0 collects indexes 0, 3, 6 and 9. With 10 entries, index 1
  // stops after 1, 4 and 7.
  for (std::int64_t i = 0; i < o; ++i)
    for (std::int64_t j = 0; j < h && i + j * o < n; ++j) {  // only terms inside the range
      folded[static_cast<std::size_t>(i)].re += At(x, i + j * o)->re;
      folded[static_cast<std::size_t>(i)].im += At(x, i + j * o)->im;
    }
  double* out = ComplexEntries(output, at);
  for (std::int64_t i = 0; i < o; ++i) *At(out, i) = folded[static_cast<std::size_t>(i)];
}

// Writes modulus and phase into the real parts of two complex series, with imaginary parts of 0.
// Either output may be left out; both start at the same output entry.
void InstrPOL() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(kNoSeries);
  language::SERIES* modulus = SeriesParameter(4);
  language::SERIES* phase = SeriesParameter(5);
  const std::int64_t start = EntryParameter(2) != kNotGiven ? EntryParameter(2) : input->DefinedFirst();
  const std::int64_t end = EntryParameter(3) != kNotGiven ? EntryParameter(3) : input->DefinedLast();
  const std::int64_t at = EntryParameter(6) != kNotGiven ? EntryParameter(6) : start;
  const std::int64_t n = end - start + 1;
  if (modulus != nullptr) WritableComplex(modulus, at, at + n - 1);
  if (phase != nullptr) WritableComplex(phase, at, at + n - 1);
  const double* x = ReadableComplex(input, start, end);
  std::vector<Complex> values(static_cast<std::size_t>(n));
  const bool periods = OptionSwitch(0);
  if (modulus != nullptr) {
    for (std::int64_t k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = {numerics::ComplexAbs(*At(x, k)), 0.0};
    double* out = ComplexEntries(modulus, at);
    for (std::int64_t k = 0; k < n; ++k) *At(out, k) = values[static_cast<std::size_t>(k)];
  }
  if (phase == nullptr) return;
  for (std::int64_t k = 0; k < n; ++k) {
    const Complex& z = *At(x, k);
    const double scale = z.im == 0.0 ? std::fabs(z.re) : numerics::ComplexAbs(z);
    // Cutting tiny parts steadies the sign at the branch: (-1, -1e-13) would give about -pi, but
    // with its imaginary part cut to 0 it gives +pi.
    double phi = std::atan2(Cut(z.im, scale), Cut(z.re, scale));
    if (z.re == 0.0 && z.im == 0.0) phi = 0.0;
    const std::int64_t t = start + k;
    // Divides the phase by the frequency 2 pi (t - 1) / n, which turns radians into entries: n =
    // 8, t = 3 and phi = pi / 2 give 1. Entry 1 has frequency 0 and keeps its radians, avoiding a
    // division by zero. t is the input entry, not the shifted output one.
    if (periods && t > 1) phi = phi * static_cast<double>(n) / (2.0 * std::numbers::pi) / static_cast<double>(t - 1);
    values[static_cast<std::size_t>(k)] = {phi, 0.0};
  }
  double* out = ComplexEntries(phase, at);
  for (std::int64_t k = 0; k < n; ++k) *At(out, k) = values[static_cast<std::size_t>(k)];
}

}  // namespace quob::transform
