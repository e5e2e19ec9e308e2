// Block evaluation of REAL formulas: the opcodes are read once into steps over columns
// of entries, and each step runs over a whole block with the machine's own rules.
#include "interpreter/machine/block_formula.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/machine/expression_machine.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/type_table.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "numerics/random_samplers.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using language::SERIES;

constexpr int kMaxDepth = 16;   // stack levels a formula may use
constexpr int kMaxSteps = 128;  // steps of one formula
constexpr int kMaxNesting = 8;  // formulas at T read inside one another
constexpr double kNA = std::bit_cast<double>(runtime::kMissingBits);

inline bool Valid(double x) { return runtime::IsValidValue(x); }

// Whether every value is finite (so valid) and, with nonzero, none is 0: after this test the
// plain arithmetic needs no missing-value tests. x * 0 is 0 for a finite x and NaN for an
// infinity or a NaN; four sums of them run side by side.
bool AllFinite(const double* a, int n, bool nonzero = false) {
  double lane[4] = {0.0, 0.0, 0.0, 0.0};
  int k = 0;
  for (; k + 4 <= n; k += 4)
    for (int j = 0; j < 4; ++j) lane[j] += a[k + j] * 0.0;
  for (; k < n; ++k) lane[0] += a[k] * 0.0;
  if (!((lane[0] + lane[1]) + (lane[2] + lane[3]) == 0.0)) return false;
  if (!nonzero) return true;
  for (k = 0; k < n; ++k)
    if (a[k] == 0.0) return false;
  return true;
}

std::int32_t OpAt(const std::int64_t* word) { return OpcodeOf(*word); }

// Opcodes that do nothing in the machine.
bool DoesNothing(std::int32_t op) {
  switch (op) {
    case 1: case 15: case 20: case 23: case 25: case 26: case 75: case 315: return true;
    default: return false;
  }
}

}  // namespace

BlockFormula::BlockFormula(const std::int64_t* code, const SERIES* target) {
  int depth = 0;
  ready_ = code != nullptr && Read(code, target, depth, 0);
  if (ready_) columns_.assign(static_cast<std::size_t>(kMaxDepth) * kBlockEntries, 0.0);
}

// Appends the steps of one code record; true when it ends with one more value on the stack
// than it started with. A formula at T inside it is read in place, nesting levels deep.
bool BlockFormula::Read(const std::int64_t* code, const SERIES* target, int& depth, int nesting) {
  const std::int64_t* pc = code + kCodeWordFirst;
  const std::int64_t* const end = code + code[kCodeWordLength];
  const auto* entry_cell = &language::GetInterpreterCells().current_entry;
  const int base = depth;
  int blocks[kMaxDepth];  // the depth at the start of each open inline block of %IF
  int open = 0;
  // The opcode i words ahead, -1 past the end.
  auto ahead = [&](int i) { return pc + i < end ? OpAt(pc + i) : -1; };
  auto push = [&](Step step) {
    if (depth >= kMaxDepth || static_cast<int>(steps_.size()) >= kMaxSteps) return false;
    step.column = depth++;
    steps_.push_back(step);
    return true;
  };
  auto apply = [&](Op op, int operands) {
    if (depth < operands) return false;
    depth -= operands - 1;
    steps_.push_back(Step{op, depth - 1});
    return static_cast<int>(steps_.size()) <= kMaxSteps;
  };
  while (pc < end) {
    const std::int32_t op = OpAt(pc++);
    if (op == 0) return depth == base + 1 && open == 0;
    if (DoesNothing(op)) continue;
    bool taken = false;
    switch (op) {
      case 3: taken = push(Step{Op::kConstant, 0, std::bit_cast<double>(*pc++)}); break;
      case 6: {
        if (end - pc < 3) return false;
        const auto* address = reinterpret_cast<const void*>(pc[0]);
        const std::int64_t type = pc[1];
        pc += 2;
        if (address == nullptr || type == 0) return false;
        if (type == language::kTypeSeriesReal) {
          // The series at T ([12]) or at a fixed lag ([4, k], lag), then its entry read.
          std::int64_t lag = 0;
          if (ahead(0) == 12) {
            pc += 1;
          } else if (ahead(0) == 4 && ahead(2) == 545 && HasStartUpBody(545)) {
            lag = pc[1];
            pc += 3;
          } else {
            return false;
          }
          if (ahead(0) != 616 || ahead(1) != 609) return false;
          pc += 2;
          const auto* series = static_cast<const SERIES*>(address);
          if (series == target) return false;
          Step step{Op::kSeries, 0};
          step.series = series;
          step.lag = lag;
          taken = push(step);
        } else if (type == language::kTypeVectorReal && ahead(0) == 4 && ahead(2) == 613 && ahead(3) == 609) {
          // An element of a REAL VECTOR at a fixed subscript, read afresh at each block.
          const auto* vector = static_cast<const language::MATRIX*>(address);
          if (vector->Shape() != language::kShapeVector || vector->ElementType() != language::kTypeReal ||
              language::MATRIX::VectorElementAddress(vector, pc[1]) == nullptr)
            return false;
          Step step{Op::kElement, 0};
          step.vector = vector;
          step.lag = pc[1];
          pc += 4;
          taken = push(step);
        } else if (type == language::kTypeFrmlReal && ahead(0) == 12 && ahead(1) == 617 && HasStartUpBody(617)) {
          // A formula at T: its own code read in place, as the machine runs it at the entry.
          auto* formula = static_cast<language::FRML*>(const_cast<void*>(address));
          pc += 2;
          if (nesting >= kMaxNesting || !formula->HasCode()) return false;
          taken = Read(language::FRML::Code(formula, ""), target, depth, nesting + 1);
        } else if (address == entry_cell && ahead(0) == 608 && ahead(1) == 588) {
          pc += 2;
          taken = push(Step{Op::kEntry, 0});
        } else if (type == language::GetTypeTable().ReferenceType(language::kTypeReal) && ahead(0) == 609) {
          pc += 1;
          Step step{Op::kScalar, 0};
          step.scalar = static_cast<const double*>(address);
          taken = push(step);
        }
        break;
      }
      case 468: taken = HasStartUpBody(op) && apply(Op::kAdd, 2); break;
      case 483: taken = HasStartUpBody(op) && apply(Op::kSubtract, 2); break;
      case 494: taken = HasStartUpBody(op) && apply(Op::kMultiply, 2); break;
      case 507: taken = HasStartUpBody(op) && apply(Op::kDivide, 2); break;
      case 543: taken = HasStartUpBody(op) && apply(Op::kNegate, 1); break;
      case 43: taken = HasStartUpBody(op) && apply(Op::kLog, 1); break;
      case 44: taken = HasStartUpBody(op) && apply(Op::kExp, 1); break;
      case 46: taken = HasStartUpBody(op) && apply(Op::kSqrt, 1); break;
      case kOpLazyBegin:
        // The two inline blocks of a %IF are read in line: each pushes one value, both are
        // computed over the block and the condition picks one at each entry.
        if (open >= kMaxDepth || pc >= end) return false;
        blocks[open++] = depth;
        ++pc;
        taken = true;
        break;
      case kOpLazyEnd:
        taken = open > 0 && depth == blocks[--open] + 1;
        break;
      case kOpIf: taken = depth >= base + 3 && apply(Op::kSelect, 3); break;
      case 428:
        // One draw per entry keeps the machine's order of draws; 598 would fill an array. In
        // a branch of %IF the machine draws only where the branch is taken.
        if (draws_ || open > 0 || !HasStartUpBody(op) || ahead(0) == 598) return false;
        draws_ = true;
        taken = apply(Op::kRan, 1);
        break;
      default: return false;
    }
    if (!taken) return false;
  }
  return false;
}

// A series read: a view of the storage where the whole block is stored in place, else a
// column filled from it (missing outside the storage), or through the machine's own entry
// address with T set for the panel rule.
const double* BlockFormula::SeriesValues(const Step& step, std::int64_t first, int n, double* column) {
  const SERIES* series = step.series;
  std::int64_t formula_entry = 0;
  const bool in_place = !language::IsConstantSeries(series) && series->HasStorage() &&
                        series->ElementSize() == static_cast<std::int64_t>(sizeof(double)) &&
                        !(language::PanelPeriods() > 0 && language::FormulaEntry(&formula_entry));
  if (in_place) {
    const std::int64_t lo = series->StorageFirst(), hi = series->StorageLast();
    const auto* base = static_cast<const double*>(SERIES::EntryAddress(series, lo));
    const auto* top = static_cast<const double*>(SERIES::EntryAddress(series, hi));
    if (base != nullptr && top == base + (hi - lo)) {
      // Entries start + k for k in [from, to) are stored; the others are missing.
      const std::int64_t start = first - step.lag;
      const std::int64_t from = std::clamp<std::int64_t>(lo - start, 0, n);
      const std::int64_t to = std::clamp<std::int64_t>(hi - start + 1, from, n);
      if (from == 0 && to == n) return base + (start - lo);
      std::fill(column, column + from, kNA);
      if (to > from) std::memcpy(column + from, base + (start + from - lo), static_cast<std::size_t>(to - from) * sizeof(double));
      std::fill(column + to, column + n, kNA);
      return column;
    }
  }
  for (int k = 0; k < n; ++k) {
    CurrentEntry() = first + k;
    const auto* p = static_cast<const double*>(SERIES::EntryAddress(series, first + k - step.lag));
    column[k] = p != nullptr ? *p : kNA;
  }
  return column;
}

namespace {

// One operand of a step: n values, or one value that stands for all of them.
struct Operand {
  const double* values = nullptr;  // null: the scalar
  double scalar = 0.0;
  double At(int k) const { return values != nullptr ? values[k] : scalar; }
  bool Finite(int n, bool nonzero = false) const {
    return values != nullptr ? AllFinite(values, n, nonzero) : AllFinite(&scalar, 1, nonzero);
  }
};

// out[k] = f(a_k, b_k), with the missing-value rule `checked` where an operand is not finite
// (or the divisor has a zero); the plain form runs where every operand is finite.
template <class Plain, class Checked>
void Binary(const Operand& a, const Operand& b, int n, double* out, bool divides, Plain plain, Checked checked) {
  if (a.Finite(n) && b.Finite(n, divides)) {
    if (a.values != nullptr && b.values != nullptr)
      for (int k = 0; k < n; ++k) out[k] = plain(a.values[k], b.values[k]);
    else if (a.values != nullptr)
      for (int k = 0; k < n; ++k) out[k] = plain(a.values[k], b.scalar);
    else if (b.values != nullptr)
      for (int k = 0; k < n; ++k) out[k] = plain(a.scalar, b.values[k]);
    else
      for (int k = 0; k < n; ++k) out[k] = plain(a.scalar, b.scalar);
    return;
  }
  for (int k = 0; k < n; ++k) out[k] = checked(a.At(k), b.At(k));
}

double CheckedAdd(double x, double y) { return Valid(x) && Valid(y) ? x + y : kNA; }
double CheckedSubtract(double x, double y) { return Valid(x) && Valid(y) ? x - y : kNA; }
double CheckedMultiply(double x, double y) { return Valid(x) && Valid(y) ? x * y : kNA; }
double CheckedDivide(double x, double y) { return Valid(x) && Valid(y) && y != 0.0 ? x / y : kNA; }
double Negate(double x) { return Valid(x) ? -x : kNA; }
double Log(double x) { return Valid(x) && x > 0.0 ? std::log(x) : kNA; }
double Exp(double x) { return Valid(x) ? std::exp(x) : x; }
double Sqrt(double x) { return Valid(x) && x >= 0.0 ? std::sqrt(x) : kNA; }

}  // namespace

void BlockFormula::Evaluate(std::int64_t first, int n, double* out) {
  Operand stack[kMaxDepth];
  const Step* last = steps_.empty() ? nullptr : &steps_.back();
  for (const Step& step : steps_) {
    // The last step computes the result: it writes straight into out (which the formula
    // does not read) rather than into a column copied there afterwards.
    double* column = &step == last ? out : columns_.data() + static_cast<std::ptrdiff_t>(step.column) * kBlockEntries;
    Operand& a = stack[step.column];
    const Operand& b = stack[step.column + 1];
    switch (step.op) {
      case Op::kConstant: a = Operand{nullptr, step.value}; break;
      case Op::kScalar: a = Operand{nullptr, *step.scalar}; break;
      case Op::kEntry:
        for (int k = 0; k < n; ++k) column[k] = static_cast<double>(first + k);
        a = Operand{column};
        break;
      case Op::kSeries: a = Operand{SeriesValues(step, first, n, column)}; break;
      case Op::kAdd:
        Binary(a, b, n, column, false, [](double x, double y) { return x + y; }, CheckedAdd);
        a = Operand{column};
        break;
      case Op::kSubtract:
        Binary(a, b, n, column, false, [](double x, double y) { return x - y; }, CheckedSubtract);
        a = Operand{column};
        break;
      case Op::kMultiply:
        Binary(a, b, n, column, false, [](double x, double y) { return x * y; }, CheckedMultiply);
        a = Operand{column};
        break;
      case Op::kDivide:
        Binary(a, b, n, column, true, [](double x, double y) { return x / y; }, CheckedDivide);
        a = Operand{column};
        break;
      case Op::kNegate: case Op::kLog: case Op::kExp: case Op::kSqrt: {
        double (*f)(double) = step.op == Op::kNegate ? Negate : step.op == Op::kLog ? Log
                              : step.op == Op::kExp  ? Exp : Sqrt;
        if (a.values == nullptr) {  // the same value at every entry
          a.scalar = f(a.scalar);
          break;
        }
        // Each function in a loop of its own, where it is inlined.
        switch (step.op) {
          case Op::kNegate: for (int k = 0; k < n; ++k) column[k] = Negate(a.values[k]); break;
          case Op::kLog: for (int k = 0; k < n; ++k) column[k] = Log(a.values[k]); break;
          case Op::kExp: for (int k = 0; k < n; ++k) column[k] = Exp(a.values[k]); break;
          default: for (int k = 0; k < n; ++k) column[k] = Sqrt(a.values[k]); break;
        }
        a = Operand{column};
        break;
      }
      case Op::kElement: {
        const auto* p = static_cast<const double*>(language::MATRIX::VectorElementAddress(step.vector, step.lag));
        a = Operand{nullptr, p != nullptr ? *p : kNA};
        break;
      }
      case Op::kSelect: {
        // %IF: the then-value where the condition is a number other than 0, else the other.
        const Operand& c = stack[step.column + 2];
        if (a.values == nullptr && b.values == nullptr && c.values == nullptr) {
          a.scalar = Valid(a.scalar) && a.scalar != 0.0 ? b.scalar : c.scalar;
          break;
        }
        for (int k = 0; k < n; ++k) {
          const double condition = a.At(k);
          column[k] = Valid(condition) && condition != 0.0 ? b.At(k) : c.At(k);
        }
        a = Operand{column};
        break;
      }
      case Op::kRan:
        for (int k = 0; k < n; ++k) {
          double x = 0.0;
          numerics::RandomNormals(&x, 1);
          column[k] = x * a.At(k);
        }
        a = Operand{column};
        break;
    }
  }
  const Operand& result = stack[0];
  if (result.values == out) return;
  if (result.values != nullptr) std::memcpy(out, result.values, static_cast<std::size_t>(n) * sizeof(double));
  else std::fill(out, out + n, result.scalar);
}

}  // namespace quob::interp
