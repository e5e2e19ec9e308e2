// Parsing of the formatter's conversion specifications and of whole format texts.
#include "runtime/format_spec.h"

#include <cstring>

namespace quob::runtime {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Reads decimal digits, capped so that long digit runs cannot overflow.
int ReadNumber(const char*& p) {
  int value = 0;
  while (IsDigit(*p)) {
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
      if (integer) *kind = ArgumentKind::kInt64;
      else if (real) *kind = ArgumentKind::kReal;
      else if (size == 'L') return false;
      else *kind = conversion == 's' ? ArgumentKind::kString : ArgumentKind::kPointer;
      return true;
  }
}

}  // namespace

bool ParseConversion(const char* text, ConversionSpec* spec) {
  *spec = ConversionSpec{};
  const char* p = text + 1;
  if (*p == '%' || *p == 'Y') {
    spec->conversion = *p;
    spec->kind = *p == 'Y' ? ArgumentKind::kFormat : ArgumentKind::kNone;
    spec->length = 2;
    return true;
  }
  if (IsOneOf(*p, "+-^")) spec->flag = *p++;
  if (*p == '0') {
    spec->zero = true;
    ++p;
  }
  if (*p == '*') {
    spec->width_star = true;
    ++p;
  } else if (IsDigit(*p)) {
    spec->width = ReadNumber(p);
  }
  if (*p == '.') {  // a '.' without digits: no precision
    ++p;
    if (*p == '*') {
      spec->precision_star = true;
      ++p;
    } else if (IsDigit(*p)) {
      spec->precision = ReadNumber(p);
    }
  }
  if (IsOneOf(*p, "FNhlLZ")) spec->size = *p++;
  if (!IsOneOf(*p, "tTrRdiouxXfegEGcsnp")) return false;
  spec->conversion = *p++;
  if (!KindOf(spec->size, spec->conversion, &spec->kind)) return false;
  if ((spec->conversion == 'r' || spec->conversion == 'R') && *p != 0) spec->fill = *p++;
  if (spec->width > kMaxFieldWidth) spec->width = kMaxFieldWidth;
  spec->length = static_cast<int>(p - text);
  return true;
}

bool DescribeFormat(const char* text, FormatSignature* signature) {
  *signature = FormatSignature{};
  for (const char* p = text; *p != 0;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    ConversionSpec spec;
    if (!ParseConversion(p, &spec) || spec.conversion == 'n') return false;
    if (spec.width_star) signature->kinds.push_back(ArgumentKind::kInt32);
    if (spec.precision_star) signature->kinds.push_back(ArgumentKind::kInt32);
    if (spec.kind != ArgumentKind::kNone) signature->kinds.push_back(spec.kind);
    if (spec.kind == ArgumentKind::kFormat) signature->nested = true;
    p += spec.length;
  }
  return true;
}

}  // namespace quob::runtime
