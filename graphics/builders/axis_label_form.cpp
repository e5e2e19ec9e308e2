// Axis label forms: a label is judged as the recorders print it, without its blanks.
#include "graphics/builders/axis_label_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/text/formatter.h"

namespace quob::graphics {
namespace {

constexpr std::size_t kLongestLabel = 10;
constexpr int kMostDigits = 15;

std::string Label(const char* picture, double value) {
  char buffer[64];
  runtime::FormatString(buffer, sizeof buffer, picture, value);
  std::string s = buffer;
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// True when the labels differ from each other (ticks are in order, so neighbours suffice),
// none is too long, and, when tolerance is set, each reads back within it of its tick.
bool Readable(const std::vector<double>& ticks, const char* picture, bool check_length, double tolerance) {
  std::string previous;
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const std::string s = Label(picture, ticks[k]);
    if (k > 0 && s == previous) return false;
    if (check_length && s.size() > kLongestLabel) return false;
    if (tolerance > 0 && std::fabs(std::strtod(s.c_str(), nullptr) - ticks[k]) > tolerance) return false;
    previous = s;
  }
  return true;
}

}  // namespace

std::string ReadableAxisPicture(const std::vector<double>& ticks, const std::string& picture) {
  std::vector<double> finite;
  for (double t : ticks)
    if (std::isfinite(t)) finite.push_back(t);
  if (finite.size() < 2 || Readable(finite, picture.c_str(), true, 0)) return picture;
  double spacing = HUGE_VAL;
  for (std::size_t k = 1; k < finite.size(); ++k) {
    const double d = std::fabs(finite[k] - finite[k - 1]);
    if (d > 0) spacing = std::min(spacing, d);
  }
  const double tolerance = std::isfinite(spacing) ? 1e-6 * spacing : 0;
  char exponent[16];
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    std::snprintf(exponent, sizeof exponent, "%%.%de", digits);
    if (Readable(finite, exponent, false, tolerance)) return exponent;
  }
  return exponent;
}

}  // namespace quob::graphics
