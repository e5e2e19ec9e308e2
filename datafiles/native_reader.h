// The reader of the native data file (format code 101).
#pragma once
#include "datafiles/base_read.h"

namespace quob::datafiles {

//! Delivers the series of a native data file in the order of its directory list.
class DataQUOB : public ESeriesRead {
 public:
  DataQUOB();
  ~DataQUOB() override;

  const char* Keyword() const override { return "QUOB"; }
  const char* DisplayName() const override { return "QUOB Native Format"; }

  //! Checks the reader's UNIT (not owned) for a native file; error 1827 when it is not one.
  bool Open() override;
  //! Selects the next series of the list; its name into the shared text.
  bool NextSeries() override;
  //! The series' calendar, name and comment lines.
  bool GetSeriesInfo(SeriesInfo& info) override;
  //! The next value of the series (from its first value after each selection).
  bool ReadNextValue() override;
  //! 3 for a missing value, 2 otherwise.
  int ValueKind() override;

 private:
  struct CONTENT;
  CONTENT* content_;
};

}  // namespace quob::datafiles
