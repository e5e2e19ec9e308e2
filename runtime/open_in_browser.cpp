// Opening an address in the user's browser: xdg-open started directly, never through a shell.
#include "runtime/units/web_page.h"

#include <cerrno>
#include <cstring>

#include "platform/child_process.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/web_page.h"

namespace quob::runtime {

bool OpenInBrowser(const char* address) {
  // A quote would have broken the quoted address handed to the opener; a leading '-'
  // would read as one of its options.
  bool usable = address != nullptr && address[0] != '\0' && address[0] != '-' &&
                std::strchr(address, '"') == nullptr;
  if (usable && platform::StartOrphan("xdg-open", address)) return true;
  ReportWarning(1857, address != nullptr ? address : "");
  return false;
}

}  // namespace quob::runtime
