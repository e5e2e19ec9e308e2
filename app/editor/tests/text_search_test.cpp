// Find, Find Next, Replace, go-to and value-find over the in-memory component; replaces
// checked against Python's str.replace and re.sub (fixtures/make_search_fixtures.py).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "app/editor/go_to_line.h"
#include "app/editor/tests/editor_test_support.h"
#include "app/editor/tests/search_test_cases.h"
#include "app/editor/text_search.h"
#include "app/editor/value_find.h"
#include "runtime/missing_value.h"

namespace quob::editor {
namespace {

using testing::MemoryWindow;
using testing::ScriptedPrompts;

// Runs find, replace, go-to and value parsing against an in-memory window. The search settings
// live in one state that Search() hands out by reference, so a test calls SetSearch first and sets
// further flags after it. ReplaceWithState and FindWithState read that state, and the tests check
// the text, the selection, the undo steps and the recorded alerts. Replace takes an optional
// callback that is asked about a match when prompting is on.
void SetSearch(const std::string& find, const std::string& replace, bool regexp = false) {
  SearchState& s = Search();
  // Starting from a fresh state drops the direction, range and prompt flags an earlier test left.
  // It also undoes any flag set before this call.
  s = SearchState();
  s.find_text = find;
  s.replace_text = replace;
  s.regular_expressions = regexp;
  // Python's replace and re.sub respect case by default, so the comparison needs the same.
  s.case_sensitive = true;
}

TEST(TextReplace, LiteralReplaceIsOneStepAndAgreesWithPython) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.editor->SetText("aaa");
  SetSearch("a", "bb");
  // The result is the number of replacements. Inserted text is not searched again, or replacing
  // "a" with text holding an "a" would not end.
  EXPECT_EQ(ReplaceWithState(w.document, nullptr), 3);
  EXPECT_EQ(w.editor->GetText(), "bbbbbb");  // Python: "aaa".replace("a", "bb")
  std::string label;
  ASSERT_TRUE(w.document.UndoText(label));
  EXPECT_EQ(label, "Replace");
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "aaa");
  // One Undo empties the history, so the three replacements share a single step.
  EXPECT_FALSE(w.document.CanUndo());
}

// Replace All without questions changes the text once: one deletion and one insertion of
// the range from the first match to the last, whatever the number of matches.
TEST(TextReplace, LiteralReplaceAllIsOneChangeOfTheTarget) {
  struct Case {
    const char* text;
    const char* find;
    const char* replace;
    bool case_sensitive;
    const char* expected;  // Python's str.replace (re.sub with re.I for the others)
  } cases[] = {
      {"aaaa", "aa", "a", true, "aa"},
      {"x a x a x", "a", "aa", true, "x aa x aa x"},
      {"Ab ab AB", "ab", "-", false, "- - -"},
      {"Ab ab AB", "ab", "-", true, "Ab - AB"},
      {"one two one", "one", "", true, " two "},
  };
  // In "aaaa" the matches are 0-2 and 2-4, giving "aa"; searching the replaced text again would
  // shrink it further, to "a".
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    MemoryWindow w;
    w.editor->SetText(c.text);
    SetSearch(c.find, c.replace);
    Search().case_sensitive = c.case_sensitive;
    const std::uint64_t before = w.editor->ChangeCount();
    ReplaceWithState(w.document, nullptr);
    EXPECT_EQ(w.editor->GetText(), c.expected) << c.text;
    // The counter grows with the deletion and the insertion. Replacing the three matches of "Ab ab
    // AB" one by one would add six.
    EXPECT_LE(w.editor->ChangeCount() - before, 2u) << c.text;
    w.document.Undo();
    EXPECT_EQ(w.editor->GetText(), c.text);
    EXPECT_FALSE(w.document.CanUndo()) << c.text;
  }
}

TEST(TextReplace, RegularExpressionsAgreeWithPythonReSub) {
  ScriptedPrompts prompts;
  const std::string input = testing::ReadFixture("search_input.txt");
  for (const testing::ReplaceCase& c : testing::ReadReplaceCases()) {
    // A new window for each case keeps one replacement from feeding the next.
    MemoryWindow w;
    w.editor->SetText(input);
    SetSearch(c.pattern, c.replacement, true);
    ReplaceWithState(w.document, nullptr);
    EXPECT_EQ(w.editor->GetText(), testing::ReadFixture(c.expected_file)) << c.pattern;
  }
  // A pattern without a match would have left a "Not found" alert here.
  EXPECT_TRUE(prompts.alerts.empty());
}

TEST(TextReplace, EmptyMatchesMoveOnByOneCharacter) {
  ScriptedPrompts prompts;
  struct Case {
    const char* text;
    const char* replacement;
    const char* expected;  // Python re.sub("x*", replacement, text)
  };
  // In "axxb" the pattern matches empty at 0, "xx" at 1-3, empty at 3 and empty at the end, which
  // makes four dashes: "-a--b-". After an empty match the search must step one character on, or it
  // would find the same place again. An empty text still has one match.
  for (const Case& c : {Case{"abc", "", "abc"}, Case{"axxb", "-", "-a--b-"}, Case{"", "-", "-"}}) {
    MemoryWindow w;
    w.editor->SetText(c.text);
    SetSearch("x*", c.replacement, true);
    ReplaceWithState(w.document, nullptr);
    EXPECT_EQ(w.editor->GetText(), c.expected) << c.text;
  }
}

TEST(TextReplace, PromptAnswers) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.editor->SetText("a a a");
  SetSearch("a", "b");
  Search().prompt_on_replace = true;
  int asked = 0;
  // The callback answers 0 to skip, 1 to replace, 2 to replace all the rest and -1 to cancel.
  // Skipped matches do not count in the result.
  EXPECT_EQ(ReplaceWithState(w.document, [&] { return ++asked, 0; }), 0);  // Skip every one
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(w.editor->GetText(), "a a a");
  // Skipping everything is not the same as finding nothing, so no "Not found" appears.
  EXPECT_TRUE(prompts.alerts.empty());
  EXPECT_TRUE(w.document.CanUndo());  // the step "Replace" is still recorded
  w.document.Undo();                  // and undoing it leaves the text before it alone
  EXPECT_EQ(w.editor->GetText(), "a a a");

  asked = 0;
  ReplaceWithState(w.document, [&] { return ++asked == 1 ? 1 : 2; });  // Replace, then Replace All
  EXPECT_EQ(w.editor->GetText(), "b b b");
  // The first match is replaced on answer 1, the second on answer 2, and the third without a
  // question.
  EXPECT_EQ(asked, 2);
  // Replace All switches prompting off in the shared state, which is why it is set again before
  // the cancel check.
  EXPECT_FALSE(Search().prompt_on_replace);

  w.editor->SetText("a a a");
  Search().prompt_on_replace = true;
  ReplaceWithState(w.document, [] { return -1; });  // Cancel
  EXPECT_EQ(w.editor->GetText(), "a a a");
}

TEST(TextReplace, NotFoundAndSelectionRange) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.editor->SetText("abab");
  SetSearch("z", "y");
  ReplaceWithState(w.document, nullptr);
  EXPECT_EQ(prompts.alerts, std::vector<std::string>{"Not found"});
  SetSearch("a", "c");
  Search().entire_file = false;
  // The selection holds "bab", positions 1 to 3, so the "a" at 0 stays and the one at 2 becomes
  // "c".
  w.editor->SetSelection(1, 4);
  ReplaceWithState(w.document, nullptr);
  EXPECT_EQ(w.editor->GetText(), "abcb");
}

TEST(TextFind, DirectionsAndFindNext) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.editor->SetText("x1 x2 x3 x4");
  SetSearch("x", "");
  Search().direction = 2;  // backward: the first match in the text above the caret
  w.editor->SetSelection(9, 9);
  ASSERT_TRUE(FindWithState(w.document));
  // The matches start at 0, 3, 6 and 9. Find backward from 9 goes to the first one in the text, 0,
  // and not to the nearest, 6.
  EXPECT_EQ(w.editor->SelectionStart(), 0);
  EXPECT_TRUE(w.document.last_search_found);

  Search().direction = 1;
  w.editor->SetSelection(3, 4);  // a match selected: Find finds it again, Find Next moves on
  ASSERT_TRUE(FindWithState(w.document));
  EXPECT_EQ(w.editor->SelectionStart(), 3);
  ASSERT_TRUE(FindNext(w.document));
  EXPECT_EQ(w.editor->SelectionStart(), 6);

  Search().direction = 2;
  ASSERT_TRUE(FindNext(w.document));
  // Find Next backward does take the nearest match before the selection: from 6 to 3.
  EXPECT_EQ(w.editor->SelectionStart(), 3);

  SetSearch("zz", "");
  EXPECT_FALSE(FindNext(w.document));  // no message, selection kept
  EXPECT_TRUE(prompts.alerts.empty());
  EXPECT_EQ(w.editor->SelectionStart(), 3);
  // A miss is silent for Find Next but raises an alert for Find.
  EXPECT_FALSE(FindWithState(w.document));
  EXPECT_EQ(prompts.alerts, std::vector<std::string>{"Not found"});
}

TEST(TextFind, DialogTextFromTheSelectionsFirstLine) {
  MemoryWindow w;
  w.editor->SetText("alpha beta\ngamma");
  // The selection runs over the line end into "gam"; only its part on the first line is offered.
  w.editor->SetSelection(6, 14);
  EXPECT_EQ(FindTextFromSelection(w.document), "beta");
  std::vector<std::string> history;
  AddToHistory(history, "a");
  AddToHistory(history, "A");
  AddToHistory(history, "a");
  // Entries are compared with case: the repeated "a" stays a single entry, while "A" is one of its
  // own.
  EXPECT_EQ(history, (std::vector<std::string>{"a", "A"}));
}

TEST(TextGoTo, AbsoluteAndRelative) {
  MemoryWindow w;
  w.editor->SetText("1\n2\n3\n4\n5");
  EXPECT_EQ(GoToPrompt(w.document, false), "Move to Line Number (1-5)");
  EXPECT_EQ(GoToPrompt(w.document, true), "Move to Line(+/-) Relative to 1");
  EXPECT_STREQ(GoToLine(w.document, -1, true), "Value is too Small");
  EXPECT_STREQ(GoToLine(w.document, 0, false), "Value is too Small");
  EXPECT_STREQ(GoToLine(w.document, 6, false), "Value is too Large");
  EXPECT_EQ(GoToLine(w.document, 4, true), nullptr);  // n - 1 from line 1: the last line
  EXPECT_EQ(w.editor->Caret(), 8);
  EXPECT_EQ(GoToLine(w.document, 2, false), nullptr);
  EXPECT_EQ(w.editor->Caret(), 2);
}

TEST(TextValueFind, NaNumbersAndRefusals) {
  double v = 0;
  ASSERT_TRUE(ReadFindValue("na", v));
  // Comparing the bits shows that this exact pattern was stored, which comparing doubles cannot do
  // for a NaN.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(v), runtime::kMissingBits);
  ASSERT_TRUE(ReadFindValue(" -1.5e2 ", v));
  EXPECT_EQ(v, -150);
  // The whole text must be a number or the missing value. The C library's strtod would accept
  // "NAN" and would read "1x" as 1.
  for (const char* bad : {"N/A", "", "1x", "nan?", "NAN"}) EXPECT_FALSE(ReadFindValue(bad, v)) << bad;
}

}  // namespace
}  // namespace quob::editor
