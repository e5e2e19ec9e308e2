// How the OECD download reaches its user without touching a window: a blocking alert and
// posted progress calls, filled at start-up by the desktop; headless they go to the
// runtime's alert and progress hooks.
#pragma once

namespace quob::services {

//! The download's calls to its user; each may be replaced at start-up.
struct OECDDownloadHooks {
  void (*alert)(const char* text);            //!< blocks until the user has read it
  void (*progress_begin)(const char* title);  //!< opens the progress box
  void (*progress_range)(double first, double last);
  void (*progress_step)(double value);
  void (*progress_message)(const char* text);  //!< the box's message line
  void (*progress_end)();
  //! Lets pending work run; raises error 1 when the download was cancelled.
  void (*yield)();
};

//! The installed hooks (the headless ones until the desktop installs its own).
OECDDownloadHooks& GetOECDDownloadHooks();
//! Puts the headless hooks back.
void ResetOECDDownloadHooks();

}  // namespace quob::services
