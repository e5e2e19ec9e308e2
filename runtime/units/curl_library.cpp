// Loads the transfer library by its versioned file name and takes its entry points.
#include "runtime/units/curl_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace quob::runtime {

namespace {

constexpr const char* kCurlFileName = "libcurl.so.4";

template <typename F>
bool Take(void* library, const char* name, F*& entry) {
  entry = reinterpret_cast<F*>(platform::SharedLibrarySymbol(library, name));
  return entry != nullptr;
}

const CurlLibrary* g_stand_in = nullptr;

}  // namespace

void SetCurlLibraryForTesting(const CurlLibrary* stand_in) { g_stand_in = stand_in; }

const CurlLibrary* LoadCurlLibrary(std::string* reason) {
  if (g_stand_in != nullptr) return g_stand_in;
  static std::once_flag once;
  static CurlLibrary api{};
  static bool loaded = false;
  static std::string failure;
  std::call_once(once, [] {
    void* library = platform::OpenSharedLibrary(kCurlFileName, &failure);
    if (library == nullptr) return;
    // The chain stops at the first name not found and leaves loaded false, so a partly filled
    // table is not handed out.
    loaded = Take(library, "curl_global_init", api.global_init) &&
             Take(library, "curl_global_cleanup", api.global_cleanup) &&
             Take(library, "curl_easy_init", api.easy_init) && Take(library, "curl_easy_cleanup", api.easy_cleanup) &&
             Take(library, "curl_easy_perform", api.easy_perform) &&
             Take(library, "curl_easy_setopt", api.easy_setopt) &&
             Take(library, "curl_slist_append", api.slist_append) &&
             Take(library, "curl_slist_free_all", api.slist_free_all);
    if (!loaded) failure = std::string(kCurlFileName) + " lacks an entry point this program needs";
  });
  if (!loaded && reason != nullptr) *reason = failure;
  return loaded ? &api : nullptr;
}

}  // namespace quob::runtime
