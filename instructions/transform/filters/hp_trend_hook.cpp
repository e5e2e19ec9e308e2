// Storage of the installed Hodrick-Prescott trend function.
#include "instructions/transform/filters/hp_trend_hook.h"

namespace quob::transform {

HpTrendFunction& InstalledHpTrend() {
  static HpTrendFunction function = nullptr;
  return function;
}

}  // namespace quob::transform
