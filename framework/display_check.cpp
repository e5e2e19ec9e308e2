// The display test made before any window-system code starts.
#include "framework/display_check.h"

#include <cstdlib>
#include <cstring>

namespace quob::framework {

namespace {
// Decides from three environment values whether windows can be opened, counting an empty value as
// unset; a named platform takes precedence over the display variables.
bool Named(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

bool DisplayAvailable(const char* platform, const char* display, const char* wayland_display) {
  if (Named(platform)) {
    // Only the prefix is compared, so "wayland-egl" also requires a named Wayland display.
    if (std::strncmp(platform, "xcb", 3) == 0) return Named(display);
    if (std::strncmp(platform, "wayland", 7) == 0) return Named(wayland_display);
    return true;
  }
  return Named(display) || Named(wayland_display);
}

bool DisplayAvailable() {
  return DisplayAvailable(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace quob::framework
