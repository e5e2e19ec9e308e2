// Report windows on the desktop: a copy of a program's report table shown by the
// framework's table control in a document window of the frame's MDI area, each window
// owning its copy. While the desktop's windows live they are the report hook's window.
#pragma once
#include <QPointer>
#include <memory>
#include <vector>

#include "framework/application.h"
#include "framework/document.h"
#include "framework/qt/qt_window_system.h"
#include "framework/table/table.h"

namespace quob::language {
class SPREADREPORT;
}

namespace quob::framework::table::qt {
class TableWidget;
}

namespace quob::reports {

//! The table control's questions answered from a report's grid; it owns the report.
class ReportTable : public framework::table::ETable {
 public:
  explicit ReportTable(language::SPREADREPORT* report) : report_(report) {}
  ~ReportTable() override;
  void TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const override;
  //! A cell that a span covers draws nothing; the others their text with its justification.
  int GetCell(std::int64_t row, std::int64_t column, char* text, framework::table::TableCellFormat& format) override;
  void ColumnHeader(std::int64_t column, char* text, int& alignment) override;
  //! The column's stored width in pixels, else its width in copies of its typical character.
  int ColumnWidth(std::int64_t column) const override;
  const language::SPREADREPORT& Report() const { return *report_; }
  language::SPREADREPORT& Report() { return *report_; }
  //! The grid changed: its size and cells shown again.
  void Refilled();

 private:
  language::SPREADREPORT* report_;
};

class ReportWindows;

//! A report window as the frame's documents know it.
class ReportDocument : public framework::EDocument {
 public:
  ReportDocument(ReportWindows& windows, language::SPREADREPORT* report) : table(report), owner_(windows) {}
  ~ReportDocument() override;
  int DocumentKind() const override { return kReportDocumentKind; }
  bool Close() override;
  //! Merge (10009): a table file's block read into the report's cells.
  bool Merge() override;

  ReportTable table;
  //! The table's view; it goes before the table it shows.
  QPointer<framework::table::qt::TableWidget> widget;
  bool closing = false;  //!< set while the frame closes the window

  static constexpr int kReportDocumentKind = 7;  //!< the file-type code of report files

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
  const std::vector<std::unique_ptr<ReportDocument>>& Documents() const { return shown_; }
  //! The frame closed the window: it goes once the close has returned.
  void Closed(ReportDocument& document);

 private:
  bool OpenCopy(language::SPREADREPORT* copy, const char* title);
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
};

}  // namespace quob::reports
