// String and label built-in functions of the expression machine: joining and
// cutting texts, case, comparison, matching, trimming, escaping, searching,
// reading a number and writing one by a picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/name16.h"
#include "runtime/text/string_utils.h"

namespace quob::interp::bodies {
namespace {

constexpr int kBadPicture = 1204;

inline const char* TextOf(const EvalSlot& s) { return static_cast<const char*>(s.address); }

inline void SetText(EvalSlot* s, char* text) {
  s->type = language::kTypeString;
  s->address = text;
}

// Lengths and positions of the language are INTEGER; the string kernels take int.
inline int ClampInt(std::int64_t n) {
  return n > 1000000 ? 1000000 : n < -1000000 ? -1000000 : static_cast<int>(n);
}

// "%CONCAT"(a, b): b's characters after a's last non-blank, 16 at most, blank-padded.
void ConcatLabels(int) {
  EvalSlot* s = Operands(2);
  char name[runtime::kNameBufferSize];
  std::memcpy(name, s[0].label, runtime::kNameLength);
  name[runtime::kNameLength] = '\0';
  char second[runtime::kNameBufferSize];
  runtime::CopyName16Trim(second, s[1].label);
  runtime::AppendName16(name, second, false);
  s->type = language::kTypeLabel;
  runtime::PackName16(s->label, name);
}

// "%STRING"(n): the decimal digits as a LABEL, zero-filled after them.
void NumberLabel(int) {
  EvalSlot* s = CurrentSlot();
  char packed[runtime::kNameLength];
  runtime::PackNumber16(packed, static_cast<long>(s->integer));
  char name[runtime::kNameBufferSize];
  runtime::CopyName16Trim(name, packed);
  s->type = language::kTypeLabel;
  runtime::StoreName16(s->label, name);
}

void Left(int) {
  EvalSlot* s = Operands(2);
  const int n = ClampInt(s[1].integer);
  SetText(s, runtime::Substring(NewTextBuffer(), TextOf(s[0]), 0, n));
}
void Right(int) {
  EvalSlot* s = Operands(2);
  const int n = ClampInt(s[1].integer);
  SetText(s, runtime::Substring(NewTextBuffer(), TextOf(s[0]), -n, n));
}
// "%MID"(s, start, len): 1-based start (0 counts from the end), len below 1 to the end.
void Mid(int) {
  EvalSlot* s = Operands(3);
  const int start = ClampInt(s[1].integer) - 1;
  const int len = s[2].integer < 1 ? -1 : ClampInt(s[2].integer);
  SetText(s, runtime::Substring(NewTextBuffer(), TextOf(s[0]), start, len));
}
void Length(int) {
  EvalSlot* s = CurrentSlot();
  SetInteger(s, static_cast<std::int64_t>(runtime::StringLength(TextOf(*s))));
}
void Repeat(int) {
  EvalSlot* s = Operands(2);
  SetText(s, runtime::RepeatString(NewTextBuffer(), TextOf(s[0]), ClampInt(s[1].integer)));
}
void Upper(int) {
  EvalSlot* s = CurrentSlot();
  SetText(s, runtime::UpperCopy(NewTextBuffer(), TextOf(*s)));
}
void Lower(int) {
  EvalSlot* s = CurrentSlot();
  SetText(s, runtime::LowerCopy(NewTextBuffer(), TextOf(*s)));
}
inline std::int64_t SignOf(int c) { return c > 0 ? 1 : c < 0 ? -1 : 0; }
void Compare(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, SignOf(runtime::CompareStrings(TextOf(s[0]), TextOf(s[1]))));
}
void CompareIgnoringCase(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, SignOf(runtime::CompareNoCase(TextOf(s[0]), TextOf(s[1]))));
}
void Match(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, runtime::WildcardMatch(TextOf(s[0]), TextOf(s[1]), 0) ? 1 : 0);
}
void Trim(int) {
  EvalSlot* s = CurrentSlot();
  char* text = runtime::CopyStringOrEmpty(NewTextBuffer(), TextOf(*s));
  SetText(s, runtime::TrimQuotesAndBlanks(text));
}
// "%STRESCAPE"(s, set, esc): an empty escape text leaves s as it is.
void Escape(int) {
  EvalSlot* s = Operands(3);
  const char* esc = TextOf(s[2]);
  char* text = NewTextBuffer();
  if (esc == nullptr || esc[0] == '\0')
    runtime::CopyStringOrEmpty(text, TextOf(s[0]));
  else
    runtime::EscapeChars(text, TextOf(s[0]), TextOf(s[1]), esc[0]);
  SetText(s, text);
}
void Find(int) {
  EvalSlot* s = Operands(2);
  SetInteger(s, runtime::FindSubstringPos(TextOf(s[0]), TextOf(s[1]), true));
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of p: sign, digits, point, digits, exponent.
std::size_t DecimalPrefix(const char* p) {
  std::size_t n = 0, digits = 0;
  if (p[n] == '+' || p[n] == '-') ++n;
  for (; IsDigit(p[n]); ++n) ++digits;
  if (p[n] == '.')
    for (++n; IsDigit(p[n]); ++n) ++digits;
  if (digits == 0) return 0;
  if (p[n] == 'e' || p[n] == 'E') {
    std::size_t k = n + 1;
    if (p[k] == '+' || p[k] == '-') ++k;
    if (IsDigit(p[k])) {
      while (IsDigit(p[k])) ++k;
      n = k;
    }
  }
  return n;
}

// The decimal number that starts a text (after blanks); 0.0 when none does.
double ReadLeadingNumber(const char* text) {
  if (text == nullptr) return 0.0;
  while (*text == ' ' || *text == '\t') ++text;
  std::size_t n = DecimalPrefix(text);
  if (n == 0) return 0.0;
  char number[runtime::kStringBufferSize];
  if (n >= sizeof number) n = sizeof number - 1;
  std::memcpy(number, text, n);
  number[n] = '\0';
  return std::strtod(number, nullptr);
}

void Value(int) {
  EvalSlot* s = CurrentSlot();
  SetReal(s, ReadLeadingNumber(TextOf(*s)));
}

// The formatter's format for a "#" picture ("*" any width, "#" a digit, "." the point);
// false when the picture is malformed (the format is still made).
bool PictureFormat(const char* picture, char* format, std::size_t size) {
  int before = 0, after = -1;  // digits before and after the point; -1: any ("*"), no point
  bool valid = true, point = false;
  char previous = '\0';
  for (const char* p = picture ? picture : ""; *p; previous = *p++) {
    int& count = point ? after : before;
    if (*p == '*') {
      count = -1;
    } else if (*p == '#') {
      if (previous == '*') valid = false;
      ++count;
    } else if (*p == '.' && !point) {
      point = true;
      after = 0;
    } else {
      valid = false;
    }
  }
  if (after < 0 && before < 0)
    std::snprintf(format, size, "%%lf");
  else if (after < 0)
    std::snprintf(format, size, "%%%d.0lf", before);
  else if (before < 0)
    std::snprintf(format, size, "%%.%dlf", after);
  else
    std::snprintf(format, size, "%%%d.%dlf", before + after + 1, after);
  return valid;
}

// "%STRVAL"(x, picture): x written by the picture into a new text; error 1204 for a bad picture.
void FormatByPicture(int) {
  EvalSlot* s = Operands(2);
  const double x = s[0].real;
  const char* picture = TextOf(s[1]);
  char format[32];
  if (!PictureFormat(picture, format, sizeof format)) runtime::ReportError(kBadPicture, picture);
  char* text = NewTextBuffer();
  runtime::FormatString(text, runtime::kStringBufferSize, format, x);
  SetText(s, text);
}

constexpr BodyRow kRows[] = {
    {318, ConcatLabels},
    {319, NumberLabel},
    {320, Left},
    {321, Right},
    {322, Mid},
    {323, Length},
    {324, Repeat},
    {325, Upper},
    {326, Lower},
    {327, Compare},
    {328, CompareIgnoringCase},
    {329, Match},
    {330, Trim},
    {331, Escape},
    {332, Find},
    {333, Value},
    {336, FormatByPicture},
};

}  // namespace
}  // namespace quob::interp::bodies

namespace quob::interp {

void InstallStringBuiltinBodies() { bodies::RegisterRows(bodies::kRows); }

}  // namespace quob::interp
