// The report window's commands, tool bar, menus and files.
#include "app/reports/report_document.h"

#include <json/value.h>

#include <utility>

#include "app/reports/report_file.h"
#include "app/reports/report_file_commands.h"
#include "app/reports/report_layout.h"
#include "app/reports/report_paste.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/menus/menu_bar.h"
#include "language/spreadreport.h"

namespace quob::reports {
namespace {

namespace fw = framework;

// The static is made on the first call, so a dialog can be installed during program start whatever
// the order in which files are initialised. Until then it is empty, which ChangeLayout tests for.
ReportFormatDialog& FormatDialog() {
  static ReportFormatDialog dialog;
  return dialog;
}

constexpr fw::table::MenuEntry kReportPopup[] = {{"Copy", 10024},      {"Copy->TeX", 10025}, {"Select All", 10028},
                                                 {"", 0},              {"Print", 10010},     {"Export", 10008},
                                                 {"Reformat", 10061}};

// Button (image and tip), then tool code, in the tool bar's order.
constexpr std::pair<std::uint16_t, int> kStdReport[] = {{121, kToolSave},      {131, kToolPrint},  {151, kToolSelectAll},
                                                        {104, kToolCopy},      {215, kToolCopyTeX}, {214, kToolExport},
                                                        {171, kToolLayout}};

constexpr std::size_t kPathLimit = 1023;

}  // namespace

void SetReportFormatDialog(ReportFormatDialog dialog) { FormatDialog() = std::move(dialog); }

EReport::EReport() { FillButtons(); }

EReport::EReport(const language::SPREADREPORT& report) : ESpreadSheetDocument(report) {
  FillButtons();
  SetTitle(report.Title());
  if (fw::EApplication* app = fw::EApplication::Current()) app->menus_need_rebuilding = true;
}

void EReport::FillButtons() {
  for (std::size_t i = 0; i < std::size(kStdReport); ++i) {
    buttons_[i].image = kStdReport[i].first;
    buttons_[i].command = kStdReport[i].second;
  }
  // buttons_ has room for the seven tools and this end entry, whose -1 closes the table because
  // ToolBarSpec passes a pointer without a count. Another tool in kStdReport needs a larger array.
  buttons_[std::size(kStdReport)].command = -1;
}

// A tool counts as handled even when its dialog was cancelled, since the results of Export and
// ChangeLayout are not passed on. The Save tool exports and does not reach QUOBReport::Save, which
// writes a report file.
bool EReport::DoAction(int code) {
  switch (code) {
    case kToolSave:
    case kToolExport: Export(); return true;
    case kToolPrint: Print(); return true;
    case kToolSelectAll: SelectAll(); return true;
    case kToolCopy: Copy(); return true;
    case kToolCopyTeX: CopySpecial(); return true;
    case kToolLayout: ChangeLayout(); return true;
    default: return ESpreadSheetDocument::DoAction(code);
  }
}

int EReport::ContextMenu(fw::display::ZonePoint point) { return fw::table::RunPopupMenu(kReportPopup, point); }

bool EReport::ToolBarSpec(fw::menus::ToolButton*& table, std::string& name) {
  // Points into this window's own array, so the table is valid only as long as the window lives.
  table = buttons_;
  name = "StdReport";
  return true;
}

bool EReport::ChangeLayout() {
  fw::table::GridBlock selected;
  if (!SelectedBlock(selected)) return false;
  const ReportBlock block{selected.r1, selected.r2, selected.c1, selected.c2};
  const BlockNumberFormat found = ScanBlockFormats(Report(), block);
  // Width and decimals are the largest of the block, each on its own: cells with %12.1lf and
  // %8.4lf offer 12 and 4. A width of 0 is offered as empty, while 0 decimals are a real value.
  int width = found.width > 0 ? found.width : -1;
  int decimals = found.precision >= 0 ? found.precision : -1;
  if (!FormatDialog() || !FormatDialog()(width, decimals)) return false;
  ApplyLayout(Report(), block, width, decimals);
  GridChanged();
  return true;
}

void EReport::UpdateOwnMenus() {
  // The base class sets its states first, so the ones below win. Command 10006 is switched off
  // here and on again by QUOBReport.
  ESpreadSheetDocument::UpdateOwnMenus();
  fw::menus::MenuBar* bar = fw::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10010, 10008, 10009, 10024}) bar->EnableItem(command, true);
  for (int command : {10006, 10026, 10023, 10031, 10032, 10033}) bar->EnableItem(command, false);
  bar->SetItemText(10061, "Change Layout");
  bar->EnableItem(10061, true);
}

bool EReport::ReadPastedTable(int reader_code, std::string_view bytes, language::SPREADREPORT& table) {
  return ReadPastedReport(reader_code, bytes, table);
}

// The value leaves as a bare pointer and lives until FreeProjectContent gets it. That method must
// cast back to the same type, because deleting through a void pointer would not run the
// destructor.
void* QUOBReport::ProjectContent() { return new Json::Value(ReportFileDocument(Report())); }

void QUOBReport::FreeProjectContent(void* content) { delete static_cast<Json::Value*>(content); }

void QUOBReport::Notify(int code, long argument) {
  if (code != kCloseReports) {
    EReport::Notify(code, argument);
    return;
  }
  if (fw::EApplication* app = fw::EApplication::Current()) app->CloseWithChildren(this, false);
}

bool QUOBReport::LoadFile(const std::string& path) {
  fw::EApplication* app = fw::EApplication::Current();
  if (app == nullptr || !OpenReportWindowFile(path.c_str(), Report(), *app)) return false;
  SetTitle(Report().Title());
  GridChanged();
  return true;
}

bool QUOBReport::Save() {
  fw::EApplication* app = fw::EApplication::Current();
  static constexpr int kTypes[] = {kReportFileCode};
  int type = kReportFileCode;
  std::string path;
  // A cancelled chooser returns true, like a finished save, so false is left for a file that could
  // not be written. The chosen type is not looked at because only one is offered.
  if (app == nullptr || !fw::choosers::ChooseSavePath("Save To", kTypes, type, path, kPathLimit)) return true;
  return SaveReportWindow(path.c_str(), Report(), *app);
}

bool QUOBReport::HelpTopic(int& number, std::string& topic) {
  number = 4070;
  topic = "reportwindow";
  return true;
}

void QUOBReport::UpdateOwnMenus() {
  // Must run first, because the base version disables 10006.
  EReport::UpdateOwnMenus();
  if (fw::menus::MenuBar* bar = fw::menus::CurrentMenuBar()) bar->EnableItem(10006, true);
}

}  // namespace quob::reports
