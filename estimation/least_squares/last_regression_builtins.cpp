// Bodies of the last-regression built-ins: query the last regression, change its range, save
// it into an opaque INTEGER vector and load it back.
#include "estimation/least_squares/last_regression_builtins.h"

#include <algorithm>
#include <cstring>

#include "estimation/least_squares/regression_results.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

using interp::EvalSlot;
using language::MATRIX;

// Carries out the built-ins that work on the last regression. LastRegressionBody is registered for
// two key ranges; it brings the evaluation stack to one result slot with TakeArguments, then
// answers from the shared record or hands the slot to a helper. Saving and loading go through
// SaveRegressionCopy and LoadRegressionCopy, so the INTEGER vector is a handle and the results
// stay in the store.
constexpr int kNoData = 601;
constexpr std::int64_t kNoSeriesNumber = -32765;

// The values run on from 391 to 396 and from 417 to 418. InstallLastRegressionBuiltins registers
// by first and last key, so a key inserted in the middle shifts those after it.
enum Key : int {
  kRegSave = 391, kRegLoad, kRegStatus, kRegSetRange, kRegLabels, kRegTable,
  kRegStart = 417, kRegEnd,
};

// Leaves one slot for the result: without arguments a slot is pushed, with k arguments k - 1 are
// popped. For two arguments the returned slot is the first, and the second is still read at [1]
// before anything else is pushed.
EvalSlot* TakeArguments(int k) { return k == 0 ? interp::EvalStackPush() : interp::EvalStackPopN(k - 1); }

void SetInteger(EvalSlot* s, std::int64_t v) {
  s->type = language::kTypeInteger;
  s->integer = v;
}

MATRIX* NewArray(std::int64_t shape, std::int64_t element, std::int64_t rows, std::int64_t cols) {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(shape, element);
  MATRIX::Dimension(m, rows, cols);
  return m;
}

void SetArray(EvalSlot* s, MATRIX* m) {
  s->type = interp::ArrayTypeId(m->Shape(), m->ElementType());
  s->address = m;
}

const RegressionResults& Last() { return LastRegressionRecord(); }

void RegSave(EvalSlot* result) {
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeInteger, kSavedRegressionWords, 1);
  SaveRegressionCopy(static_cast<std::int64_t*>(m->RawData()));
  SetArray(result, m);
}

void RegLoad(EvalSlot* v) {
  const auto* m = static_cast<const MATRIX*>(v->address);
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kNoData, m != nullptr ? m->Name() : "");
  LoadRegressionCopy(static_cast<const std::int64_t*>(m->RawData()), m->Rows(), m->Cols());
  // The record keeps only its scalars: the rest of the published values follow it.
  const RegressionResults& r = Last();
  language::SetReservedScalar("%SIGMASQ", r.ml_variance);
  // further_counts[0] is the count behind FreeParameters(), which is not const and so cannot be
  // called on this reference.
  language::SetReservedScalar("%NFREE", r.further_counts[0]);
}

// Changes the range of the last regression; its mask goes (the record has no other writer).
void RegSetRange(std::int64_t start, std::int64_t end) {
  auto& r = const_cast<RegressionResults&>(Last());
  r.sample.start = start;
  r.sample.end = end;
  // The mask pointer refers to mask_copy and is indexed from mask_origin, so all three go
  // together; a mask kept from the old range would not line up with the new one.
  r.mask_copy.clear();
  r.sample.mask = nullptr;
  r.sample.mask_origin = 0;
}

void RegLabels(EvalSlot* result) {
  const RegressionResults& r = Last();
  const std::int64_t n = r.labels != nullptr ? r.regressor_count : 0;
  MATRIX* m = NewArray(language::kShapeVector, language::kTypeString, n, 1);
  auto* data = static_cast<char*>(m->RawData());
  const std::int64_t size = m->ElementSize();
  for (std::int64_t i = 0; i < n && data != nullptr; ++i) {
    char* element = data + i * size;
    // Zeroing first and copying at most size - 1 characters leaves a terminator: a 9-byte element
    // takes up to 8 characters and its last byte stays 0.
    std::memset(element, 0, static_cast<std::size_t>(size));
    std::strncpy(element, r.labels + i * kLabelSize, std::min<std::size_t>(kLabelSize - 1, static_cast<std::size_t>(size - 1)));
  }
  SetArray(result, m);
}

void RegTable(EvalSlot* result) {
  const RegressionResults& r = Last();
  const std::int64_t n = r.regressors != nullptr ? r.regressor_count : 0;
  MATRIX* m = NewArray(language::kShapeRectangular, language::kTypeInteger, 2, n);
  if (auto* d = static_cast<std::int64_t*>(m->RawData()))
    for (std::int64_t j = 0; j < n; ++j) {
      const Pair& p = r.Pairs()[j];
      // Each regressor fills one column, series number above lag, so j = 1 writes d[2] and d[3]. A
      // coefficient without a series gets -32765 in place of a number.
      d[2 * j] = p.series != nullptr ? p.series->Number() : kNoSeriesNumber;
      d[2 * j + 1] = p.lag;
    }
  SetArray(result, m);
}

void LastRegressionBody(int key) {
  switch (key) {
    case kRegSave: RegSave(TakeArguments(0)); return;
    case kRegLoad: RegLoad(TakeArguments(1)); return;
    case kRegStatus: SetInteger(TakeArguments(0), Last().state); return;
    case kRegSetRange: {
      EvalSlot* first = TakeArguments(2);
      RegSetRange(first[0].integer, first[1].integer);
      // The result slot is also the slot of the start argument, so both bounds are read before
      // this and the built-in returns start.
      SetInteger(first, first[0].integer);
      return;
    }
    case kRegLabels: RegLabels(TakeArguments(0)); return;
    case kRegTable: RegTable(TakeArguments(0)); return;
    case kRegStart: SetInteger(TakeArguments(0), Last().sample.start); return;
    case kRegEnd: SetInteger(TakeArguments(0), Last().sample.end); return;
    default: runtime::ProgramBug(__FILE__, __LINE__);
  }
}

}  // namespace

void InstallLastRegressionBuiltins() {
  interp::RegisterBuiltinBodies(kRegSave, kRegTable, &LastRegressionBody);
  interp::RegisterBuiltinBodies(kRegStart, kRegEnd, &LastRegressionBody);
}

}  // namespace quob::estimation
