// The reader of format code 103: series of a FAME database through its client library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "services/fame_name_map.h"

namespace quob::services {

//! FAME series by name (through the name map of unit FAME) or every series of the database.
class DataFAME : public datafiles::ESeriesRead {
 public:
  DataFAME() = default;
  ~DataFAME() override;

  const char* Keyword() const override { return "FAME"; }
  const char* DisplayName() const override { return "FAME database"; }
  //! Opens a server connection from "service|host|user|password" (missing parts empty).
  void SetConnection(const char* text);
  bool Open() override;
  bool NextSeries() override;
  bool GetSeriesInfo(datafiles::SeriesInfo& info) override;
  bool BeginSeriesData() override;
  bool ReadNextValue() override;
  int ValueKind() override { return 2; }
  void Close() override;
  //! Makes the named series the current one, as a scan would (a browser fetching the values
  //! of a listed series: GetSeriesInfo, then BeginSeriesData).
  void SelectSeries(const char* name);
  //! The current series' full name (up to 64 characters).
  const char* SeriesName() const { return content_.name; }

  //! The open database and the series being read.
  struct CONTENT {
    int database_key = 0;
    int connection_key = -1;
    bool open = false;
    int type = 0;
    int frequency = 0;
    int range[3] = {};
    char name[65] = {};
    std::vector<unsigned char> values;  //!< as the library delivered them
    std::int64_t count = 0;
    std::int64_t read = 0;
  };

 private:
  CONTENT content_;
  FAMENameMap map_;
  std::int64_t position_ = 0;  //!< index of the next requested name
};

//! The calendar of a FAME frequency starting at FAME's first year and period.
runtime::ECalendar CalendarFromFAME(int frequency, int first_year, int first_period);

//! Whether a value of the object type (1 numeric, 3 boolean, 5 precision) is FAME's missing
//! value; the value as a double into *value otherwise.
bool ReadFAMEValue(int type, const unsigned char* element, double* value);

//! The factory's maker for the FAME code (103).
datafiles::EBaseRead* MakeFAMEReader(int code);

}  // namespace quob::services
