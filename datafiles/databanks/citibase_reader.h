// The series-database reader of a folder of file groups: a directory file of the last
// name of each group, and per group a key file, an index file and a data file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_read.h"

namespace quob::datafiles {

class DataCitibase : public ESeriesRead {
 public:
  const char* Keyword() const override { return "CITIBASE"; }
  const char* DisplayName() const override { return "Citibase/DRI/McGraw Hill"; }
  //! The folder of the database (the CITIBASE setting when not set; "." when that is empty).
  void SetFolder(const char* folder) { folder_ = folder != nullptr ? folder : ""; }
  bool Open() override;
  bool NextSeries() override;
  bool GetSeriesInfo(SeriesInfo& info) override;
  bool ReadNextValue() override;

  //! A name of the key file and its record number in the index file.
  struct Key {
    char name[15] = {};
    std::uint16_t record = 0;
  };

  struct CONTENT {
    std::string folder;
    std::vector<std::string> directory;  //!< the last name of each group
    std::int64_t group = 0;              //!< whose files are loaded (0: none)
    std::vector<Key> keys;
    std::vector<std::uint8_t> index, data;
    std::uint16_t record = 0;            //!< of the current series (0: not in its group)
    std::size_t next_value = 0;          //!< file offset of the next value in the data file
    std::size_t values_left = 0;
    char name[17] = {};
  };

 private:
  bool LoadGroup(std::int64_t group);

  std::string folder_;
  bool folder_set_ = false;
  CONTENT content_;
};

}  // namespace quob::datafiles
