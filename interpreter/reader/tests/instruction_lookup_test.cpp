// Tests of instruction lookup, option-name matching and choice keywords.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_names.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

using runtime::LastErrorNumber;
using runtime::StringSource;

constexpr int kTopLevel = 1;

// The current instruction, the option descriptor table and LastErrorNumber live outside the
// fixture and outlast a test, so SetUp resets all three before each one. Tests then read the
// outcome of a lookup from CurrentInstruction() and LastErrorNumber as well as from the returned
// row.
class InstructionLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCurrentInstruction();
    ResetOptionDescriptorTable();
    LastErrorNumber = 0;
  }

  // Reads the rest of the source's line (what the lookup left or pushed back).
  static std::string Rest(StringSource& source) {
    std::string rest;
    // Text pushed back by the lookup comes out of GetChar before the unread input, so the result
    // shows both in reading order. A negative character also stops the loop, in case the source
    // ends without a line end.
    for (int c = source.GetChar(); c != '\n' && c >= 0; c = source.GetChar()) {
      rest += static_cast<char>(c);
    }
    return rest;
  }
};

TEST_F(InstructionLookupTest, WordsCharactersAndAliases) {
  struct Case { const char* text; int mode; int number; const char* key; const char* rest; };
  // Three characters are enough, so DISASTER finds DIS and its remaining letters are consumed.
  // Aliases may push text back: EVALUATE becomes COM with " [REA]" placed before " x=1", and "{"
  // becomes BEG followed by " ;". For "? x" the inserted blank precedes the original one, hence
  // two blanks. MVFRACTILES leads to MVS although their third letters differ, and DO and DOFOR
  // must stay distinct.
  const Case cases[] = {
      {"DISPLAY x", kTopLevel, 30, "DIS", " x"},
      {"  display x", kTopLevel, 30, "DIS", " x"},
      {"DISASTER", kTopLevel, 30, "DIS", ""},
      {"LINREG y", kTopLevel, 139, "LIN", " y"},
      {"EVALUATE x=1", kTopLevel, 29, "COM", " [REA] x=1"},
      {"IEVAL i=1", kTopLevel, 29, "COM", " [INT] i=1"},
      {"CEVAL z=1", kTopLevel, 29, "COM", " [COM] z=1"},
      {"MATRIX m=1", kTopLevel, 29, "COM", " m=1"},
      {"@proc 1", kTopLevel, 40, "EXE", " proc 1"},
      {"{", kModeCompiling, 3, "BEG", " ;"},
      {"}", kModeCompiling, 18, "END", " ;"},
      {"? x", kTopLevel, 30, "DIS", "  x"},
      {"DOS ls", kTopLevel, 64, "OS", " ls"},
      {"GOTO 10", kModeCompiling, 13, "BRA", " 10"},
      {"MVFRACTILES x", kTopLevel, 111, "MVS", " x"},
      {"DO i=1,2", kModeCompiling, 5, "DO", " i=1,2"},
      {"DOFOR s", kModeCompiling, 6, "DOF", " s"},
      {"RETURN", kModeCompiling, 16, "RET", ""},
      {"RETURN", kTopLevel, 72, "RET", ""},
      {"ENDOGENOUS x", kModeCompiling, 18, "END", " x"},
      {"END (SYSTEM)", kModeCompiling, 18, "END", " (SYSTEM)"},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    const InstructionRow row = LookupInstruction(source, c.mode);
    EXPECT_EQ(CurrentInstruction().number, c.number) << c.text;
    // The index is zero-based while instruction numbers start at 1, so DISPLAY has number 30 and
    // index 29.
    EXPECT_EQ(CurrentInstruction().index, c.number - 1) << c.text;
    EXPECT_STREQ(CurrentInstruction().key, c.key) << c.text;
    EXPECT_STREQ(row.key, InstructionRowOf(c.number).key) << c.text;
    EXPECT_EQ(Rest(source), c.rest) << c.text;
  }
}

TEST_F(InstructionLookupTest, EndWithAWordInParentheses) {
  struct Case { const char* text; int number; };
  // The parenthesis must follow END directly: "END (SYSTEM)" with a blank stays instruction 18 in
  // the test above. Inside the parentheses, blanks and lower case are accepted.
  const Case cases[] = {{"END(SYSTEM)", 173}, {"END( system ) rest", 173}, {"END(RESET)", 41}};
  for (const Case& c : cases) {
    // Both modes must agree, although a bare END at top level is error 121.
    for (int mode : {kTopLevel, kModeCompiling}) {
      StringSource source(c.text);
      const InstructionRow row = LookupInstruction(source, mode);
      EXPECT_EQ(CurrentInstruction().number, c.number) << c.text;
      // The returned row must belong to the instruction finally chosen, such as 173, and not to
      // END.
      EXPECT_EQ(row.option_count, InstructionRowOf(c.number).option_count);
      EXPECT_EQ(source.GetChar(), '\n') << c.text;  // the rest of the line is skipped
    }
  }
}

TEST_F(InstructionLookupTest, Errors) {
  struct Case { const char* text; int mode; int error; int number; };
  // An unknown word or a leading digit gives 301, other leading punctuation 302. These fail before
  // an instruction is found, so number is 0 and index -1. The END cases fail later and leave 18 as
  // the current instruction.
  const Case cases[] = {
      {"XYZZY", kTopLevel, 301, 0},  {"123 x", kTopLevel, 301, 0},
      {"= x", kTopLevel, 302, 0},    {"(a)", kTopLevel, 302, 0},
      {"END", kTopLevel, 121, 18},   {"}", kTopLevel, 121, 18},
      {"END(FOO)", kTopLevel, 203, 18}, {"END(=)", kModeCompiling, 206, 18},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    // Neighbouring cases share error numbers, so without this a case that set none could pass on
    // the previous one's value.
    LastErrorNumber = 0;
    EXPECT_THROW(LookupInstruction(source, c.mode), int) << c.text;
    EXPECT_EQ(LastErrorNumber, c.error) << c.text;
    EXPECT_EQ(CurrentInstruction().number, c.number) << c.text;
    EXPECT_EQ(CurrentInstruction().index, c.number - 1) << c.text;
  }
}

class OptionNameTest : public InstructionLookupTest {
 protected:
  // Matches the word at the start of text against the options of instruction number.
  int Match(const char* text, int number, std::string* word_out = nullptr) {
    StringSource source(text);
    // Room for a three-character key and its terminator.
    char word[4];
    const std::int64_t* cursor = nullptr;
    const std::int64_t count = InstructionRowOf(number).option_count;
    const std::int64_t* first = FirstOptionDescriptor(number);
    const int position = MatchOptionName(source, word, number, count, first, block_.records, &cursor);
    if (word_out != nullptr) *word_out = word;
    // The cursor must point at the descriptor of the matched option. When MatchOptionName throws,
    // this check is skipped and word_out keeps its old value.
    EXPECT_EQ(cursor, OptionDescriptorOf(number, position));
    return position;
  }
  void Clear(int number) {
    LoadOptionDefaults(block_.records, InstructionRowOf(number).option_count,
                       FirstOptionDescriptor(number));
  }
  // Shared by the Match calls of one test, so an option matched once counts as given in later
  // calls.
  OptionBlock block_{};
};

TEST_F(OptionNameTest, MatchesByThreeCharactersThenSynonyms) {
  struct Case { const char* text; int number; int position; const char* word; };
  // Positions are zero-based. The word returned is the option's own key, not the text typed:
  // WEEKLY yields W at position 4 and DAYS yields DPP at position 8.
  const Case cases[] = {
      {"DELIMITED=TAB", 30, 3, "DEL"}, {"unit=x", 30, 1, "UNI"},
      {"WEEKLY)", 46, 4, "W"},         {"DAYS=5", 46, 8, "DPP"},
      {"A)", 46, 0, "A"},              {"7,", 46, 5, "7"},
      {"PERIODS=3", 46, 12, "PPD"},    {"PRINT", 139, 3, "PRI"},
      {"CORRECTED", 118, 4, "RES"},    {"OUTSIGMA=s", 160, 35, "CVO"},
  };
  for (const Case& c : cases) {
    Clear(c.number);
    std::string word;
    EXPECT_EQ(Match(c.text, c.number, &word), c.position) << c.text;
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_EQ(block_.records[c.position].given, 1) << c.text;
  }
}

TEST_F(OptionNameTest, UnknownAndRepeatedOptions) {
  Clear(46);
  // A word of two characters is not the one-character option that it starts with.
  EXPECT_THROW(Match("AB", 46), int);
  EXPECT_EQ(LastErrorNumber, 203);
  EXPECT_THROW(Match("HOLIDAY", 46), int);
  EXPECT_EQ(LastErrorNumber, 203);
  // This first match marks record 4 as given, which makes both following matches repeats with
  // error 204.
  EXPECT_EQ(Match("WEEKLY", 46), 4);
  EXPECT_THROW(Match("W", 46), int);
  EXPECT_EQ(LastErrorNumber, 204);
  EXPECT_THROW(Match("WEEKLY", 46), int);  // the synonym leads to the same option
  EXPECT_EQ(LastErrorNumber, 204);
  // A synonym belongs to its own instruction only.
  Clear(30);
  EXPECT_THROW(Match("WEEKLY", 30), int);
  EXPECT_EQ(LastErrorNumber, 203);
}

TEST_F(OptionNameTest, ChoiceKeywordIndex) {
  const std::int64_t* del = OptionDescriptorOf(30, 3);
  EXPECT_EQ(OptionChoiceCount(del), 4);
  struct Case { const char* text; int index; };
  // Choice indexes start at 1 and ignore case, and -1 means no match. TA fails because it is only
  // part of TAB.
  const Case cases[] = {{"NONE", 1}, {"tab", 2}, {"Comma", 3}, {"SEMICOLON", 4}, {"SPACE", -1},
                        {"TA", -1}};
  for (const Case& c : cases) EXPECT_EQ(ChoiceKeywordIndex(c.text, del), c.index) << c.text;
  EXPECT_EQ(ChoiceKeywordIndex("TAB", OptionDescriptorOf(30, 4)), -1);  // WID has no choices
}

}  // namespace
}  // namespace quob::interp
