// The Haver browser over the Haver reader.
#include "datawindows/dlx_series_browser.h"

#include <memory>

#include "datawindows/series_window_shower.h"
#include "framework/ui_request.h"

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
  ListSeries();
  return true;
}

void RunDLXBrowser() {
  std::unique_ptr<DLXSeriesBrowser> browser;
  // A missing library raises its error, shown when it was raised; no window then.
  framework::RunTrapped([&] { browser = std::make_unique<DLXSeriesBrowser>(); });
  if (browser != nullptr && browser->Opened()) ShowSeriesWindow(std::move(browser), "DLX - Main Categories");
}

}  // namespace quob::datawindows
