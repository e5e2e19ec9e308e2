// Reading an appcast with TinyXML and comparing versions.
#include "services/updatecheck/appcast.h"

#include <cctype>
#include <cstring>

#include <tinyxml.h>

namespace quob::services::updatecheck {

namespace {

// "version" or "prefix:version".
bool IsVersionName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return std::strcmp(colon != nullptr ? colon + 1 : name, "version") == 0;
}

std::string ItemVersion(const TiXmlElement& item) {
  for (const TiXmlElement* child = item.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    if (IsVersionName(child->Value()) && child->GetText() != nullptr) return child->GetText();
    if (std::strcmp(child->Value(), "enclosure") == 0) {
      for (const TiXmlAttribute* a = child->FirstAttribute(); a != nullptr; a = a->Next())
        if (IsVersionName(a->Name())) return a->Value();
    }
  }
  return {};
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    while (i < a.size() && !std::isdigit(static_cast<unsigned char>(a[i]))) ++i;
    while (j < b.size() && !std::isdigit(static_cast<unsigned char>(b[j]))) ++j;
    long x = 0, y = 0;
    while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])) && x < 100000000) x = x * 10 + (a[i++] - '0');
    while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j])) && y < 100000000) y = y * 10 + (b[j++] - '0');
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool NewestRelease(std::string_view text, AppcastRelease& newest) {
  newest = AppcastRelease{};
  TiXmlDocument document;
  document.Parse(std::string(text).c_str());
  if (document.Error()) return false;
  const TiXmlElement* rss = document.FirstChildElement("rss");
  const TiXmlElement* channel = rss != nullptr ? rss->FirstChildElement("channel") : nullptr;
  if (channel == nullptr) return false;
  for (const TiXmlElement* item = channel->FirstChildElement("item"); item != nullptr;
       item = item->NextSiblingElement("item")) {
    const std::string version = ItemVersion(*item);
    if (version.empty() || (!newest.version.empty() && CompareVersions(version, newest.version) <= 0)) continue;
    newest.version = version;
    const TiXmlElement* link = item->FirstChildElement("link");
    newest.notes = link != nullptr && link->GetText() != nullptr ? link->GetText() : "";
  }
  return true;
}

}  // namespace quob::services::updatecheck
