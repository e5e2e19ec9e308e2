// Checks for a newer version: at once on request, and from a thread at the interval.
#include "services/updatecheck/appcast_checker.h"

#include <chrono>

#include "framework/ui_request.h"
#include "runtime/application_hooks.h"
#include "runtime/thread_manager.h"
#include "runtime/units/web_address.h"
#include "runtime/units/web_page.h"
#include "services/updatecheck/appcast.h"

namespace quob::services::updatecheck {

AppcastChecker::~AppcastChecker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AppcastChecker::SetAppcastURL(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

bool AppcastChecker::CheckOnce(bool quiet) {
  std::string url;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    url = url_;
  }
  // Only an HTTPS appcast (or one on this machine) is asked.
  if (url.empty() || !runtime::IsAllowedEndpoint(url)) return false;
  AppcastRelease newest;
  {
    runtime::WebPage page;
    page.RestrictToHttps(url.rfind("https://", 0) == 0);
    if (!page.Get(url.c_str(), quiet)) return false;
    const std::string_view text(reinterpret_cast<const char*>(page.Data()), static_cast<std::size_t>(page.data_length));
    if (!NewestRelease(text, newest) || newest.version.empty()) return false;
  }
  if (CompareVersions(newest.version, kProgramVersion) <= 0) return false;
  if (callback_ != nullptr) {
    callback_();
  } else {
    // The checker's own note, shown by the user-interface thread with the release notes.
    framework::SendUiRequest(framework::UiRequest{[newest] {
      runtime::AlertBox(("Version " + newest.version + " is available.").c_str());
      if (!newest.notes.empty() && runtime::IsAllowedEndpoint(newest.notes)) runtime::OpenInBrowser(newest.notes.c_str());
    }, framework::UiRequestMode::kPosted});
  }
  return true;
}

void AppcastChecker::Init() {
  if (thread_.joinable() || !automatic_) return;
  thread_ = std::thread([this] { Loop(); });
}

void AppcastChecker::CheckWithUi() { CheckOnce(false); }

void AppcastChecker::Loop() {
  // A context of its own, so that the transfer's yields never dispatch the windows' messages.
  runtime::EThreadManager::CallingThread();
  for (;;) {
    try {
      CheckOnce(true);
    } catch (int) {
      // A stop request or a failed buffer ends this check only.
    }
    std::unique_lock<std::mutex> lock(mutex_);
    const auto wait = std::chrono::seconds(interval_.load());
    if (wake_.wait_for(lock, wait, [this] { return stop_; })) return;
  }
}

}  // namespace quob::services::updatecheck
