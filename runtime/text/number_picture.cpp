// Number pictures from magnitudes, exact decimals and '#' masks.
#include "runtime/text/number_picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::runtime {

namespace {

// Size of the local arrays in ChoosePictureV and CommonPictureV, and so the largest count they can
// take.
constexpr int kMostVarArgs = 10;
// Ends the search for decimals in Widen when a value has no short decimal form.
constexpr int kMostDecimals = 12;

// The parts of a printf conversion; -1 for an absent width or precision, 0 for absent letters.
struct PrintfSpec {
  int width = -1;
  int precision = -1;
  char size_letter = 0;
  char conversion = 0;
};

int ReadDigits(const char*& p) {
  int value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) value = std::min(value * 10 + (*p++ - '0'), 9999);
  return value;
}

// Reads the first conversion in the text: "%-8.2lf" gives width 8, precision 2, size letter l and
// conversion f. Flags are skipped and not recorded. Without a '%' all fields keep their absent
// values.
PrintfSpec ParseSpec(const char* text) {
  PrintfSpec cv;
  const char* p = std::strchr(text, '%');
  if (p == nullptr) return cv;
  ++p;
  while (*p != 0 && std::strchr("-+ #0^", *p) != nullptr) ++p;
  if (std::isdigit(static_cast<unsigned char>(*p))) cv.width = ReadDigits(p);
  if (*p == '.') {
    ++p;
    // A point without digits gives precision 0, not -1, because ReadDigits returns 0 when there is
    // nothing to read.
    cv.precision = ReadDigits(p);
  }
  if (*p == 'l' || *p == 'h' || *p == 'L') cv.size_letter = *p++;
  if (std::isalpha(static_cast<unsigned char>(*p))) cv.conversion = *p;
  return cv;
}

void GForm(char* buffer, int width, int neg) {
  // The width is raised to at least 7, or 8 with a sign, so the result can be wider than asked.
  // Width 12 with a negative value gives "%12.4lg"; width 5 without one gives "%7.0lg".
  const int w = std::max(width, neg + 7);
  FormatString(buffer, kPictureSize, "%%%d.%dlg", w, std::max(w - neg - 7, 0));
}

}  // namespace

// Finds the highest decimal exponent hi and the lowest place lo worth showing, then gives the
// spare width to decimals. For 123.4 and -5.67 at width 10, relative, hi is 2 and neg is 1, so the
// picture is "%10.5lf". Missing values are skipped; zeros have no exponent and leave hi and lo
// alone.
void ChoosePicture(const double* values, const double* errors, bool relative, int count, int width, char* buffer) {
  int lo = 32767;
  int hi = -32767;
  int neg = 0;
  const double eps = NumericTolerance;
  for (int k = 0; k < count; ++k) {
    const double x = values[k];
    if (!IsValidValue(x)) continue;
    if (x < 0) neg = 1;
    // A zero error must not reach log10, which has no finite result for it; such a value is
    // treated as having no error.
    const bool has_error = errors != nullptr && IsValidValue(errors[k]) && errors[k] != 0;
    if (has_error) {
      const int m = static_cast<int>(std::floor(std::log10(std::fabs(errors[k]))));
      // Keeps two significant digits of the error: 0.03 has exponent -2, so lo goes down to -3.
      lo = std::min(lo, m - 1);
      hi = std::max(hi, m);
    }
    if (x != 0) {
      const int g = static_cast<int>(std::floor(std::log10(std::fabs(x))));
      hi = std::max(hi, g);
      // When errors are supplied, a value with its own error leaves lo to that error, and a value
      // without one counts only if its magnitude exceeds the tolerance.
      if (errors == nullptr || (!has_error && std::fabs(x) > eps)) lo = std::min(lo, g - 1);
    }
  }
  // Relative pictures ask for the two leading digits of the largest magnitude, whatever lo says.
  const int f = relative ? hi - 1 : lo;
  // No valid non-zero value or error was found. This must be tested before hi < 0, which the start
  // value would also satisfy.
  if (hi == -32767) {
    FormatString(buffer, kPictureSize, "%%%dlf", width);
  } else if (hi < 0) {
    // All magnitudes are below 1. With largest value 0.02, relative and width 8, f is -3 and 0 + 3
    // + 5 just fits, giving "%8.6lf".
    if (neg - f + 5 <= width) FormatString(buffer, kPictureSize, "%%%d.%dlf", width, std::max(width - neg - 2, 0));
    else GForm(buffer, width, neg);
  } else if (neg + hi + 2 > width) {
    GForm(buffer, width, neg);
  } else if (hi - f + 2 + neg > width) {
    FormatString(buffer, kPictureSize, "%%%dlf", width);
  } else {
    FormatString(buffer, kPictureSize, "%%%d.%dlf", width, std::max(width - neg - hi - 2, 0));
  }
}

void ChoosePictureV(int width, char* buffer, int count, ...) {
  if (count > kMostVarArgs) ProgramBug("category", 640);
  double values[kMostVarArgs];
  va_list args;
  va_start(args, count);
  // The arguments are read as double, so callers must pass doubles; an int argument would be
  // undefined behaviour.
  for (int k = 0; k < count; ++k) values[k] = va_arg(args, double);
  va_end(args);
  ChoosePicture(values, nullptr, true, count, width, buffer);
}

NumberPicture NumberPicture::InitFixed(int decimals) {
  NumberPicture p;
  p.decimals = decimals;
  p.multiplier = std::pow(10.0, decimals);
  p.final_width = decimals + 2;
  // The sign column is reserved from the start, so a later negative value does not change the
  // picture.
  p.negative = true;
  p.width_limit = 999;
  return p;
}

NumberPicture NumberPicture::InitLimited(int width) {
  NumberPicture p;
  p.final_width = 1;
  p.width_limit = width;
  return p;
}

// Digits, decimals and sign are only ever added, so one record can be shown a whole column.
// Missing values and zero change nothing.
bool NumberPicture::Widen(double x) {
  if (!IsValidValue(x) || x == 0) return false;
  bool changed = false;
  if (x < 0 && !negative) {
    negative = true;
    changed = true;
  }
  const double a = std::fabs(x);
  // Scale and integer_digits move together: 123.4 takes scale to 1000 and the digits to 3, while
  // 0.5 needs none.
  while (a >= scale) {
    scale *= 10;
    ++integer_digits;
    changed = true;
  }
  if (width_limit == 999) return changed;
  // Leaves room for the integer digits and the point; the sign is taken off later, in Format.
  const int bound = std::min(width_limit - integer_digits - 1, kMostDecimals);
  const double eps = NumericTolerance;
  while (decimals < bound) {
    const double f = multiplier * a;
    // Stops once the scaled value is whole within a tolerance that grows with it. 12.25 becomes
    // 122.5 and then exactly 1225, so at most two decimals are added.
    if (std::fabs(f - std::floor(f + 0.5)) <= f * 10000 * eps) break;
    multiplier *= 10;
    ++decimals;
    changed = true;
  }
  return changed;
}

// Cuts the decimals to what the limit leaves. With limit 8, three integer digits, a sign and five
// decimals, a is 4 and c is 3, giving "%8.3lf". The returned text lives in the record and changes
// with the next Format or FromFormat.
const char* NumberPicture::Format() {
  const int a = std::max(integer_digits, 1) + (negative ? 1 : 0);
  if (width_limit < a + 1) {
    FormatString(picture, kPictureSize, "%%%dlg", width_limit);
    final_width = width_limit;
    return picture;
  }
  const int c = std::min(decimals, width_limit - a - 1);
  final_width = a + c + 1;
  FormatString(picture, kPictureSize, "%%%d.%dlf", final_width, c);
  return picture;
}

void NumberPicture::FromFormat(const char* spec_text) {
  const PrintfSpec cv = ParseSpec(spec_text);
  const PrintfSpec current = ParseSpec(picture);
  int width = cv.width;
  if (width < 0) {
    // With neither a width given nor one to build on, the picture stays as it is.
    if (current.width < 0 && current.precision <= 0) return;
    // Builds a width from the current one: "%.4f" applied to "%7.2lf" gives 4 + 1 + 7, less 2 - 1,
    // so 11. Only the picture text changes; decimals and final_width do not follow.
    width = std::max(cv.precision, 0) + 1 + std::max(current.width, 0);
    if (current.precision > 0) width -= current.precision - 1;
  }
  // A conversion without a precision keeps the current picture's.
  const int precision = cv.precision >= 0 ? cv.precision : current.precision;
  // The letters of the current picture win, so "%10.3f" applied to "%8lg" gives "%10.3lg".
  const char size_letter = current.size_letter != 0 ? current.size_letter : cv.size_letter;
  const char conversion = current.conversion != 0 ? current.conversion : (cv.conversion != 0 ? cv.conversion : 'f');
  char letters[3] = {size_letter, 0, 0};
  letters[size_letter != 0 ? 1 : 0] = conversion;
  if (precision >= 0) FormatString(picture, kPictureSize, "%%%d.%d%s", width, precision, letters);
  else FormatString(picture, kPictureSize, "%%%d%s", width, letters);
}

void CommonPicture(const double* values, int count, int width, PictureResult& result) {
  NumberPicture p = NumberPicture::InitLimited(width);
  for (int k = 0; k < count; ++k) p.Widen(values[k]);
  // The record is local, so its text is copied out whole. Format must run before final_width is
  // read, because it sets that width.
  std::memcpy(result.picture, p.Format(), kPictureSize);
  result.width = p.final_width;
}

void CommonPictureV(int width, PictureResult& result, int count, ...) {
  if (count > kMostVarArgs) ProgramBug("category", 754);
  double values[kMostVarArgs];
  va_list args;
  va_start(args, count);
  for (int k = 0; k < count; ++k) values[k] = va_arg(args, double);
  va_end(args);
  CommonPicture(values, count, width, result);
}

// Counts the '#' on both sides of the point: "###.##" gives "%6.2lf", width 6 and 2 decimals. A
// malformed mask uses what was read before the bad character, so "##x#" gives "%2.0lf" and false.
bool PictureFromMask(char* buffer, const char* mask, int* total_width, int* decimals) {
  int i = 0;   // '#' before the point, -1 for '*'
  int d = -1;  // '#' after the point, -1 without one
  bool ok = true;
  const char* p = mask != nullptr ? mask : "";
  if (*p == '*') {
    i = -1;
    ++p;
  }
  for (; *p != 0; ++p) {
    if (*p == '#' && d >= 0) ++d;
    else if (*p == '#' && i >= 0) ++i;
    else if (*p == '.' && d < 0) d = 0;
    else {
      ok = false;  // a '#' after '*', a second point or another character
      break;
    }
  }
  const bool star = i < 0;
  if (d < 0 && star) FormatString(buffer, kPictureSize, "%%lf");
  else if (d < 0) FormatString(buffer, kPictureSize, "%%%d.0lf", i);
  else if (star) FormatString(buffer, kPictureSize, "%%.%dlf", d);
  else FormatString(buffer, kPictureSize, "%%%d.%dlf", i + d + 1, d);
  // Without a point d is -1, so i + d + 1 is just i. A star has no width: 0 is reported without
  // decimals and -1 with them.
  if (total_width != nullptr) *total_width = star ? (d < 0 ? 0 : -1) : i + d + 1;
  if (decimals != nullptr) *decimals = d < 0 ? 0 : d;
  return ok;
}

void MaskFromFormat(const char* spec_text, char* buffer, std::size_t size) {
  if (size == 0) return;
  const PrintfSpec cv = ParseSpec(spec_text);
  std::size_t k = 0;
  auto put = [&](char c) {
    // Holds back the last byte for the terminator; characters that do not fit are dropped.
    if (k + 1 < size) buffer[k++] = c;
  };
  const int precision = std::max(cv.precision, 0);
  if (cv.width < 0) {
    put('*');
  } else {
    // The point and decimals come out of the width: "%8.2lf" leaves 5 digits and gives "#####.##".
    // A width too small for them gives no '#' before the point.
    const int digits = cv.width - (precision >= 1 ? precision + 1 : 0);
    for (int j = 0; j < digits; ++j) put('#');
  }
  if (precision >= 1) {
    put('.');
    for (int j = 0; j < precision; ++j) put('#');
  }
  buffer[k] = 0;
}

}  // namespace quob::runtime
