// GSET: the element assignment compiled once per statement and run at every included entry.
#include "instructions/transform/series/gset_instruction.h"

#include <vector>

#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::transform {
namespace {

constexpr int kNoTarget = 403;
constexpr int kBackwards = 511;
constexpr int kUnreadable = 620;
constexpr int kAssignmentContext = 9;  // to the end of the statement, into a patched address

// Options of GSET, in the order of its option list.
enum GsetOption { kSmp = 0, kSta = 1, kPan = 2 };

// Parameters: target, start, end (the "=" is read by the parameter reader; the formula is
// the rest of the statement).
enum GsetParameter { kTarget = 1, kStart = 2, kEnd = 3 };

// The assignment compiled from the source: its own copy of the code and the word that
// receives each entry's element address.
struct ElementAssignment {
  std::vector<std::int64_t> code;
  std::int64_t destination = -1;
};

ElementAssignment CompileAssignment(const language::SERIES* target, runtime::TextSource& source) {
  interp::ExpressionCompiler& compiler = interp::GlobalExpressionCompiler();
  if (!compiler.Compile(target->ElementType(), kAssignmentContext, &source)) runtime::ReportParseError(kUnreadable);
  const interp::CodeBuffer& buffer = interp::SharedCodeBuffer();
  ElementAssignment a;
  a.code.assign(buffer.Data(), buffer.Data() + buffer.Size());
  a.destination = compiler.DestinationWord();
  if (a.destination < interp::kCodeWordFirst || a.destination >= buffer.Size()) runtime::ProgramBug(__FILE__, __LINE__);
  // Each run gets its own temporary level, so the loop does not pile up memory.
  a.code[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
  return a;
}

void PrepareTarget(language::SERIES* target, const language::ESample& s) {
  if (s.start != kEmpty && s.start >= 1 && s.end < s.start)
    runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
  language::SERIES::BeginWrite(target, {s.start, s.end});
  if (!target->HasStorage()) runtime::ReportError(kNoTarget, "GSET", "series");
}

void RunAssignment(language::SERIES* target, const language::ESample& s, ElementAssignment& a, EntryScope& scope) {
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) continue;
    scope.Set(i);
    void* element = language::SERIES::EntryAddress(target, i);
    if (element == nullptr) continue;
    a.code[static_cast<std::size_t>(a.destination)] = reinterpret_cast<std::int64_t>(element);
    interp::CurrentEntry() = i;
    std::int64_t type = 0;
    interp::EvalExpr(&type, a.code.data());
  }
}

}  // namespace

void GsetSeries(language::SERIES* target, std::int64_t start, std::int64_t end, runtime::TextSource& source,
                const GsetOptions& options) {
  if (target == nullptr) runtime::ReportError(kNoTarget, "GSET", "series");
  ElementAssignment a = CompileAssignment(target, source);
  language::ESample s = DefaultRange(start, end, RangeRules{true, false, false, false});
  if (s.end >= s.start && s.start != kEmpty) {
    EntryScope sample_scope;
    language::ESample::ApplySmpl(s, options.sample);
  }
  PrepareTarget(target, s);
  EntryScope scope(options.panel);
  scope.Set(s.start);
  if (options.start != nullptr) {
    double ignored = 0.0;
    options.start->Evaluate(&ignored);
  }
  RunAssignment(target, s, a, scope);
}

void InstrGSE() {
  language::SERIES* target = SeriesParameter(kTarget);
  if (target == nullptr) runtime::ReportError(kNoTarget, "GSET", "series");
  const CompiledFormula sample = OptionFormula(kSmp), start = OptionFormula(kSta);
  GsetOptions options;
  options.sample = sample.OrNull();
  options.start = start.OrNull();
  options.panel = OptionSwitch(kPan);
  GsetSeries(target, EntryParameter(kStart), EntryParameter(kEnd), interp::StatementSource(), options);
}

}  // namespace quob::transform
