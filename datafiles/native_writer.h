// The writer of the native data file (format code 101).
#pragma once
#include <cstdio>

#include "datafiles/base_copy.h"
#include "datafiles/native_file.h"

namespace quob::datafiles {

//! Writes series one after another into a new native data file on the writer's UNIT.
class CopyQUOB : public ESeriesCopy {
 public:
  CopyQUOB();
  ~CopyQUOB() override;

  //! A new empty file on the output UNIT (not owned).
  void BeginFile(ECopySource& source) override;
  //! Appends a series: name, calendar started at the first entry written, comments.
  void BeginSeries(const CopyInfo& info, const SeriesInfo& comments) override;
  //! Appends the record's value.
  void WriteValue(const CopyInfo& info) override;
  //! Finishes the data chain and writes the directory record.
  void EndSeries(const CopyInfo& info) override;
  //! Writes the pending entry and the header.
  void EndFile() override;

  //! The core (tests and callers that inspect what was written).
  QUOBCore& Core();

 private:
  struct CONTENT;
  CONTENT* content_;
};

}  // namespace quob::datafiles
