// The update checker of the desktop: the appcast fetched through a web page, its newest
// version compared with this program's, automatic checks on a thread of their own.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "framework/update_manager.h"

namespace quob::services::updatecheck {

inline constexpr const char* kProgramVersion = "11.10";
inline constexpr int kFirstCheckInterval = 86400;  //!< a day, until a found update sets 14

class AppcastChecker : public framework::UpdateChecker {
 public:
  AppcastChecker() = default;
  ~AppcastChecker() override;  //!< ends the automatic checks
  AppcastChecker(const AppcastChecker&) = delete;
  AppcastChecker& operator=(const AppcastChecker&) = delete;

  void SetAppcastURL(const std::string& url) override;
  void SetFoundUpdateCallback(void (*callback)()) override { callback_ = callback; }
  void SetAutomaticChecks(bool on) override { automatic_ = on; }
  void SetCheckInterval(int seconds) override { interval_ = seconds; }
  void Init() override;
  void CheckWithUi() override;

  //! One check: true when the appcast names a version newer than this program's (then
  //! the callback, or the checker's own note, has told it). Quiet: no alert on a failed request.
  bool CheckOnce(bool quiet);
  int Interval() const { return interval_; }
  bool Running() const { return thread_.joinable(); }

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string url_;
  void (*callback_)() = nullptr;
  std::atomic<bool> automatic_{false};
  std::atomic<int> interval_{kFirstCheckInterval};
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace quob::services::updatecheck
