// The application's update manager: whether and where the program looks for newer
// versions, and the update checker it drives (installed at start-up).
#pragma once
#include <string>

namespace quob::framework {

//! The checker behind the update manager: fetches the appcast, compares versions and
//! reports a newer one; nothing is downloaded or installed.
class UpdateChecker {
 public:
  virtual ~UpdateChecker() = default;
  virtual void SetAppcastURL(const std::string& url) = 0;
  //! Called (on the checker's thread) when a newer version was found; none: the checker's
  //! own note.
  virtual void SetFoundUpdateCallback(void (*callback)()) = 0;
  virtual void SetAutomaticChecks(bool on) = 0;
  virtual void SetCheckInterval(int seconds) = 0;
  virtual void Init() = 0;          //!< starts the automatic checks
  virtual void CheckWithUi() = 0;   //!< checks at once and tells what it found
};

//! The installed checker (null: none, and no update manager starts).
void SetUpdateChecker(UpdateChecker* checker);
UpdateChecker* InstalledUpdateChecker();

inline constexpr int kUpdateCheckInterval = 1209600;  //!< 14 days after a found update

class EUpdateManager {
 public:
  virtual ~EUpdateManager() = default;
  virtual bool UpdateChecksEnabled() const { return false; }
  virtual bool UserInstallsUpdates() const { return false; }
  virtual const char* AppcastURL() const { return nullptr; }  //!< none

  //! At an interactive start only: hands over the appcast address; when checks are enabled
  //! installs the found-update note (unless the user installs updates) and starts the
  //! automatic checks. True when the checker was started.
  bool Start();
  void SetAppcastURL();
  //! "Check for &Updates...": a check at once.
  bool CheckForUpdates();
  //! The note on a found update, then the 14-day interval.
  static void FoundUpdateCallback();

  int started = 0;
};

}  // namespace quob::framework
