// The map from the system's series names to FAME object names, read from a text file.
#pragma once
#include <string>
#include <vector>

namespace quob::services {

//! Lines of "name [fame-name]" (blank, tab or comma between): the first entry of a name wins.
class FAMENameMap {
 public:
  //! Empties the map and reads it from text; blank lines are skipped.
  void Read(const std::string& text);
  //! Reads the file of the I/O unit named "FAME"; false (an empty map) without one.
  bool Load();
  //! The FAME name of a system name (first 16 characters, case ignored); null when not mapped.
  const char* Find(const char* name) const;
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string name;       //!< upper case, at most 16 characters
    std::string fame_name;  //!< upper case, at most 64 characters
  };
  std::vector<Entry> entries_;
};

}  // namespace quob::services
