// The report file (".qrfz"): a zip of one JSON document holding a report table.
#pragma once
#include <json/value.h>

#include "graphics/json_zip.h"

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! File-type code of report files (recent files, projects, the document kind).
inline constexpr int kReportFileCode = 7;

//! Report files: "filetype" "QUOBQRFZ" in the entry "Json".
class QUOBReportFile : public graphics::JSONZip {
 public:
  const char* FileType() const override { return "QUOBQRFZ"; }
};

//! The report-file document of a table: {"report", "version" 11, "filetype", "modified"}
//! (today, month/day/year).
Json::Value ReportFileDocument(const language::SPREADREPORT& report);

//! Writes the table's report file at path through a new file renamed over the old one;
//! false, any old file untouched, when it cannot be written whole.
bool SaveReportFile(const char* path, const language::SPREADREPORT& report);

//! Reads a report file into the table, which it replaces only when the file is a report
//! file: 1 read; 0 not opened; -1 not a zip; -2 no entry "Json", no valid JSON or
//! not a report file. Members of the wrong type drop their item.
int LoadReportFile(const char* path, language::SPREADREPORT& report);

//! Loads a report-file document (or a project's report content) in place of the table:
//! false, the table untouched, when its "filetype" is not the report file's.
bool LoadReportDocument(const Json::Value& document, language::SPREADREPORT& report);

}  // namespace quob::reports
