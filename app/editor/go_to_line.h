// The go-to dialog's model: its prompt and the check and move of its value.
#pragma once
#include <string>

#include "app/editor/sci_text_document.h"

namespace quob::editor {

//! "Move to Line Number (1-%ld)", or relative "Move to Line(+/-) Relative to %ld".
std::string GoToPrompt(const SciTextDocument& document, bool relative);
//! Moves the caret to the start of the line the value names; the framework's message
//! ("Value is too Small", "Value is too Large") when it names no line, else null.
const char* GoToLine(SciTextDocument& document, long value, bool relative);

}  // namespace quob::editor
