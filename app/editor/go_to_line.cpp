// The go-to dialog's model.
#include "app/editor/go_to_line.h"

#include <cstdio>

namespace quob::editor {

namespace {

// Counts from 0 and follows the anchor rather than the caret, so with a selection it is the line
// where the selection was begun.
long CurrentLine(const SciTextDocument& document) {
  return static_cast<long>(document.Editor().LineFromPosition(document.Editor().Anchor()));
}

}  // namespace

std::string GoToPrompt(const SciTextDocument& document, bool relative) {
  char text[96];
  if (relative)
    std::snprintf(text, sizeof text, "Move to Line(+/-) Relative to %ld", CurrentLine(document) + 1);
  else
    std::snprintf(text, sizeof text, "Move to Line Number (1-%ld)", static_cast<long>(document.Editor().LineCount()));
  return text;
}

const char* GoToLine(SciTextDocument& document, long value, bool relative) {
  const long count = static_cast<long>(document.Editor().LineCount());
  const long line = relative ? CurrentLine(document) + value : value - 1;
  // Both bounds are tested before the caret is touched, so a refused value changes nothing.
  if (line < 0) return "Value is too Small";
  if (line >= count) return "Value is too Large";
  document.SetCaret(document.Editor().PositionFromLine(line));
  document.UpdateStatus(true);
  return nullptr;
}

}  // namespace quob::editor
