// The reader of format code 107: series of a Haver database through the DLX client library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_read.h"

namespace quob::services {

//! Haver series by name or every series of the database named by unit HAVER or the setting HAVER.
class DataDLX : public datafiles::ESeriesRead {
 public:
  const char* Keyword() const override { return "HAVER"; }
  const char* DisplayName() const override { return "Haver DLX Database"; }
  bool Open() override;  //!< error 1803 for a missing name or a database that does not open
  //! As Open, but a missing name or a database that does not open is an alert and false.
  bool OpenForBrowser();
  //! Makes the named series the current one (a browser fetching a listed series' values).
  void SelectSeries(const char* name);
  bool NextSeries() override;
  bool GetSeriesInfo(datafiles::SeriesInfo& info) override;
  bool BeginSeriesData() override;
  bool ReadNextValue() override;
  int ValueKind() override { return 2; }
  void Close() override;

  //! The database, the last series of the scan and the values of the current series.
  struct CONTENT {
    std::string database;
    char current[256] = {};
    char requested[256] = {};
    std::vector<double> values;
    std::size_t cursor = 0;
  };

 private:
  CONTENT content_;
  std::int64_t position_ = 0;
};

//! The database name: unit HAVER's file name, else the setting HAVER; leading blanks skipped.
std::string HaverDatabaseName();

//! The calendar of a DLX frequency code and start code; false for a code outside the table.
bool CalendarFromDLX(int frequency, std::int32_t start, runtime::ECalendar& calendar);

//! The factory's maker for the Haver code (107).
datafiles::EBaseRead* MakeHaverReader(int code);

}  // namespace quob::services
