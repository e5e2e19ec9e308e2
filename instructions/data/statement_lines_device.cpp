// The lines that follow an instruction in its statement source, read as a unit device.
#include "instructions/data/statement_lines_device.h"

#include "runtime/text/text_source.h"

namespace quob::datainstr {

int StatementLinesDevice::GetChar(bool) {
  const bool hold = source_.SetLineEndHold(false);
  const bool continuation = source_.SetContinuation(false);
  if (!past_statement_) {
    past_statement_ = true;
    for (int c = source_.GetChar(); c != '\n'; c = source_.GetChar())
      if (c == runtime::kEndOfInput || c == runtime::kNoInputNow) return Done(hold, continuation, -1);
  }
  int c = source_.GetChar();
  if (c == runtime::kStartMarker) c = ' ';
  if (c == runtime::kNoInputNow) c = runtime::kEndOfInput;
  return Done(hold, continuation, c);
}

int StatementLinesDevice::Done(bool hold, bool continuation, int c) {
  source_.SetLineEndHold(hold);
  source_.SetContinuation(continuation);
  return c;
}

}  // namespace quob::datainstr
