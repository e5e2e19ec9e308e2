// Export of a report window's table to a data file through the table writers.
#pragma once

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! Writes the table in the format of the code (the data writers' file-type codes) into a
//! new file that then replaces the file at path. False, any old file untouched, when it
//! cannot be written; error 1130 when the code has no table writer.
bool ExportReportFile(language::SPREADREPORT& report, const char* path, int code);

}  // namespace quob::reports
