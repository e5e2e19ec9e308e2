// The quick views' alert.
#include "datawindows/quickviews/quick_series.h"

#include "runtime/application_hooks.h"

namespace quob::datawindows {

void QuickAlert(const char* text) {
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

}  // namespace quob::datawindows
