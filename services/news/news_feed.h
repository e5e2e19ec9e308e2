// The news feed: the items of the maker's feed as the news window's text, its styled runs
// and its link table.
#pragma once
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quob::services::news {

inline constexpr int kNewsTextStyle = 101;  //!< dates and details
inline constexpr int kNewsLinkStyle = 102;  //!< headlines, the clickable style
inline constexpr std::size_t kNewsAddressSize = 256;
inline constexpr const char* kNewsFeedPath = "/news/quobnews.xml";

//! One headline of the window: the positions it covers (both included) and its address.
struct NewsLink {
  std::int64_t start = 0;
  std::int64_t end = 0;
  char address[kNewsAddressSize] = {};
};

//! A piece of the text in one style (0 plain).
struct NewsRun {
  std::int64_t start = 0;
  std::int64_t length = 0;
  int style = 0;
};

//! What the news window shows.
struct NewsModel {
  std::string text;
  std::vector<NewsRun> runs;
  std::vector<NewsLink> links;
};

//! The feed's address: the setting MAKERSERVER and the feed's path; empty when the setting
//! is empty or not an address a request may go to.
std::string GetNewsFeedURL();

//! Fills the model from the first top-level "news" element: per child node the headline
//! ("lead", style 102) with its link ("url"), a line feed, "date - details" in style 101
//! and two line feeds. False when the document has no top-level "news".
bool BuildNewsModel(const TiXmlDocument& document, NewsModel& model);

//! Downloads and parses the feed quietly; false on any failure (no address, no reply, no
//! XML, no "news"), the model then empty.
bool FetchNewsFeed(const std::string& url, NewsModel& model);

//! The first row covering the position, or -1.
int FindNewsLink(const std::vector<NewsLink>& links, std::int64_t position);
//! A click at a position: the first row covering it has its address handed to the
//! browser's allow-list (warning 1857 for any other address). False when no row covers it.
bool OpenNewsLinkAt(const std::vector<NewsLink>& links, std::int64_t position);

}  // namespace quob::services::news
