// The expression lexer: longest-match operators, numbers, names, strings,
// bare words in string contexts and the errors of characters that start nothing.
#include "interpreter/expression/expression_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/testing/compiler_test_util.h"

namespace quob::interp {
namespace {

class ExpressionLexerTest : public testing::CompilerTest {
 protected:
  //! The tokens of a text up to the end token, with the values of literals.
  std::vector<std::int32_t> Tokens(const char* text, int context = 1, std::int32_t top = kTokStart,
                                   std::vector<TokenValue>* values = nullptr) {
    runtime::StringSource source(text);
    ExpressionLexer lexer(&source, context);
    std::vector<std::int32_t> tokens;
    // The bound keeps a lexer that stops advancing from hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
      // The lexer expects its first character to have been read already, so the helper does this
      // and skips blanks and the start marker. A tab is not skipped and reaches the lexer, which
      // the test of context 0 relies on.
      int c = source.GetChar();
      while (c == ' ' || c == runtime::kStartMarker) c = source.GetChar();
      TokenValue value;
      const std::int32_t token = lexer.NextToken(c, &value, top);
      if (token == kTokEnd || token == kTokLexError) break;
      tokens.push_back(token);
      if (values != nullptr) values->push_back(value);
      // The lexer reads some characters according to the token before them, so each token is
      // handed back as the top for the next call.
      top = token;
    }
    return tokens;
  }

  // Returns the number of the error thrown, or 0 if none was. Note the order of the parameters:
  // the top token comes before the context here, but after it in Tokens.
  int ErrorOf(const char* text, std::int32_t top = kTokStart, int context = 1) {
    runtime::LastErrorNumber = 0;
    try {
      Tokens(text, context, top);
    } catch (int) {
      return static_cast<int>(runtime::LastErrorNumber);
    }
    return 0;
  }
};

TEST_F(ExpressionLexerTest, OperatorsByLongestMatch) {
  // The single letters are undeclared names, hence kTokUndefined. In "1.EQ.2" the dot could also
  // continue a number, yet it must go to the operator, leaving the integer 1. Likewise "x<<y"
  // gives one shift and not two comparisons.
  const struct {
    const char* text;
    std::vector<std::int32_t> tokens;
  } cases[] = {
      {"a.GE.b", {kTokUndefined, kTokGe, kTokUndefined}},
      {"a.ge.b", {kTokUndefined, kTokGe, kTokUndefined}},
      {"1.EQ.2", {kTokInteger, kTokEq, kTokInteger}},
      {"x<<y", {kTokUndefined, kTokShift, kTokUndefined}},
      {"** ^ .** .^ ./ .* //", {kTokPower, kTokPower, kTokDotPower, kTokDotPower, kTokDotDivide, kTokDotTimes,
                                kTokPanelDate}},
      {"<> != <= < >= > == = !", {kTokNe, kTokNe, kTokLe, kTokLt, kTokGe, kTokGt, kTokEq, kTokAssign, kTokNot}},
      {"~ ~~ ~\\ += -= *= /= ->", {kTokConcat, kTokConcat2, kTokConcat3, kTokPlusAssign, kTokMinusAssign,
                                   kTokTimesAssign, kTokDivideAssign, kTokArrow}},
      {".AND. .OR. .XOR. .NOT. .LT. .LE. .GT. .NE.", {kTokAnd, kTokOr, kTokXor, kTokNot, kTokLt, kTokLe,
                                                      kTokGt, kTokNe}},
      {"( ) { } [ ] , : & | ||", {kTokOpen, kTokClose, kTokBraceOpen, kTokBraceClose, kTokBracketOpen,
                                  kTokBracketClose, kTokComma, kTokDateColon, kTokAmpersand, kTokBar,
                                  kTokDoubleBar}},
  };
  for (const auto& k : cases) EXPECT_EQ(Tokens(k.text), k.tokens) << k.text;
  EXPECT_EQ(LexOperators().size(), static_cast<std::size_t>(kLexOperatorCount));
}

TEST_F(ExpressionLexerTest, NumbersIntegersAndReals) {
  std::vector<TokenValue> values;
  // An exponent is enough to make a number real, so 1e3 is a real 1000 although it has no decimal
  // point.
  EXPECT_EQ(Tokens("2.5 .5 17 1e3", 1, kTokStart, &values),
            (std::vector<std::int32_t>{kTokReal, kTokReal, kTokInteger, kTokReal}));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_DOUBLE_EQ(values[0].real, 2.5);
  EXPECT_DOUBLE_EQ(values[1].real, 0.5);
  EXPECT_EQ(values[2].value, 17);
  EXPECT_DOUBLE_EQ(values[3].real, 1000.0);
}

TEST_F(ExpressionLexerTest, NamesCarryTheirSymbol) {
  void* a = Declare("ALPHA", language::kTypeReal);
  std::vector<TokenValue> values;
  // The lower-case alpha finds the declared ALPHA, and its value is the address that Declare
  // returned. T is known without a declaration and is marked as the entry variable. The "(" after
  // SIN is needed, because a built-in name without it raises 107.
  EXPECT_EQ(Tokens("alpha T SIN(", 1, kTokStart, &values),
            (std::vector<std::int32_t>{kTokVariable, kTokVariable, kTokBuiltin, kTokOpen}));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].value, reinterpret_cast<std::int64_t>(a));
  EXPECT_EQ(values[0].type, language::kTypeReal);
  EXPECT_STREQ(values[0].name, "ALPHA");
  EXPECT_FALSE(values[0].entry_variable);
  EXPECT_TRUE(values[1].entry_variable);
  EXPECT_EQ(values[2].value, 37);  // the first SIN row's key
}

TEST_F(ExpressionLexerTest, StringsQuotedAndBare) {
  std::vector<TokenValue> values;
  EXPECT_EQ(Tokens("\"Ab c\" 'x'", 1, kTokStart, &values), (std::vector<std::int32_t>{kTokString, kTokString}));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].text, "Ab c");
  EXPECT_EQ(values[1].text, "x");

  const std::string long_text = "\"" + std::string(300, 'q') + "\"";
  // Tokens appends to the list it is given, so it has to be emptied before reuse. The 300 letters
  // are cut to kMaxStringChars without an error.
  values.clear();
  Tokens(long_text.c_str(), 1, kTokStart, &values);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].text, std::string(kMaxStringChars, 'q'));

  // in a string context a word without quotes is a string, and & is the operator
  values.clear();
  EXPECT_EQ(Tokens("abc", 1, kTokStringStart, &values), (std::vector<std::int32_t>{kTokString}));
  EXPECT_EQ(values[0].text, "abc");
  // The string start holds for the first token only. After & the top is the ampersand, so abc is
  // now read as a name and not as a bare string.
  EXPECT_EQ(Tokens("&abc", 1, kTokStringStart), (std::vector<std::int32_t>{kTokAmpersand, kTokUndefined}));
}

TEST_F(ExpressionLexerTest, ContextTerminatorsGiveTheEndToken) {
  EXPECT_EQ(Tokens("a;b", 1), (std::vector<std::int32_t>{kTokUndefined}));
  EXPECT_EQ(Tokens("a\tb", 0), (std::vector<std::int32_t>{kTokUndefined}));
  // In context 10 the lexer still returns the colon as a token, so stopping there, as "1:2 X" does
  // in the compiler tests, is decided by the compiler and not here.
  EXPECT_EQ(Tokens("a:b", 10), (std::vector<std::int32_t>{kTokUndefined, kTokDateColon, kTokUndefined}));
  EXPECT_EQ(ErrorOf("a;b", kTokStart, 3), 119);  // ';' ends nothing in context 3
}

TEST_F(ExpressionLexerTest, ErrorsOfBadCharacters) {
  EXPECT_EQ(ErrorOf("\"abc"), 102);
  EXPECT_EQ(ErrorOf("SIN + 1"), 107);
  EXPECT_EQ(ErrorOf("#"), 119);
  EXPECT_EQ(ErrorOf("\x01"), 119);
  // Bytes above the ASCII range start no token and end in the same error as a control character.
  EXPECT_EQ(ErrorOf("\xC3\xA9"), 119);
}

}  // namespace
}  // namespace quob::interp
