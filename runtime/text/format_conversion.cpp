// Parsing of the formatter's conversions and of whole format texts.
#include "runtime/text/format_conversion.h"

#include <cstring>

namespace quob::runtime {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// strchr also finds the terminator, so without the zero test the end of a text would match every
// set and the parser would step past it.
bool IsOneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Reads decimal digits, capped so that long digit runs cannot overflow.
int ReadNumber(const char*& p) {
  int value = 0;
  while (IsDigit(*p)) {
    // Tested before multiplying, so the result stays below 1000000; further digits are skipped but
    // still consumed: "1234567" gives 123456.
    if (value < 100000) value = value * 10 + (*p - '0');
    ++p;
  }
  return value;
}

// The argument a conversion takes under a size letter; false for combinations that
// have no meaning in the dialect.
bool KindOf(char size, char conversion, ArgumentKind* kind) {
  const bool integer = IsOneOf(conversion, "cdiouxX");
  const bool real = IsOneOf(conversion, "fegEG");
  if (IsOneOf(conversion, "tTrR")) {
    *kind = ArgumentKind::kNone;
    return size == 0;
  }
  if (conversion == 'n') {
    *kind = ArgumentKind::kNone;
    return size == 0;
  }
  switch (size) {
    case 0:
      if (integer) *kind = ArgumentKind::kInt32;
      else if (real) *kind = ArgumentKind::kReal;
      else *kind = conversion == 's' ? ArgumentKind::kString : ArgumentKind::kPointer;
      return true;
    case 'l':
      // The size l is refused with c, s and p.
      if (integer && conversion != 'c') *kind = ArgumentKind::kInt32;
      else if (real) *kind = ArgumentKind::kReal;
      else return false;
      return true;
    case 'h':
      *kind = ArgumentKind::kUInt16;
      return integer;
    case 'Z':
      *kind = ArgumentKind::kComplex;
      return real;
    default:  // L F N: the whole slot
      // Of the three letters, only L is refused with s and p.
      if (integer) *kind = ArgumentKind::kInt64;
      else if (real) *kind = ArgumentKind::kReal;
      else if (size == 'L') return false;
      else *kind = conversion == 's' ? ArgumentKind::kString : ArgumentKind::kPointer;
      return true;
  }
}

}  // namespace

// Steps on only after matching a nonzero character, so it stops at the terminator. "%-08.3lf"
// gives flag '-', zero, width 8, precision 3, size l, kind kReal and length 8. After false, cv may
// be partly filled.
bool ParseConversion(const char* text, ConversionSpec* cv) {
  *cv = ConversionSpec{};
  const char* p = text + 1;
  // Recognised only directly after the '%': "%5%" is malformed.
  if (*p == '%' || *p == 'Y') {
    cv->conversion = *p;
    cv->kind = *p == 'Y' ? ArgumentKind::kFormat : ArgumentKind::kNone;
    cv->length = 2;
    return true;
  }
  if (IsOneOf(*p, "+-^")) cv->flag = *p++;
  // Takes a single '0', so "%010d" means zero fill and width 10.
  if (*p == '0') {
    cv->zero = true;
    ++p;
  }
  if (*p == '*') {
    cv->width_star = true;
    ++p;
  } else if (IsDigit(*p)) {
    cv->width = ReadNumber(p);
  }
  if (*p == '.') {  // a '.' without digits: no precision
    ++p;
    if (*p == '*') {
      cv->precision_star = true;
      ++p;
    } else if (IsDigit(*p)) {
      cv->precision = ReadNumber(p);
    }
  }
  if (IsOneOf(*p, "FNhlLZ")) cv->size = *p++;
  if (!IsOneOf(*p, "tTrRdiouxXfegEGcsnp")) return false;
  cv->conversion = *p++;
  if (!KindOf(cv->size, cv->conversion, &cv->kind)) return false;
  // The fill may be any character, even '%'; at the end of the text it stays 0 and p does not
  // move.
  if ((cv->conversion == 'r' || cv->conversion == 'R') && *p != 0) cv->fill = *p++;
  // A '*' width is unknown here, so ResolveField applies the same cap once it has the argument.
  if (cv->width > kMaxFieldWidth) cv->width = kMaxFieldWidth;
  cv->length = static_cast<int>(p - text);
  return true;
}

// Lists kinds in the order the formatter takes them, so ArgumentCursor::Fits can compare position
// by position: "%*.*f" gives kInt32, kInt32, kReal. After false, the kinds found so far remain.
bool DescribeFormat(const char* text, FormatSignature* signature) {
  *signature = FormatSignature{};
  for (const char* p = text; *p != 0;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    ConversionSpec cv;
    if (!ParseConversion(p, &cv) || cv.conversion == 'n') return false;
    if (cv.width_star) signature->kinds.push_back(ArgumentKind::kInt32);
    if (cv.precision_star) signature->kinds.push_back(ArgumentKind::kInt32);
    if (cv.kind != ArgumentKind::kNone) signature->kinds.push_back(cv.kind);
    // Only the nested text itself is listed; what that text consumes from the same cursor is not.
    if (cv.kind == ArgumentKind::kFormat) signature->nested = true;
    p += cv.length;
  }
  return true;
}

}  // namespace quob::runtime
