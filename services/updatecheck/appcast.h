// The appcast: an RSS feed with one item per release, each carrying its version.
#pragma once
#include <string>
#include <string_view>

namespace quob::services::updatecheck {

//! The newest release of an appcast.
struct AppcastRelease {
  std::string version;  //!< empty when the feed names none
  std::string notes;    //!< the item's link (release notes), may be empty
};

//! The release of the highest version among the items of "rss"/"channel"; an item's
//! version is the text of its child element "version" (any namespace prefix) or the
//! "version" attribute (any prefix) of its "enclosure". False when the text is not such a feed.
bool NewestRelease(std::string_view text, AppcastRelease& newest);

//! Compares dotted versions number by number ("11.20" > "11.10", "11.1" == "11.1.0"):
//! negative, 0 or positive.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace quob::services::updatecheck
