// The program-language lexer's styles, line by line, and its colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/lexer_style.h"

namespace quob::editor {
namespace {

//! The styles of text as one digit a character (a style of 9 or less).
std::string Styles(std::string_view text, std::function<int(Position)> state = [](Position) { return 0; }) {
  // One style per character, line ends included, so a result is as long as its text.
  std::vector<unsigned char> styles(text.size(), 0);
  LexRange(text, 0, true, state, styles.data());
  std::string out;
  for (unsigned char s : styles) out += static_cast<char>('0' + s);
  return out;
}

TEST(LexerStyle, LineTable) {
  struct Case {
    std::string text;
    std::string styles;
  };
  // A star or hash styles the whole line only as its first nonblank character; the star in "x = 1
  // * 2" stays 1. A closed string is 6, and the other kind of quote inside does not end it. An
  // unclosed one is 7 up to and including the line end, and the next line starts afresh.
  const std::vector<Case> cases = {
      {"   *comment", "22222222222"},
      {"x = 1 * 2", "111111111"},
      {"#include", "33333333"},
      {"'ab' x \"cd\"", "66661116666"},
      {"print 'it", "111111777"},
      {"'say \"hi' z", "66666666611"},
      {"\"a'b\"", "66666"},
      {" \t ", "111"},
      {"a\nb 'c\n*d", "11" "11777" "22"},
      {"\r\n* x\r\n", "11" "22222"},
  };
  for (const Case& c : cases) EXPECT_EQ(Styles(c.text), c.styles) << c.text;
}

TEST(LexerStyle, OutputLinesByLineState) {
  const std::string text = "x = 'a'\n#hash\n  \n*star\nnot\n";
  const auto state = [](Position at) { return at >= 8 ? 1 : 0; };  // every line after the first was output
  // The first line is 8 characters long, so state 1 starts at the second. It changes only the
  // plain line "not" to 9; hash, blank and star lines keep their usual styles.
  EXPECT_EQ(Styles(text, state), "11116661" "333333" "111" "222222" "9999");
}

TEST(LexerStyle, LongLinesAreStyledIn1023CharacterPieces) {
  // The star and 1022 letters fill the first piece exactly. The remaining 477 characters are
  // judged by their own first character, so they are not a comment.
  const std::string text = "*" + std::string(1022, 'a') + std::string(477, 'b');
  const std::string styles = Styles(text);
  EXPECT_EQ(styles.substr(0, 1023), std::string(1023, '2'));
  EXPECT_EQ(styles.substr(1023), std::string(477, '1'));
  // Here the star is at index 1023, the first character of the second piece, and makes all 477 a
  // comment.
  const std::string starred = std::string(1023, 'a') + "*" + std::string(476, 'b');
  EXPECT_EQ(Styles(starred).substr(1023), std::string(477, '2'));
}

TEST(LexerStyle, ColouringOffIsDefaultText) {
  std::vector<unsigned char> styles(5, 0);
  StyleLine("*abc'", false, 1, styles.data());
  EXPECT_EQ(styles, std::vector<unsigned char>(5, kStyleDefault));
}

TEST(LexerStyle, ColoursOnWhiteAndBlack) {
  const LexerColours white = ColoursOnBackground({255, 255, 255});
  EXPECT_EQ(white.comment, (Rgb{0, 153, 0}));
  EXPECT_EQ(white.hash, (Rgb{36, 12, 132}));
  EXPECT_EQ(white.string, (Rgb{153, 0, 0}));
  const LexerColours black = ColoursOnBackground({0, 0, 0});
  // Each component on black is 102 above its value on white: 0, 153, 0 becomes 102, 255, 102.
  EXPECT_EQ(black.comment, (Rgb{102, 255, 102}));
  EXPECT_EQ(black.hash, (Rgb{138, 114, 234}));
  EXPECT_EQ(black.string, (Rgb{255, 102, 102}));
}

}  // namespace
}  // namespace quob::editor
