// Cutting the lines of a text data file into fields under the reader's delimiter rules.
#include "datafiles/text_data_source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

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
  if (!tab_mode) PeekFieldStart();
  const std::int64_t line = LineNumber();
  int quote = 0;
  std::size_t n = 0;
  int stop = 0;
  bool cut = false;
  for (;;) {
    if (ReadPlainField(n, quote, stop, cut, tab_mode)) break;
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
  if (cut) WarnCutField(line);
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

void TextDataSource::WarnCutField(std::int64_t line) {
  if (++cut_warnings_ <= kMaxCutWarnings)
    runtime::ReportWarning(kWarningLongCell, static_cast<long>(line), static_cast<int>(kMaxField));
}

// PeekNonBlank leaves a line end held and the first character pushed back; when that
// character is in memory and no blank, holding the line end is all it does.
void TextDataSource::PeekFieldStart() {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!HasPushedBack() && !Continuation() && !UpperCase() && PlainBytes(begin, end) && begin < end) {
    const auto c = static_cast<unsigned char>(*begin);
    if (c != ' ' && c != '\t' && c != 0xA0 && c != '\n' && c != '\r') {
      SetLineEndHold(true);
      return;
    }
  }
  PeekNonBlank();
}

// Bytes that stop a run of a field outside quotes, for each set of delimiter rules
// (index: comma, blank and tab separate): 1 a line end, 2 a separator.
struct StopTables {
  std::uint8_t table[8][256] = {};
  constexpr StopTables() {
    for (int rules = 0; rules < 8; ++rules) {
      table[rules][static_cast<unsigned char>('\n')] = 1;
      table[rules][static_cast<unsigned char>('\r')] = 1;
      if (rules & 1) table[rules][static_cast<unsigned char>(',')] = 2;
      if (rules & 2) table[rules][static_cast<unsigned char>(' ')] = 2;
      if (rules & 4) table[rules][static_cast<unsigned char>('\t')] = 2;
    }
  }
};
constexpr StopTables kStopTables;

// The loop of ReadField over bytes in memory: the same tests, without GetChar. A line end
// (and the end of the bytes at hand) is left to GetChar; a separator is taken.
bool TextDataSource::ReadPlainField(std::size_t& n, int& quote, int& stop, bool& cut, bool tab_mode) {
  if (HasPushedBack() || Continuation() || UpperCase()) return false;
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!PlainBytes(begin, end)) return false;
  char* text = SharedText().text;
  const bool blank = BlankSeparates();
  const int rules = (CommaSeparates() ? 1 : 0) | (blank ? 2 : 0) | (tab_mode || blank ? 4 : 0);
  const std::uint8_t* stops = kStopTables.table[rules];
  // Bytes beyond the buffer are passed over, as ReadField does.
  auto store = [&](const char* from, const char* to) {
    const auto length = static_cast<std::size_t>(to - from);
    const std::size_t room = kMaxField - n;
    const std::size_t kept = length < room ? length : room;
    std::memcpy(text + n, from, kept);
    n += kept;
    if (length > room) cut = true;
  };
  const char* p = begin;
  bool ended = false;
  while (p < end) {
    if (quote != 0) {
      const char* q = p;
      while (q < end && *q != quote && *q != '\n' && *q != '\r') ++q;
      store(p, q);
      p = q;
      if (p == end || *p != quote) break;
      quote = 0;
      store(p, p + 1);
      ++p;
      continue;
    }
    if (n == 0 && IsQuoteMark(static_cast<unsigned char>(*p))) {
      quote = static_cast<unsigned char>(*p);
      store(p, p + 1);
      ++p;
      continue;
    }
    const char* q = p;
    while (q < end && stops[static_cast<unsigned char>(*q)] == 0) ++q;
    store(p, q);
    p = q;
    if (p == end || stops[static_cast<unsigned char>(*p)] == 1) break;
    stop = static_cast<unsigned char>(*p);
    ended = true;
    ++p;
    break;
  }
  ConsumePlain(static_cast<std::size_t>(p - begin));
  return ended;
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

namespace {

// 256 KiB, or the size QUOB_TEXT_BLOCK_BYTES gives: the tests read their files in small
// blocks that way, so that fields, quotes and line ends fall across the blocks' ends.
std::size_t FirstBlockSize() {
  const char* given = std::getenv("QUOB_TEXT_BLOCK_BYTES");
  const long bytes = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
  return bytes > 0 ? static_cast<std::size_t>(bytes) : std::size_t{1} << 18;
}

std::size_t g_block_size = FirstBlockSize();

// The bytes of a pipe kept from its start for a rewind, at least.
inline constexpr std::size_t kRewindableBytes = std::size_t{1} << 16;

}  // namespace

void TextDataUnitSource::SetBlockSize(std::size_t bytes) { g_block_size = bytes > 0 ? bytes : 1; }
std::size_t TextDataUnitSource::BlockSize() { return g_block_size; }

TextDataUnitSource::~TextDataUnitSource() { ReleaseStream(); }

void TextDataUnitSource::SetUnit(runtime::UNIT* unit) {
  ReleaseStream();
  unit_ = unit;
  ResetCutWarnings();
  unit_source_.reset();
  if (unit_ != nullptr) unit_source_.emplace(unit_);
  Reset();
}

void TextDataUnitSource::ReleaseStream(bool to_start) {
  const std::size_t from = to_start && held_from_start_ ? 0 : block_pos_;
  if (stream_ != nullptr && from < block_end_) {
    runtime::UNITDEVICE* device = stream_unit_->device;
    if (device != nullptr && device->GetTarget() == stream_) {
      if (seekable_) std::fseek(stream_, StreamPosition(), SEEK_SET);
      else file_->GiveBack(block_.data() + from, block_end_ - from);
    }
  }
  stream_unit_ = nullptr;
  stream_ = nullptr;
  file_ = nullptr;
  held_from_start_ = false;
  block_pos_ = block_end_ = 0;
  block_offset_ = 0;
  stream_ended_ = false;
}

// A file unit read from its start is read straight from its stream: its device then has no
// line-end state to carry over. A pipe cannot be rewound: what was read from it since the
// last Rewind, while the block still holds it, is read again (a reader looks at a file's
// first bytes, then rewinds).
void TextDataUnitSource::Rewind() {
  ReleaseStream(true);
  if (unit_ != nullptr && !read_on_) {
    unit_->Rewind();
    runtime::UNIT* resolved = runtime::ResolveUnitAlias(unit_);
    if (resolved != nullptr && resolved->device != nullptr && resolved->device->Kind() == runtime::kDeviceFile)
      file_ = dynamic_cast<runtime::FILEDEVICE*>(resolved->device);
    if (file_ != nullptr && file_->GetTarget() != nullptr) {
      stream_unit_ = resolved;
      stream_ = static_cast<std::FILE*>(file_->GetTarget());
      seekable_ = file_->Seekable();
      const long at = seekable_ ? std::ftell(stream_) : 0;
      block_offset_ = at > 0 ? at : 0;
      block_.resize(g_block_size);
      untouched_ = true;
      held_from_start_ = !seekable_;
    } else {
      file_ = nullptr;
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
    block_pos_ = block_end_ = 0;
    stream_unit_ = nullptr;
    stream_ = nullptr;
    file_ = nullptr;
  }
  return unit_source_->ReadChar();
}

// A pipe is read up to a line end at a time (the device's ReadAhead), and kept in the block
// while it has room, so that a rewind soon after the start can read it again; the block holds
// at least a reader's first look at the file, whatever the block size.
bool TextDataUnitSource::FillBlock() {
  if (!seekable_ && held_from_start_ && block_end_ == block_.size() && block_.size() < kRewindableBytes)
    block_.resize(kRewindableBytes);
  if (seekable_ || block_end_ == block_.size()) {
    if (block_end_ > 0) held_from_start_ = false;
    block_offset_ += static_cast<std::int64_t>(block_end_);
    block_pos_ = block_end_ = 0;
  }
  if (stream_ended_) return false;
  if (block_end_ == 0 && block_.size() != g_block_size) block_.resize(g_block_size);
  const std::size_t room = block_.size() - block_end_;
  const std::size_t got = file_->ReadAhead(block_.data() + block_end_, room);
  block_end_ += got;
  if (seekable_ ? got < room : got == 0) stream_ended_ = true;
  return got > 0;
}

int TextDataUnitSource::NextByte() {
  if (block_pos_ == block_end_ && !FillBlock()) return EOF;
  return static_cast<unsigned char>(block_[block_pos_++]);
}

int TextDataUnitSource::ReadStreamChar() {
  untouched_ = false;
  runtime::UNIT* unit = stream_unit_;
  if (unit->at_end) return runtime::kEndOfInput;
  const bool was_at_line_start = unit->at_line_start;
  const int c = NextByte();
  runtime::GetInterpreterWindowGlobals().input_reset = false;
  if (c == '\n' || c == '\r') {
    // CR, LF and CR LF each end a line; the position is the one after the CR or LF itself.
    runtime::PumpMessages(1);
    ++unit->line;
    unit->at_line_start = true;
    unit->position = StreamPosition();
    if (c == '\r' && (block_pos_ < block_end_ || FillBlock()) && block_[block_pos_] == '\n') ++block_pos_;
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

// The bytes read ahead, up to the end of the block; at a line start only while the device
// still holds the stream (ReadChar's test).
bool TextDataUnitSource::PlainBytes(const char*& begin, const char*& end) {
  if (stream_ == nullptr || !unit_source_) return false;
  runtime::UNIT* unit = stream_unit_;
  if (unit->at_end) return false;
  if (unit->at_line_start) {
    runtime::UNITDEVICE* device = unit->device;
    if (device == nullptr || device->GetTarget() != stream_) return false;
  }
  begin = block_.data() + block_pos_;
  end = block_.data() + block_end_;
  return true;
}

std::int64_t TextDataUnitSource::StreamSize() const {
  runtime::UNITDEVICE* device = stream_unit_ != nullptr ? stream_unit_->device : nullptr;
  return device != nullptr && stream_ != nullptr ? device->Size() : 0;
}

std::size_t TextDataUnitSource::ReadRaw(char* bytes, std::size_t size) {
  untouched_ = false;
  std::size_t n = std::min(size, block_end_ - block_pos_);
  std::memcpy(bytes, block_.data() + block_pos_, n);
  block_pos_ += n;
  if (n < size) {  // the block is used up: the stream is read straight into the bytes
    block_offset_ += static_cast<std::int64_t>(block_end_);
    block_pos_ = block_end_ = 0;
    held_from_start_ = false;
  }
  while (n < size && !stream_ended_) {
    const std::size_t got = file_->Read(bytes + n, 1, size - n);
    if (got == 0) stream_ended_ = true;
    n += got;
    block_offset_ += static_cast<std::int64_t>(got);
  }
  return n;
}

void TextDataUnitSource::EndRawRead(std::int64_t line_ends, std::int64_t last_line_end) {
  runtime::UNIT* unit = stream_unit_;
  unit->line += line_ends;
  if (last_line_end >= 0) unit->position = last_line_end;
  unit->at_line_start = true;
  unit->at_end = true;
  runtime::GetInterpreterWindowGlobals().input_reset = false;
  block_pos_ = block_end_ = 0;
  held_from_start_ = false;
  // The codes left before the end (the start marker) are passed, so that the end flag is set.
  for (int c = GetChar(); c != runtime::kEndOfInput && c != runtime::kNoInputNow; c = GetChar()) {
  }
}

void TextDataUnitSource::StopRawRead(std::int64_t line_ends, std::int64_t last_line_end, std::int64_t next) {
  runtime::UNIT* unit = stream_unit_;
  unit->line += line_ends;
  if (last_line_end >= 0) unit->position = last_line_end;
  unit->at_line_start = true;
  unit->at_end = next < 0;  // the end of the stream ended the line
  runtime::GetInterpreterWindowGlobals().input_reset = false;
  block_pos_ = block_end_ = 0;
  held_from_start_ = false;
  if (next >= 0) {
    block_offset_ = next;
    stream_ended_ = false;
    std::fseek(stream_, next, SEEK_SET);
  }
  // The field reader left the start marker read and the line end held.
  DropStack();
  SetLineEndHold(true);
}

void TextDataUnitSource::ConsumePlain(std::size_t n) {
  if (n == 0) return;
  block_pos_ += n;
  stream_unit_->at_line_start = false;
  runtime::GetInterpreterWindowGlobals().input_reset = false;
}

}  // namespace quob::datafiles
