// The set-up of the element-wise instructions: ranges, series checks and the loop record.
#include "instructions/transform/series/element_instructions.h"

#include <cstring>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/instruction_lookup.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::transform {
namespace {

// Prepares an entry-by-entry calculation on one or two series and hands it to RunRealOperation.
// The two handlers turn the instruction key into an operation and read their parameters, and
// ElementWise fits the range, opens the target for writing and fills the loop record. The record
// holds bare pointers into series storage, so it is built only after the target has been opened
// and the sources checked.
constexpr int kNoSeries = 506;

struct KeyOperation {
  const char* key;
  RealOperation op;
};

constexpr KeyOperation kKeyOperations[] = {
    {"ACC", RealOperation::kAccumulate}, {"LOG", RealOperation::kLog},      {"EXP", RealOperation::kExp},
    {"SQR", RealOperation::kSqrt},       {"MOV", RealOperation::kMove},     {"ADD", RealOperation::kAdd},
    {"SUB", RealOperation::kSubtract},   {"MUL", RealOperation::kMultiply}, {"DIV", RealOperation::kDivide},
};

// The first three characters of the current key pick the operation. A key that reaches either
// handler needs an entry in the table, otherwise it ends as a program bug.
RealOperation CurrentOperation() {
  for (const KeyOperation& k : kKeyOperations)
    if (std::strncmp(interp::CurrentInstruction().key, k.key, 3) == 0) return k.op;
  runtime::ProgramBug(__FILE__, __LINE__);
}

// A temporary copy of count values, so a series shifted into itself reads its old values.
const double* Snapshot(const double* values, std::int64_t count) {
  // The copy lives in temporary memory, so the caller does not free it.
  auto* copy = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
  std::memcpy(copy, values, static_cast<std::size_t>(count) * sizeof(double));
  return copy;
}

}  // namespace

void ElementWise(RealOperation op, language::SERIES* first, language::SERIES* second, std::int64_t start,
                 std::int64_t end, language::SERIES* target, std::int64_t new_start, bool standardize) {
  // This depends on the order of RealOperation: the operations with two sources must come from
  // kAdd onwards, and those with one source before it.
  const bool binary = op >= RealOperation::kAdd;
  if (first == nullptr || (binary && second == nullptr)) runtime::ReportError(kNoSeries);
  const language::ESample s = binary ? FitRangeToSeries(start, end, first, second)
                                     : FitRangeToSeries(start, end, first);
  CheckRange(s);
  if (target == nullptr) target = first;
  // With a fitted start of 5 and a new start of 8 the shift is 3, so the result of entry 5 is
  // written to entry 8. The shift is measured from the fitted start, not from the one the caller
  // passed.
  const std::int64_t shift = new_start != kNotGiven ? new_start - s.start : 0;
  const std::int64_t count = s.end - s.start + 1;
  language::SERIES::BeginWrite(target, {s.start + shift, s.end + shift});
  ReadableRange(first, s.start, s.end);
  if (binary) ReadableRange(second, s.start, s.end);
  RealSeriesOperation r;
  r.count = count;
  r.mask = MaskFromStart(s);
  r.target = ValuesFrom(target, s.start + shift);
  r.first = ValuesFrom(first, s.start);
  r.second = binary ? ValuesFrom(second, s.start) : nullptr;
  r.standardize = standardize;
  // Shifting a series into itself by 1 in ascending order would overwrite entry 2 before it is
  // read. Without a shift each entry depends only on its own old value, so no copy is needed.
  if (shift != 0 && target == first) r.first = Snapshot(r.first, count);
  if (binary && shift != 0 && target == second) r.second = Snapshot(r.second, count);
  RunRealOperation(op, r);
}

void InstrACC() {
  // Parameters: source, start, end, target, new start; ACC's options: STA, PAN.
  const RealOperation op = CurrentOperation();
  // Option 0 is looked at only for ACC, so the other instructions sharing this handler never have
  // their options read as this switch.
  const bool standardize = op == RealOperation::kAccumulate && OptionSwitch(0);
  ElementWise(op, SeriesParameter(1), nullptr, EntryParameter(2), EntryParameter(3), SeriesParameter(4),
              EntryParameter(5), standardize);
}

void InstrADD() {
  // Parameters: first, second, start, end, target, new start.
  ElementWise(CurrentOperation(), SeriesParameter(1), SeriesParameter(2), EntryParameter(3), EntryParameter(4),
              SeriesParameter(5), EntryParameter(6));
}

}  // namespace quob::transform
