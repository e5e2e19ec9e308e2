// Reply lines, attribute values and request addresses of the FRED browsers.
#include "services/browsers/fred_reply_lines.h"

#include <cstring>
#include <vector>

#include "framework/xml_attribute.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/web_address.h"
#include "runtime/units/web_page.h"

namespace quob::services::browsers {

namespace {
// Rebuilds whole lines from the pieces a web page hands out, picks single attributes from a line
// by text search, and builds request addresses from the settings. No XML is parsed, so the
// attributes of an element are found together only when they stand on one line.
inline constexpr int kLinePiece = 4095;
}

bool ReadReplyLine(runtime::WebPage& page, std::string& line) {
  line.clear();
  char piece[kLinePiece + 1];
  while (page.ReadLine(piece, kLinePiece) != nullptr) {
    line += piece;
    // Without a line feed the piece is part of a longer line or the last one, so reading goes on.
    if (!line.empty() && line.back() == '\n') return true;
  }
  return !line.empty();
}

std::string LineAttribute(const std::string& line, const char* name, std::size_t n) {
  // The leading space keeps "id" from matching inside "parent_id": parent_id="0" id="10" gives 10.
  const std::string pattern = std::string(" ") + name + "=";
  const char* at = runtime::FindSubstring(line.c_str(), pattern.c_str(), true);
  if (at == nullptr) return {};
  std::vector<char> value(n + 1, '\0');
  framework::CopyXmlAttribute(value.data(), at + pattern.size(), n + 1);
  return std::string(value.data());
}

std::string FREDAddress(const std::string& path, const char* query_key, const std::string& value) {
  using runtime::EscapeUrlPart;
  using runtime::UrlPart;
  std::string address = runtime::ServiceEndpoint(runtime::Settings().fred_service, "FREDSERVICE") + path + "?";
  if (query_key != nullptr) address += std::string(query_key) + "=" + EscapeUrlPart(value, UrlPart::kQueryValue) + "&";
  return address + "api_key=" + EscapeUrlPart(runtime::Settings().fred, UrlPart::kQueryValue);
}

}  // namespace quob::services::browsers
