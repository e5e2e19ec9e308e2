// The desktop's list windows: the services' browsers (the FRED lists, the find-in-files
// results) and the FRED series windows as document windows in the frame's MDI area.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "datawindows/qt/list_lines_view.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {

class DesktopListWindows;

//! A list window as the frame's documents know it; closing it lets the desktop delete it.
class ListWindowDocument : public framework::EDocument {
 public:
  explicit ListWindowDocument(DesktopListWindows& lists) : owner_(lists) {}
  bool Close() override;
  //! A series list's Copy (for Paste into a data file window) and Export of its selection;
  //! other lists have neither.
  void Copy() override;
  bool Export() override;
  bool CanCopy() const override;
  bool HasSelection() const override;
  void SetView(datawindows::qt::ListLinesView* view) { view_ = view; }
  datawindows::qt::ListLinesView* View() const { return view_; }

 private:
  DesktopListWindows& owner_;
  datawindows::qt::ListLinesView* view_ = nullptr;
};

//! Installs the browser windows for its lifetime (the one object of the frame).
class DesktopListWindows {
 public:
  DesktopListWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~DesktopListWindows();
  DesktopListWindows(const DesktopListWindows&) = delete;
  DesktopListWindows& operator=(const DesktopListWindows&) = delete;

  //! A sub-window holding the view, titled and activated.
  void Show(std::unique_ptr<datawindows::qt::ListLinesView> view, const std::string& title);
  //! The same with a document of the caller's kind (activated when show is set); false
  //! when the frame refuses the window (view and document then dropped).
  bool Show(std::unique_ptr<datawindows::qt::ListLinesView> view, const std::string& title,
            std::unique_ptr<ListWindowDocument> document, bool show = true);
  //! The frame closed the window's document: it is deleted once the close returned.
  void Closed(ListWindowDocument* document);
  std::size_t Count() const { return shown_.size(); }

 private:
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::map<ListWindowDocument*, std::unique_ptr<ListWindowDocument>> shown_;
};

}  // namespace quob::app::qt
