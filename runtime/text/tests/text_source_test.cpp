// Text sources: push-back, continuation, held line ends, comments and token readers.
#include "runtime/text/text_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/errors/error_report.h"

namespace quob::runtime {
namespace {

// Checks the character sources and token readers by feeding them short texts and comparing the
// codes, buffers and results that come back. Texts go through a StringSource in memory or through
// a FileSource over a temporary file, where the end of input or raw bytes matter. The helpers here
// read a fixed number of codes, collect what a reader left unread, and turn a raised error into
// its number. Many tests therefore check two things: what a call returned, and which character the
// source gives next.
std::vector<int> ReadCodes(TextSource& source, int count) {
  std::vector<int> codes;
  for (int i = 0; i < count; ++i) codes.push_back(source.GetChar());
  return codes;
}

// The rest of the current line (or of a string source's text), as the raw codes say it.
std::string RestOfLine(TextSource& source) {
  std::string text;
  // A string source gives the start marker after its text and never the end of input, so the
  // marker has to stop this loop too.
  for (int c = source.GetChar(); c != '\n' && c != kEndOfInput && c != kStartMarker;
       c = source.GetChar()) {
    text += static_cast<char>(c);
  }
  return text;
}

// A file source over bytes written to a temporary file.
FileSource* NewFileSource(const std::string& bytes) {
  std::FILE* stream = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  // Going from writing to reading on one stream needs a reposition in between; it also puts the
  // first read at byte 0.
  std::rewind(stream);
  return new FileSource(stream);
}

// The number of the error a call raised, or 0.
template <typename F>
int ErrorRaisedBy(F call) {
  // Cleared first, so that a number left by an earlier call cannot pass for this one's.
  LastErrorNumber = 0;
  try {
    call();
  } catch (int) {
    return static_cast<int>(LastErrorNumber);
  }
  return 0;
}

TEST(TextSourceReading, StringSourceDeliversTextMarkerThenLineFeeds) {
  // The two line feeds after B collapse into one. After the marker the source makes up line feeds
  // without end, so AtEnd stays false.
  StringSource source("A\nB\n\n");
  EXPECT_EQ(ReadCodes(source, 7),
            (std::vector<int>{'A', '\n', 'B', '\n', kStartMarker, '\n', '\n'}));
  EXPECT_FALSE(source.AtEnd());
}

TEST(TextSourceReading, FileSourceStartsWithMarkerAndKeepsHighBytes) {
  FileSource* source = NewFileSource(" \xA0x\xFF\xFEy\r\nz");
  EXPECT_EQ(source->GetChar(), kStartMarker);
  // Reset puts the marker back on the stack, so the peek below has one to skip; the stream itself
  // does not move back.
  source->Reset();
  EXPECT_EQ(source->PeekNonBlank(), 'x');  // skips the marker, blank and 0xA0
  // PeekNonBlank left the hold on, and a held line feed would repeat instead of letting the read
  // reach 'z'.
  source->SetLineEndHold(false);
  // 0xFF and 0xFE are characters, never the end of input or the start marker;
  // CR LF reads as one line feed
  EXPECT_EQ(ReadCodes(*source, 7),
            (std::vector<int>{'x', 0xFF, 0xFE, 'y', '\n', 'z', kEndOfInput}));
  EXPECT_TRUE(source->EndFlag());
  EXPECT_TRUE(source->AtEnd());
  delete source;  // closes the stream
}

TEST(TextSourceReading, BytesAboveSevenFArriveSigned) {
  // 0xA0 arrives as 160 - 256 = -96 and 0xE9 as 233 - 256 = -23.
  StringSource source("\xA0\xE9");
  EXPECT_EQ(source.GetChar(), kNonBreakingSpace);
  EXPECT_EQ(source.GetChar(), static_cast<int>(static_cast<signed char>('\xE9')));
}

TEST(TextSourceReading, ContinuationJoinsLines) {
  StringSource source("A$ anything\nB\n");
  // With continuation on, '$' and everything up to and including the line feed vanish, so 'B'
  // follows 'A' directly. The second source leaves the flag off and gets '$' as a plain character.
  source.SetContinuation(true);
  EXPECT_EQ(ReadCodes(source, 3), (std::vector<int>{'A', 'B', '\n'}));
  StringSource plain("A$B\n");
  EXPECT_EQ(ReadCodes(plain, 3), (std::vector<int>{'A', '$', 'B'}));
}

TEST(TextSourceReading, HeldLineEndRepeatsUntilPassed) {
  StringSource source("AB\nC\n");
  source.SetLineEndHold(true);
  EXPECT_EQ(ReadCodes(source, 5), (std::vector<int>{'A', 'B', '\n', '\n', '\n'}));
  // SkipLine lifts the hold while it runs, which is the way past a held line feed; the flag is
  // back on when it returns.
  EXPECT_EQ(source.SkipLine(false), '\n');
  EXPECT_TRUE(source.LineEndHold());  // restored
  EXPECT_EQ(source.GetChar(), 'C');
}

TEST(TextSourceReading, UpperCaseAndPushBack) {
  StringSource source("ab\n");
  source.SetUpperCase(true);
  EXPECT_EQ(source.PeekChar(), 'A');
  EXPECT_EQ(source.GetChar(), 'A');
  // Upper case is applied on reading, so pushed-back lower-case text comes out as X and Y, ahead
  // of the unread 'b'.
  source.PushString("xy");
  EXPECT_EQ(ReadCodes(source, 3), (std::vector<int>{'X', 'Y', 'B'}));

  StringSource lines("xy");
  EXPECT_EQ(lines.GetChar(), 'x');
  lines.UngetChar('\n');
  lines.UngetChar('\n');  // no line feed onto a line feed
  EXPECT_EQ(ReadCodes(lines, 3), (std::vector<int>{'\n', 'y', kStartMarker}));
}

// A text longer than the push-back stack is read whole.
TEST(TextSourceReading, LongStringSourceText) {
  // 701 characters exceed the 500 codes of the stack; this works because a string source serves
  // its text from memory, below the stack.
  const std::string text(700, 'q');
  StringSource source((text + "!\n").c_str());
  char line[800];
  EXPECT_FALSE(source.ReadLine(line, 799));
  EXPECT_EQ(std::string(line), text + "!");
}

TEST(TextSourceReadingDeathTest, PushBackBeyondCapacityIsAnInternalFault) {
  // The loop pushes 501 codes onto a stack that starts empty, as a string source keeps its marker
  // off it. The 501st ends the process with exit code 2; exactly 500 fit, as the lines below show.
  EXPECT_EXIT(
      {
        StringSource source("");
        for (std::size_t i = 0; i <= kPushBackCapacity; ++i) source.UngetChar('x');
      },
      testing::ExitedWithCode(2), "Program Bug");
  StringSource source("");
  for (std::size_t i = 0; i < kPushBackCapacity; ++i) source.UngetChar('x');  // fits
  EXPECT_EQ(source.GetChar(), 'x');
}

TEST(TextSourceSkipping, PeekOperations) {
  StringSource blanks("  \t;x\n");
  EXPECT_EQ(blanks.PeekNonBlank(), ';');
  EXPECT_TRUE(blanks.LineEndHold());
  // The ';' found by the previous peek was pushed back; here it counts as a separator and is
  // skipped.
  EXPECT_EQ(blanks.PeekNonSeparator(), 'x');
  EXPECT_EQ(blanks.GetChar(), 'x');

  StringSource after("  $\n  abc\n");
  // The answer is the class code, not the character; the 'a' itself stays unread, as the next line
  // shows.
  EXPECT_EQ(after.PeekAfterBlanks(), kLetterOrDigit);  // continuation joins the next line
  EXPECT_EQ(after.GetChar(), 'a');
  EXPECT_FALSE(after.Continuation());

  StringSource name("a%b@c_d+1\n");
  EXPECT_EQ(name.SkipName(), '+');
  EXPECT_EQ(name.GetChar(), '+');

  StringSource statement("a b;c\n");
  statement.SkipStatement();
  EXPECT_EQ(statement.GetChar(), ';');

  FileSource* empty = NewFileSource("  ");
  EXPECT_EQ(empty->PeekNonBlank(), kEndOfInput);
  // The end of input is answered before the peek turns the hold on, so the flag stays off here.
  EXPECT_FALSE(empty->LineEndHold());
  delete empty;
}

TEST(TextSourceSkipping, NextStatementPassesBlankAndCommentLines) {
  struct Case {
    const char* text;
    const char* next_line;
  };
  const Case cases[] = {
      {"first line\n\n* comment\nDISPLAY 1\n", "DISPLAY 1"},
      {"first\n/* block */\n  set x = 1\n", "set x = 1"},
      {"first\n/* opens\n still in it\n closes */ skipped rest\nLINREG y\n", "LINREG y"},
      {"first\n  /x\n", "/x"},
      {"first\n/**/ignored\n*\nend\n", "end"},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    const int first = source.NextStatement();
    EXPECT_EQ(first, c.next_line[0]) << c.text;
    source.SetLineEndHold(false);
    EXPECT_EQ(RestOfLine(source), c.next_line) << c.text;
  }
  // Only a file source can show this: a string source that runs out keeps giving line feeds, never
  // -1.
  FileSource* ended = NewFileSource("first\n\n* c\n");
  EXPECT_EQ(ended->NextStatement(), kEndOfInput);
  delete ended;
}

TEST(TextSourceSkipping, UnclosedBlockCommentIsError132) {
  FileSource* source = NewFileSource("first\n/* never closed\nmore\n");
  EXPECT_EQ(ErrorRaisedBy([&] { source->NextStatement(); }), 132);
  // The comment skipper changes the flags through scope objects, so the throw puts them back on
  // its way out.
  EXPECT_FALSE(source->Continuation());  // flags restored while unwinding
  delete source;
}

TEST(TextSourceTokens, ReadNumber) {
  struct Case {
    const char* text;
    int mode;
    int result;
    double real;
    long integer;
    const char* rest;
  };
  // The integer column is the part before the point or exponent: "1.5D3" gives 1500 and 1, "+7e+2"
  // gives 700 and 7. In "1.EQ.2" and "1.AND.x" the point goes back to the text, so the number is
  // the integer 1. In "1.E5" a digit follows the E, which makes it an exponent. A second point
  // ends the number, so "1.2.3" leaves ".3".
  const Case cases[] = {
      {"12 ", 1, 1, 12, 12, " "},
      {"1.5D3,", 1, 2, 1500, 1, ","},
      {"-.5)", 0, 2, -0.5, 0, ")"},
      {"1.EQ.2", 0, 1, 1, 1, ".EQ.2"},
      {"1.AND.x", 1, 1, 1, 1, ".AND.x"},
      {"1.E5", 0, 2, 1e5, 1, ""},
      {"2.5e-3*", 0, 2, 0.0025, 2, "*"},
      {"12345678901", 1, 1, 12345678901.0, 12345678901, ""},  // integers are 64 bits
      {"9223372036854775807", 1, 1, 9223372036854775807.0, 9223372036854775807, ""},
      {"9223372036854775808", 1, 2, 9223372036854775808.0, 0, ""},  // beyond them: a real
      {"2147483647", 1, 1, 2147483647.0, 2147483647, ""},
      {"1.2.3", 0, 2, 1.2, 1, ".3"},
      {"+7e+2", 2, 2, 700, 7, ""},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    double real = -1;
    // Values no case expects, so a result that was not stored shows up.
    long integer = -1;
    EXPECT_EQ(source.ReadNumber(c.mode, &real, &integer), c.result) << c.text;
    EXPECT_DOUBLE_EQ(real, c.real) << c.text;
    EXPECT_EQ(integer, c.integer) << c.text;
    EXPECT_EQ(RestOfLine(source), c.rest) << c.text;
  }
}

TEST(TextSourceTokens, NumberWithoutDigits) {
  // "1e" lacks exponent digits, "-" and "." lack digits altogether, and in "E5" the E cannot be an
  // exponent because no digit came before it.
  for (const char* text : {"1e\n", "-\n", ".\n", "E5\n"}) {
    StringSource source(text);
    double real;
    long integer;
    EXPECT_EQ(ErrorRaisedBy([&] { source.ReadNumber(0, &real, &integer); }), 114) << text;
  }
  StringSource silent("-x\n");
  double real = 3;
  long integer = 4;
  EXPECT_EQ(silent.ReadNumber(2, &real, &integer), 0);
  EXPECT_EQ(real, 3);                   // nothing stored
  EXPECT_EQ(RestOfLine(silent), "-x");  // nothing consumed
}

TEST(TextSourceTokens, NamesWordsAndKeywords) {
  char buffer[17];
  StringSource name("a$b_c+\n");
  EXPECT_TRUE(name.ReadName(buffer));
  EXPECT_STREQ(buffer, "A$B_C");
  EXPECT_EQ(name.GetChar(), '+');

  StringSource dollar("$ab\n");
  EXPECT_FALSE(dollar.ReadName(buffer));
  EXPECT_EQ(dollar.GetChar(), '$');

  StringSource long_name("abcdefghijklmnopqrst=1\n");
  EXPECT_TRUE(long_name.ReadName(buffer));
  // All 20 letters are consumed but only 16 are stored, so the 17-byte buffer is just filled by
  // the text and its zero.
  EXPECT_STREQ(buffer, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(long_name.GetChar(), '=');

  StringSource word("c:/data/x.csv;more\n");
  EXPECT_TRUE(word.ReadWord16(buffer));
  EXPECT_STREQ(buffer, "C:/DATA/X.CSV");
  EXPECT_EQ(word.GetChar(), ';');

  StringSource peek("linreg(\n");
  char four[4];
  peek.PeekWord(four, 3);
  EXPECT_STREQ(four, "LIN");
  // The lower-case 'l' shows that the upper-casing touches the buffer only, not the pushed-back
  // characters.
  EXPECT_EQ(peek.GetChar(), 'l');  // nothing consumed

  StringSource keyword("LINREG(robust)\n");
  keyword.ReadKeyword3(four);
  EXPECT_STREQ(four, "LIN");
  // The whole word is consumed, not just the three letters that are returned.
  EXPECT_EQ(keyword.GetChar(), '(');
  EXPECT_FALSE(keyword.UpperCase());
}

TEST(TextSourceTokens, FieldsAndLines) {
  char field[256];
  StringSource fields("ab,cd\n");
  EXPECT_TRUE(fields.ReadField(field));
  EXPECT_STREQ(field, "ab");
  EXPECT_TRUE(fields.ReadField(field));
  EXPECT_STREQ(field, "cd");

  StringSource long_field((std::string(300, 'f') + " next\n").c_str());
  long_field.ReadField(field);
  EXPECT_EQ(std::string(field), std::string(255, 'f'));
  // 255 characters fit into the 256 bytes; the other 45 and the blank that ends the field are read
  // and dropped.
  EXPECT_EQ(long_field.GetChar(), 'n');

  char line[8];
  StringSource lines("hello world\nnext\n");
  EXPECT_FALSE(lines.ReadLine(line, 5));
  EXPECT_STREQ(line, "hello");
  EXPECT_EQ(lines.GetChar(), 'n');  // the rest of the line and its line feed are consumed

  std::string with_zero("ab");
  // Appended as a character, because a zero inside a literal would end the text when the string is
  // built from it.
  with_zero += '\0';
  FileSource* zero = NewFileSource(with_zero + "cd\n");
  // Takes the start marker first; ReadLine would otherwise store it as a byte before "ab".
  EXPECT_EQ(zero->GetChar(), kStartMarker);
  EXPECT_TRUE(zero->ReadLine(line, 7));
  EXPECT_STREQ(line, "ab");
  delete zero;
}

}  // namespace
}  // namespace quob::runtime
