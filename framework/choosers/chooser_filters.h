// The filters a chooser offers for a list of file-type codes.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace quob::framework::choosers {

struct ChooserFilter {
  int code = 0;
  std::string name;                   //!< "Text Files(*.txt)"
  std::vector<std::string> patterns;  //!< each in lower and upper case; "*.*" becomes "*"
  std::string default_extension;      //!< of the type, without dot; empty when it has none
};

struct ChooserFilters {
  std::vector<ChooserFilter> filters;
  int selected = 0;               //!< 0-based index of the filter shown first
  std::string default_extension;  //!< of the first filter's type, without dot
};

//! Filters of the codes (ended by a value below 1), or of the selected type alone when the
//! list is empty; codes not in the table are skipped.
ChooserFilters BuildFilters(std::span<const int> types, int selected_type);

}  // namespace quob::framework::choosers
