// The warnings of one pass over a database's series, gathered into one alert: the number of
// series skipped, the first names and the first warning's text, instead of an alert each.
#pragma once
#include <string>
#include <vector>

#include "runtime/errors/error_report.h"

namespace quob::datawindows {

class SkippedSeriesAlert {
 public:
  //! From here on the warnings of the pass are gathered.
  SkippedSeriesAlert();
  //! The gathering ends and the one alert is shown (none without a skipped series).
  ~SkippedSeriesAlert();
  SkippedSeriesAlert(const SkippedSeriesAlert&) = delete;
  SkippedSeriesAlert& operator=(const SkippedSeriesAlert&) = delete;

  //! A series the pass left out (its warning, when it gave one, is the last gathered).
  void Skipped(const std::string& name);
  //! "%d series were skipped: A, B, C ..." and the first warning, one line each.
  std::string Text() const;

 private:
  runtime::ErrorCallback kept_;
  std::vector<std::string> names_;
};

}  // namespace quob::datawindows
