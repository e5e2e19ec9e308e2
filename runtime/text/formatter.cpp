// The formatter: walks a format, converts its arguments and writes into a caller's buffer
// or onto the output line, which goes to the current output unit a line at a time.
#include "runtime/text/formatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit_output.h"

namespace quob::runtime {

namespace {

constexpr std::size_t kLineBufferSize = 512;
constexpr std::size_t kLinePushLength = 256;  // a longer line is pushed out
constexpr int kMaxNesting = 16;               // depth of "%Y" formats inside formats
constexpr int kDeviceFailure = 1506;
constexpr int kTextLine = 5;
constexpr int kTextPageEject = 4;

// Where formatted characters go.
class Target {
 public:
  virtual ~Target() = default;
  virtual void Put(char c) = 0;
  virtual std::size_t Column() const = 0;  // characters since the line start
  virtual void LineFeed() = 0;             // a line feed of the format was written
  virtual void AfterItem() {}              // after each literal and each conversion
};

// A caller's buffer: characters past its size are counted but not stored.
class StringTarget : public Target {
 public:
  StringTarget() = default;
  StringTarget(char* buffer, std::size_t size) : buffer_(buffer), size_(buffer ? size : 0) {
    if (size_ > 0) buffer_[0] = 0;
  }
  void Put(char c) override {
    if (position_ + 1 < size_) buffer_[position_] = c;
    ++position_;
  }
  std::size_t Column() const override { return position_ - line_start_; }
  void LineFeed() override { line_start_ = position_; }
  void Terminate() {
    if (size_ > 0) buffer_[position_ < size_ ? position_ : size_ - 1] = 0;
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  std::size_t line_start_ = 0;
};

// The process-wide state: the output line, the current unit, the string mode.
struct FormatterState {
  char line[kLineBufferSize] = {};
  std::size_t length = 0;
  UNIT* unit = nullptr;
  bool string_mode = false;
  StringTarget text;
  bool saved_string_mode = false;
  StringTarget saved_text;
};

FormatterState& State() {
  static FormatterState state;
  return state;
}

void PushLine();

// The output line of the current output unit.
class OutputTarget : public Target {
 public:
  void Put(char c) override {
    FormatterState& s = State();
    if (s.length + 1 >= kLineBufferSize) PushLine();
    s.line[s.length++] = c;
  }
  std::size_t Column() const override { return State().length; }
  void LineFeed() override { PushLine(); }
  void AfterItem() override {
    if (State().length > kLinePushLength) PushLine();
  }
};

void FormatCore(const char* format, ArgumentCursor& args, Target& target, int depth);

void PutRepeated(Target& target, char c, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) target.Put(c);
}

// Writes a converted piece; centred, its leading blanks are dropped and the free room of
// the field goes half before (the smaller half) and half after it.
void WritePiece(Target& target, const char* text, std::size_t n, bool centre, int width) {
  if (!centre) {
    for (std::size_t i = 0; i < n; ++i) target.Put(text[i]);
    return;
  }
  while (n > 0 && *text == ' ') {
    ++text;
    --n;
  }
  const std::size_t room = width > 0 && static_cast<std::size_t>(width) > n ? width - n : 0;
  PutRepeated(target, ' ', room / 2);
  for (std::size_t i = 0; i < n; ++i) target.Put(text[i]);
  PutRepeated(target, ' ', room - room / 2);
}

// Width and precision after '*' arguments; a negative '*' width means left alignment.
struct Field {
  char flag;
  int width;      // -1 when not given
  int precision;  // -1 when not given
};

Field ResolveField(const ConversionSpec& cv, ArgumentCursor& args) {
  Field f{cv.flag, cv.width, cv.precision};
  if (cv.width_star) {
    f.width = args.TakeInt32();
    if (f.width < 0) {
      f.width = f.width == INT32_MIN ? kMaxFieldWidth : -f.width;
      if (f.flag == 0) f.flag = '-';
    }
  }
  if (f.width > kMaxFieldWidth) f.width = kMaxFieldWidth;
  if (cv.precision_star) {
    f.precision = args.TakeInt32();
    if (f.precision < 0) f.precision = -1;
  }
  return f;
}

// The conversion handed to the C library: '%', flag + or -, '0', width, precision, the
// length the value needs, the letter.
void BuildCSpec(char* out, const ConversionSpec& cv, const Field& f, const char* length,
                char letter) {
  char* p = out;
  *p++ = '%';
  if (f.flag == '+' || f.flag == '-') *p++ = f.flag;
  if (cv.zero) *p++ = '0';
  // The numbers written directly: this runs for every value a report or listing shows. An
  // int takes at most 11 characters, so the spec fits the callers' 32 bytes.
  if (f.width >= 0) p = std::to_chars(p, p + 11, f.width).ptr;
  if (f.precision >= 0) {
    *p++ = '.';
    p = std::to_chars(p, p + 11, f.precision).ptr;
  }
  for (; *length; ++length) *p++ = *length;
  *p++ = letter;
  *p = 0;
}

constexpr std::size_t kPieceSize = 1024;

// The real conversions whose letter is chosen by the size of the number.
bool IsSwitchable(char letter) { return letter == 'f' || letter == 'g' || letter == 'G'; }

void WriteMissing(Target& target, int width) { WritePiece(target, "NA", 2, true, width); }

void WriteReal(Target& target, const ConversionSpec& cv, const Field& f, double value) {
  char letter = cv.conversion;
  const bool checked = cv.size == 0 || cv.size == 'l';
  if (checked) {
    if (!IsValidValue(value)) return WriteMissing(target, f.width);
    if (IsSwitchable(letter)) letter = ChooseRealConversion(value, f.width, f.precision, letter);
  }
  char piece[kPieceSize];
  if (letter == 'f' && f.flag != '+' && !cv.zero && std::isfinite(value)) {
    // Fixed notation straight from the digits (exactly what the C library prints, without
    // its parse of a conversion per value): reports and listings print many.
    const auto r = std::to_chars(piece, piece + sizeof piece, value, std::chars_format::fixed,
                                 f.precision >= 0 ? f.precision : 6);
    if (r.ec == std::errc{}) {
      const auto n = static_cast<std::size_t>(r.ptr - piece);
      const std::size_t pad = f.width > 0 && static_cast<std::size_t>(f.width) > n ? f.width - n : 0;
      if (f.flag == '^') return WritePiece(target, piece, n, true, f.width);
      if (f.flag != '-') PutRepeated(target, ' ', pad);
      WritePiece(target, piece, n, false, f.width);
      if (f.flag == '-') PutRepeated(target, ' ', pad);
      return;
    }
  }
  char cspec[32];
  BuildCSpec(cspec, cv, f, "", letter);
  int n = std::snprintf(piece, sizeof piece, cspec, value);
  if (n < 0) n = 0;
  const std::size_t len = static_cast<std::size_t>(n) < sizeof piece ? n : sizeof piece - 1;
  WritePiece(target, piece, len, f.flag == '^', f.width);
}

// One part of a complex number: the width and precision of the conversion, -2 when
// not given (left-aligned in at least two characters, default precision).
void WriteComplexPart(Target& target, const ConversionSpec& cv, const Field& f, char letter,
                      double value) {
  if (!IsValidValue(value)) return WriteMissing(target, f.width);
  char cspec[16];
  std::snprintf(cspec, sizeof cspec, "%%%s%s*.*%c",
                f.flag == '+' ? "+" : (f.flag == '-' ? "-" : ""), cv.zero ? "0" : "", letter);
  char piece[kPieceSize];
  int n = std::snprintf(piece, sizeof piece, cspec, f.width >= 0 ? f.width : -2,
                        f.precision >= 0 ? f.precision : -2, value);
  if (n < 0) n = 0;
  const std::size_t len = static_cast<std::size_t>(n) < sizeof piece ? n : sizeof piece - 1;
  WritePiece(target, piece, len, f.flag == '^', f.width);
}

void WriteComplex(Target& target, const ConversionSpec& cv, const Field& f,
                  const void* pointer) {
  const double* z = static_cast<const double*>(pointer);
  const double re = z ? z[0] : MissingValue();
  const double im = z ? z[1] : MissingValue();
  char letter = cv.conversion;
  if (IsSwitchable(letter) && IsValidValue(re) && IsValidValue(im)) {
    letter = ChooseRealConversion(std::hypot(re, im), f.width, f.precision, letter);
  }
  target.Put('(');
  WriteComplexPart(target, cv, f, letter, re);
  target.Put(',');
  WriteComplexPart(target, cv, f, letter, im);
  target.Put(')');
}

// Texts are copied as they stand, so a text of any length is written whole.
void WriteText(Target& target, const Field& f, const char* s) {
  if (s == nullptr) s = "";
  std::size_t n = f.precision >= 0 ? strnlen(s, f.precision) : std::strlen(s);
  const bool centre = f.flag == '^';
  while (centre && n > 0 && *s == ' ') {
    ++s;
    --n;
  }
  const std::size_t width = f.width > 0 ? f.width : 0;
  const std::size_t room = width > n ? width - n : 0;
  const std::size_t before = centre ? room / 2 : (f.flag == '-' ? 0 : room);
  PutRepeated(target, ' ', before);
  for (std::size_t i = 0; i < n; ++i) target.Put(s[i]);
  PutRepeated(target, ' ', room - before);
}

void WriteInteger(Target& target, const ConversionSpec& cv, const Field& f,
                  ArgumentCursor& args) {
  char cspec[32];
  char piece[kPieceSize];
  int n = 0;
  if (cv.kind == ArgumentKind::kInt64) {
    BuildCSpec(cspec, cv, f, "ll", cv.conversion);
    n = std::snprintf(piece, sizeof piece, cspec, static_cast<long long>(args.TakeInt64()));
  } else if (cv.kind == ArgumentKind::kUInt16) {
    BuildCSpec(cspec, cv, f, "h", cv.conversion);
    n = std::snprintf(piece, sizeof piece, cspec, static_cast<int>(args.TakeUInt16()));
  } else {
    BuildCSpec(cspec, cv, f, "", cv.conversion);
    n = std::snprintf(piece, sizeof piece, cspec, static_cast<int>(args.TakeInt32()));
  }
  if (n < 0) n = 0;
  const std::size_t len = static_cast<std::size_t>(n) < sizeof piece ? n : sizeof piece - 1;
  WritePiece(target, piece, len, f.flag == '^', f.width);
}

void WritePointer(Target& target, const ConversionSpec& cv, const Field& f,
                  const void* pointer) {
  char cspec[32];
  char piece[kPieceSize];
  BuildCSpec(cspec, cv, f, "", 'p');
  int n = std::snprintf(piece, sizeof piece, cspec, pointer);
  if (n < 0) n = 0;
  const std::size_t len = static_cast<std::size_t>(n) < sizeof piece ? n : sizeof piece - 1;
  WritePiece(target, piece, len, f.flag == '^', f.width);
}

// Tab columns (t r) fill up to an absolute column; T and R repeat the fill.
void WriteColumn(Target& target, const ConversionSpec& cv, const Field& f) {
  const char fill = cv.conversion == 't' || cv.conversion == 'T' || cv.fill == 0
                        ? ' ' : cv.fill;
  const std::size_t width = f.width > 0 ? f.width : 0;
  if (cv.conversion == 't' || cv.conversion == 'r') {
    while (target.Column() < width) target.Put(fill);
  } else {
    PutRepeated(target, fill, width);
  }
}

void WriteConversion(const ConversionSpec& cv, ArgumentCursor& args, Target& target,
                     int depth) {
  if (cv.conversion == '%') return target.Put('%');
  if (cv.conversion == 'Y') {
    const char* nested = args.TakeString();
    if (nested != nullptr && depth < kMaxNesting) FormatCore(nested, args, target, depth + 1);
    return;
  }
  const Field f = ResolveField(cv, args);
  switch (cv.kind) {
    case ArgumentKind::kNone:
      if (cv.conversion == 'n') ProgramBug("formatio", 414);
      return WriteColumn(target, cv, f);
    case ArgumentKind::kReal:
      return WriteReal(target, cv, f, args.TakeReal());
    case ArgumentKind::kComplex:
      return WriteComplex(target, cv, f, args.TakePointer());
    case ArgumentKind::kString:
      return WriteText(target, f, args.TakeString());
    case ArgumentKind::kPointer:
      return WritePointer(target, cv, f, args.TakePointer());
    default:
      return WriteInteger(target, cv, f, args);
  }
}

// A '%' that begins no valid conversion is written as it stands.
void FormatCore(const char* format, ArgumentCursor& args, Target& target, int depth) {
  if (format == nullptr) return;
  for (const char* p = format; *p != 0;) {
    if (*p != '%') {
      target.Put(*p);
      if (*p == '\n') target.LineFeed();
      ++p;
    } else {
      ConversionSpec cv;
      if (ParseConversion(p, &cv)) {
        p += cv.length;
        WriteConversion(cv, args, target, depth);
      } else {
        target.Put(*p++);
      }
    }
    target.AfterItem();
  }
}

Target& CurrentTarget() {
  static OutputTarget output;
  FormatterState& s = State();
  if (s.string_mode) return s.text;
  return output;
}

void OutputMode() { State().string_mode = false; }

// Restores the output unit when FormatToUnit ends, also by an error.
class UnitRestorer {
 public:
  explicit UnitRestorer(UNIT* previous) : previous_(previous) {}
  ~UnitRestorer() { State().unit = previous_; }
  UnitRestorer(const UnitRestorer&) = delete;
  UnitRestorer& operator=(const UnitRestorer&) = delete;

 private:
  UNIT* previous_;
};

}  // namespace

char ChooseRealConversion(double value, int width, int precision, char letter) {
  if (width <= 0) return letter;
  const double magnitude = std::fabs(value);
  const int e = magnitude > 1e-200 ? static_cast<int>(std::trunc(std::log10(magnitude))) : 0;
  const int sign_room = value < -1.0 ? 1 : 0;
  const int p = precision >= 0 ? precision : -2;
  if (e > width - sign_room - p) return 'e';
  if (e < 3 - p) return (letter == 'g' || letter == 'G') ? 'e' : 'f';
  return 'f';
}

void FormatStringWith(char* buffer, std::size_t size, const char* format, ArgumentCursor& args) {
  StringTarget target(buffer, size);
  FormatCore(format, args, target, 0);
  target.Terminate();
}

void FormatStringV(char* buffer, std::size_t size, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  ArgumentCursor cursor(&copy);
  FormatStringWith(buffer, size, format, cursor);
  va_end(copy);
}

void FormatString(char* buffer, std::size_t size, const char* format, ...) {
  ArgumentCursor none(nullptr, 0);
  FormatStringWith(buffer, size, format, none);
}

void FormatOutputDirect(const char* format, ArgumentCursor& args) {
  OutputTarget target;
  FormatCore(format, args, target, 0);
}

void FormatOutputWith(const char* format, ArgumentCursor& args) {
  PumpMessages(1);
  OutputMode();
  FormatOutputDirect(format, args);
}

void FormatOutput(const char* format, ...) {
  ArgumentCursor none(nullptr, 0);
  FormatOutputWith(format, none);
}

void FormatToUnitWith(UNIT* unit, const char* format, ArgumentCursor& args) {
  PumpMessages(1);
  OutputMode();
  UnitRestorer restore(SetOutputUnit(unit));
  OutputTarget target;
  FormatCore(format, args, target, 0);
}

void FormatToUnit(UNIT* unit, const char* format, ...) {
  ArgumentCursor none(nullptr, 0);
  FormatToUnitWith(unit, format, none);
}

void FormatCurrentWith(const char* format, ArgumentCursor& args) {
  FormatCore(format, args, CurrentTarget(), 0);
}

void FormatCurrent(const char* format, ...) {
  ArgumentCursor none(nullptr, 0);
  FormatCurrentWith(format, none);
}

void FormatCurrentV(const char* format, va_list args) {
  PumpMessages(1);
  OutputMode();
  va_list copy;
  va_copy(copy, args);
  ArgumentCursor cursor(&copy);
  FormatOutputDirect(format, cursor);
  va_end(copy);
}

namespace {

// Ends the output line whatever the mode. The line is taken out of the shared buffer
// first, so that a device that formats, or the error a failing device raises, finds an
// empty line.
void PushLine() {
  FormatterState& s = State();
  char text[kLineBufferSize];
  std::size_t n = s.length;
  std::memcpy(text, s.line, n);
  s.length = 0;
  if (n > 0 && text[n - 1] == '\n') {
    std::size_t end = n - 1;
    while (end > 0 && text[end - 1] == ' ') --end;
    text[end] = '\n';
    n = end + 1;
  }
  text[n] = 0;
  if (s.unit == nullptr || n == 0) return;
  if (!WriteUnitText(ResolveUnitAlias(s.unit), kTextLine, text)) ReportError(kDeviceFailure);
}

}  // namespace

void FlushOutputLine() {
  FormatterState& s = State();
  if (s.string_mode) return s.text.LineFeed();
  PushLine();
}

UNIT* SetOutputUnit(UNIT* unit) {
  UNIT* previous = State().unit;
  State().unit = unit ? ResolveUnitAlias(unit) : nullptr;
  return previous;
}

UNIT* GetOutputUnit() { return State().unit; }

void BeginStringFormat(char* buffer, std::size_t size) {
  FormatterState& s = State();
  s.saved_string_mode = s.string_mode;
  s.saved_text = s.text;
  s.string_mode = true;
  s.text = StringTarget(buffer, size);
}

void EndStringFormat() {
  FormatterState& s = State();
  if (s.string_mode) s.text.Terminate();
  s.string_mode = s.saved_string_mode;
  s.text = s.saved_text;
  s.saved_string_mode = false;
  s.saved_text = StringTarget();
}

void PutOutputChar(int c) {
  OutputMode();
  OutputTarget target;
  target.Put(static_cast<char>(c));
  if (c == '\n' || State().length > kLinePushLength) FlushOutputLine();
}

void EjectPage() {
  UNIT* unit = State().unit;
  if (unit == nullptr) return;
  if (!WriteUnitText(ResolveUnitAlias(unit), kTextPageEject, "")) ReportError(kDeviceFailure);
}

void ResetFormatter() { State() = FormatterState{}; }

}  // namespace quob::runtime
