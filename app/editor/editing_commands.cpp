// The editing commands of program windows.
#include "app/editor/editing_commands.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/editor/line_rewrites.h"

namespace quob::editor {

LineRange CommandLineRange(const SciTextDocument& document) {
  const IEditor& editor = document.Editor();
  if (!document.HasSelection()) {
    const Position line = editor.LineFromPosition(editor.Anchor());
    return {editor.PositionFromLine(line), editor.LineEndPosition(line)};
  }
  const Position end = editor.SelectionEnd();
  const Position to = end == document.LineStart(end) ? end : std::min(document.NextLineStart(end), editor.Length());
  return {document.LineStart(editor.SelectionStart()), to};
}

namespace {

//! The common frame of the line rewriting commands.
void Rewrite(SciTextDocument& document, const char* label, bool select_result,
             const std::function<std::string(std::string_view)>& rebuild) {
  IEditor& editor = document.Editor();
  document.BeginUndoAction(label);
  const LineRange range = CommandLineRange(document);
  document.Select(range.from, range.to);
  const std::string old_text = document.GetSelectedText();
  editor.Clear();
  document.SetCaret(range.from);
  document.BeginEdit(nullptr);
  const std::string rebuilt = rebuild(old_text);
  document.WriteText(rebuilt);
  document.EndEdit(nullptr);
  document.CloseUndoAction();
  if (select_result) document.Select(range.from, range.from + static_cast<Position>(rebuilt.size()));
  document.UpdateStatus(true);
}

}  // namespace

void CommentLines(SciTextDocument& document) {
  Rewrite(document, "Comment Lines", false, CommentLinesText);
}

void UncommentLines(SciTextDocument& document) {
  Rewrite(document, "Uncomment Lines", false, UncommentLinesText);
}

void IndentLines(SciTextDocument& document, int indent) {
  Rewrite(document, "Indent Lines", true, [indent](std::string_view t) { return IndentLinesText(t, indent); });
}

void UnindentLines(SciTextDocument& document, int indent) {
  Rewrite(document, "Unindent Lines", true, [indent](std::string_view t) { return UnindentLinesText(t, indent); });
}

void FormatComments(SciTextDocument& document, int comment_width) {
  Rewrite(document, "Format Comments", false,
          [comment_width](std::string_view t) { return FormatCommentsText(t, comment_width); });
}

void ConvertToLowerCase(SciTextDocument& document) {
  IEditor& editor = document.Editor();
  const LineRange range = CommandLineRange(document);
  document.BeginUndoAction("Convert Case");
  const Position first = editor.LineFromPosition(range.from);
  const Position last = range.to > range.from ? editor.LineFromPosition(range.to - 1) : first;
  std::string line;
  for (Position l = first; l <= last; ++l) {
    const Position start = editor.PositionFromLine(l);
    document.GetLineText(start, line, 0, false);  // whole lines, however long
    std::transform(line.begin(), line.end(), line.begin(), LowerCase1252);
    editor.DeleteRange(start, editor.LineEndPosition(l) - start);
    editor.InsertText(start, line);
  }
  document.CloseUndoAction();
  document.UpdateStatus(true);
}

namespace {

struct LoopBlock {
  Position first_line = 0;  //!< the line after the head
  Position last_line = -1;  //!< the line before the END; -1 while open
  int depth = 0;
  bool open = true;
};

std::vector<LoopBlock> FindLoopBlocks(const IEditor& editor, Position first, Position last) {
  std::vector<LoopBlock> blocks;
  std::string line;
  for (Position l = first; l <= last; ++l) {
    line = editor.GetLine(l);
    if (IsLoopHead(line)) {
      blocks.push_back({l + 1, -1, 0, true});
      continue;
    }
    if (!IsLoopEnd(line)) continue;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
      if (!it->open || it->first_line > l) continue;
      it->open = false;
      it->last_line = l - 1;
      it->depth = static_cast<int>(std::count_if(blocks.begin(), it.base() - 1, [](const LoopBlock& b) { return b.open; }));
      break;
    }
  }
  return blocks;
}

}  // namespace

void Prettify(SciTextDocument& document, int indent) {
  if (!document.HasSelection()) return;
  IEditor& editor = document.Editor();
  const Position sel_start = editor.SelectionStart();
  const Position sel_end = editor.SelectionEnd();
  const Position first = editor.LineFromPosition(sel_start);
  Position last = editor.LineFromPosition(sel_end);
  if (last > first && editor.PositionFromLine(last) == sel_end) --last;
  const std::vector<LoopBlock> blocks = FindLoopBlocks(editor, first, last);
  document.BeginUndoAction("Prettify");
  for (Position l = last; l >= first; --l) {
    int level = 0;
    for (const LoopBlock& b : blocks)
      if (!b.open && b.first_line <= l && l <= b.last_line) level = std::max(level, b.depth + 1);
    if (level == 0) continue;
    const Position start = editor.PositionFromLine(l);
    const Position end = editor.LineEndPosition(l);
    Position lead = start;
    while (lead < end && (editor.CharAt(lead) == ' ' || editor.CharAt(lead) == '\t' || editor.CharAt(lead) == ';')) ++lead;
    editor.DeleteRange(start, lead - start);
    document.SetCaret(start);
    editor.AddText(std::string(static_cast<std::size_t>(level) * static_cast<std::size_t>(std::max(indent, 0)), ' '));
  }
  document.CloseUndoAction();
  document.UpdateStatus(true);
}

}  // namespace quob::editor
