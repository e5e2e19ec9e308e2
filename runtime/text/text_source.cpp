// Character sources of program text and the token readers of the language.
#include "runtime/text/text_source.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runtime/errors/error_report.h"
#include "runtime/text/string_utils.h"

namespace quob::runtime {
namespace {

// Delivers program text one code at a time and builds the skippers and token readers of the
// language on top. GetChar takes a code from the push-back stack first, then from a text in
// memory, then from a raw read, and applies continuation, the held line end and upper-casing on
// the way. The readers read until a code does not belong to them and mostly push that code back,
// so the next reader starts there. They share the flags of the source; those needing other
// settings change them for the call through a scope object, while the peeks leave the line end
// hold switched on.
constexpr std::size_t kNameChars = 16;  // characters kept by the name and word readers

// Sets a flag for the time of an operation and puts the old value back afterwards
// (also when a parse error unwinds).
class FlagScope {
 public:
  // The old value is saved before the body overwrites the flag.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(int c) { return IsLetter(c) || IsDigit(c); }
bool IsExponentLetter(int c) { return c == 'D' || c == 'E' || c == 'd' || c == 'e'; }
// Works on ASCII letters only; the special codes and bytes above 0x7F pass unchanged.
int UpperCode(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
char StoredByte(int c) { return static_cast<char>(c); }  // -3 becomes 0xFD, -96 0xA0

// The special codes count as ends, so that a word loop stops when the input does.
bool EndsWord(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == ';' || c == kNonBreakingSpace || c == '\n' ||
         c == kEndOfInput || c == kNoInputNow || c == kStartMarker;
}

bool IsNameCharacter(int c) { return IsLetterOrDigit(c) || c == '%' || c == '@' || c == '_'; }

// The end of input, -3 and the start marker are not in the set, so PeekNonSeparator stops at them
// and pushes them back.
bool IsSeparator(int c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';' || c == kNonBreakingSpace;
}

}  // namespace

// Inside a constructor the call runs this class's own Reset, not an override, so a derived source
// sets up its own state afterwards.
TextSource::TextSource() { Reset(); }

void TextSource::Reset() {
  stack_[0] = kStartMarker;
  depth_ = 1;
  end_flag_ = false;
  continuation_ = false;
}

bool TextSource::EndsStatement(int) { return false; }
int TextSource::Translate(int c) { return c; }
bool TextSource::AtEnd() { return end_flag_; }

// Looks below an empty stack as well, so Push also sees a line feed that is next in a string
// source's text.
int TextSource::Top() { return depth_ > 0 ? stack_[depth_ - 1] : PeekPending(); }

int TextSource::Pop() {
  if (depth_ > 0) return stack_[--depth_];
  const int pending = TakePending();
  return pending != kNoPending ? pending : ReadChar();
}

// A push beyond the stack's capacity is an internal fault: no reader pushes back more
// than a few hundred codes.
void TextSource::Push(int c) {
  // PeekChar at a held line feed makes GetChar push it and then pushes it again itself. Without
  // this test each such peek would add one more line feed.
  if (c == '\n' && Top() == '\n') return;
  if (depth_ >= kPushBackCapacity) ProgramBug(__FILE__, __LINE__);
  // The codes pushed, from -96 to 255 and the small negative ones, fit into 16 bits.
  stack_[depth_++] = static_cast<std::int16_t>(c);
}

int TextSource::GetChar() {
  for (;;) {
    int c = Pop();
    if (c == '$' && continuation_) {
      // Codes still pushed back are dropped with the rest of the line. The text of a string source
      // lies below the stack and is not lost; SkipLine reads on from there.
      ClearStack();
      // Runs with continuation off, so a second '$' in the skipped rest is an ordinary character
      // and does not start another skip.
      SkipLine(false);
      continue;
    }
    if (c == kNoInputNow) return c;
    if (c == kEndOfInput) {
      end_flag_ = true;
      return c;
    }
    // The line feed goes straight back, so every reader meets it again until one of them lifts the
    // hold.
    if (c == '\n' && line_end_hold_) {
      Push(c);
      return c;
    }
    return upper_case_ ? UpperCode(c) : c;
  }
}

void TextSource::UngetChar(int c) { Push(c); }

int TextSource::PeekChar() {
  const int c = GetChar();
  UngetChar(c);
  return c;
}

void TextSource::PushString(const char* text) {
  // Pushed from the last character to the first, because the stack gives back the latest push
  // first: for "xy" it takes y, then x. Two line feeds in a row go back as one.
  for (std::size_t i = StringLength(text); i > 0; --i) {
    Push(CharCodeOf(static_cast<unsigned char>(text[i - 1])));
  }
}

bool TextSource::SetUpperCase(bool flag) { return std::exchange(upper_case_, flag); }
bool TextSource::SetContinuation(bool flag) { return std::exchange(continuation_, flag); }
bool TextSource::SetLineEndHold(bool flag) { return std::exchange(line_end_hold_, flag); }

// Reads past the codes skip accepts and pushes the stop back, translated, with the line
// end held; with stop_at_input_end the end of input (or of the lines at present) is
// answered without being pushed back.
int TextSource::PeekPast(bool (*skip)(int), bool stop_at_input_end) {
  // The hold must be off while skipping: PeekNonSeparator skips line feeds, and a held one would
  // come back forever.
  line_end_hold_ = false;
  int c;
  do {
    c = GetChar();
  } while (skip(c));
  // This return comes before the hold is switched on, so after it the flag is off.
  if (stop_at_input_end && (c == kEndOfInput || c == kNoInputNow)) return c;
  c = Translate(c);
  UngetChar(c);
  line_end_hold_ = true;
  return c;
}

int TextSource::PeekNonBlank() { return PeekPast(IsBlankCode, true); }
int TextSource::PeekNonSeparator() { return PeekPast(IsSeparator, false); }

int TextSource::PeekAfterBlanks() {
  line_end_hold_ = false;
  int c;
  {
    FlagScope continuation(continuation_, true);
    do {
      c = GetChar();
    } while (IsBlankCode(c));
    // Pushes the character itself; the class code answered below is 0xFFFF, which a 16-bit stack
    // entry could not keep.
    UngetChar(c);
  }
  line_end_hold_ = true;
  return IsLetterOrDigit(c) ? kLetterOrDigit : c;
}

int TextSource::SkipName() { return PeekPast(IsNameCharacter, false); }

int TextSource::SkipLine(bool logical) {
  FlagScope hold(line_end_hold_, false);
  FlagScope continuation(continuation_, logical);
  for (;;) {
    const int c = GetChar();
    // The stop is consumed, unlike in SkipStatement. Only a logical skip asks EndsStatement, and
    // only there does '$' carry the skip into the next line.
    if (c == '\n' || c == kEndOfInput || c == kNoInputNow || (logical && EndsStatement(c))) {
      return c;
    }
  }
}

void TextSource::SkipStatement() {
  FlagScope hold(line_end_hold_, false);
  FlagScope continuation(continuation_, true);
  int c;
  do {
    c = GetChar();
  } while (c != ';' && c != '\n' && c != kEndOfInput && c != kNoInputNow);
  UngetChar(c);
}

// Skips a block comment after its opening "/*", up to and including "*/". Input that
// ends (or has no more lines at present) inside the comment is error 132.
int TextSource::SkipBlockComment() {
  FlagScope hold(line_end_hold_, false);
  FlagScope continuation(continuation_, false);
  int previous = 0;
  for (;;) {
    const int c = GetChar();
    if (c == kEndOfInput || c == kNoInputNow) ReportParseError(132);
    if (previous == '*' && c == '/') return c;
    previous = c;
  }
}

int TextSource::NextStatement() {
  // Leaves the current statement first, across its continued lines.
  SkipLine(true);
  for (;;) {
    const int c = PeekNonBlank();
    if (c == kEndOfInput || c == kNoInputNow) return c;
    if (c == '\n' || c == '*') {
      // PeekNonBlank has left the hold on; SkipLine lifts it for its run, so the line feed is
      // consumed and the loop moves on.
      SkipLine(false);
      continue;
    }
    if (c != '/') return c;
    GetChar();
    const int next = GetChar();
    if (next == '*') {
      SkipBlockComment();
      SkipLine(false);
      continue;
    }
    // Pushed back in reverse, so '/' is read before the character after it. If that is a held line
    // feed it is already on the stack, and Push ignores the second one.
    UngetChar(next);
    UngetChar('/');
    return '/';
  }
}

bool TextSource::ReadName(char* buffer) {
  // A '$' inside a name is part of the name here, so it must not join lines.
  FlagScope continuation(continuation_, false);
  std::memset(buffer, ' ', kNameChars);
  std::size_t count = 0;
  for (;;) {
    const int c = GetChar();
    // '$' and '_' are accepted only after a first character: "a$b_c" is one name, "$ab" is none.
    const bool in_name = IsLetterOrDigit(c) || c == '%' || (count > 0 && (c == '$' || c == '_'));
    if (!in_name) {
      UngetChar(c);
      break;
    }
    // Characters after the sixteenth are still consumed, only not stored.
    if (count < kNameChars) buffer[count] = StoredByte(UpperCode(c));
    ++count;
  }
  // The zero goes right after the name and the blanks stay behind it: "AB" leaves A, B, zero and
  // 13 blanks. With 16 or more characters it goes into the seventeenth byte.
  buffer[count < kNameChars ? count : kNameChars] = '\0';
  return count > 0;
}

bool TextSource::ReadWord16(char* buffer) {
  FlagScope continuation(continuation_, false);
  std::memset(buffer, ' ', kNameChars);
  std::size_t count = 0;
  for (;;) {
    const int c = GetChar();
    if (EndsWord(c)) {
      UngetChar(c);
      break;
    }
    if (count < kNameChars) buffer[count] = StoredByte(UpperCode(c));
    ++count;
  }
  buffer[count < kNameChars ? count : kNameChars] = '\0';
  return count > 0;
}

void TextSource::PeekWord(char* buffer, int n) {
  int count = 0;
  while (count < n) {
    const int c = GetChar();
    if (!IsLetterOrDigit(c)) {
      UngetChar(c);
      break;
    }
    buffer[count++] = StoredByte(c);
  }
  // Pushed back before the upper-casing below, so the source gives the characters as they were.
  for (int i = count; i > 0; --i) UngetChar(buffer[i - 1]);
  for (int i = 0; i < count; ++i) buffer[i] = AsciiUpper(buffer[i]);
  buffer[count > 0 ? count : 0] = '\0';
}

void TextSource::ReadKeyword3(char* buffer) {
  PeekWord(buffer, 3);
  FlagScope continuation(continuation_, true);
  FlagScope upper(upper_case_, true);
  int c;
  do {
    c = GetChar();
  } while (IsLetterOrDigit(c));
  UngetChar(c);
}

// number := [sign] digits-and-one-point [exponent-letter [sign] digits]
int TextSource::ReadNumber(int mode, double* real, long* integer) {
  constexpr std::size_t kMaxNumberChars = 49;
  char text[kMaxNumberChars + 1];
  std::size_t n = 0;
  bool point = false, exponent = false, mantissa_digit = false, exponent_digit = false;
  int exponent_letter = 'E';
  int stop = kNoPending;  // the code that ended the number, still to be pushed back
  while (n < kMaxNumberChars) {
    const int c = GetChar();
    // A sign belongs to the number only at its start or right after the exponent letter, which is
    // stored as 'E'; so "1+2" stops at the '+'.
    if ((c == '+' || c == '-') && (n == 0 || text[n - 1] == 'E')) {
      text[n++] = static_cast<char>(c);
    } else if (IsDigit(c)) {
      text[n++] = static_cast<char>(c);
      (exponent ? exponent_digit : mantissa_digit) = true;
    } else if (c == '.' && !point && !exponent) {
      text[n++] = '.';
      point = true;
    } else if (IsExponentLetter(c) && !exponent && mantissa_digit) {
      // In mode 0, "1." followed by an exponent letter may be a number or an operator such as
      // .EQ., and the character after it decides: a letter means an operator, so the letter and
      // the point go back.
      if (mode == 0 && text[n - 1] == '.') {
        const int next = GetChar();
        UngetChar(next);
        if (IsLetter(next)) {  // 1.EQ.2: the number is 1, ".EQ.2" stays unread
          UngetChar(c);
          UngetChar('.');
          --n;
          point = false;
          break;
        }
      }
      exponent_letter = c;
      text[n++] = 'E';
      exponent = true;
    } else {
      stop = c;
      break;
    }
  }
  // Nothing waits here when the buffer was full, as no further code was read, or when the operator
  // case has already pushed its codes back.
  if (stop != kNoPending) {
    UngetChar(stop);
    if (IsLetter(stop) && n > 0 && text[n - 1] == '.') {  // 1.AND. gives 1
      UngetChar('.');
      --n;
      point = false;
    }
  }
  if (!mantissa_digit || (exponent && !exponent_digit)) {
    if (mode != 2) ReportParseError(114);
    // The stop went back first, so the number's characters now land in front of it. The exponent
    // letter returns as it was written, not as the stored 'E'.
    for (std::size_t i = n; i > 0; --i) {
      UngetChar(text[i - 1] == 'E' ? exponent_letter : text[i - 1]);
    }
    return 0;
  }
  text[n] = '\0';
  const double value = std::strtod(text, nullptr);
  // Integers of the language are 64 bits: one beyond them reads as a real.
  errno = 0;
  // Conversion stops at the point or exponent, so "1.5E3" gives 1. A successful call leaves errno
  // alone, hence the clearing before it.
  const long long whole = std::strtoll(text, nullptr, 10);
  const bool fits = errno != ERANGE;
  *real = value;
  *integer = fits ? static_cast<long>(whole) : 0;
  return (point || exponent || !fits) ? 2 : 1;
}

bool TextSource::ReadField(char* buffer) {
  constexpr std::size_t kMaxFieldChars = 255;
  FlagScope continuation(continuation_, true);
  std::size_t n = 0;
  for (;;) {
    const int c = GetChar();
    // The delimiter is consumed, unless it is a held line feed, so two commas in a row give an
    // empty field.
    if (c == ' ' || c == '\t' || c == '\n' || c == ',' || c == kEndOfInput) break;
    if (n < kMaxFieldChars) buffer[n++] = StoredByte(c);
    if (c == kNoInputNow) break;  // kept as 0xFD; waiting for more input would never end
  }
  buffer[n] = '\0';
  return true;
}

bool TextSource::ReadLine(char* buffer, int n) {
  FlagScope continuation(continuation_, false);
  // Lines are delivered as written, even while the source upper-cases.
  FlagScope upper(upper_case_, false);
  const std::size_t room = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::memset(buffer, ' ', room);
  std::size_t stored = 0;
  bool stopped_by_zero = false;
  for (;;) {
    const int c = GetChar();
    if (c == '\n' || c == kEndOfInput) break;
    if (c == kNoInputNow) {
      UngetChar(c);
      break;
    }
    if (c == 0) {
      stopped_by_zero = true;
      break;
    }
    // Characters beyond n are read and dropped, so the next read starts after the line. With n of
    // 0 or less only the closing zero is written, into the first byte.
    if (stored < room) buffer[stored++] = StoredByte(c);
  }
  buffer[stored] = '\0';
  return stopped_by_zero;
}

FileSource::FileSource(std::FILE* stream) : stream_(stream) {}

FileSource::~FileSource() {
  if (stream_) std::fclose(stream_);
}

// Text files may end their lines with CR LF; the pair reads as one line feed.
int FileSource::ReadChar() {
  if (!stream_) return kEndOfInput;
  const int c = std::fgetc(stream_);
  if (c == EOF) return kEndOfInput;
  if (c == '\r') {
    // Looks one byte ahead; a CR without a line feed stays a CR, and the byte after it returns to
    // the stream.
    const int next = std::fgetc(stream_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, stream_);
  }
  return CharCodeOf(static_cast<unsigned char>(c));
}

// The stream reports its end only after a read has run into it, so having read the last byte is
// not yet the end. Pushed-back codes are not considered.
bool FileSource::AtEnd() { return !stream_ || std::feof(stream_) != 0; }

StringSource::StringSource(const char* text) {
  // The base constructor has put the start marker on the stack, but in a string source the marker
  // comes after the text, so the stack is emptied.
  DropStack();
  length_ = StringLength(text);
  char* copy = static_cast<char*>(Allocate(length_ + 1));
  std::memcpy(copy, text ? text : "", length_);
  copy[length_] = '\0';
  text_ = copy;
}

void StringSource::Reset() {
  TextSource::Reset();
  position_ = length_;
  // The base Reset has already put a marker on the stack; a second one must not follow it.
  marker_pending_ = false;
}

// Reached only when the stack, the text and the marker are used up.
int StringSource::ReadChar() { return '\n'; }

int StringSource::PeekPending() {
  if (position_ < length_) return CharCodeOf(static_cast<unsigned char>(text_[position_]));
  return marker_pending_ ? kStartMarker : kNoPending;
}

// For "A\n\nB" the first line feed moves the position on to B. After the text the marker is given
// once; then kNoPending sends Pop to ReadChar.
int StringSource::TakePending() {
  const int c = PeekPending();
  if (position_ < length_) {
    ++position_;
    if (c == '\n') {
      while (position_ < length_ && text_[position_] == '\n') ++position_;  // runs collapse
    }
  } else {
    marker_pending_ = false;
  }
  return c;
}

}  // namespace quob::runtime
