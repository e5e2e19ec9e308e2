// The writer of format code 103: series into a FAME database through its client library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/base_copy.h"

namespace quob::services {

//! A series' place in FAME's time: frequency, first year and first period.
struct FAMEStart {
  int frequency = 232;
  int first_year = -1;
  int first_period = 1;
};

//! Every series as a FAME precision series; one of the same name is replaced.
class CopyFAME : public datafiles::ESeriesCopy {
 public:
  void BeginFile(datafiles::ECopySource& source) override;
  void BeginSeries(const datafiles::CopyInfo& info, const datafiles::SeriesInfo& comments) override;
  void WriteValue(const datafiles::CopyInfo& info) override;
  void EndSeries(const datafiles::CopyInfo& info) override;
  void EndFile() override;

  //! The object being written and the open database.
  struct CONTENT {
    bool no_data = false;
    int database_key = 0;
    bool open = false;
    std::string description;
    std::string documentation;
    char name[65] = {};
    FAMEStart start;
    int range[3] = {};
    std::vector<double> values;
  };

 private:
  CONTENT content_;
};

//! FAME's frequency and start of a series whose calendar starts at its first entry written
//! (entry number first of the original calendar).
FAMEStart FAMEFrequencyFromCalendar(const runtime::ECalendar& calendar, std::int64_t first);

//! The bits FAME's missing value is written with.
inline constexpr std::uint64_t kFAMEMissingBits = 0x47E0000200000000ULL;

//! The factory's maker for the FAME code (103).
datafiles::EBaseCopy* MakeFAMEWriter();

}  // namespace quob::services
