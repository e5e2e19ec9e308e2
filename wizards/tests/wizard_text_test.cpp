// The text a wizard writes: instruction lines, comments, ranges, and the insertion into
// the input window with its selection rules, undo step and "Paste AND Execute".
#include "wizards/wizard_text.h"

#include <gtest/gtest.h>

#include <string>

#include "language/language_reset.h"
#include "language/working_calendar.h"
#include "runtime/settings/settings_table.h"
#include "wizards/tests/memory_input_window.h"

namespace quob::wizards {
namespace {

using testing::InstalledInput;
using testing::MemoryInputWindow;

// Everything one writer call writes into an empty window.
template <typename F>
std::string Written(F write) {
  // Locals are destroyed in reverse order, so the installed input goes before the window it refers
  // to. The check on BeginInsertion is an EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  MemoryInputWindow window;
  InstalledInput input(window);
  WizardText text;
  EXPECT_TRUE(text.BeginInsertion());
  write(text);
  text.EndInsertion();
  return window.Text();
}

TEST(WizardText, InstructionLinesAsATable) {
  struct Case {
    TextList options, parameters;
    int level;
    const char* line;
  };
  // A "/" is dropped at the end of the parameters and before "=", but kept when another parameter
  // follows, as in "/ X", where it holds the place of the range. Without options no parentheses
  // appear, and each level indents by three spaces, so level 2 gives six.
  const std::vector<Case> cases = {
      {{"ROBUST", "LAGS=4"}, {"Y", "/", "RES"}, 0, "LINREG(ROBUST,LAGS=4) Y / RES\n"},
      {{"ROBUST", "LAGS=4"}, {"Y", "/"}, 0, "LINREG(ROBUST,LAGS=4) Y\n"},
      {{}, {"/"}, 0, "LINREG\n"},
      {{}, {"/", "X"}, 0, "LINREG / X\n"},
      {{}, {"Y", "/", "=", "Z"}, 0, "LINREG Y = Z\n"},
      {{}, {"Y"}, 2, "      LINREG Y\n"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Written([&](WizardText& t) { t.WriteInstruction("LINREG", &k.options, &k.parameters, k.level); }), k.line)
        << k.line;
  }
}

// The line breaks after the option that takes the running length past 100.
TEST(WizardText, ManyOptionsBreakTheLineWithADollar) {
  TextList options;
  // The numbered names make every option distinct, so one that is lost, doubled or moved shows up
  // in the joined text below.
  for (int i = 0; i < 12; ++i) options.push_back("OPTION" + std::to_string(i) + "=VALUE");
  const TextList parameters = {"Y", "X"};
  const std::string text = Written([&](WizardText& t) { t.WriteInstruction("NLLS", &options, &parameters, 0); });
  const std::size_t end = text.find('\n');
  ASSERT_NE(end, std::string::npos);
  const std::string first = text.substr(0, end);
  EXPECT_EQ(first.back(), '$');
  // "NLLS(" is 5 characters and the first ten options have 13 each plus a comma. Six options reach
  // 89 and the seventh 103, so the break falls there, well inside the two bounds.
  EXPECT_GT(first.size(), 100u);
  EXPECT_LT(first.size(), 120u);
  // A continuation line is indented by exactly one space.
  EXPECT_EQ(text[end + 1], ' ');
  EXPECT_NE(text[end + 2], ' ');
  EXPECT_EQ(text.substr(text.size() - 6), ") Y X\n");
  // Nothing is lost: the options joined again give the whole list.
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "$\n ") == 0) {
      // The break mark "$\n " is three characters long: two are skipped here and the third by the
      // loop's own step.
      i += 2;
      continue;
    }
    joined += text[i];
  }
  std::string expected = "NLLS(";
  for (std::size_t i = 0; i < options.size(); ++i) expected += (i ? "," : "") + options[i];
  EXPECT_EQ(joined, expected + ") Y X\n");
}

// No line passes 255 characters: a part that would carry a line past it starts a "$"
// continuation line, and every part is written whole.
TEST(WizardText, LongPartsGoOnContinuationLinesNeverCut) {
  const std::string formula(250, 'A');
  const std::string option = "SMPL=" + std::string(240, 'B');
  struct Case {
    const char* name;
    TextList options, parameters;
    int level;
    std::size_t lines;
  };
  // The first line of SET is 22 characters up to "=", and a space and the 250 of the formula would
  // make 273, so the formula moves down. In the last case "   LINREG(ROBUST," takes 17 and the
  // option 245, together 262, so the option moves to a second line and the formula to a third.
  const std::vector<Case> cases = {
      {"SET", {}, {"Y", "1990:1", "2000:12", "=", formula}, 0, 2},
      {"LINREG", {option, "ROBUST"}, {"Y", "/", "RES"}, 0, 2},
      {"LINREG", {"ROBUST", option}, {"Y", formula}, 1, 3},
  };
  for (const Case& k : cases) {
    const std::string text =
        Written([&](WizardText& t) { t.WriteInstruction(k.name, &k.options, &k.parameters, k.level); });
    std::size_t lines = 0, from = 0;
    while (from < text.size()) {
      const std::size_t end = text.find('\n', from);
      ASSERT_NE(end, std::string::npos);
      std::string line = text.substr(from, end - from);
      EXPECT_LE(line.size(), kLineLimit) << line;
      if (lines > 0) {
        EXPECT_EQ(line[0], ' ');
        EXPECT_NE(line[1], ' ');
      }
      // Every line but the last has to end in "$", or the instruction would stop there.
      if (end + 1 < text.size()) {
        EXPECT_EQ(line.back(), '$');
      }
      ++lines;
      from = end + 1;
    }
    EXPECT_EQ(lines, k.lines) << text;
    for (const std::string& part : k.options) EXPECT_NE(text.find(part), std::string::npos);
    for (const std::string& part : k.parameters) {
      // The range mark is left out of the search because the writer may drop it, as the table of
      // instruction lines shows.
      if (part != "/") {
        EXPECT_NE(text.find(part), std::string::npos);
      }
    }
  }
  EXPECT_EQ(Written([&](WizardText& t) {
              const TextList p = {"Y", "1990:1", "2000:12", "=", formula};
              t.WriteInstruction("SET", nullptr, &p, 0);
            }),
            "SET Y 1990:1 2000:12 = $\n " + formula + "\n");
}

TEST(WizardText, CommentsWrapAtTheCommentWidth) {
  // The width is a global setting, so the test sets the value that its line counts rely on.
  runtime::Settings().comment_width = 80;
  EXPECT_EQ(Written([](WizardText& t) { t.WriteComment("", 0); }), "");
  // Empty text writes nothing, but text made of blanks still gives an empty comment line. In the
  // next case the leading asterisks are removed and the line end and tab each become one space.
  EXPECT_EQ(Written([](WizardText& t) { t.WriteComment(" \n\t", 0); }), "* \n");
  EXPECT_EQ(Written([](WizardText& t) { t.WriteComment("** two\r\n  words\there", 1); }), "   * two words here\n");
  std::string long_text;
  // Ten words of 6 characters and twenty of 7, spaces included, make 200. A line has room for 78
  // after "* ", so three lines are needed.
  for (int i = 0; i < 30; ++i) long_text += "word" + std::to_string(i) + " ";
  const std::string text = Written([&](WizardText& t) { t.WriteComment(long_text, 0); });
  std::size_t start = 0, lines = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(0, 2), "* ");
    start = end + 1;
    ++lines;
  }
  EXPECT_EQ(lines, 3u);
  // Finding the last word shows that the unfilled last line is written too.
  EXPECT_NE(text.find("word29"), std::string::npos);
  EXPECT_EQ(Written([](WizardText& t) { t.WriteCheckData(); }), "* \n* Check data\n* \nTABLE\n");
}

TEST(WizardText, RangesWriteDatesOrOpenEnds) {
  language::ResetWorkingCalendar();
  runtime::ECalendar& c = language::WorkingCalendar();
  c.calendar_class = runtime::kPerYear;
  c.frequency = 4;
  c.start_year = 1990;
  c.start_period = 1;
  // No insertion is begun: the range and prefix calls just collect entries in lists and need no
  // input window.
  WizardText t;
  t.AddRange(kOpenEnd, kOpenEnd);
  EXPECT_EQ(t.wizard_parameters, TextList{"/"});
  t.wizard_parameters.clear();
  t.AddRange(5, kOpenEnd);
  // Entry 5 of a quarterly calendar from 1990:1 is 1991:1. One open end is written as "*", whereas
  // two open ends shrink to "/".
  EXPECT_EQ(t.wizard_parameters, (TextList{"1991:01", "*"}));
  EXPECT_TRUE(WizardText::AddPrefixed("HC0", "VCOMP=", t.wizard_options));
  // An empty value adds nothing and answers false, so no bare "VCOMP=" gets into the options.
  EXPECT_FALSE(WizardText::AddPrefixed("", "VCOMP=", t.wizard_options));
  EXPECT_EQ(t.wizard_options, TextList{"VCOMP=HC0"});
  language::ResetWorkingCalendar();
}

// Where the lines go: after a selection (which stays), at the caret without one.
TEST(WizardText, InsertionFollowsTheSelectionRules) {
  struct Case {
    const char* text;
    std::int64_t anchor, caret;
    const char* after;
  };
  // The first line has 9 characters and a line end, so position 10 starts the second line and 13
  // lies inside it. A selection ending inside a line puts the text after that line, adding a line
  // end if it has none; one ending at a line start puts it right there. A bare caret splits its
  // line.
  const std::vector<Case> cases = {
      {"SET X = 1\nPRINT X", 0, 13, "SET X = 1\nPRINT X\nTABLE\n"},     // ends mid last line
      {"SET X = 1\nPRINT X\n", 0, 4, "SET X = 1\nTABLE\nPRINT X\n"},  // ends mid first line
      {"SET X = 1\nPRINT X\n", 0, 10, "SET X = 1\nTABLE\nPRINT X\n"},  // ends at a line start
      {"SET X = 1\nPRINT X\n", 4, 4, "SET TABLE\nX = 1\nPRINT X\n"},  // caret mid line
  };
  for (const Case& k : cases) {
    MemoryInputWindow window(k.text);
    window.SetSelection(k.anchor, k.caret);
    InstalledInput input(window, false);
    WizardText t;
    ASSERT_TRUE(t.BeginInsertion());
    t.Write("TABLE\n");
    t.EndInsertion();
    EXPECT_EQ(window.Text(), k.after) << k.text;
    // The selection covers the written text alone, without the line end added in the first case.
    EXPECT_EQ(window.Selected(), "TABLE\n");
    EXPECT_TRUE(window.executed.empty());  // "Paste AND Execute" off: nothing runs
    EXPECT_EQ(window.labels, std::vector<std::string>{"Wizard Insertion"});
    // A group left open would let later edits join the wizard's undo step.
    EXPECT_EQ(window.open_groups, 0);
    EXPECT_FALSE(window.InsertionFlag());
    window.Undo();  // one step removes everything the wizard wrote
    EXPECT_EQ(window.Text(), k.text);
  }
}

TEST(WizardText, PasteAndExecuteRunsTheInsertedLines) {
  MemoryInputWindow window("PRINT X");
  window.SetSelection(7, 7);
  InstalledInput input(window, true);
  WizardText t;
  ASSERT_TRUE(t.BeginInsertion());
  t.WriteInstruction("CALENDAR", nullptr, nullptr, 0);
  t.EndInsertion();
  // PRINT X was in the window before and is not run.
  EXPECT_EQ(window.executed, std::vector<std::string>{"CALENDAR\n"});
}

TEST(WizardText, NoInputWindowWritesNothing) {
  // Without a window BeginInsertion answers false, and the two calls after it must do nothing
  // rather than fail, so a caller may go on regardless.
  SetWizardInputWindowSource(nullptr);
  WizardText t;
  EXPECT_FALSE(t.BeginInsertion());
  t.Write("TABLE\n");
  t.EndInsertion();
}

}  // namespace
}  // namespace quob::wizards
