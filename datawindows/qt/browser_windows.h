// The services' list windows and the FRED series windows as list views: the installed
// shower gets each view with its title and places it on the desktop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "datawindows/qt/list_lines_view.h"
#include "framework/documents/list_document.h"
#include "services/browsers/fred_series_rows.h"

namespace quob::datawindows::qt {

//! The lines of a service's list window (the FRED lists, the find-in-files results); the
//! lines own the window.
class BrowserListLines : public ListLines {
 public:
  explicit BrowserListLines(std::unique_ptr<framework::documents::EListDocument> document);
  std::int64_t Count() const override;
  std::string Line(std::int64_t line) const override;
  bool Open(std::int64_t line) override;
  //! The view reads every line again: a reset of the lines is taken.
  void Refresh() override;
  framework::documents::EListDocument& Document() const { return *document_; }

 private:
  std::unique_ptr<framework::documents::EListDocument> document_;
};

//! A series list the lines own.
class OwnedDataDocumentLines : public DataDocumentLines {
 public:
  explicit OwnedDataDocumentLines(std::unique_ptr<EDataDocument> document);
  ~OwnedDataDocumentLines() override;

 private:
  std::unique_ptr<EDataDocument> owned_;
};

//! Takes a list window's view and its title.
using ListWindowShower = void (*)(std::unique_ptr<ListLinesView> view, const std::string& title);

//! The view of a FRED series window over the rows a browser loaded.
std::unique_ptr<ListLinesView> MakeFREDSeriesWindow(const std::string& kind, const std::string& id,
                                                    std::vector<services::browsers::FREDSeriesRow> rows,
                                                    const std::string& title);

//! Installs the services' browser shower and the FRED series hook, which make the views
//! and hand them to show; null puts both back (windows dropped).
void InstallBrowserWindows(ListWindowShower show);

}  // namespace quob::datawindows::qt
