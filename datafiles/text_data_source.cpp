// Cutting the lines of a text data file into fields under the reader's delimiter rules.
#include "datafiles/text_data_source.h"

#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"
#include "runtime/error_report.h"
#include "runtime/unit_output.h"
#include "runtime/window_device.h"

namespace quob::datafiles {
namespace {

inline constexpr std::size_t kMaxField = kSharedTextSize - 1;
inline constexpr int kWarningLongCell = 4140;
inline constexpr int kMaxCutWarnings = 49;  // long cells warned about in one read

bool IsQuoteMark(int c) { return c == '"' || c == '\'' || c == '^'; }

void ClearShared(SharedTextBuffer& shared) {
  shared.text[0] = '\0';
  shared.position = 0;
}

}  // namespace

// Reads characters up to the end of the field; the separator that ended it is left in stop.
bool TextDataSource::ReadField(bool& ended_by_separator) {
  SharedTextBuffer& shared = SharedText();
  ClearShared(shared);
  ended_by_separator = false;
  last_field_cut_ = false;
  if (EndFlag()) return false;
  const bool tab_mode = TabDelimited();
  if (!tab_mode) PeekNonBlank();
  const std::int64_t line = LineNumber();
  int quote = 0;
  std::size_t n = 0;
  int stop = 0;
  bool cut = false;
  for (;;) {
    const int c = GetChar();
    if (c == runtime::kStartMarker) continue;
    if (quote != 0 && c == quote) {
      quote = 0;
    } else if (c == '\n' || c == runtime::kEndOfInput || c == runtime::kNoInputNow) {
      stop = c;
      break;
    } else if (quote == 0) {
      if (c == ',' && CommaSeparates()) stop = c;
      else if (c == '\t' && (tab_mode || BlankSeparates())) stop = c;
      else if (c == ' ' && BlankSeparates()) stop = c;
      if (stop != 0) break;
      if (n == 0 && IsQuoteMark(c)) quote = c;
    }
    // Characters beyond the buffer are passed over to the field's end, so that a long cell
    // never spills into the next field.
    if (n < kMaxField) shared.text[n++] = static_cast<char>(c);
    else cut = true;
  }
  shared.text[n] = '\0';
  shared.position = n;
  last_field_cut_ = cut;
  if (cut && ++cut_warnings_ <= kMaxCutWarnings)
    runtime::ReportWarning(kWarningLongCell, static_cast<long>(line), static_cast<int>(kMaxField));
  if (stop == runtime::kNoInputNow) interrupted_ = true;
  if (tab_mode) {
    ended_by_separator = stop == '\t' || stop == ',' || stop == ' ';
    if (stop == '\n') UngetChar('\n');
    return n > 0;
  }
  if (stop == ',') {
    ended_by_separator = true;
    return n > 0;
  }
  if (stop == ' ' || stop == '\t' || stop == '\n') {
    UngetChar(stop);
    if (!shared.reuse_token) SkipToNextField();
  }
  return n > 0;
}

// After a field ended by a blank: blanks are passed over, and a comma that follows ends
// the same field, so that a blank before a comma makes no empty field.
void TextDataSource::SkipToNextField() {
  const int c = PeekNonBlank();
  if (c == ',' && CommaSeparates()) {
    GetChar();
    PeekNonBlank();
  }
}

bool TextDataSource::ReadToken(bool continuation) {
  SharedTextBuffer& shared = SharedText();
  if (shared.reuse_token) {
    shared.reuse_token = false;
    return true;
  }
  const bool saved = SetContinuation(continuation);
  bool ended_by_separator = false;
  const bool stored = ReadField(ended_by_separator);
  SetContinuation(saved);
  return stored || ended_by_separator;
}

bool TextDataSource::NextToken(bool continuation) {
  SharedTextBuffer& shared = SharedText();
  if (shared.reuse_token) {
    shared.reuse_token = false;
    return true;
  }
  interrupted_ = false;
  while (!EndFlag() && !interrupted_) {
    if (ReadToken(continuation)) return true;
    if (!EndFlag() && !shared.reuse_token && !interrupted_) {
      if (SkipLine(false) == runtime::kNoInputNow) interrupted_ = true;
    }
  }
  return false;
}

int TextDataSource::CountLineTokens() {
  SharedTextBuffer& shared = SharedText();
  int count = 0;
  if (shared.reuse_token) {
    shared.reuse_token = false;
    ++count;
  }
  const bool saved = SetContinuation(false);
  for (;;) {
    bool ended_by_separator = false;
    if (!ReadField(ended_by_separator) && !ended_by_separator) break;
    ++count;
  }
  SetContinuation(saved);
  return count;
}

bool TextDataSource::ReadRestOfLine() {
  SharedTextBuffer& shared = SharedText();
  ClearShared(shared);
  if (EndFlag()) return false;
  std::size_t n = 0;
  int c;
  for (;;) {
    c = GetChar();
    if (c == runtime::kStartMarker) continue;
    if (c == '\n' || c == runtime::kEndOfInput || c == runtime::kNoInputNow || n == kMaxField) break;
    shared.text[n++] = static_cast<char>(c);
  }
  shared.text[n] = '\0';
  shared.position = n;
  if (c != runtime::kEndOfInput) {
    UngetChar(c);
    if (!shared.reuse_token) SkipLine(false);
  }
  return n > 0;
}

void TextDataUnitSource::SetUnit(runtime::UNIT* unit) {
  unit_ = unit;
  ResetCutWarnings();
  unit_source_.reset();
  stream_unit_ = nullptr;
  stream_ = nullptr;
  if (unit_ != nullptr) unit_source_.emplace(unit_);
  Reset();
}

// A file unit read from its start is read straight from its stream: its device then has no
// line-end state to carry over.
void TextDataUnitSource::Rewind() {
  stream_unit_ = nullptr;
  stream_ = nullptr;
  if (unit_ != nullptr) {
    unit_->Rewind();
    runtime::UNIT* resolved = runtime::ResolveUnitAlias(unit_);
    if (resolved != nullptr && resolved->device != nullptr && resolved->device->Kind() == runtime::kDeviceFile) {
      stream_unit_ = resolved;
      stream_ = static_cast<std::FILE*>(resolved->device->GetTarget());
    }
  }
  Reset();
  SetLineEndHold(false);
  ResetCutWarnings();
}

std::int64_t TextDataUnitSource::LineNumber() {
  if (stream_unit_ != nullptr) return stream_unit_->line;
  runtime::UNIT* resolved = unit_ != nullptr ? runtime::ResolveUnitAlias(unit_) : nullptr;
  return resolved != nullptr ? resolved->line : 0;
}

int TextDataUnitSource::ReadChar() {
  if (!unit_source_) return runtime::kEndOfInput;
  if (stream_ != nullptr) {
    // The stream is used only while the device still holds it. Closing a unit puts it at a
    // line start, so the test is made there; once the stream has gone, it stays unused.
    runtime::UNITDEVICE* device = stream_unit_->device;
    if (!stream_unit_->at_line_start || (device != nullptr && device->GetTarget() == stream_))
      return ReadStreamChar();
    stream_unit_ = nullptr;
    stream_ = nullptr;
  }
  return unit_source_->ReadChar();
}

int TextDataUnitSource::ReadStreamChar() {
  runtime::UNIT* unit = stream_unit_;
  if (unit->at_end) return runtime::kEndOfInput;
  const bool was_at_line_start = unit->at_line_start;
  int c = getc_unlocked(stream_);
  runtime::GetInterpreterWindowGlobals().input_reset = false;
  if (c == '\n' || c == '\r') {
    // CR, LF and CR LF each end a line; the position is the one after the CR or LF itself.
    runtime::PumpMessages(1);
    ++unit->line;
    unit->at_line_start = true;
    unit->position = std::ftell(stream_);
    if (c == '\r') {
      const int next = getc_unlocked(stream_);
      if (next != '\n' && next != EOF) std::ungetc(next, stream_);
    }
    return '\n';
  }
  if (c == EOF) {
    unit->at_end = true;
    if (was_at_line_start) return runtime::kEndOfInput;
    unit->at_line_start = true;
    return '\n';
  }
  unit->at_line_start = false;
  return c > 0 ? runtime::CharCodeOf(static_cast<unsigned char>(c)) : c;
}

}  // namespace quob::datafiles
