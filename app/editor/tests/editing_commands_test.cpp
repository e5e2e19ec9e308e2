// The editing commands of program windows as one before/after table: text with the
// selection marked by [ and ] (a lone | is the caret), the command, and the text after.
#include <gtest/gtest.h>

#include <functional>

#include "app/editor/editing_commands.h"
#include "app/editor/tests/editor_test_support.h"

namespace quob::editor {
namespace {

using testing::MemoryWindow;

//! Puts the marked text into the window: "[" anchor, "]" caret, "|" both.
void SetMarked(MemoryWindow& w, std::string marked) {
  // Both offsets start at -1, so the marked text needs either a "[" and "]" pair or a "|" to give
  // a real selection.
  Position anchor = -1;
  Position caret = -1;
  std::string text;
  // Marks are dropped from the text, so each offset counts only the characters kept so far.
  // "x\ny|y\nz" puts anchor and caret at 3; "[a\nb\n]" gives anchor 0 and caret 4. The three mark
  // characters therefore cannot be part of a tested text.
  for (char c : marked) {
    if (c == '[') anchor = static_cast<Position>(text.size());
    else if (c == ']') caret = static_cast<Position>(text.size());
    else if (c == '|') anchor = caret = static_cast<Position>(text.size());
    else text += c;
  }
  // The text goes in first, since the offsets refer to it and not to what the window held before.
  w.editor->SetText(text);
  w.editor->SetSelection(anchor, caret);
}

// One row of the table. The strings are plain pointers, so a row built from a std::string needs
// that string to live as long as the table.
struct Case {
  const char* name;
  const char* before;
  std::function<void(SciTextDocument&)> command;
  // The text expected after the command; null skips this comparison and leaves only the undo
  // checks.
  const char* after;
  // The name the undo step must carry.
  const char* label;
};

TEST(EditingCommands, BeforeAfterTable) {
  const std::string long_line(700, 'A');
  const std::string long_lower(700, 'a');
  // Named locals and not temporaries, because the rows keep their c_str() pointers until the loop
  // ends.
  const std::string before_long = "[" + long_line + "\n]";
  const std::string long_words = "[* " + std::string(100, 'w') + " tail\n]";
  // Some rows expect the text to come back unchanged, such as a DO without an END or with only
  // "END(x)". The loop below still demands a labelled undo step from them, so these commands must
  // record one even when they alter nothing.
  const std::vector<Case> cases = {
      {"comment out three lines", "[a\nb\nc\n]", CommentLines, "*a\n*b\n*c\n", "Comment Lines"},
      {"comment without selection", "x\ny|y\nz", CommentLines, "x\n*yy\nz", "Comment Lines"},
      {"uncomment", "[  *a\n**b\nc\n]", UncommentLines, "  *a\n*b\nc\n", "Uncomment Lines"},
      {"indent 3", "[a\nb\n]", [](SciTextDocument& d) { IndentLines(d, 3); }, "   a\n   b\n", "Indent Lines"},
      {"indent 25 caps at 19", "[a\n]", [](SciTextDocument& d) { IndentLines(d, 25); }, "                   a\n",
       "Indent Lines"},
      {"unindent tab and blanks", "[\t  x\n  \ty\n    z\n]", [](SciTextDocument& d) { UnindentLines(d, 3); },
       "  x\ny\n z\n", "Unindent Lines"},
      {"format comments", "[  * one\n* two\n]", [](SciTextDocument& d) { FormatComments(d, 80); },
       "  * one two\n", "Format Comments"},
      {"format comments wraps", "[* aaa bbb ccc\n]", [](SciTextDocument& d) { FormatComments(d, 6); },
       "* aaa\n* bbb ccc\n", "Format Comments"},
      {"format comments keeps a long word", long_words.c_str(), [](SciTextDocument& d) { FormatComments(d, 20); },
       nullptr, "Format Comments"},
      {"lower case drops trailing blanks", "[ABC  \nDEF\t\n]", ConvertToLowerCase, "abc\ndef\n", "Convert Case"},
      {"lower case of a long line", before_long.c_str(), ConvertToLowerCase, nullptr, "Convert Case"},
      {"lower case in 1252", "[\xC9T\xC9 \xDE\n]", ConvertToLowerCase, "\xE9t\xE9 \xFE\n", "Convert Case"},
      {"prettify nested", "x\n[do i=1,2\na\ndofor j\nb\nend dofor\nend do\n]y",
       [](SciTextDocument& d) { Prettify(d, 3); }, "x\ndo i=1,2\n   a\n   dofor j\n      b\n   end dofor\nend do\ny",
       "Prettify"},
      {"prettify keeps lines before the first loop", "[  keep\nDO i\n;;x\nEND\n]",
       [](SciTextDocument& d) { Prettify(d, 3); }, "  keep\nDO i\n   x\nEND\n", "Prettify"},
      {"prettify: DO without END", "[DO i\n  x\n]", [](SciTextDocument& d) { Prettify(d, 3); }, "DO i\n  x\n",
       "Prettify"},
      {"prettify: END( does not close", "[DO i\nx\nEND(x)\n]", [](SciTextDocument& d) { Prettify(d, 3); },
       "DO i\nx\nEND(x)\n", "Prettify"},
  };
  for (const Case& c : cases) {
    // A new window for each row keeps one row's undo steps out of the next row's checks.
    MemoryWindow w;
    SetMarked(w, c.before);
    w.document.SetModified(false);
    // Read back from the editor, because c.before still contains the marks.
    const std::string old_text = w.editor->GetText();
    c.command(w.document);
    if (c.after != nullptr) {
      EXPECT_EQ(w.editor->GetText(), c.after) << c.name;
    }
    std::string label;
    // An assertion that ends the whole test, since without an undo step there is no label to
    // compare.
    ASSERT_TRUE(w.document.UndoText(label)) << c.name;
    EXPECT_EQ(label, c.label) << c.name;
    // A single Undo must bring back the entire old text; a command that recorded one step per line
    // would restore only part of it.
    w.document.Undo();
    EXPECT_EQ(w.editor->GetText(), old_text) << c.name << ": one undo step";
  }
}

// Checks the resulting text for the long rows that the table leaves null, then deep nesting. One
// window serves all three parts, as SetMarked replaces both text and selection.
TEST(EditingCommands, LongLinesAreRewrittenWhole) {
  MemoryWindow w;
  SetMarked(w, "[" + std::string(700, 'Q') + "\n]");
  ConvertToLowerCase(w.document);
  EXPECT_EQ(w.editor->GetText(), std::string(700, 'q') + "\n");

  SetMarked(w, "[* " + std::string(100, 'w') + " tail\n]");
  FormatComments(w.document, 20);
  // The 100-character word exceeds the width of 20 but is not split; "tail" moves to a line of its
  // own, which gets the "* " prefix again.
  EXPECT_EQ(w.editor->GetText(), "* " + std::string(100, 'w') + "\n* tail\n");

  // Twelve levels of loops: 36 blanks deep and more, no cap.
  std::string program = "[";
  // The 100 DO lines take line indexes 0 to 99, so "x" is at index 100.
  for (int i = 0; i < 100; ++i) program += "DO i\n";
  program += "x\n";
  for (int i = 0; i < 100; ++i) program += "END\n";
  SetMarked(w, program + "]");
  Prettify(w.document, 3);
  std::string line;
  w.document.GetLineText(w.editor->PositionFromLine(100), line, 0, false);
  // 100 open loops at 3 blanks each give 300.
  EXPECT_EQ(line, std::string(300, ' ') + "x");
}

TEST(EditingCommands, IndentSelectsTheRebuiltLinesForARepeat) {
  MemoryWindow w;
  SetMarked(w, "[a\nb\n]c");
  IndentLines(w.document, 3);
  EXPECT_EQ(w.editor->SelectionStart(), 0);
  // Two lines of 2 characters grow by 3 each: 2 * (2 + 3) = 10. The selection ends before "c",
  // which is not indented.
  EXPECT_EQ(w.editor->SelectionEnd(), 10);
  // No new selection is made here: the command works on the one IndentLines left, and its end
  // returns to 4.
  UnindentLines(w.document, 3);
  EXPECT_EQ(w.editor->GetText(), "a\nb\nc");
  EXPECT_EQ(w.editor->SelectionEnd(), 4);
}

TEST(EditingCommands, Markers) {
  MemoryWindow w;
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  w.editor->SetText(text);
  const Position line5 = w.editor->PositionFromLine(4);
  const Position line50 = w.editor->PositionFromLine(49);
  // The caret sits two characters into the line, to show that GotoMarker returns to the line's
  // start and not to the place where the marker was set.
  w.editor->SetSelection(line5 + 2, line5 + 2);
  w.document.SetMarker();
  w.editor->SetSelection(line50, line50);
  w.document.GotoMarker();
  EXPECT_EQ(w.editor->Caret(), line5);
  // GotoMarker moved the caret, so it is put back below the marker before selecting upwards.
  w.editor->SetSelection(line50, line50);
  w.document.SelectToMarker();
  EXPECT_EQ(w.editor->SelectionStart(), line5);
  EXPECT_EQ(w.editor->SelectionEnd(), line50);
  w.editor->SetSelection(0, 0);  // from above: down to the start of the line after the marker
  w.document.SelectToMarker();
  EXPECT_EQ(w.editor->SelectionEnd(), w.editor->PositionFromLine(5));
  w.editor->SetSelection(line50, line50);
  w.document.SetMarker();  // one marker only: line 5 loses it
  w.editor->SetSelection(0, 0);
  w.document.GotoMarker();
  EXPECT_EQ(w.editor->Caret(), line50);
}

}  // namespace
}  // namespace quob::editor
