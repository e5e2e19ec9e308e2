// Save and open of report windows.
#include "app/reports/report_file_commands.h"

#include "app/reports/report_file.h"
#include "framework/recent_lists.h"
#include "graphics/graph_source.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::reports {
namespace {

constexpr int kNotWritten = 4950;

}  // namespace

bool SaveReportWindow(const char* path, const language::SPREADREPORT& report, framework::EMRUManager& recent) {
  if (!SaveReportFile(path, report)) {
    // The message is a pattern that takes the path. With at most 255 characters of pattern and a
    // path of 1023, the limit QUOBReport::Save sets, the text stays within 1278 and fits.
    char pattern[256], text[1400];
    runtime::GetMessageText(kNotWritten, pattern, sizeof pattern);
    runtime::FormatString(text, sizeof text, pattern, path);
    runtime::AlertBox(text);
    return false;
  }
  recent.AddFile(path, kReportFileCode);
  return true;
}

bool OpenReportWindowFile(const char* path, language::SPREADREPORT& report, framework::EMRUManager& recent) {
  // The different failure codes of LoadReportFile are all reduced to false here, so the caller
  // cannot tell a missing file from a foreign one.
  if (LoadReportFile(path, report) != graphics::kGraphFileRead) return false;
  recent.AddFile(path, kReportFileCode);
  return true;
}

}  // namespace quob::reports
