// Report export through the data-file writers: a ReportTableWriter that drives an ETableCopy.
#pragma once
#include <memory>

#include "language/spreadreport_print.h"

namespace quob::datafiles {

//! The report writer of a format code: the table writer of the writer factory behind the
//! report's calls; null when the code has no table writer.
std::unique_ptr<language::ReportTableWriter> MakeReportTableWriter(int code);

}  // namespace quob::datafiles
