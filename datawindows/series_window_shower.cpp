// The installed shower of the browsers' series lists.
#include "datawindows/series_window_shower.h"

namespace quob::datawindows {

namespace {
SeriesWindowShower g_shower = nullptr;
}

void SetSeriesWindowShower(SeriesWindowShower shower) { g_shower = shower; }

void ShowSeriesWindow(std::unique_ptr<EDataDocument> window, const std::string& title) {
  if (g_shower != nullptr) g_shower(std::move(window), title);
}

}  // namespace quob::datawindows
