// Default device operations and the web-address test.
#include "runtime/units/unit_device.h"

#include <cctype>
#include <string_view>

namespace quob::runtime {

namespace {
// Decides whether a request fits a device's present mode and whether a name is a web address. The
// prefixes must be in upper case, since only the name's characters are converted before comparing.
constexpr std::string_view kUrlPrefixes[] = {"HTTP://", "HTTPS://", "FTP://", "SFTP://", "FILE://"};

bool StartsWithNoCase(const char* text, std::string_view prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] == '\0') return false;
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

int UNITDEVICE::CheckMode(int requested) const {
  int d = ModeDifference(requested, mode_);
  if (d == 0) return 0;
  // With the device writing text (0x1), request 0x0 fits, but 0x2 conflicts because of its create
  // bit.
  return WriteServesRead(d, mode_, requested) ? 0 : 1;
}

bool IsURL(const char* name) {
  if (name == nullptr) return false;
  for (std::string_view prefix : kUrlPrefixes)
    if (StartsWithNoCase(name, prefix)) return true;
  return false;
}

}  // namespace quob::runtime
