// Attribute values of the service's one-line XML elements.
#include "services/xml_attribute.h"

#include <cstring>
#include <string>

#include "runtime/text/string_utils.h"

namespace quob::services {

// Finds quoted attribute values by plain text search, without parsing the XML. XmlAttribute
// locates the name and hands the rest of the line to CopyXmlAttribute, which stops at the matching
// quote, the end of the text or n characters.
void CopyXmlAttribute(char* destination, const char* source, std::size_t n) {
  destination[0] = '\0';
  const char* equals = source != nullptr ? std::strchr(source, '=') : nullptr;
  if (equals == nullptr || (equals[1] != '"' && equals[1] != '\'')) return;
  const char quote = equals[1];
  const char* value = equals + 2;
  std::size_t k = 0;
  while (value[k] != '\0' && value[k] != quote && k < n) {
    destination[k] = value[k];
    ++k;
  }
  destination[k] = '\0';
}

std::string XmlAttribute(const std::string& line, const char* name) {
  // The leading blank keeps "id" from matching inside "grid=".
  const std::string pattern = std::string(" ") + name + "=";
  const char* at = runtime::FindSubstring(line.c_str(), pattern.c_str(), true);
  if (at == nullptr) return {};
  std::string value(line.size() + 1, '\0');
  CopyXmlAttribute(value.data(), at, line.size());
  // Drops the unused zeros of the line-sized buffer.
  value.resize(std::strlen(value.c_str()));
  return value;
}

}  // namespace quob::services
