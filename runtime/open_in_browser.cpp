// Opening an address in the user's browser: xdg-open started directly, never through a shell,
// and only for web addresses and the program's own help pages.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/child_process.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/units/web_page.h"

namespace quob::runtime {

namespace {

inline constexpr int kWarningNotOpened = 1857;

bool StartsNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  }
  return true;
}

// A file:// address whose page lies (after resolving links and "..") in the help folder.
bool IsHelpPage(const char* address) {
  namespace fs = std::filesystem;
  const char* folder = ProgramDirectory();
  if (folder[0] == '\0') return false;
  std::string path(address + 7);
  if (path.empty() || path[0] != '/') return false;  // only "file:///..." on this machine
  path = path.substr(0, path.find_first_of("?#"));
  std::error_code ec;
  const fs::path help = fs::weakly_canonical(fs::path(folder) / "help", ec);
  if (ec) return false;
  const fs::path page = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  auto [end, unused] = std::mismatch(help.begin(), help.end(), page.begin(), page.end());
  return end == help.end() && page != help;
}

// Web addresses and help pages, without quotes, blanks or control characters.
bool MayOpen(const char* address) {
  if (address == nullptr) return false;
  for (const char* p = address; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < ' ' || c == '"' || c == 127) return false;
  }
  if (StartsNoCase(address, "https://") || StartsNoCase(address, "http://")) return address[std::strcspn(address, ":") + 3] != '\0';
  return StartsNoCase(address, "file://") && IsHelpPage(address);
}

}  // namespace

bool OpenInBrowser(const char* address) {
  if (MayOpen(address) && platform::StartOrphan("xdg-open", address)) return true;
  ReportWarning(kWarningNotOpened, address != nullptr ? address : "");
  return false;
}

}  // namespace quob::runtime
