// The DIF reader: a header of topic items, then tuples of typed data items, read through
// the delimited-text source.
#pragma once
#include "datafiles/table_reader.h"
#include "datafiles/text_data_source.h"

namespace quob::datafiles {

class DataDIF : public ETableRead {
 public:
  DataDIF();
  const char* Keyword() const override { return "DIF"; }
  const char* DisplayName() const override { return "DIF (Data Interchange Format)"; }
  bool CanSingleSeriesLines() const override { return true; }
  void SetUnit(runtime::UNIT* unit) override;
  bool Open() override;
  int NextCell(std::int64_t& row, std::int64_t& column) override;
  //! One data item's text into the shared text; false at the end of the data.
  bool ReadToken() override;
  void NextRecord() override;

  //! The fields of one line (at most two are kept).
  struct Line {
    int fields = 0;
    char first[256] = {};
    char second[256] = {};
  };

  struct CONTENT {
    TextDataUnitSource source;
    std::int64_t row = -1;
    std::int64_t column = 0;
  };

 private:
  //! The next line's fields; false at the end of the input.
  bool ReadLine(Line& line);
  //! A header item (topic, number, string); false at the end of the input.
  bool ReadItem(Line& topic, long& number);
  //! Closes the unit and raises the error; false.
  bool Refuse(int number, const char* expected, const char* found);

  CONTENT content_;
};

}  // namespace quob::datafiles
