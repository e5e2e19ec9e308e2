// The cell tokenizer: a text cell classified as a number, a date, a missing code, a blank or a
// text by scan patterns, with a number scanner of our own (no words such as nan or inf, no
// hexadecimal numbers).
#include <bit>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include <fast_float/fast_float.h>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {
namespace {

//! One scan pattern: its text, the kind it gives and its type (items it must assign:
//! -1 none, 0 one, 1 three, 2 five).
struct TokenPattern {
  const char* pattern;
  int kind;
  int type;
};

constexpr TokenPattern kPatterns[] = {
    {"'%d%c%d%c%d'%n", kCellFullDate, 2}, {"'%d%c%d'%n", kCellYearPeriod, 1},
    {"'%d'%n", kCellYear, 0},             {"%d%n", kCellInteger, 0},
    {"%lf%n", kCellReal, 0},              {"%d%c%d%c%d%n", kCellFullDate, 2},
    {"%d%c%d%n", kCellYearPeriod, 1},     {" %n", kCellBlank, -1},
    {"' '%n", kCellBlank, -1},            {"'NA'%n", kCellMissing, -1},
    {"'na'%n", kCellMissing, -1},         {"'Na'%n", kCellMissing, -1},
    {"'N/A'%n", kCellMissing, -1},        {"'#N/A'%n", kCellMissing, -1},
    {"'#NA'%n", kCellMissing, -1},        {"'NAN'%n", kCellMissing, -1},
    {"'nan'%n", kCellMissing, -1},        {"'NaN'%n", kCellMissing, -1},
    {"NA%n", kCellMissing, -1},           {"na%n", kCellMissing, -1},
    {"Na%n", kCellMissing, -1},           {"N/A%n", kCellMissing, -1},
    {"#N/A%n", kCellMissing, -1},         {"#NA%n", kCellMissing, -1},
    {"NAN%n", kCellMissing, -1},          {"nan%n", kCellMissing, -1},
    {"NaN%n", kCellMissing, -1},          {"'.'%n", kCellMissing, -1},
    {"'.%c'%n", kCellMissing, 0},         {"'.%2c'%n", kCellMissing, 0},
    {".%n", kCellMissing, -1},            {".%c%n", kCellMissing, 0},
    {".%2c%n", kCellMissing, 0},
};

//! What a scan found: numbers and separators in order, items assigned, where it stopped.
struct ScanResult {
  std::int64_t numbers[3] = {};
  char separators[2] = {};
  int assigned = 0;
  int number_count = 0;
  int separator_count = 0;
  long consumed = -1;   // position at %n; -1 when the scan never got there
  std::size_t stop = 0;  // position where the scan stopped
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "%d": blanks, a sign and digits whose value fits 32 bits.
bool ScanInteger(const char* text, std::size_t& i, std::int64_t& value) {
  std::size_t j = i;
  while (IsSpace(text[j])) ++j;
  const bool negative = text[j] == '-';
  if (text[j] == '+' || text[j] == '-') ++j;
  if (!IsDigit(text[j])) return false;
  std::int64_t v = 0;
  for (; IsDigit(text[j]); ++j) {
    v = v * 10 + (text[j] - '0');
    if (v > 2147483648LL) return false;
  }
  v = negative ? -v : v;
  if (v > 2147483647LL) return false;
  value = v;
  i = j;
  return true;
}

// Runs one pattern over the text.
ScanResult Scan(const char* pattern, const char* text) {
  ScanResult r;
  std::size_t i = 0;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == ' ') {
      while (IsSpace(text[i])) ++i;
    } else if (*p != '%') {
      if (text[i] != *p) break;
      ++i;
    } else if (p[1] == 'n') {
      r.consumed = static_cast<long>(i);
      ++p;
    } else if (p[1] == 'd') {
      if (!ScanInteger(text, i, r.numbers[r.number_count])) break;
      ++r.number_count;
      ++r.assigned;
      ++p;
    } else if (p[1] == 'l' && p[2] == 'f') {
      double value = 0;
      const std::size_t n = ScanReal(text + i, &value);
      if (n == 0) break;
      i += n;
      ++r.assigned;
      p += 2;
    } else {  // "%c" or "%2c"
      const std::size_t width = p[1] == '2' ? 2 : 1;
      if (std::strlen(text + i) < width) break;
      if (r.separator_count < 2) r.separators[r.separator_count++] = text[i];
      i += width;
      ++r.assigned;
      p += width == 2 ? 2 : 1;
    }
  }
  r.stop = i;
  return r;
}

bool IsDateSeparator(char c) { return c != 0 && std::strchr(":-./QMPqmp", c) != nullptr; }

int ItemsOfType(int type) { return type < 0 ? 0 : type == 0 ? 1 : type == 1 ? 3 : 5; }

bool Matches(const TokenPattern& t, const ScanResult& r, std::size_t length) {
  if (r.assigned != ItemsOfType(t.type) || r.consumed != static_cast<long>(length)) return false;
  if (t.type == 1) return IsDateSeparator(r.separators[0]);
  if (t.type == 2) return IsDateSeparator(r.separators[0]) && r.separators[0] == r.separators[1];
  return true;
}

// The real pattern, with a Fortran exponent D read as E; the E stays only when the number
// then takes the whole text, so that a text such as "3d" keeps its letter.
bool MatchReal(const TokenPattern& t, char* text, std::size_t length) {
  ScanResult r = Scan(t.pattern, text);
  if (Matches(t, r, length)) return true;
  double value = 0;
  const std::size_t n = ScanReal(text, &value);
  if (n == 0 || n >= length || (text[n] != 'D' && text[n] != 'd')) return false;
  const char saved = text[n];
  text[n] = 'E';
  r = Scan(t.pattern, text);
  if (Matches(t, r, length)) return true;
  text[n] = saved;
  return false;
}

bool IsBlankText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t' && static_cast<unsigned char>(*p) != 0xA0) return false;
  }
  return true;
}

// Blanks after a field's last character carry nothing (a CSV field "1 " is the number 1).
std::size_t StripTrailingBlanks(char* t) {
  std::size_t n = std::strlen(t);
  while (n > 0 && (t[n - 1] == ' ' || t[n - 1] == '\t')) --n;
  t[n] = '\0';
  return n;
}

// A leading double quote, apostrophe or caret becomes an apostrophe, and so does the closing
// one; a text without a closing mark gets one after its last non-blank.
void NormalizeQuotes(SharedTextBuffer& shared) {
  char* t = shared.text;
  const char first = t[0];
  if (first != '"' && first != '\'' && first != '^') return;
  std::size_t n = std::strlen(t);
  t[0] = '\'';
  if (n > 1 && t[n - 1] == first) {
    t[n - 1] = '\'';
  } else if (n > 1) {
    if (n < kSharedTextSize - 1) t[n++] = '\'';
    t[n] = '\0';
  }
  shared.position = std::strlen(t);
}

void Count(DatePartStats& part, std::int64_t value) {
  if (part.smallest == -1 || value < part.smallest) part.smallest = value;
  if (part.largest == -1 || value > part.largest) part.largest = value;
  if (part.changes == -1) part.changes = 0;
  else if (value != part.last) ++part.changes;
  part.last = value;
}

void CountDateParts(EDateForm& form, int kind, const ScanResult& r) {
  Count(form.year, r.numbers[0]);
  if (kind >= kCellYearPeriod) Count(form.period, r.numbers[1]);
  if (kind == kCellFullDate) Count(form.day, r.numbers[2]);
  form.separator = r.separators[0];
}

// The value of a validated number text of n characters, correctly rounded as strtod rounds
// it: fast_float (which takes no '+') for the common case; a value out of range gives an
// infinity there, which is missing, and zero or a subnormal on underflow, as strtod does. A
// text it does not take whole goes through strtod.
double ConvertReal(const char* text, std::size_t n) {
  const std::size_t skip = text[0] == '+' ? 1 : 0;
  double v = 0;
  const auto [end, error] = fast_float::from_chars(text + skip, text + n, v);
  if (error == std::errc() && end == text + n) return std::isfinite(v) ? v : runtime::MissingValue();
  char number[kSharedTextSize];
  std::memcpy(number, text, n);
  number[n] = '\0';
  v = std::strtod(number, nullptr);
  return std::isfinite(v) ? v : runtime::MissingValue();
}

// Powers of ten that doubles hold exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether the 8 bytes (read in the machine's order, little-endian) are all digits, and
// their value as a number of 8 digits.
bool EightDigits(std::uint64_t v) {
  return ((v & 0xF0F0F0F0F0F0F0F0ULL) | (((v + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) ==
         0x3333333333333333ULL;
}
std::uint64_t EightDigitsValue(std::uint64_t v) {
  v -= 0x3030303030303030ULL;
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
}

// Whether the 4 bytes (in the machine's order, little-endian) are all digits, and their value.
bool FourDigits(std::uint32_t v) {
  return ((v & 0xF0F0F0F0U) | (((v + 0x06060606U) & 0xF0F0F0F0U) >> 4)) == 0x33333333U;
}
std::uint32_t FourDigitsValue(std::uint32_t v) {
  v -= 0x30303030U;
  v = v * 10 + (v >> 8);  // the first and third bytes hold two digits each
  return (v & 0xFF) * 100 + ((v >> 16) & 0xFF);
}

// The digits from p on into the mantissa, to the first byte before end that is none; where
// they end. Leading zeros are passed over while the mantissa has no digit; it takes all the
// digits while there are at most 16 significant ones, then at most 19 (it holds them), those
// after are only counted (significant then exceeds 15 and the mantissa is not used). The
// mantissa and the count are kept in registers: a char read may alias them through the
// references.
inline __attribute__((always_inline)) const char* TakeDigits(const char* p, const char* end, std::uint64_t& mantissa_out,
                                                             int& significant_out) {
  std::uint64_t mantissa = mantissa_out;
  int significant = significant_out;
  if (significant == 0) {
    while (p < end && *p == '0') ++p;
  }
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8 && significant <= 11) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, sizeof v);
      if (!EightDigits(v)) break;
      mantissa = mantissa * 100000000 + EightDigitsValue(v);
      significant += 8;
      p += 8;
    }
    if (end - p >= 4 && significant <= 15) {
      std::uint32_t v = 0;
      std::memcpy(&v, p, sizeof v);
      if (FourDigits(v)) {
        mantissa = mantissa * 10000 + FourDigitsValue(v);
        significant += 4;
        p += 4;
      }
    }
  }
  for (; p < end && IsDigit(*p); ++p) {
    if (significant < 16) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    ++significant;
  }
  mantissa_out = mantissa;
  significant_out = significant;
  return p;
}

// The kind of a text that is a plain number: sign, digits, point, exponent, nothing else,
// starting with no blank and no quote. These are the texts the integer and real patterns
// take whole, in the order they are tried; 0 for any other text (the patterns decide).
// When at most 15 significant digits and a power of ten up to 22 make the number, *exact
// is set to true and *value to it: both are exact doubles, so one product or quotient
// rounds it correctly (as strtod does).
int PlainNumberKind(const char* t, std::size_t length, bool* exact, double* value) {
  const char* p = t;
  const char* const end = t + length;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* const whole_begin = p;
  while (p < end && *p == '0') ++p;  // leading zeros count as digits, not as significant ones
  std::uint64_t mantissa = 0;
  int significant = 0;  // digits from the first that is not zero
  p = TakeDigits(p, end, mantissa, significant);
  const char* const whole_end = p;
  *exact = false;
  if (p == end) {  // digits alone: an integer when it fits in 32 bits
    if (whole_end == whole_begin) return 0;
    if (significant <= 10 && mantissa <= (negative ? 2147483648ULL : 2147483647ULL)) {
      *exact = true;
      *value = negative ? -static_cast<double>(mantissa) : static_cast<double>(mantissa);
      return kCellInteger;
    }
  }
  std::int64_t power = 0;  // the mantissa's power of ten
  std::size_t digits = static_cast<std::size_t>(whole_end - whole_begin);
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    p = TakeDigits(p, end, mantissa, significant);
    digits += static_cast<std::size_t>(p - fraction);
    power = -(p - fraction);
  }
  if (digits == 0) return 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative_exponent = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !IsDigit(*p)) return 0;
    std::int64_t exponent = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    }
    power += negative_exponent ? -exponent : exponent;
  }
  if (p != end) return 0;
  if (significant <= 15 && power >= -22 && power <= 22) {
    const double m = static_cast<double>(mantissa);
    const double v = power >= 0 ? m * kExactPowers[power] : m / kExactPowers[-power];
    *exact = true;
    *value = negative ? -v : v;
  }
  return kCellReal;
}

}  // namespace

int PlainNumber(const char* text, std::size_t length, double& value) {
  const char first = text[0];
  if (!IsDigit(first) && first != '+' && first != '-' && first != '.') return 0;
  bool exact = false;
  const int kind = PlainNumberKind(text, length, &exact, &value);
  if (kind != 0 && !exact) value = ConvertReal(text, length);
  return kind;
}

std::size_t ScanReal(const char* text, double* value) {
  std::size_t i = 0;
  while (IsSpace(text[i])) ++i;
  const std::size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = 0;
  for (; IsDigit(text[i]); ++i) ++digits;
  if (text[i] == '.') {
    ++i;
    for (; IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    std::size_t j = i + 1;
    if (text[j] == '+' || text[j] == '-') ++j;
    if (IsDigit(text[j])) {
      while (IsDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::size_t n = i - start;
  if (n >= kSharedTextSize) return 0;
  *value = ConvertReal(text + start, n);
  return i;
}

double ScanRealBuffer() {
  double value = 0;
  return ScanReal(SharedText().text, &value) > 0 ? value : runtime::MissingValue();
}

int CellTokenizer(EDateForm* form, bool statistics, std::optional<double>* value) {
  SharedTextBuffer& shared = SharedText();
  if (IsBlankText(shared.text)) return kCellEmpty;
  std::size_t length = StripTrailingBlanks(shared.text);
  const char first = shared.text[0];
  if (first == '"' || first == '\'' || first == '^') {
    NormalizeQuotes(shared);
    length = std::strlen(shared.text);
  }
  double number = 0;
  const int plain = PlainNumber(shared.text, length, number);
  if (plain != 0) {
    shared.position = length;
    if (value != nullptr) *value = number;
    return plain | kCellTextForm;
  }
  for (const TokenPattern& t : kPatterns) {
    bool matched;
    ScanResult r;
    if (t.kind == kCellReal) {
      matched = MatchReal(t, shared.text, length);
    } else {
      r = Scan(t.pattern, shared.text);
      matched = Matches(t, r, length);
    }
    if (!matched) continue;
    if (statistics && form != nullptr && IsDateKind(t.kind)) CountDateParts(*form, t.kind, r);
    shared.position = length;
    return t.kind | kCellTextForm;
  }
  shared.position = length;
  return kCellText;
}

void QuoteTextBuffer() {
  SharedTextBuffer& shared = SharedText();
  char quoted[kSharedTextSize];
  const std::size_t n = std::min<std::size_t>(std::strlen(shared.text), kSharedTextSize - 3);
  quoted[0] = '\'';
  std::memcpy(quoted + 1, shared.text, n);
  quoted[n + 1] = '\'';
  quoted[n + 2] = '\0';
  std::memcpy(shared.text, quoted, n + 3);
  shared.position = n + 2;
}

void TrimTextBuffer() {
  SharedTextBuffer& shared = SharedText();
  runtime::TrimQuotesAndBlanks(shared.text);
  shared.position = std::strlen(shared.text);
}

void CopyTextBuffer(char* target, std::size_t n) { runtime::CopyTrimmed(target, SharedText().text, n, n + 1); }

}  // namespace quob::datafiles
