// Axis label texts and key entries, computed the same for both graph recorders.
#include "graphics/recorder_figures.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::graphics {

// Computes the label texts, zero line and key entries that go into a recording. Axis labels are
// formatted from user values or from the bins of a scale, and their positions pass through the
// axis mapping. Missing values are recognised by their upper 16 bits, and the user labels leave
// them out.
bool IsMissingValue(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  switch (bits >> 48) {
    case 0x7FF0: case 0x7FF8: case 0xFFF0: case 0xFFF4: case 0xFFF8: return true;
    default: return false;
  }
}

std::string Cut(const char* text) {
  if (text == nullptr) return {};
  // strnlen looks at no more than 255 bytes, so a longer text is not scanned to its end.
  return std::string(text, strnlen(text, kTextLimit));
}

namespace {

std::string Printed(const char* format, double value) {
  char buffer[40];
  runtime::FormatString(buffer, sizeof buffer, format, value);
  return buffer;
}

// A number format without a width takes the width of the scale's picture.
std::string PictureOfFormat(const char* format, int width) {
  // Only the first % is examined. With width 8, "%.2f" becomes "%8.2f" and "%-.2f" becomes
  // "%-8.2f", while "%6.2f" stays as it is.
  std::string f = format;
  const std::size_t pct = f.find('%');
  if (pct == std::string::npos) return f;
  std::size_t i = pct + 1;
  while (i < f.size() && std::strchr("-+ #0", f[i])) ++i;
  if (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) return f;
  return f.insert(i, std::to_string(width));
}

}  // namespace

std::vector<UserAxisLabel> UserAxisLabels(const double* values, int count,
                                          const AxisMapping& mapping, const char* format) {
  std::vector<UserAxisLabel> out;
  const char* f = format ? format : kDefaultAxisFormat;
  for (int i = 0; i < count; ++i) {
    if (IsMissingValue(values[i])) continue;
    out.push_back({mapping.Map(values[i]), Printed(f, values[i])});
  }
  return out;
}

AxisLabels ScaleAxisLabels(const runtime::CategoryBins& scale, const AxisMapping* mapping,
                           const char* format) {
  runtime::PictureResult picture{};
  scale.LabelPicture(picture);
  const std::string f = format ? PictureOfFormat(format, picture.width) : std::string(picture.picture);
  // The start counts units, not bins: start 2, unit 5, 2 units per bin and 3 bins give labels 10,
  // 20, 30 and 40.
  const double first = static_cast<double>(scale.start) * scale.unit;
  const double step = scale.units_per_bin * scale.unit;
  const int n = scale.count;
  const double last = first + n * step;
  const bool log_scale = scale.log_base > 1;
  // A tick that is zero but for rounding prints as zero (an exponent picture would show it).
  auto shown = [&](double v) {
    // On a log scale the ticks are exponents: base 10 and tick 2 print as 100.
    if (log_scale) return std::pow(scale.log_base, v);
    return std::fabs(v) <= 1e-9 * std::fabs(step) ? 0.0 : v;
  };
  AxisLabels out;
  out.min_string = Printed(f.c_str(), shown(first));
  out.max_string = Printed(f.c_str(), shown(last));
  out.labels.reserve(static_cast<std::size_t>(n) + 1);
  // Each tick is computed from the first one, so rounding errors do not add up along the axis.
  for (int k = 0; k <= n; ++k) out.labels.push_back(Printed(f.c_str(), shown(first + k * step)));
  // Zero must lie strictly inside the scale; one that starts or ends at 0 gets no zero line.
  if (mapping && first < 0 && last > 0 && !log_scale) {
    out.zero_line = true;
    out.zero_at = mapping->Map(0.0);
  }
  return out;
}

std::vector<int> KeyEntries(const char* const* texts, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    const char* t = texts ? texts[i] : nullptr;
    // The text counts only if its leading blanks stop before its end, which rules out empty texts
    // too.
    if (t && std::strspn(t, " ") < std::strlen(t)) out.push_back(i);
  }
  return out;
}

double KeyExtent(const double* value) {
  // Written as a negation so that a NaN also gives 0.
  if (value == nullptr || !(*value > 0)) return 0;
  return *value > 1 ? 1 : *value;
}

}  // namespace quob::graphics
