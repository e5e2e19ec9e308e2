// The list of names the series name dialog keeps for the series of an import.
#pragma once
#include <string>
#include <vector>

namespace quob::datawindows {

//! Names numbered from 1 in the order of the series read.
class ImportNameHandler {
 public:
  virtual ~ImportNameHandler() = default;
  //! Whether the target takes the name (every name, unless a target says otherwise).
  virtual bool CheckName(const std::string&) { return true; }
  //! The list from series number on replaced by the names of the text (split at tabs, line
  //! ends, blanks and commas; empty pieces skipped; 255 characters a name).
  void TakeList(const std::string& text, int number);
  //! Entry number (1-based), or "" when the list is shorter.
  std::string NameFor(int number) const;
  const std::vector<std::string>& Names() const { return names_; }
  bool ok_for_all = false;
  std::string error_text;

 private:
  std::vector<std::string> names_;
};

}  // namespace quob::datawindows
