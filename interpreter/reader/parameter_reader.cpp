// The parameter block and the reader of positional parameters.
#include "interpreter/reader/parameter_reader.h"

#include <cstring>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kMissingSecondPart = 402;
constexpr int kMissingEquals = 105;
constexpr int kSeveralValuesForOne = 4241;
constexpr int kUnreadableExpression = 620;
constexpr int kSingleContext = 0;
constexpr int kRestContext = 1;
constexpr int kTargetContext = 6;
constexpr int kColonContext = 10;
constexpr int kModeSingle = 0;
constexpr int kModeTarget = 2;

const ParameterRecord kAbsentRecord{};

// The {16, 11, INTEGER} descriptor of range entries.
std::int64_t RangeEntryDescriptor() {
  return language::GetTypeTable().Intern(language::kCatDescriptor, 11, language::kTypeInteger);
}

// Compiles one expression of the descriptor; a text that cannot be read is a parse error.
void CompileParameter(runtime::TextSource& source, std::int64_t descriptor, int context) {
  if (!GlobalExpressionCompiler().Compile(descriptor, context, &source))
    runtime::ReportParseError(kUnreadableExpression);
}

// Evaluates the code just compiled; the result is in the result slot.
std::int64_t EvaluateCompiled() {
  std::int64_t type = 0;
  EvalExpr(&type, SharedCodeBuffer().Data());
  return type;
}

void StoreSlot(std::int64_t* type, std::int64_t* value, std::int64_t slot_type, const EvalSlot& slot) {
  *type = DescriptorBase(slot_type);
  value[0] = slot.words[0];
  value[1] = slot.words[1];
}

// Stores the evaluated value into the record handed out last; several values left by the
// evaluator make one record each in a list (modes 1 and 2).
void StoreEvaluated(ParameterBlock& block, std::int64_t result_type, int mode) {
  ParameterRecord& record = block.MutableRecord(block.Count());
  if (result_type != kTypeElementList) {
    StoreSlot(&record.type, record.value, result_type, *ResultSlot());
    return;
  }
  if (mode == kModeSingle) runtime::ReportError(kSeveralValuesForOne);
  block.TakeBack();
  EvalSlot element{};
  while (TakeArrayElement(&element)) {
    ParameterRecord& item = block.HandOut();
    StoreSlot(&item.type, item.value, element.type, element);
  }
}

// A "<<" or ">>" mark after a target item; consumed with a blank pushed back.
bool TakeTargetMark(runtime::TextSource& source) {
  const int c = source.PeekNonBlank();
  if (c != '<' && c != '>') return false;
  source.GetChar();
  const int d = source.GetChar();
  if (d != c) {
    source.UngetChar(d);
    source.UngetChar(c);
    return false;
  }
  source.UngetChar(' ');
  return true;
}

// The target of a target item: absent at a line end or a "*", else compiled in context 0.
void ReadTarget(runtime::TextSource& source, std::int64_t target_descriptor) {
  ParameterBlock& block = CurrentParameters();
  const std::int64_t at = block.Count();
  if (AtStatementEnd(source)) return;
  if (source.PeekNonBlank() == '*' && DescriptorKind(target_descriptor) != kKindNoStar) {
    source.GetChar();
    return;
  }
  CompileParameter(source, target_descriptor, kSingleContext);
  const std::int64_t type = EvaluateCompiled();
  ParameterRecord& record = block.MutableRecord(at);
  StoreSlot(&record.target_type, record.target_value, type, *ResultSlot());
}

void ReadTargetItems(runtime::TextSource& source, std::int64_t item, std::int64_t target) {
  ParameterBlock& block = CurrentParameters();
  for (;;) {
    const std::int64_t before = block.Count();
    if (!ReadOneParameter(source, item, kTargetContext, kModeTarget)) return;
    if (!TakeTargetMark(source)) continue;
    if (block.Count() == before) continue;
    ReadTarget(source, target);
  }
}

// An entry range: two INTEGER parameters, "/" for the default range. False when the line
// ended before it (the remaining descriptors stay absent).
bool ReadEntryRange(runtime::TextSource& source, std::int64_t next_descriptor) {
  ParameterBlock& block = CurrentParameters();
  if (AtStatementEnd(source)) return false;
  const int c = source.PeekNonBlank();
  if (c == '/' || (c == '=' && DescriptorKind(next_descriptor) == kKindEquals)) {
    if (c == '/') {
      source.GetChar();
      source.UngetChar(' ');
    }
    block.HandOut();
    block.HandOut();
    return true;
  }
  const std::int64_t entry = RangeEntryDescriptor();
  ReadOneParameter(source, entry, kSingleContext, kModeSingle);
  // The second entry is required: a line end, or the "=" that the next descriptor asks for,
  // right after the first one means it was left out ("*" stands for an absent end).
  const bool equals_follows = source.PeekNonBlank() == '=' && DescriptorKind(next_descriptor) == kKindEquals;
  if (equals_follows || !ReadOneParameter(source, entry, kSingleContext, kModeSingle))
    runtime::ReportParseError(kMissingSecondPart);
  return true;
}

}  // namespace

double ParameterRecord::Real() const {
  double real;
  std::memcpy(&real, &value[0], sizeof real);
  return real;
}

ParameterBlock::ParameterBlock(std::size_t room) : records_(room) {}

void ParameterBlock::Clear() {
  count_ = 0;
  for (ParameterRecord& record : records_) record = ParameterRecord{};
}

ParameterRecord& ParameterBlock::HandOut() {
  ++count_;
  if (records_.size() < static_cast<std::size_t>(count_) + 1) records_.resize(records_.size() * 2 + 2);
  ParameterRecord& record = records_[static_cast<std::size_t>(count_ - 1)];
  record = ParameterRecord{};
  return record;
}

const ParameterRecord& ParameterBlock::Record(std::int64_t k) const {
  if (k < 1 || static_cast<std::size_t>(k) > records_.size()) return kAbsentRecord;
  return records_[static_cast<std::size_t>(k - 1)];
}

ParameterRecord& ParameterBlock::MutableRecord(std::int64_t k) {
  return records_[static_cast<std::size_t>(k - 1)];
}

std::int64_t DescriptorBase(std::int64_t type) { return language::GetTypeTable().Unwrap(type); }

bool AtStatementEnd(runtime::TextSource& source) {
  const int c = source.PeekNonBlank();
  return c == '\n' || c == '\r' || c == ';' || c == runtime::kEndOfInput || c == runtime::kNoInputNow;
}

bool ReadOneParameter(runtime::TextSource& source, std::int64_t descriptor, int context, int mode) {
  if (AtStatementEnd(source)) return false;
  ParameterBlock& block = CurrentParameters();
  if (source.PeekNonBlank() == '*' && DescriptorKind(descriptor) != kKindNoStar) {
    source.GetChar();
    source.UngetChar(' ');
    block.HandOut();
    return true;
  }
  CompileParameter(source, descriptor, context);
  block.HandOut();
  StoreEvaluated(block, EvaluateCompiled(), mode);
  return true;
}

bool ReadParameters(runtime::TextSource& source, std::span<const std::int64_t> descriptors) {
  CurrentParameters().Clear();
  bool reads_card = false;
  const std::size_t n = descriptors.size();
  auto at = [&](std::size_t k) { return k < n ? descriptors[k] : std::int64_t{0}; };
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t d = descriptors[k];
    switch (DescriptorKind(d)) {
      case kKindRepeat:
        while (ReadOneParameter(source, at(k + 1), kSingleContext, 1)) {
        }
        ++k;
        break;
      case kKindPairs:
        while (ReadOneParameter(source, at(k + 1), kSingleContext, kModeSingle)) {
          if (!ReadOneParameter(source, at(k + 2), kSingleContext, kModeSingle))
            runtime::ReportParseError(kMissingSecondPart);
        }
        k += 2;
        break;
      case kKindTargetItems:
        ReadTargetItems(source, at(k + 1), at(k + 2));
        k += 2;
        break;
      case kKindEntryRange:
        if (!ReadEntryRange(source, at(k + 1))) return reads_card;
        break;
      case kKindEquals:
        if (source.PeekNonBlank() != '=') runtime::ReportParseError(kMissingEquals);
        source.GetChar();
        break;
      case kKindCard:
        reads_card = true;
        break;
      case kKindColonItem:
        if (ReadOneParameter(source, DescriptorBase(d), kColonContext, kModeSingle) &&
            source.PeekNonBlank() == ':') {
          source.GetChar();
          source.UngetChar(' ');
        }
        break;
      case kKindRestOfStatement:
      case kKindRestOfStatement2:
        ReadOneParameter(source, d, kRestContext, kModeSingle);
        break;
      default:
        ReadOneParameter(source, d, kSingleContext, kModeSingle);
        break;
    }
  }
  return reads_card;
}

}  // namespace quob::interp
