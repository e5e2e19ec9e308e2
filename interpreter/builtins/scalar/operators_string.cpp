// STRING operators of the expression machine: joining texts (and a text with an
// INTEGER) and the byte-by-byte comparisons.
#include <cstdio>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/string_utils.h"

namespace quob::interp::bodies {

char* NewTextBuffer() {
  auto* text = static_cast<char*>(runtime::MemAllocTempBytes(runtime::kStringBufferSize));
  text[0] = '\0';
  return text;
}

namespace {

inline const char* TextOf(const EvalSlot& s) { return static_cast<const char*>(s.address); }

// A copy of the first text with the second appended as a word, cut to 255 characters.
void JoinInto(EvalSlot* s, const char* first, const char* second) {
  char* text = NewTextBuffer();
  runtime::CopyStringOrEmpty(text, first);
  runtime::AppendWord(text, second);
  s->type = language::kTypeString;
  s->address = text;
}

// "+" on STRING and INTEGER: the integer's decimal digits appended.
void StringPlusInteger(int) {
  EvalSlot* s = Operands(2);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(s[1].integer));
  JoinInto(s, TextOf(s[0]), digits);
}

// "+" on two STRING values.
void StringPlusString(int) {
  EvalSlot* s = Operands(2);
  JoinInto(s, TextOf(s[0]), TextOf(s[1]));
}

// Comparisons of texts: case-sensitive, byte by byte, a null text first; INTEGER 1 or 0.
template <Relation R>
void StringCompare(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, Holds<R>(runtime::CompareStrings(TextOf(s[0]), TextOf(s[1])), 0) ? 1 : 0);
}

constexpr BodyRow kRows[] = {
    {470, StringPlusInteger},
    {471, StringPlusString},
    {549, StringCompare<Relation::kEqual>},
    {565, StringCompare<Relation::kNotEqual>},
    {561, StringCompare<Relation::kGreater>},
    {572, StringCompare<Relation::kLess>},
    {557, StringCompare<Relation::kGreaterEqual>},
    {568, StringCompare<Relation::kLessEqual>},
};

}  // namespace
}  // namespace quob::interp::bodies

namespace quob::interp {

void InstallStringOperatorBodies() { bodies::RegisterRows(bodies::kRows); }

}  // namespace quob::interp
