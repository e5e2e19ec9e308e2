// Block evaluation of REAL formulas: the opcodes are read once into steps over columns
// of entries, and each step runs over a whole block with the machine's own rules.
#include "interpreter/block_formula.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "interpreter/builtin_table.h"
#include "interpreter/expression_machine.h"
#include "language/equation.h"
#include "language/language_hooks.h"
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
constexpr double kNA = std::bit_cast<double>(runtime::kMissingBits);

inline bool Valid(double x) { return runtime::IsValidValue(x); }

// Whether every value is finite (so valid) and, with nonzero, none is 0: one pass the
// compiler turns into vector code, after which the plain arithmetic needs no tests.
bool AllFinite(const double* a, int n, bool nonzero = false) {
  constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
  std::uint64_t special = 0;
  for (int k = 0; k < n; ++k) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a[k]);
    special |= static_cast<std::uint64_t>((bits & kExponent) == kExponent) |
               static_cast<std::uint64_t>(nonzero && (bits << 1) == 0);
  }
  return special == 0;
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
  ready_ = code != nullptr && Read(code, target);
  if (ready_) columns_.assign(static_cast<std::size_t>(kMaxDepth) * kBlockEntries, 0.0);
}

bool BlockFormula::Read(const std::int64_t* code, const SERIES* target) {
  const std::int64_t* pc = code + kCodeWordFirst;
  const std::int64_t* const end = code + code[kCodeWordLength];
  const auto* entry_cell = &language::GetInterpreterCells().current_entry;
  int depth = 0;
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
    if (op == 0) return depth == 1;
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
      case 428:
        // One draw per entry keeps the machine's order of draws; 598 would fill an array.
        if (draws_ || !HasStartUpBody(op) || ahead(0) == 598) return false;
        draws_ = true;
        taken = apply(Op::kRan, 1);
        break;
      default: return false;
    }
    if (!taken) return false;
  }
  return false;
}

// Column of a series read: the storage in place where every entry reads as stored, else
// the machine's own entry address, with T set for the panel rule.
void BlockFormula::FillSeries(const Step& step, std::int64_t first, int n, double* column) {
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
      // Entries first - lag + k for k in [from, to) are stored; the others are missing.
      const std::int64_t start = first - step.lag;
      const std::int64_t from = std::clamp<std::int64_t>(lo - start, 0, n);
      const std::int64_t to = std::clamp<std::int64_t>(hi - start + 1, from, n);
      std::fill(column, column + from, kNA);
      if (to > from) std::memcpy(column + from, base + (start + from - lo), static_cast<std::size_t>(to - from) * sizeof(double));
      std::fill(column + to, column + n, kNA);
      return;
    }
  }
  for (int k = 0; k < n; ++k) {
    CurrentEntry() = first + k;
    const auto* p = static_cast<const double*>(SERIES::EntryAddress(series, first + k - step.lag));
    column[k] = p != nullptr ? *p : kNA;
  }
}

void BlockFormula::Evaluate(std::int64_t first, int n, double* out) {
  for (const Step& step : steps_) {
    double* a = columns_.data() + static_cast<std::ptrdiff_t>(step.column) * kBlockEntries;
    const double* b = a + kBlockEntries;
    switch (step.op) {
      case Op::kConstant: for (int k = 0; k < n; ++k) a[k] = step.value; break;
      case Op::kScalar: {
        const double v = *step.scalar;
        for (int k = 0; k < n; ++k) a[k] = v;
        break;
      }
      case Op::kEntry: for (int k = 0; k < n; ++k) a[k] = static_cast<double>(first + k); break;
      case Op::kSeries: FillSeries(step, first, n, a); break;
      // With finite operands (and a divisor without zeros) the missing-value tests are left out.
      case Op::kAdd:
        if (AllFinite(a, n) && AllFinite(b, n)) for (int k = 0; k < n; ++k) a[k] = a[k] + b[k];
        else for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && Valid(b[k]) ? a[k] + b[k] : kNA;
        break;
      case Op::kSubtract:
        if (AllFinite(a, n) && AllFinite(b, n)) for (int k = 0; k < n; ++k) a[k] = a[k] - b[k];
        else for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && Valid(b[k]) ? a[k] - b[k] : kNA;
        break;
      case Op::kMultiply:
        if (AllFinite(a, n) && AllFinite(b, n)) for (int k = 0; k < n; ++k) a[k] = a[k] * b[k];
        else for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && Valid(b[k]) ? a[k] * b[k] : kNA;
        break;
      case Op::kDivide:
        if (AllFinite(a, n) && AllFinite(b, n, true)) for (int k = 0; k < n; ++k) a[k] = a[k] / b[k];
        else for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && Valid(b[k]) && b[k] != 0.0 ? a[k] / b[k] : kNA;
        break;
      case Op::kNegate: for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) ? -a[k] : kNA; break;
      case Op::kLog: for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && a[k] > 0.0 ? std::log(a[k]) : kNA; break;
      case Op::kExp: for (int k = 0; k < n; ++k) if (Valid(a[k])) a[k] = std::exp(a[k]); break;
      case Op::kSqrt: for (int k = 0; k < n; ++k) a[k] = Valid(a[k]) && a[k] >= 0.0 ? std::sqrt(a[k]) : kNA; break;
      case Op::kRan:
        for (int k = 0; k < n; ++k) {
          double x = 0.0;
          numerics::RandomNormals(&x, 1);
          a[k] = x * a[k];
        }
        break;
    }
  }
  const double* result = columns_.data();
  for (int k = 0; k < n; ++k) out[k] = result[k];
}

}  // namespace quob::interp
