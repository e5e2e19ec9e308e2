// What the database browsers share: the list from one pass over a reader's series (those
// whose information cannot be read are not listed, as they have no dates of their own) and
// each series' values read again through the reader by its name when an operation needs them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/skipped_series_alert.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {

template <class Reader>
class ReaderSeriesBrowser : public EDataDocument {
 public:
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    std::fill(out, out + n, runtime::MissingValue());
    const std::int64_t position = Item(key).source_position;
    if (position < 1 || position > static_cast<std::int64_t>(names_.size())) return;
    reader_.SelectSeries(names_[static_cast<std::size_t>(position - 1)].c_str());
    datafiles::SeriesInfo info;
    if (!reader_.GetSeriesInfo(info) || !reader_.BeginSeriesData()) return;
    for (std::int64_t i = 0; i < n; ++i) {
      reader_.ReadNextValue();
      out[i] = reader_.GetValue();
    }
  }

 protected:
  //! The name the reader selects the next series by, asked before its information is read;
  //! empty for the series' own name.
  virtual std::string SelectionName() { return {}; }

  //! Lists every series the open reader has left.
  void ListSeries() {
    names_.clear();
    datafiles::SeriesInfo info;
    SkippedSeriesAlert skipped;  // one alert for every series the pass leaves out
    while (reader_.NextSeries()) {
      const std::string name = SelectionName();
      info = datafiles::SeriesInfo{};
      if (!reader_.GetSeriesInfo(info)) {
        skipped.Skipped(name.empty() ? std::string(info.name) : name);
        continue;
      }
      names_.push_back(name.empty() ? std::string(info.name) : name);
      SeriesListItem item;
      item.SetName(info.name);
      item.SetComments(info.comment_lines > 0 ? info.comment1 : "", "");
      item.calendar = reader_.source_calendar;
      item.count = reader_.options.value_count;
      AppendItem(item, 0, static_cast<std::int64_t>(names_.size()), nullptr);
    }
  }

  Reader reader_;
  std::vector<std::string> names_;  // the names series are selected by, by source position
};

}  // namespace quob::datawindows
