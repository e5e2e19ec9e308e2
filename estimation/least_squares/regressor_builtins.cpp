// Bodies of the regressor-list, regressor-table and instrument built-ins: the instrument
// list as a vector, table or list; table set operations; regressor-list construction.
#include "estimation/least_squares/regressor_builtins.h"

#include <cstring>
#include <span>
#include <vector>

#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/regressor_table.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

using interp::EvalSlot;
using language::MATRIX;

constexpr int kNoRegression = 1401;
constexpr int kNoInstruments = 1408;
constexpr int kNotATable = 1513;
constexpr std::int32_t kKindRegressors = 8;  // last-regression kind bit: regressor pairs kept

// The numbers in each block are consecutive, and InstallRegressorBuiltins registers them by first
// and last key. A new entry in the middle shifts all keys after it in that block.
enum Key : int {
  kInstXVector = 358, kInstTable, kInstList, kTableMerge, kTableFind, kTableFindAll, kTableFindMiss,
  kTableFindLags, kTableFromRl, kTableExtract, kTableDiff, kTableUnique,
  kRlEmpty = 381, kRlConcat, kRlAddOne, kRlAddLag, kRlAddLagList, kRlFromTable, kRlFromEqn, kRlCount,
  kRlVerify, kRegList,
};

// Lowers the top to the first of k arguments and returns it (a body without arguments pushes one).
EvalSlot* TakeArguments(int k) { return k == 0 ? interp::EvalStackPush() : interp::EvalStackPopN(k - 1); }
// Arguments lie in consecutive slots, so argument 0 is also the slot that receives the result.
// Bodies must read it before they write the result.
EvalSlot* Argument(EvalSlot* first, int k) { return first + k; }

void SetInteger(EvalSlot* s, std::int64_t v) {
  s->type = language::kTypeInteger;
  s->integer = v;
}

// The slot gets the array's address, not a copy, and a type id built from the array's shape and
// element type.
void SetArray(EvalSlot* s, MATRIX* m) {
  s->type = interp::ArrayTypeId(m->Shape(), m->ElementType());
  s->address = m;
}

MATRIX* NewArray(std::int64_t shape, std::int64_t element, std::int64_t rows, std::int64_t cols) {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(shape, element);
  MATRIX::Dimension(m, rows, cols);
  return m;
}

// The INTEGER elements of an array argument (none for an array without data).
std::span<const std::int64_t> IntegersOf(const EvalSlot* s) {
  const auto* m = static_cast<const MATRIX*>(s->address);
  if (m == nullptr || m->RawData() == nullptr) return {};
  return {static_cast<const std::int64_t*>(m->RawData()), static_cast<std::size_t>(m->ElementCount())};
}

// Elements are stored by columns, one pair per column: the data 5, 0, 5, 1 reads as (5,0) and
// (5,1). A null array or a row count other than 2 raises error 1513.
std::vector<NumberPair> TableOf(const EvalSlot* s) {
  const auto* m = static_cast<const MATRIX*>(s->address);
  if (m == nullptr || m->Rows() != 2) runtime::ReportError(kNotATable);
  const auto d = IntegersOf(s);
  std::vector<NumberPair> pairs(d.size() / 2);
  for (std::size_t j = 0; j < pairs.size(); ++j) pairs[j] = {d[2 * j], d[2 * j + 1]};
  return pairs;
}

// Writes the layout that TableOf reads. No pairs give an array of 2 rows and 0 columns. The pairs
// are in a vector of their own, so the slot may be the one they were read from.
void SetTable(EvalSlot* s, const std::vector<NumberPair>& pairs) {
  MATRIX* m = NewArray(language::kShapeRectangular, language::kTypeInteger, 2,
                       static_cast<std::int64_t>(pairs.size()));
  if (auto* d = static_cast<std::int64_t*>(m->RawData()))
    for (std::size_t j = 0; j < pairs.size(); ++j) d[2 * j] = pairs[j].series, d[2 * j + 1] = pairs[j].lag;
  SetArray(s, m);
}

void SetIntegerVector(EvalSlot* s, const std::vector<std::int64_t>& values) {
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeInteger, static_cast<std::int64_t>(values.size()), 1);
  // memcpy is skipped when there is nothing to copy, because its pointers must be valid even for a
  // length of zero.
  if (auto* d = static_cast<std::int64_t*>(m->RawData()); d != nullptr && !values.empty()) std::memcpy(d, values.data(), values.size() * sizeof(std::int64_t));
  SetArray(s, m);
}

// A term without a series still yields a pair, with kNoSeriesNumber as its number, so positions in
// the result match positions in the terms.
std::vector<NumberPair> NumberPairsOf(std::span<const language::EquationTerm> terms) {
  std::vector<NumberPair> pairs;
  pairs.reserve(terms.size());
  for (const language::EquationTerm& t : terms)
    pairs.push_back({t.series != nullptr ? t.series->Number() : kNoSeriesNumber, t.lag});
  return pairs;
}

// The last regression's regressor pairs (error 1401 when there is none with kind bit 8).
std::vector<NumberPair> LastRegressionPairs() {
  // Existence is tested first, so the state of the record is looked at only when there is a
  // regression.
  if (!LastRegressionExists() || (LastRegressionRecord().state & kKindRegressors) == 0)
    runtime::ReportError(kNoRegression);
  const RegressionResults& r = LastRegressionRecord();
  return NumberPairsOf({r.Pairs(), static_cast<std::size_t>(r.regressor_count)});
}

// Hands out a reference to the shared list, not a copy; an empty list raises error 1408.
const std::vector<language::EquationTerm>& Instruments() {
  if (InstrumentList().empty()) runtime::ReportError(kNoInstruments);
  return InstrumentList();
}

// The vector form takes an entry number as its argument, while the table and list forms take none
// and push a new slot for their result.
void InstrumentBody(int key) {
  if (key == kInstXVector) {
    EvalSlot* s = TakeArguments(1);
    // The entry number is read now because SetArray later overwrites the same slot.
    const std::int64_t t = s->integer;
    const auto& list = Instruments();
    MATRIX* m = NewArray(language::kShapeVector, language::kTypeReal, static_cast<std::int64_t>(list.size()), 1);
    auto* d = static_cast<double*>(m->RawData());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const language::EquationTerm& p = list[i];
      // A lag moves back in time: at t = 10 a lag of 2 reads entry 8.
      const void* v = p.series != nullptr ? language::SERIES::EntryAddress(p.series, t - p.lag) : nullptr;
      // The constant series is tested before the address, so it gives 1 whatever the entry; for
      // other series an entry without an address counts as 0.
      d[i] = language::IsConstantSeries(p.series) ? 1.0 : v != nullptr ? *static_cast<const double*>(v) : 0.0;
    }
    SetArray(s, m);
    return;
  }
  EvalSlot* s = TakeArguments(0);
  const auto pairs = NumberPairsOf(Instruments());
  if (key == kInstTable) SetTable(s, pairs);
  else SetIntegerVector(s, PairsToRegressorList(pairs));
}

// Each case turns its table arguments into vectors before it stores the result, since the result
// goes into the slot of the first argument.
void TableBody(int key) {
  switch (key) {
    case kTableMerge: case kTableFindAll: case kTableFindMiss: case kTableDiff: {
      EvalSlot* s = TakeArguments(2);
      const auto a = TableOf(s), b = TableOf(Argument(s, 1));
      // The two find keys share TableFindIn: kTableFindAll asks for the positions in a whose pairs
      // occur in b, kTableFindMiss for those whose pairs do not.
      if (key == kTableMerge) SetTable(s, TableMerge(a, b));
      else if (key == kTableDiff) SetTable(s, TableDiff(a, b));
      else SetIntegerVector(s, TableFindIn(a, b, key == kTableFindAll));
      return;
    }
    case kTableFind: {
      EvalSlot* s = TakeArguments(3);
      // The call's arguments are evaluated before SetInteger runs, so the table in s is read
      // before s turns into an integer.
      SetInteger(s, TableFind(TableOf(s), {Argument(s, 1)->integer, Argument(s, 2)->integer}));
      return;
    }
    case kTableFindLags: {
      EvalSlot* s = TakeArguments(2);
      SetIntegerVector(s, TableFindLags(TableOf(s), Argument(s, 1)->integer));
      return;
    }
    case kTableFromRl: {
      EvalSlot* s = TakeArguments(1);
      SetTable(s, ExpandRegressorNumbers(IntegersOf(s)));
      return;
    }
    case kTableExtract: {
      EvalSlot* s = TakeArguments(2);
      SetTable(s, TableExtract(TableOf(s), IntegersOf(Argument(s, 1))));
      return;
    }
    default: {  // kTableUnique
      EvalSlot* s = TakeArguments(1);
      SetTable(s, TableUnique(TableOf(s)));
      return;
    }
  }
}

void Append(std::vector<std::int64_t>& out, std::span<const std::int64_t> items) { out.insert(out.end(), items.begin(), items.end()); }

// Works on lists in their coded form, series numbers mixed with brace and TO markers. The adding
// keys join such words without expanding them, so a malformed input list is not noticed here but
// when it is expanded.
void RegressorListBody(int key) {
  switch (key) {
    case kRlEmpty: SetIntegerVector(TakeArguments(0), {}); return;
    case kRlConcat: case kRlAddOne: case kRlAddLag: case kRlAddLagList: {
      const int args = key == kRlConcat || key == kRlAddOne ? 2 : 3;
      EvalSlot* s = TakeArguments(args);
      std::vector<std::int64_t> out;
      Append(out, IntegersOf(s));
      // Concatenation takes a whole list as second argument; the three adding keys take one series
      // number there.
      if (key == kRlConcat) Append(out, IntegersOf(Argument(s, 1)));
      else out.push_back(Argument(s, 1)->integer);
      // Adding series 5 with lag 2 to a list holding 3 gives 3 5 { 2 }. The braces apply to the
      // series pushed just before them.
      if (key == kRlAddLag) out.insert(out.end(), {kListBraceOpen, Argument(s, 2)->integer, kListBraceClose});
      if (key == kRlAddLagList) {
        out.push_back(kListBraceOpen);
        // The lags are copied as coded words, so a TO range among them stays a range inside the
        // braces.
        Append(out, IntegersOf(Argument(s, 2)));
        out.push_back(kListBraceClose);
      }
      SetIntegerVector(s, out);
      return;
    }
    case kRlFromTable: {
      EvalSlot* s = TakeArguments(1);
      SetIntegerVector(s, PairsToRegressorList(TableOf(s)));
      return;
    }
    case kRlFromEqn: {
      EvalSlot* s = TakeArguments(1);
      auto* e = static_cast<language::EQUATION*>(s->address);
      // An argument that is not an equation, is null or is the "no equation given" marker falls
      // back to the regressors of the last regression. The address is not followed until these
      // tests have passed.
      if (s->type != language::kTypeEquation || e == nullptr || e == language::NoEquationGiven()) {
        SetIntegerVector(s, PairsToRegressorList(LastRegressionPairs()));
        return;
      }
      // Validation comes before the terms and the size are read.
      e->Validate(false);
      SetIntegerVector(s, PairsToRegressorList(NumberPairsOf({e->terms, static_cast<std::size_t>(e->size)})));
      return;
    }
    // Both keys return the number of pairs. A misplaced marker or an unclosed brace raises its
    // error during the expansion, which is how the list gets verified.
    case kRlCount: case kRlVerify: {
      EvalSlot* s = TakeArguments(1);
      SetInteger(s, static_cast<std::int64_t>(ExpandRegressorNumbers(IntegersOf(s)).size()));
      return;
    }
    default: {  // kRegList
      EvalSlot* s = TakeArguments(0);
      SetIntegerVector(s, PairsToRegressorList(LastRegressionPairs()));
    }
  }
}

}  // namespace

// Each call covers a run of keys from first to last. Keys without a case of their own reach the
// default branch of their body, so the ranges must match what the bodies handle.
void InstallRegressorBuiltins() {
  interp::RegisterBuiltinBodies(kInstXVector, kInstList, &InstrumentBody);
  interp::RegisterBuiltinBodies(kTableMerge, kTableUnique, &TableBody);
  interp::RegisterBuiltinBodies(kRlEmpty, kRegList, &RegressorListBody);
}

}  // namespace quob::estimation
