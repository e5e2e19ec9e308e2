// The process's printing settings.
#include "framework/printing/print_settings.h"

namespace quob::framework::printing {

PrintSettings& SharedPrintSettings() {
  static PrintSettings settings;
  return settings;
}

}  // namespace quob::framework::printing
