// Tables of the expression compiler: token classes with their priorities and
// kinds, the adjacency of token kinds, and the start token of each descriptor kind.
#pragma once
#include <cstdint>
#include <string>

#include "interpreter/expression/expression_lexer.h"

namespace quob::interp {

//! Token kinds of the class table.
enum TokenKind : int {
  kKindOpener = 0, kKindCloser = 1, kKindBinary = 2, kKindPrefix = 3, kKindOperand = 4,
  kKindAssignment = 5, kKindUndefined = 6, kKindEnd = 7, kKindMarker = 8,
};

//! One row of the class table.
struct TokenClass {
  int stack;     //!< priority on the stack
  int incoming;  //!< priority when read
  int kind;
};

//! The class index of a token (-1 for none).
int ClassIndexOf(std::int32_t token);
//! The class row of a token (a token without class acts as an operand that nothing follows).
const TokenClass& ClassOf(std::int32_t token);
//! The adjacency code for a token of kind next after one of kind previous: 0 allowed,
//! 1 error 116, 2 error 117, 3 undefined-name diagnostic.
int Adjacency(int previous, int next);
//! The start token of an expected descriptor kind (0 to 11).
std::int32_t StartTokenOfKind(std::int64_t kind);
//! The written text of a token for messages.
std::string TokenText(std::int32_t token, const TokenValue& value);
//! The closer that an opener expects (")", "}", "||", "|", "the end").
const char* ClosingText(std::int32_t token);
//! True when the closer closes the opener.
bool ClosesOpener(std::int32_t closer, std::int32_t opener);
//! The flag set while a trial compile runs (errors unwind silently, no suggestions).
bool& TrialCompile();

}  // namespace quob::interp
