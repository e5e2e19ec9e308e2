// Building the news window's text from the feed.
#include "services/news/news_feed.h"

#include <cstdio>

#include "runtime/settings/settings_table.h"
#include "runtime/units/web_address.h"
#include "services/news/tixml_url_document.h"

namespace quob::services::news {
namespace {

// The text of a child element: its first child when that is a text node, else empty.
std::string ElementText(const TiXmlNode& item, const char* name) {
  // TinyXML matches the name against a node's value, and a comment's value is its text. The
  // element test therefore gives an empty result when a comment reading "lead" comes before the
  // real element.
  const TiXmlNode* element = item.FirstChild(name);
  if (element == nullptr || element->ToElement() == nullptr) return {};
  const TiXmlNode* first = element->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return {};
  return first->Value();
}

// The run is recorded before the text is added, because its start is the model's length at that
// moment. Empty text leaves no run, so a run has a positive length.
void Append(NewsModel& model, const std::string& text, int style) {
  if (text.empty()) return;
  if (style != 0) model.runs.push_back({static_cast<std::int64_t>(model.text.size()), static_cast<std::int64_t>(text.size()), style});
  model.text += text;
}

}  // namespace

std::string GetNewsFeedURL() {
  if (runtime::Settings().maker_server[0] == '\0') return {};
  try {
    return runtime::ServiceEndpoint(runtime::Settings().maker_server, "MAKERSERVER") + kNewsFeedPath;
  } catch (int) {
    return {};  // a setting no request may go to: quietly no news
  }
}

bool BuildNewsModel(const TiXmlDocument& document, NewsModel& model) {
  // Cleared before the search, so a false result also leaves the model empty.
  model = NewsModel{};
  const TiXmlNode* news = nullptr;
  for (const TiXmlNode* node = document.FirstChild(); node != nullptr && news == nullptr; node = node->NextSibling())
    if (node->ToElement() != nullptr && node->ValueStr() == "news") news = node;
  if (news == nullptr) return false;
  // A comment among the items also takes a row: it has no children, so its fields are empty, and
  // it adds a line feed, " - " and two more line feeds.
  for (const TiXmlNode* item = news->FirstChild(); item != nullptr; item = item->NextSibling()) {
    NewsLink link;
    link.start = static_cast<std::int64_t>(model.text.size());
    Append(model, ElementText(*item, "lead"), kNewsLinkStyle);
    // One past the headline's last character, which is where its line feed goes. A missing
    // headline gives start equal to end.
    link.end = static_cast<std::int64_t>(model.text.size());
    // An address longer than 255 characters is cut to fit the array with its terminating NUL.
    std::snprintf(link.address, sizeof link.address, "%s", ElementText(*item, "url").c_str());
    model.links.push_back(link);
    model.text += '\n';
    Append(model, ElementText(*item, "date") + " - " + ElementText(*item, "details"), kNewsTextStyle);
    model.text += "\n\n";
  }
  return true;
}

bool FetchNewsFeed(const std::string& url, NewsModel& model) {
  model = NewsModel{};
  if (url.empty()) return false;
  TiXmlURLDocument document;
  try {
    if (!document.Page().Get(url.c_str(), true)) return false;
  } catch (int) {
    return false;
  }
  // The model is built from a document that parsed without error; a parse failure skips the build
  // and leaves the model cleared above.
  return document.ParseDownload() && BuildNewsModel(document, model);
}

int FindNewsLink(const std::vector<NewsLink>& links, std::int64_t position) {
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i].start <= position && position <= links[i].end) return static_cast<int>(i);
  return -1;
}

}  // namespace quob::services::news

namespace quob::services::news {

bool OpenNewsLinkAt(const std::vector<NewsLink>& links, std::int64_t position) {
  // True tells that a row was hit, even if the browser call then refuses the address.
  const int row = FindNewsLink(links, position);
  if (row < 0) return false;
  runtime::OpenInBrowser(links[static_cast<std::size_t>(row)].address);  // its outcome is not reported
  return true;
}

}  // namespace quob::services::news
