// The dBase table reader: field names form row 0 and each record one further row.
#pragma once
#include <vector>

#include "datafiles/spreadsheets/whole_file.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {

class DataDBF : public ETableRead {
 public:
  const char* Keyword() const override { return "DBF"; }
  const char* DisplayName() const override { return "dBase database"; }
  bool CanAcrossPage() const override { return false; }
  bool CanLimitBlock() const override { return false; }
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  int ClassifyToken() override;
  //! The next field's text (a name on the name row); false past the last field.
  bool ReadToken() override;
  void NextRecord() override;

  //! A field descriptor as read.
  struct Field {
    char name[12] = {};
    std::int64_t width = 0;
    std::int64_t decimals = 0;
    std::int32_t kind = 0;    //!< 2 number, 6 date, 7 characters, 11 passed over
    std::size_t offset = 0;   //!< of the field's text within the record, after the flag byte
  };

  struct CONTENT {
    ByteImage file;
    std::int64_t record = -1;  //!< -1: the row of field names
    std::int64_t field = 0;
    std::int64_t records = 0;
    std::size_t header_length = 0;
    std::size_t record_length = 0;
    std::vector<Field> fields;
    std::int32_t kind = 0;     //!< of the field just read
  };

 private:
  CONTENT content_;
};

}  // namespace quob::datafiles
