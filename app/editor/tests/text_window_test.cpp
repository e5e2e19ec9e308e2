// The text window base over the in-memory component: undo steps, the output path, lines,
// the status text and braces.
#include <gtest/gtest.h>

#include "app/editor/tests/editor_test_support.h"

namespace quob::editor {
namespace {

using testing::MemoryWindow;
using testing::MoveTo;
using testing::Type;

// Checks the text window's behaviour around the component: how typing and output group into undo
// steps, when buffered output is handed over, and what line, status, brace and note calls answer.
// Type and MoveTo go through the document, so its grouping, status and brace handling take part,
// while calls on the editor only prepare the text or selection. OutputWindow replaces the clock
// and records the hand-overs, which makes the buffering visible without waiting.
std::string UndoLabel(const ETextDocument& document) {
  std::string text;
  return document.UndoText(text) ? text : "(none)";
}

TEST(TextWindowUndo, TypingAcrossCaretMovesIsOneStep) {
  MemoryWindow w;
  Type(w.document, "abc");
  // Moves with equal ends only place the caret and leave the typing step open, so "def" joins
  // "abc".
  MoveTo(w.document, 1, 1);
  MoveTo(w.document, 3, 3);
  Type(w.document, "def");
  EXPECT_EQ(w.editor->GetText(), "abcdef");
  EXPECT_EQ(UndoLabel(w.document), "Typing");
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "");
  EXPECT_FALSE(w.document.CanUndo());
  w.document.Redo();
  EXPECT_EQ(w.editor->GetText(), "abcdef");
}

TEST(TextWindowUndo, SelectionBetweenClosesTheTypingStep) {
  MemoryWindow w;
  Type(w.document, "abc");
  MoveTo(w.document, 0, 2);  // selects "ab"
  // A selection that is not empty closes the step at once, before anything else is typed; the two
  // words then need an Undo each.
  EXPECT_FALSE(w.document.TypingGroupOpen());
  MoveTo(w.document, 3, 3);
  Type(w.document, "def");
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "abc");
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "");
}

TEST(TextWindowUndo, CommandStepsCarryTheirLabels) {
  MemoryWindow w;
  w.editor->SetText("one two");
  // The cut takes "one " with its blank and leaves "two"; pasting it at 0 restores the text. Cut
  // is recorded under the label "Delete".
  w.editor->SetSelection(0, 4);
  w.document.Cut();
  EXPECT_EQ(UndoLabel(w.document), "Delete");
  w.editor->SetSelection(0, 0);
  w.document.Paste();
  EXPECT_EQ(UndoLabel(w.document), "Paste");
  EXPECT_EQ(w.editor->GetText(), "one two");
  w.document.Undo();
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "one two");
}

//! A window whose output is buffered (BUFFEROUT on), with its own clock, counting the
//! hand-overs to the component.
class OutputWindow : public ETextDocument {
 public:
  bool IsOutputBuffered() const override { return buffered; }
  // The clock moves only when a test changes now, so the age rule for buffered output does not
  // depend on how fast the test runs.
  std::int64_t NowSeconds() const override { return now; }
  void BeginUpdate() override { ++hand_overs; }
  // The length is taken at the end of the update, when the handed-over text is already in the
  // component.
  void EndUpdate() override { lengths.push_back(Editor().Length()); }
  void MarkOutputLines(Position from, Position to) override { marked.push_back({from, to}); }

  bool buffered = true;
  std::int64_t now = 1000;
  int hand_overs = 0;
  std::vector<Position> lengths;  //!< text length after each hand-over
  std::vector<std::pair<Position, Position>> marked;
};

TEST(TextWindowOutput, TwentyLinesOf300ReachTheComponentInTwoHandOvers) {
  OutputWindow w;
  const std::string line = std::string(299, 'x') + "\n";
  // Sixteen lines of 300 make 4800 characters. The line that no longer fits sends the full buffer
  // on first and then waits in it, so the last four lines, 1200 characters, stay behind until the
  // flush.
  for (int i = 0; i < 20; ++i) w.AppendOutput(line);
  ASSERT_EQ(w.hand_overs, 1);
  EXPECT_EQ(w.lengths[0], 16 * 300);  // the 17th would bring the buffer to 5100
  w.FlushOutput(true);
  ASSERT_EQ(w.hand_overs, 2);
  EXPECT_EQ(w.lengths[1], 20 * 300);
}

TEST(TextWindowOutput, UnbufferedAndOldOutputIsHandedOverAtOnce) {
  OutputWindow w;
  w.buffered = false;
  w.AppendOutput("a\n");
  w.AppendOutput("b\n");
  EXPECT_EQ(w.hand_overs, 2);

  OutputWindow late;
  late.AppendOutput("a\n");
  late.now += 4;  // more than 3 seconds after the last hand-over
  late.AppendOutput("b\n");
  // The second append hands over only what was waiting before it; "b" is still in the buffer, so
  // the text is "a" alone.
  EXPECT_EQ(late.hand_overs, 1);
  EXPECT_EQ(late.Editor().GetText(), "a\n");
}

TEST(TextWindowOutput, RunEndClosesTheOutputEditAndMarksItsLines) {
  OutputWindow w;
  w.Editor().SetText("x = 1\n");
  w.Editor().SetSelection(6, 6);
  // The edit opened here stays open across the hand-overs until the flush at the run's end, so all
  // output becomes one undo step.
  w.BeginEdit("Output");
  w.AppendOutput("first\n");
  w.now += 10;
  w.AppendOutput("second\n");  // hands "first" over, clears the pending flag
  w.FlushOutput(true);
  EXPECT_EQ(w.Editor().GetText(), "x = 1\nfirst\nsecond\n");
  ASSERT_EQ(w.marked.size(), 1u);
  // The output starts at the caret, 6, and "first" and "second" with their line ends take 6 and 7
  // characters, so the range ends at 19.
  EXPECT_EQ(w.marked[0], (std::pair<Position, Position>{6, 19}));
  EXPECT_EQ(UndoLabel(w), "Output");
  w.Undo();
  EXPECT_EQ(w.Editor().GetText(), "x = 1\n");
}

TEST(TextWindowOutput, OutputHandedOverBeforeTheRunEndStillClosesTheEdit) {
  OutputWindow w;
  w.BeginEdit("Output");
  w.AppendOutput("first\n");
  w.now += 10;
  w.AppendOutput("second\n");
  w.now += 10;
  w.AppendOutput("third\n");
  w.FlushOutput(false);  // a pause hands everything over: nothing is pending at the end
  // The argument true means the run has ended. It must close and mark the edit even with an empty
  // buffer; the flush with false before it hands text over but marks nothing.
  w.FlushOutput(true);
  ASSERT_EQ(w.marked.size(), 1u);
  EXPECT_EQ(UndoLabel(w), "Output");
  w.Undo();
  EXPECT_EQ(w.Editor().GetText(), "");
}

TEST(TextWindowOutput, RunWithoutOutputDropsItsStep) {
  OutputWindow w;
  w.BeginEdit("Output");
  w.FlushOutput(true);
  EXPECT_TRUE(w.marked.empty());
  // An edit that received no output leaves no step, so the user has no Undo that does nothing.
  EXPECT_FALSE(w.CanUndo());
  EXPECT_FALSE(w.EditOpen());
}

TEST(TextWindowLines, GetLineTextLimitsAndAnswersTheNextLine) {
  MemoryWindow w;
  std::string text;
  for (int i = 0; i < 600; ++i) text += static_cast<char>('a' + i % 26);
  w.editor->SetText(text + "\nnext  \t\xA0\n\xFE\xFE  ");
  std::string line;
  // The limit of 511 cuts the returned text but not the answer: the next line still starts at 601,
  // after 600 letters and the LF. A limit of 0 means none.
  EXPECT_EQ(w.document.GetLineText(0, line, 511, false), 601);
  EXPECT_EQ(line, text.substr(0, 511));
  // With true the text starts at the given position instead of the line's start.
  EXPECT_EQ(w.document.GetLineText(5, line, 0, true), 601);
  EXPECT_EQ(line, text.substr(5));
  // The second line holds "next", two blanks, a tab, a no-break space and the LF, nine characters,
  // so the third starts at 610. The padding is dropped from the text but counted in the position.
  EXPECT_EQ(w.document.GetLineText(601, line, 0, false), 610);
  EXPECT_EQ(line, "next");
  // The last line has no successor, so the answer is one past the text's length, a value no
  // position in the text can have.
  EXPECT_EQ(w.document.GetLineText(610, line, 0, false), w.editor->Length() + 1);
  EXPECT_EQ(line, "\xFE\xFE");  // thorn is a letter, not padding
}

TEST(TextWindowLines, MoveToNextLineAddsALineEndAsItsOwnStep) {
  MemoryWindow w;
  w.editor->SetText("a\nb");
  w.document.MoveToNextLine(0, false);
  EXPECT_EQ(w.editor->Caret(), 2);
  // On the last line, true leaves the caret where it is, while false below adds a line end and
  // moves behind it.
  w.document.MoveToNextLine(2, true);
  EXPECT_EQ(w.editor->Caret(), 2);
  w.document.MoveToNextLine(2, false);
  EXPECT_EQ(w.editor->GetText(), "a\nb\n");
  EXPECT_EQ(w.editor->Caret(), 4);
  EXPECT_EQ(UndoLabel(w.document), "Typing");
}

TEST(TextWindowStatus, LineColumnAndModified) {
  MemoryWindow w;
  w.editor->SetText("one\ntwo\nthree\n");
  w.editor->SetSelection(8, 8);
  w.document.SetModified(false);
  // The selection was set on the component directly, so the status has to be refreshed by hand;
  // Type does it itself.
  w.document.UpdateStatus(false);
  // Line and column count from 1: position 8 is the first character of the third line. The blank
  // after the column stays when the modified mark is absent.
  EXPECT_EQ(w.document.StatusText(), "Line 3:Col 1 ");
  Type(w.document, "x");
  EXPECT_EQ(w.document.StatusText(), "Line 3:Col 2 Modified");
}

TEST(TextWindowBraces, MatchBadAndSelection) {
  MemoryWindow w;
  w.editor->SetText("(a[b]) ]");
  MoveTo(w.document, 0, 0);
  EXPECT_EQ(w.editor->brace_light_a(), 0);
  // The brace at 0 pairs with the one at 5, past the nested square pair at 2 and 4.
  EXPECT_EQ(w.editor->brace_light_b(), 5);
  MoveTo(w.document, 7, 7);
  // The bracket at 7 has no opening partner, so it is shown as bad.
  EXPECT_EQ(w.editor->brace_bad(), 7);
  MoveTo(w.document, 0, 2);
  // With a selection both kinds of marking are cleared, and -1 stands for none.
  EXPECT_EQ(w.editor->brace_bad(), -1);
  EXPECT_EQ(w.editor->brace_light_a(), -1);
}

TEST(TextWindowNotes, NotesAreNoEdit) {
  MemoryWindow w;
  w.editor->SetText("a\nb\n");
  w.document.SetModified(false);
  w.document.SetNote(2, "see\nthis");
  // The note belongs to the line, not to the position: 2 and 3 are both on the second line, while
  // 0 is on the first.
  EXPECT_TRUE(w.document.HasNote(3));
  EXPECT_FALSE(w.document.HasNote(0));
  EXPECT_EQ(w.document.GetNote(2), "see\nthis");
  EXPECT_FALSE(w.document.IsModified());
  EXPECT_FALSE(w.document.CanUndo());
  // A null text removes the note.
  w.document.SetNote(2, nullptr);
  EXPECT_FALSE(w.document.HasNote(2));
}

}  // namespace
}  // namespace quob::editor
