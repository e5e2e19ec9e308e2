// One procedure file: checks, the request, and the write through a temporary file.
#include "services/updater/procedure_download.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"
#include "runtime/text/formatter.h"
#include "runtime/units/web_address.h"
#include "runtime/units/web_page.h"

namespace quob::services::updater {

namespace {

// Brings one offered file from the web into the target folder, leaving the file already there
// alone until a whole new one is ready. DownloadProcedure drives the rest: the name and then the
// address are checked before the page is used, so a refused record costs no request. The reply
// held by the page then goes piece by piece to a fresh file beside the target, which is renamed at
// the end. Bad names, bad addresses and failed writes each have their own numbered alert.
inline constexpr int kWarningBadName = 5270;
inline constexpr int kWarningBadAddress = 5271;
inline constexpr int kWarningNotWritten = 5272;
inline constexpr std::size_t kWritePiece = 4096;

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
bool HostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.'; }

// Shows a numbered message with its two texts in an alert box.
void AlertNumbered(int number, const char* first, const char* second) {
  char format[runtime::kMessageTextLength + 1];
  char text[1024];
  runtime::FormatString(text, sizeof text, runtime::GetMessageText(number, format, sizeof format), first, second);
  runtime::AlertBox(text);
}

// Creates a temporary file beside the target that no other file is; null when none can be made.
std::FILE* CreateTemporary(const std::string& target, std::string& path) {
  // Mode "x" makes fopen fail on an existing file: with a.src.part0 present, a.src.part1 is tried
  // next.
  for (int n = 0; n < 100; ++n) {
    path = target + ".part" + std::to_string(n);
    if (std::FILE* file = std::fopen(path.c_str(), "wbx")) return file;
  }
  return nullptr;
}

}  // namespace

// Control characters are refused too, so "a\tb" fails, while "x..src" passes because ".." is
// refused only as the whole name.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string ProcedureAddress(std::string_view long_address, std::string_view server) {
  const std::size_t slash = long_address.find('/');
  if (slash == std::string_view::npos || slash == 0) return {};
  std::string_view host = long_address.substr(0, slash);
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return {};
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    host = host.substr(0, colon);
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return {};
  for (char c : host)
    if (!HostCharacter(c)) return {};
  for (char c : long_address.substr(slash))
    if (static_cast<unsigned char>(c) <= 32 || c == '\\' || c == 127) return {};
  // Only the server's scheme is used; its host and port are dropped.
  const std::size_t scheme_end = server.find("://");
  if (scheme_end == std::string_view::npos) return {};
  std::string address = std::string(server.substr(0, scheme_end)) + "://" + std::string(long_address);
  if (!runtime::IsAllowedEndpoint(address)) return {};
  return address;
}

bool DownloadProcedure(runtime::WebPage& page, const std::string& folder, const std::string& name,
                       const std::string& long_address, const std::string& server) {
  if (!IsPlainFileName(name)) {
    AlertNumbered(kWarningBadName, name.c_str(), "");
    return false;
  }
  const std::string address = ProcedureAddress(long_address, server);
  if (address.empty()) {
    AlertNumbered(kWarningBadAddress, name.c_str(), long_address.c_str());
    return false;
  }
  page.RestrictToHttps(address.rfind("https://", 0) == 0);
  if (!page.Get(address.c_str(), false)) return false;
  // The name must be checked before this join, since joining an absolute path would discard the
  // folder.
  const std::string target = (std::filesystem::path(folder) / name).string();
  std::string temporary;
  std::FILE* file = CreateTemporary(target, temporary);
  bool written = file != nullptr;
  if (file != nullptr) {
    const unsigned char* data = page.Data();
    for (std::int64_t at = 0; written && at < page.data_length;) {
      const std::int64_t left = page.data_length - at;
      // A reply of 10000 bytes goes out as 4096, 4096 and 1808.
      const std::size_t n = left < static_cast<std::int64_t>(kWritePiece) ? static_cast<std::size_t>(left) : kWritePiece;
      written = std::fwrite(data + at, 1, n, file) == n;
      at += static_cast<std::int64_t>(n);
    }
    // The calls stand left of && so that both run even after a failed write; buffered bytes may
    // meet a full disk only here.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
  }
  std::error_code error;
  if (written) std::filesystem::rename(temporary, target, error);
  page.data_length = 0;
  if (!written || error) {
    if (!temporary.empty()) std::filesystem::remove(temporary, error);
    AlertNumbered(kWarningNotWritten, name.c_str(), target.c_str());
    return false;
  }
  return true;
}

}  // namespace quob::services::updater
