// The quick views' alert and the range of a series' values.
#include "datawindows/quickviews/quick_series.h"

#include <algorithm>

#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {

void QuickAlert(const char* text) {
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

void WidenToValues(const QuickSeries& series, double& low, double& high, bool& seen) {
  for (std::int64_t k = 0; k < series.count; ++k) {
    const double v = series.values[k];
    if (!runtime::IsValidValue(v)) continue;
    low = seen ? std::min(low, v) : v;
    high = seen ? std::max(high, v) : v;
    seen = true;
  }
}

}  // namespace quob::datawindows
