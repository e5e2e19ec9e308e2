// Scale options and the pair arrays of bands and lines, read from the option block.
#include "instructions/graphs/axis_options.h"

#include <algorithm>
#include <cmath>

#include "instructions/graphs/graph_option_arrays.h"
#include "interpreter/reader/option_values.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// Option values are turned into the plain numbers and vectors that the graph builders take. Array
// options are read through ArrayOption, or directly for ticks, and a wrong shape is reported
// before any row is returned. In a scale, the tick values are owned by AxisOptions while its spec
// points into them.
constexpr int kErrForm = 603;

language::MATRIX* ArrayOption(int option) {
  // Null means either that the option is absent or that it has no object; callers treat both as
  // "no values".
  return interp::OptionGiven(option) ? static_cast<language::MATRIX*>(interp::OptionObject(option)) : nullptr;
}

}  // namespace

void ReadAxisOptions(AxisOptions& axis, int ticks_option, int default_most, int picture_option, int log_option) {
  graphics::AxisSpec& s = axis.spec;
  s.least = 3, s.most = default_most;
  // A value of any type but INTEGER is taken to be an array of tick values. An INTEGER is a count
  // and is raised to 3 when smaller, so 1 gives 3.
  if (interp::OptionGiven(ticks_option) && interp::OptionValueType(ticks_option) != language::kTypeInteger) {
    axis.ticks = RealArrayValues(static_cast<language::MATRIX*>(interp::OptionObject(ticks_option)));
  } else if (interp::OptionGiven(ticks_option)) {
    s.most = static_cast<int>(std::max<std::int64_t>(interp::OptionInteger(ticks_option), 3));
  }
  // Set after the vector has its final contents, because refilling axis.ticks later would leave
  // this pointer stale.
  s.ticks = axis.ticks.empty() ? nullptr : axis.ticks.data();
  s.tick_count = static_cast<int>(axis.ticks.size());
  if (interp::OptionText(picture_option) != nullptr) s.mask = interp::OptionText(picture_option);
  const double base = interp::OptionGiven(log_option) ? interp::OptionReal(log_option) : 0;
  // A base has to be finite and above 1; 1, 0, negative values, infinity and NaN all become 0,
  // which means no logarithm.
  s.log_base = std::isfinite(base) && base > 1 ? base : 0;
}

std::vector<std::array<double, 2>> ReadPairRows(int option, const char* word, bool column_is_row) {
  std::vector<std::array<double, 2>> rows;
  language::MATRIX* a = ArrayOption(option);
  if (a == nullptr) return rows;
  const auto* data = static_cast<const double*>(language::MATRIX::DataAtLeast(a, 0));
  const std::int64_t n = a->Rows(), m = std::max<std::int64_t>(a->Cols(), 1);
  // Has to come before the column test, which would reject a 2 x 1 array. The column {4, 9}
  // becomes the single row (4, 9).
  if (column_is_row && n == 2 && m == 1) return {{data[0], data[1]}};
  if (m != 2) runtime::ReportError(kErrForm, static_cast<long>(n), static_cast<long>(m), word, "Nx2");
  // Storage is by column, so the partner of element i lies n places further on. With 3 rows, row 1
  // takes elements 1 and 4.
  for (std::int64_t i = 0; i < n; ++i) rows.push_back({data[i], data[i + n]});
  return rows;
}

std::vector<double> OptionalRealArray(int option) {
  language::MATRIX* a = ArrayOption(option);
  return a == nullptr ? std::vector<double>{} : RealArrayValues(a);
}

}  // namespace quob::graphinstr
