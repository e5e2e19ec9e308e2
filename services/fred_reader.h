// The reader of format code 108: series fetched by their ids from the FRED web service.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/base_read.h"

namespace quob::runtime {
class WebPage;
}

namespace quob::services {

//! FRED series by their ids: a header request then an observations request per series.
class DataFRED : public datafiles::ESeriesRead {
 public:
  DataFRED();
  ~DataFRED() override;

  const char* Keyword() const override { return "FRED"; }
  const char* DisplayName() const override { return "FRED on-line database"; }
  bool Open() override;  //!< checks the FREDSERVICE address (error 4840 or 4841)
  bool NextSeries() override;
  bool GetSeriesInfo(datafiles::SeriesInfo& info) override;
  bool BeginSeriesData() override;
  bool ReadNextValue() override;
  int ValueKind() override { return 2; }

  //! The page, the observations of the current series and the next one to hand out.
  struct CONTENT {
    std::unique_ptr<runtime::WebPage> page;
    std::vector<double> values;
    std::size_t cursor = 0;
  };

 private:
  //! The address of a request of the service: base, path and the escaped id and key.
  std::string RequestAddress(const char* path, const char* id) const;
  //! The next line of the reply whole (any length); false at the end.
  bool ReadWholeLine(std::string& line);

  CONTENT content_;
  std::string base_;
  std::int64_t position_ = 0;  //!< index of the next requested name
  char requested_[256] = {};
};

//! The factory's maker for the FRED code (108).
datafiles::EBaseRead* MakeFREDReader(int code);

//! The calendar of a FRED frequency code (class and frequency); false for a code outside
//! the table.
bool FREDCalendarOf(const char* code, runtime::ECalendar& calendar);

}  // namespace quob::services
