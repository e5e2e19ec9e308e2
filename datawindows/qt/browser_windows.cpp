// The services' list windows as list views.
#include "datawindows/qt/browser_windows.h"

#include "datawindows/fred_series_browser.h"
#include "datawindows/series_window_shower.h"
#include "services/browser_windows.h"
#include "services/browsers/fred_category_browser.h"

namespace quob::datawindows::qt {

namespace {
// The lambdas installed below capture nothing and read the shower from here at each call. While it
// is null, a window handed to them is destroyed instead of shown.
ListWindowShower g_show = nullptr;
}

BrowserListLines::BrowserListLines(std::unique_ptr<framework::documents::EListDocument> document)
    : document_(std::move(document)) {}

std::int64_t BrowserListLines::Count() const { return document_->LineCount(); }

// The selected flag is needed only for the call and is then discarded: these lines leave
// IsSelected at its default, so the view shows none of them as selected.
std::string BrowserListLines::Line(std::int64_t line) const {
  std::string text;
  bool selected = false;
  document_->GetLine(line, text, selected);
  return text;
}

void BrowserListLines::Refresh() { document_->TakeLinesReset(); }

bool BrowserListLines::Open(std::int64_t line) { return document_->OpenItem(static_cast<long>(line)); }

// The base is initialised before owned_, so it takes its reference while the parameter still holds
// the list. The move passes on only the pointer; the list stays at its address and the reference
// remains good.
OwnedDataDocumentLines::OwnedDataDocumentLines(std::unique_ptr<EDataDocument> document)
    : DataDocumentLines(*document), owned_(std::move(document)) {}

OwnedDataDocumentLines::~OwnedDataDocumentLines() = default;

std::unique_ptr<ListLinesView> MakeFREDSeriesWindow(const std::string& kind, const std::string& id,
                                                    std::vector<services::browsers::FREDSeriesRow> rows,
                                                    const std::string& title) {
  auto document = std::make_unique<FREDSeriesBrowser>(kind, id, std::move(rows), title);
  return std::make_unique<ListLinesView>(std::make_unique<OwnedDataDocumentLines>(std::move(document)));
}

void InstallBrowserWindows(ListWindowShower show) {
  g_show = show;
  // Null clears all three hooks, so that no service goes on building views that nobody places.
  if (show == nullptr) {
    services::SetBrowserShower(nullptr);
    services::browsers::GetFREDBrowserHooks().show_series = nullptr;
    SetSeriesWindowShower(nullptr);
    return;
  }
  services::SetBrowserShower([](std::unique_ptr<framework::documents::EListDocument> window) {
    if (g_show == nullptr) return;
    // The title is copied first because the call below moves the window away, and the order in
    // which its arguments are evaluated is not fixed.
    const std::string title = window->Title();
    g_show(std::make_unique<ListLinesView>(std::make_unique<BrowserListLines>(std::move(window))), title);
  });
  services::browsers::GetFREDBrowserHooks().show_series = [](const std::string& kind, const std::string& id,
                                                             std::vector<services::browsers::FREDSeriesRow> rows,
                                                             const std::string& title) {
    if (g_show != nullptr) g_show(MakeFREDSeriesWindow(kind, id, std::move(rows), title), title);
  };
  // The FAME and Haver browsers' series lists.
  SetSeriesWindowShower([](std::unique_ptr<EDataDocument> window, const std::string& title) {
    if (g_show != nullptr)
      g_show(std::make_unique<ListLinesView>(std::make_unique<OwnedDataDocumentLines>(std::move(window))), title);
  });
}

}  // namespace quob::datawindows::qt
