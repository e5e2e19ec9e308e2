// Whether the desktop can open its windows: a display to reach, or a platform without one.
#pragma once

namespace quob::framework {

//! The text shown when the frame cannot be made.
inline constexpr const char* kCreateWindowFailed = "Create Window Failed";

//! From the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null when unset): a
//! platform other than xcb and wayland needs no display; otherwise the display must be named.
bool DisplayAvailable(const char* platform, const char* display, const char* wayland_display);
//! The same from the environment.
bool DisplayAvailable();

}  // namespace quob::framework
