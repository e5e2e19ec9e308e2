// Report windows on the desktop: a copy of a program's report table shown by the
// framework's table control in a document window of the frame's MDI area, each window
// owning its copy. While the desktop's windows live they are the report hook's window,
// and the reports a program shows are remembered on the user-interface thread.
#pragma once
#include <QPointer>
#include <memory>
#include <vector>

#include <string>

#include "app/reports/report_document.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::framework::table::qt {
class TableWidget;
}

namespace quob::reports {

class ReportWindows;

//! A report window as the frame's documents know it.
class ReportDocument : public QUOBReport {
 public:
  explicit ReportDocument(ReportWindows& windows) : owner_(windows) {}
  ReportDocument(ReportWindows& windows, const language::SPREADREPORT& report) : QUOBReport(report), owner_(windows) {}
  ~ReportDocument() override;
  bool Close() override;
  //! Merge (10009): a table file's block read into the report's cells.
  bool Merge() override;

  //! The table's view; it goes before the table it shows.
  QPointer<framework::table::qt::TableWidget> widget;
  bool closing = false;  //!< set while the frame closes the window

 private:
  ReportWindows& owner_;
};

class ReportWindows {
 public:
  ReportWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~ReportWindows();
  //! A window titled title over a copy of the report, made on the user-interface thread
  //! whichever thread asks; false when the frame has no place for it.
  bool Open(const language::SPREADREPORT& report, const char* title);
  //! A window over the report file at path; false, without a window, when it is none.
  bool OpenFile(const std::string& path);
  const std::vector<std::unique_ptr<ReportDocument>>& Documents() const { return shown_; }
  //! The frame closed the window: it goes once the close has returned.
  void Closed(ReportDocument& document);

 private:
  bool Show(std::unique_ptr<ReportDocument> document, const char* title);
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::vector<std::unique_ptr<ReportDocument>> shown_;
};

//! The desktop's report windows, installed as the report hook's window while they live.
class DesktopReportWindows : public ReportWindows {
 public:
  DesktopReportWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~DesktopReportWindows();

 private:
  bool (*kept_)(const language::SPREADREPORT& report, const char* title);
  void (*kept_remember_)(const language::SPREADREPORT& report);
};

}  // namespace quob::reports
