// Option lists: switches, NO prefixes, keyword choices and typed values.
#include "interpreter/reader/option_parser.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_names.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/string_utils.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kOptionValueContext = 3;
constexpr int kAfterOptionsError = 104;
constexpr int kNoOptionField = 201;
constexpr int kMissingComma = 202;
constexpr int kPrefixOnValue = 205;
constexpr int kBadChoiceValue = 207;
constexpr int kMissingEquals = 208;
constexpr int kChoiceOutOfRange = 4240;
constexpr int kUnreadableExpression = 620;
constexpr unsigned char kSkipByte = 0xFE;  // the skip code as a byte of a text
constexpr std::int64_t kReferenceKind = 3;  // descriptor element of an output option

// The option whose value is being read (for OptionChoiceNumber).
const std::int64_t* current_descriptor = nullptr;

bool EndsOptionField(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == runtime::kEndOfInput ||
         c == runtime::kNoInputNow || c == runtime::kNonBreakingSpace || c == runtime::kStartMarker;
}

struct OptionValue {
  std::int64_t value = 0;
  std::int64_t type = 0;
};

// A copy of a value of 8 or 16 bytes, at the current level or in a locked block.
void* StoreCopy(const void* bytes, std::size_t size, bool locked) {
  void* place = locked ? runtime::MemLockPerm(1, size) : runtime::MemAllocTempBytes(size);
  if (place == nullptr) runtime::ReportError(1504);
  std::memcpy(place, bytes, size);
  return place;
}

// A lasting copy of an array of numbers that DEFAULT gives an option of any type: the
// array the statement evaluated is gone when the statement ends.
std::int64_t LockedArrayCopy(const language::MATRIX* source) {
  language::MATRIX* copy = language::MATRIX::Create(-2);
  copy->SetType(source->Shape(), source->ElementType());
  void* data = language::MATRIX::Dimension(copy, source->Rows(), source->Cols());
  const std::int64_t bytes = std::min(copy->DataBytes(), source->DataBytes());
  if (data != nullptr && source->RawData() != nullptr && bytes > 0)
    std::memcpy(data, source->RawData(), static_cast<std::size_t>(bytes));
  copy->SetTransposed(source->Transposed());
  return reinterpret_cast<std::int64_t>(copy);
}

// The option-block form of an evaluated value: an output option (a reference kind) gets
// the variable's address as it is; otherwise REAL, COMPLEX and LABEL by pointer to a copy,
// a STRING copied too when it becomes a lasting default, anything else as it is. A lasting
// default of a REAL, COMPLEX or LABEL output stays a copy: the variable may not outlive it,
// and an array of numbers given to an option of any type is copied too.
OptionValue ConvertResult(std::int64_t option_type, std::int64_t type, const EvalSlot& slot, bool locked) {
  OptionValue out{slot.words[0], DescriptorBase(type)};
  if (!locked && DescriptorKind(option_type) == kReferenceKind) return out;
  switch (out.type) {
    case language::kTypeReal:
      // A lasting default of a REAL value keeps its bit pattern, as the built-in defaults do.
      if (locked && DescriptorKind(option_type) != kReferenceKind) out.value = std::bit_cast<std::int64_t>(slot.real);
      else out.value = reinterpret_cast<std::int64_t>(StoreCopy(&slot.real, 8, locked));
      break;
    case language::kTypeComplex:
    case language::kTypeLabel: out.value = reinterpret_cast<std::int64_t>(StoreCopy(slot.words, 16, locked)); break;
    case language::kTypeString:
      if (locked && slot.address != nullptr) {
        const char* text = static_cast<const char*>(slot.address);
        out.value = reinterpret_cast<std::int64_t>(StoreCopy(text, std::strlen(text) + 1, true));
      }
      break;
    default:
      if (locked && option_type == language::kTypeAny && slot.address != nullptr && IsArrayType(out.type) &&
          AnyDefaultIsCopied(out.type))
        out.value = LockedArrayCopy(static_cast<const language::MATRIX*>(slot.address));
      break;
  }
  return out;
}

// Compiles and evaluates an option value; false when the text cannot be read.
bool EvaluateOption(runtime::TextSource& source, std::int64_t type, bool locked, OptionValue* out) {
  source.SetUpperCase(false);
  if (!GlobalExpressionCompiler().Compile(type, kOptionValueContext, &source)) return false;
  std::int64_t result = 0;
  EvalExpr(&result, SharedCodeBuffer().Data());
  *out = ConvertResult(type, result, *ResultSlot(), locked);
  return true;
}

// The number or keyword given for a choice option.
OptionValue ReadChoice(runtime::TextSource& source, const std::int64_t* descriptor, const char* word,
                       bool locked) {
  char peeked[8] = {};
  source.PeekWord(peeked, 3);
  const int choice = ChoiceKeywordIndex(peeked, descriptor);
  if (choice > 0) {
    source.SkipName();
    return OptionValue{choice, 0};
  }
  OptionValue value;
  if (!EvaluateOption(source, language::kTypeInteger, locked, &value))
    runtime::ReportParseError(kBadChoiceValue, peeked, word);
  const std::int64_t choices = OptionChoiceCount(descriptor);
  if (value.value < 1 || value.value > choices)
    runtime::ReportParseError(kChoiceOutOfRange, value.value, word, choices);
  return OptionValue{value.value, 0};
}

// Reads the value of a matched option.
OptionValue ReadValue(runtime::TextSource& source, const std::int64_t* descriptor, const char* word,
                      bool prefix, bool locked) {
  const std::int64_t type = descriptor[kOptionTypeSlot];
  const bool has_equals = source.PeekNonBlank() == '=';
  if (type == 0) {
    if (!has_equals) return OptionValue{prefix ? 0 : 1, 0};
    source.GetChar();
    OptionValue value;
    if (!EvaluateOption(source, language::kTypeInteger, locked, &value))
      runtime::ReportParseError(kBadChoiceValue, "", word);
    return OptionValue{value.value, 0};
  }
  if (prefix) runtime::ReportParseError(kPrefixOnValue, word, word);
  if (!has_equals) runtime::ReportParseError(kMissingEquals, word);
  source.GetChar();
  source.PeekNonBlank();
  if (type < 0) return ReadChoice(source, descriptor, word, locked);
  OptionValue value;
  if (!EvaluateOption(source, type, locked, &value)) runtime::ReportParseError(kUnreadableExpression);
  return value;
}

// Reads "NO" in front of an option word; true when it was there.
bool TakeNoPrefix(runtime::TextSource& source) {
  const int first = source.GetChar();
  if (first != 'N') {
    source.UngetChar(first);
    return false;
  }
  const int second = source.GetChar();
  if (second == 'O') return true;
  source.UngetChar(second);
  source.UngetChar(first);
  return false;
}

}  // namespace

void ParseOptions(runtime::TextSource& source, int instruction_number, std::int64_t count,
                  std::int64_t* first, int mode) {
  OptionRecord* records = CurrentOptions();
  LoadOptionDefaults(records, count, first);
  current_descriptor = nullptr;
  const bool locked = mode == kOptionsSetDefaults;
  int c = source.SkipName();
  if (EndsOptionField(c)) return;
  if (c != '(') runtime::ReportParseError(kNoOptionField);
  bool first_option = true;
  for (;;) {
    c = source.GetChar();
    if (!first_option && c != ',') runtime::ReportParseError(kMissingComma);
    first_option = false;
    source.PeekNonBlank();
    const bool previous_case = source.SetUpperCase(true);
    const bool prefix = TakeNoPrefix(source);
    char word[8] = {};
    const std::int64_t* descriptor = nullptr;
    const int position = MatchOptionName(source, word, instruction_number, count, first, records, &descriptor);
    current_descriptor = descriptor;
    const OptionValue value = ReadValue(source, descriptor, word, prefix, locked);
    source.SetUpperCase(previous_case);
    current_descriptor = nullptr;
    if (mode == kOptionsSetDefaults) {
      std::int64_t* target = first;
      for (int i = 0; i < position; ++i) target += OptionDescriptorSize(target);
      SetOptionDefault(target, value.value, value.type);
    } else {
      records[position].value = value.value;
      records[position].type_id = value.type;
    }
    if (source.PeekNonBlank() == ')') break;
  }
  source.GetChar();
  c = source.GetChar();
  source.UngetChar(c);
  if (!EndsOptionField(c)) runtime::ReportParseError(kAfterOptionsError);
}

int OptionChoiceNumber(const char* text) {
  if (current_descriptor == nullptr || text == nullptr) return -1;
  char key[17] = {};
  std::snprintf(key, sizeof key, "%s", text);
  for (std::size_t n = std::strlen(key); n > 0; --n) {
    const auto byte = static_cast<unsigned char>(key[n - 1]);
    if (byte != ' ' && byte != '\t' && byte != 0xA0 && byte != kSkipByte) break;
    key[n - 1] = '\0';
  }
  return ChoiceKeywordIndex(key, current_descriptor);
}

void ResetOptionParser() { current_descriptor = nullptr; }

}  // namespace quob::interp
