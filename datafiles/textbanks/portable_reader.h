// The reader of the portable text form of a series database (format code 102).
#pragma once
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "datafiles/text_data_source.h"

namespace quob::datafiles {

//! Reads the series blocks of a portable file one at a time: each block's header gives the
//! name, calendar and comments; its data lines, each led by a date label, the values.
class DataPortable : public ESeriesRead {
 public:
  const char* Keyword() const override { return "PORTABLE"; }
  const char* DisplayName() const override { return "Portable Time Series Format"; }
  bool Open() override;
  //! The next block's name into the shared text; its header and values are read (error
  //! 1844 for a frequency word that is not known).
  bool NextSeries() override;
  bool GetSeriesInfo(SeriesInfo& info) override;
  bool ReadNextValue() override;

  //! Sets the calendar from a frequency word; false when the word is not known. A letter
  //! form "7" asks that the next word be passed over as well.
  static bool ParseFrequency(const char* word, runtime::ECalendar& calendar, bool& skip_word);

 private:
  //! The next line into line_ (a line put back first); false at the end of input.
  bool NextLine();
  //! Reads the header after the name line and every value of the block.
  void ReadBlock(const char* range_line);

  TextDataUnitSource source_;
  std::string line_;
  bool line_pending_ = false;
  SeriesInfo info_;
  std::vector<double> values_;
  std::size_t next_ = 0;
  std::int64_t announced_ = 0;  //!< the number of values the range line gives (0: not known)
};

}  // namespace quob::datafiles
