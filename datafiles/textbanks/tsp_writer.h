// The writer of databank files: one text file per series, named after it, in the PATH folder.
#pragma once
#include <cstdio>

#include "datafiles/base_copy.h"
#include "runtime/file_replacement.h"

namespace quob::datafiles {

//! Writes each series into "NAME.DB" in the folder of the PATH setting; the output unit is
//! not written to.
class CopyTSP : public ESeriesCopy {
 public:
  CopyTSP() = default;
  ~CopyTSP() override;
  CopyTSP(const CopyTSP&) = delete;
  CopyTSP& operator=(const CopyTSP&) = delete;

  void BeginFile(ECopySource&) override {}
  //! Creates the series' file (error 1803 with its name when it cannot be created) and
  //! writes the comment, frequency and range lines.
  void BeginSeries(const CopyInfo& info, const SeriesInfo& comments) override;
  //! One value a line; a missing value as " 1.e+39".
  void WriteValue(const CopyInfo& info) override;
  //! Puts the series' file in place (error 1855 when a write failed: an earlier file of that
  //! name then stays as it was).
  void EndSeries(const CopyInfo& info) override;
  void EndFile() override {}

 private:
  void Put(const char* text);
  void CloseFile(bool report);

  runtime::FileReplacement file_;  //!< the series' file, replacing an earlier one once whole
  char path_[256] = {};
};

}  // namespace quob::datafiles
