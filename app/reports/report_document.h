// Report windows as documents: EReport, the report window the data windows also open for
// their tables (tool bar, context menu, copy, export, Change Layout), and QUOBReport, the
// main program's report window (report files, project content, "Close All &Reports").
#pragma once
#include <functional>
#include <string>

#include "framework/menus/tool_button.h"
#include "framework/table/spreadsheet_document.h"

namespace quob::reports {

//! The "Report Formatting" dialog: "Number Width" and "Decimal Width" in and out (-1:
//! empty); false when cancelled.
using ReportFormatDialog = std::function<bool(int& width, int& decimals)>;
//! Installs the dialog (none: every Change Layout is cancelled).
void SetReportFormatDialog(ReportFormatDialog dialog);

//! The tool codes of the "StdReport" tool bar.
enum ReportToolCode { kToolSave = 1, kToolPrint, kToolSelectAll, kToolCopy, kToolCopyTeX, kToolExport, kToolLayout };

class EReport : public framework::table::ESpreadSheetDocument {
 public:
  EReport();
  //! A copy of the report, the window titled by the report's title.
  explicit EReport(const language::SPREADREPORT& report);

  //! The "StdReport" codes: Save and Export export, Print, Select All, Copy, Copy as TeX,
  //! Change Layout.
  bool DoAction(int code) override;
  //! Copy, Copy->TeX, Select All, Print, Export and Reformat at the point.
  int ContextMenu(framework::display::ZonePoint point) override;
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  void Copy() override { CopyAllFormats(); }
  bool Export() override { return ExportToFile("Export Report", 1); }
  bool SaveAs() override { return ExportToFile("Save Report As", 1); }
  //! "Report Formatting" over the selected block (the whole grid without a selection).
  bool ChangeLayout() override;
  bool IsBusy() const override { return false; }
  void UpdateOwnMenus() override;

 protected:
  //! Through the data readers (ReadPastedReport).
  bool ReadPastedTable(int reader_code, std::string_view bytes, language::SPREADREPORT& table) override;

 private:
  void FillButtons();
  framework::menus::ToolButton buttons_[8];
};

class QUOBReport : public EReport {
 public:
  //! The notification of "Close All &Reports".
  static constexpr int kCloseReports = 1025;

  QUOBReport() = default;
  explicit QUOBReport(const language::SPREADREPORT& report) : EReport(report) {}

  int DocumentKind() const override { return 7; }
  //! The report-file document (a new Json::Value), freed by FreeProjectContent.
  void* ProjectContent() override;
  void FreeProjectContent(void* content) override;
  //! 1025 closes the window; the others as every document.
  void Notify(int code, long argument) override;
  //! Reads a report file into the window, titled by the table; false, the window
  //! unchanged and without a message, when it is no report file.
  bool LoadFile(const std::string& path) override;
  //! "Save To": the report file written and put on the recent files; cancel does nothing.
  bool Save() override;
  bool HelpTopic(int& number, std::string& topic) override;
  void UpdateOwnMenus() override;
};

}  // namespace quob::reports
