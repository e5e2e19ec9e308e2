// The expression lexer: operators by longest match, quoted strings, bare
// words, numbers and names looked up in the symbol tables.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "interpreter/expression/expression_tokens.h"

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! The value record of a token.
struct TokenValue {
  std::int64_t type = 0;      //!< a name's type id
  std::int64_t value = 0;     //!< object address, slot number, built-in key or integer literal
  double real = 0.0;          //!< a real literal
  char name[17] = "";         //!< a name, upper-cased
  std::string text;           //!< a string literal (its length in bytes is size() + 1)
  bool entry_variable = false;  //!< the name is the reserved entry variable T
};

//! One row of the operator table.
struct LexOperator {
  const char* text;
  std::int32_t token;
};

inline constexpr int kLexOperatorCount = 51;  //!< rows of the operator table
inline constexpr std::size_t kMaxStringChars = 255;  //!< characters kept of a string literal

//! The 51 operator rows.
std::span<const LexOperator> LexOperators();
//! True when the context's terminator set holds the character.
bool IsContextTerminator(int context, int c);
//! True when the context's terminator set holds a blank.
bool ContextEndsAtBlank(int context);

//! Reads the tokens of one expression from a character source.
class ExpressionLexer {
 public:
  ExpressionLexer(runtime::TextSource* source, int context) : source_(source), context_(context) {}
  //! The token starting with the character first (already read); top is the operator
  //! stack's top token (696 selects string reading).
  std::int32_t NextToken(int first, TokenValue* value, std::int32_t top);
  //! Reads a string: quote is the quote character, or 0 for a bare word.
  void ReadStringLiteral(int quote, TokenValue* value);

 private:
  std::int32_t ReadNameToken(TokenValue* value);
  std::int32_t MatchOperator();
  std::int32_t ReadOther(TokenValue* value);
  bool EndsBareWord(int c) const;

  runtime::TextSource* source_;
  int context_;
  const char* matched_ = "";  // written form of the operator matched last
};

//! The text of a character code for messages ("end of input", "line end" or the character).
std::string CharacterText(int c);

//! The FUNCTION type of a function whose own body is being compiled, 0 for any other name
//! (installed by the block compiler, so that a function can call itself).
using OwnFunctionTypeQuery = std::int64_t (*)(const char* name);
//! Installs the query; returns the previous one.
OwnFunctionTypeQuery SetOwnFunctionTypeQuery(OwnFunctionTypeQuery query);

}  // namespace quob::interp
