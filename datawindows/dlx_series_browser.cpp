// The Haver browser over the Haver reader.
#include "datawindows/dlx_series_browser.h"

#include <algorithm>
#include <memory>

#include "datawindows/series_window_shower.h"
#include "framework/ui_request.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {

DLXSeriesBrowser::DLXSeriesBrowser() {
  SetReadOnly(true);
  reader_.target = this;  // a target that wants every series
  opened_ = reader_.OpenForBrowser();
  if (opened_) ReloadList(true);
}

DLXSeriesBrowser::~DLXSeriesBrowser() {
  if (opened_) reader_.Close();
}

bool DLXSeriesBrowser::LoadItems() {
  names_.clear();
  datafiles::SeriesInfo info;
  while (reader_.NextSeries()) {
    info = datafiles::SeriesInfo{};
    // A series whose information cannot be read is not listed: it has no dates of its own.
    if (!reader_.GetSeriesInfo(info)) continue;
    names_.emplace_back(info.name);
    SeriesListItem item;
    item.SetName(info.name);
    item.SetComments(info.comment_lines > 0 ? info.comment1 : "", "");
    item.calendar = reader_.source_calendar;
    item.count = reader_.options.value_count;
    AppendItem(item, 0, static_cast<std::int64_t>(names_.size()), nullptr);
  }
  return true;
}

void DLXSeriesBrowser::FetchValues(std::int64_t key, std::int64_t n, double* out) {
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

void RunDLXBrowser() {
  std::unique_ptr<DLXSeriesBrowser> browser;
  // A missing library raises its error, shown when it was raised; no window then.
  framework::RunTrapped([&] { browser = std::make_unique<DLXSeriesBrowser>(); });
  if (browser != nullptr && browser->Opened()) ShowSeriesWindow(std::move(browser), "DLX - Main Categories");
}

}  // namespace quob::datawindows
