// A list of full file paths, filled from a folder tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/selection/item_list.h"

namespace quob::framework::choosers {

//! Each item's key is the offset of its path in the list's character buffer.
class FileList : public selection::EList {
 public:
  //! Adds the files of a folder ("/" separates), its sub-folders too when recurse is set;
  //! hidden folders (a name starting with ".") are not searched.
  void AddFolder(const std::string& folder, bool recurse);
  //! Whether a found file is added (every file by default).
  virtual bool AcceptFile(const std::string&) { return true; }
  std::string_view PathAt(std::int64_t index) const;

 private:
  void AddPath(const std::string& path);
  std::vector<char> text_;
};

//! With a pattern, starts a search of its folder; without (null), takes the next entry.
//! The name (without folder) of an entry matching the pattern's file part; 2 a folder, 1 a
//! file, 0 when no further entry matches. One search at a time.
int FindMatchingFile(const char* pattern, std::string& name);

}  // namespace quob::framework::choosers
