// Writing and reading report files.
#include "app/reports/report_file.h"

#include <json/value.h>

#include <ctime>

#include "app/reports/report_json_check.h"
#include "graphics/graph_source.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/formatter.h"

namespace quob::reports {

Json::Value ReportFileDocument(const language::SPREADREPORT& report) {
  Json::Value document(Json::objectValue);
  report.ToJson(document["report"]);
  document["version"] = 11.0;
  document["filetype"] = QUOBReportFile().FileType();
  const std::time_t now = std::time(nullptr);
  char date[16] = "01/01/1970";
  // localtime may return null, and then the text set above stays. tm_mon counts from 0 and tm_year
  // from 1900, hence the additions.
  if (const std::tm* t = std::localtime(&now))
    runtime::FormatString(date, sizeof date, "%02d/%02d/%04d", t->tm_mon + 1, t->tm_mday, t->tm_year + 1900);
  document["modified"] = date;
  return document;
}

bool SaveReportFile(const char* path, const language::SPREADREPORT& report) {
  return QUOBReportFile().Write(path, ReportFileDocument(report));
}

bool LoadReportDocument(const Json::Value& document, language::SPREADREPORT& report) {
  static constexpr char kKey[] = "filetype";
  // find takes the first and the past-the-end character, so the terminating zero counted by sizeof
  // is taken off: 9 - 1 = 8 for this key. It throws on a value that is neither object nor null,
  // hence the test before it.
  const Json::Value* type = document.isObject() ? document.find(kKey, kKey + sizeof kKey - 1) : nullptr;
  if (type == nullptr || !type->isString() || type->asString() != QUOBReportFile().FileType()) return false;
  static constexpr char kReport[] = "report";
  const Json::Value* form = document.find(kReport, kReport + sizeof kReport - 1);
  // Read into a new table, then taken over whole: no picture or style of the old table
  // stays behind.
  language::SPREADREPORT* loaded = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
  try {
    // A document without a report member is read as an empty object, which gives an empty table
    // and success. If the reader throws a JSON error, the new table is deleted and the caller's
    // has not been touched.
    loaded->FromJson(CheckedReportJson(form != nullptr ? *form : Json::Value(Json::objectValue)));
  } catch (const Json::Exception&) {
    language::DeleteObject(loaded);
    return false;
  }
  report.CopyFrom(*loaded);
  language::DeleteObject(loaded);
  return true;
}

int LoadReportFile(const char* path, language::SPREADREPORT& report) {
  Json::Value document;
  // The reader's own failure codes pass through; a readable document of another file type becomes
  // kGraphFileBadDocument.
  const int status = QUOBReportFile().Read(path, document);
  if (status != graphics::kGraphFileRead) return status;
  return LoadReportDocument(document, report) ? graphics::kGraphFileRead : graphics::kGraphFileBadDocument;
}

}  // namespace quob::reports
