// The string table of the resources: texts by number, such as the tool-bar buttons' tips.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace quob::framework {

class StringTable {
 public:
  //! The "number text" lines of a string table; '#' lines, blank lines and lines without a
  //! number are skipped; a later line of the same number replaces the earlier one.
  static StringTable Parse(std::string_view text);
  //! The text of a number, cut to at most limit bytes; empty when there is none.
  std::string Text(int number, std::size_t limit) const;
  std::size_t Count() const { return texts_.size(); }

 private:
  std::map<int, std::string> texts_;
};

}  // namespace quob::framework
