// The writer of the portable text form of a series database (format code 102).
#pragma once
#include <cstdint>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! One block per series: name, range, comments, a rule of "=" and the values, each line led
//! by the label of its first entry.
class CopyPortable : public ESeriesCopy {
 public:
  void BeginFile(ECopySource&) override {}
  //! The two empty lines, name, range, comment lines, an empty line and the "=" rule.
  void BeginSeries(const CopyInfo& info, const SeriesInfo& comments) override;
  //! The value, with " %15.8lf" (4 a line) or " %12.5lf" (5 a line); "NA" centred.
  void WriteValue(const CopyInfo& info) override;
  //! Ends the last data line.
  void EndSeries(const CopyInfo& info) override;
  void EndFile() override {}

 private:
  std::int64_t count_ = 0;     //!< values written of the current series
  std::int64_t gap_ = 0;       //!< empty places before the first value
  std::int64_t per_line_ = 5;  //!< values a line
};

}  // namespace quob::datafiles
