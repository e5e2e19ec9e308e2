// Service addresses: escaping, the endpoint rule and the key mask.
#include "runtime/units/web_address.h"

#include <cctype>
#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"

namespace quob::runtime {

namespace {

// Builds and checks service addresses and hides keys when an address is shown. ServiceEndpoint
// trims the configured base, tests it with IsAllowedEndpoint and passes it through MaskSecrets
// before it enters an error message. EscapeUrlPart encodes text for an address and also gives the
// masking the escaped form of the key to look for.
inline constexpr int kErrorInsecureEndpoint = 4840;
inline constexpr int kErrorNoEndpoint = 4841;
inline constexpr const char* kMask = "********";

// The prefix must be in lower case, since only the text is converted.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The host of an address after its scheme: the authority up to '/', '?' or '#', past any
// user part, without the port.
std::string HostOf(std::string_view rest) {
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A bracketed IPv6 host contains colons itself, so it is cut after ']' and not at the first ':'.
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    return std::string(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
  }
  std::string host(authority.substr(0, authority.find(':')));
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t i = 0;
  // The "<=" lets a trailing dot produce an empty last part, which is then rejected.
  while (i <= host.size()) {
    std::size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    // At most three digits per part also keeps value below 1000, so it cannot overflow.
    if (end == i || end - i > 3) return false;
    int value = 0;
    for (std::size_t k = i; k < end; ++k) {
      if (!std::isdigit(static_cast<unsigned char>(host[k]))) return false;
      value = value * 10 + (host[k] - '0');
    }
    if (value > 255) return false;
    ++parts;
    i = end + 1;
  }
  // Short forms such as "127.1" have only two parts and are refused.
  return parts == 4;
}

void MaskEvery(std::string& text, std::string_view secret) {
  // An empty secret would be found at every position and the replacing would never end.
  if (secret.empty()) return;
  // The search resumes behind the inserted mask, so a secret made of asterisks is not found in it
  // again.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + std::strlen(kMask))) {
    text.replace(at, secret.size(), kMask);
  }
}

}  // namespace

std::string EscapeUrlPart(std::string_view text, UrlPart part) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char ch : text) {
    // As an unsigned value the byte suits isalnum and gives table indexes from 0 to 15; a blank,
    // 0x20, becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (c == '@' && part == UrlPart::kPathSegment)) {
      escaped += ch;
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

bool IsAllowedEndpoint(std::string_view address) {
  // HTTPS needs a host that is not empty; plain HTTP passes only for a loopback host.
  if (StartsNoCase(address, "https://")) return !HostOf(address.substr(8)).empty();
  if (StartsNoCase(address, "http://")) return IsLoopbackHost(HostOf(address.substr(7)));
  return false;
}

std::string ServiceEndpoint(const char* value, const char* setting) {
  std::string base = value != nullptr ? value : "";
  while (!base.empty() && (base.back() == '/' || base.back() == ' ')) base.pop_back();
  if (base.empty()) ReportError(kErrorNoEndpoint, setting);
  if (!IsAllowedEndpoint(base)) ReportError(kErrorInsecureEndpoint, MaskSecrets(base).c_str());
  return base;
}

std::string MaskSecrets(std::string_view text) {
  std::string masked(text);
  for (std::size_t at = masked.find("api_key="); at != std::string::npos; at = masked.find("api_key=", at + 1)) {
    const std::size_t start = at + 8;
    // The value ends at the next field, fragment, blank or line end, or else with the text.
    std::size_t end = masked.find_first_of("&# \n", start);
    if (end == std::string::npos) end = masked.size();
    masked.replace(start, end - start, kMask);
  }
  MaskEvery(masked, Settings().fred);
  // A key with characters that need escaping appears in an address in another form, which the raw
  // search above does not find.
  if (const char* key = Settings().fred; key[0] != '\0') MaskEvery(masked, EscapeUrlPart(key, UrlPart::kQueryValue));
  return masked;
}

}  // namespace quob::runtime
