// The data-file services a table export needs, reached through an interface that start-up
// fills: the table writer of a format code and the format table's row of a code.
#pragma once
#include <memory>
#include <span>

#include "language/spreadreport_print.h"

namespace quob::framework::exporting {

//! A code's row of the data formats' table, as far as export needs it.
struct ExportFormatRow {
  const char* name = nullptr;
  bool binary = false;  //!< the unit is opened in byte mode
};

struct ExportServices {
  //! The table writer of a code; null when the code has none.
  std::unique_ptr<language::ReportTableWriter> (*make_writer)(int code) = nullptr;
  //! The code's row of the format table; false when the table has none.
  bool (*find_format)(int code, ExportFormatRow& row) = nullptr;
};

//! The installed services (empty until start-up fills them).
ExportServices& InstalledExportServices();

//! The file types the export chooser offers, in its order.
std::span<const int> ExportFileTypes();

}  // namespace quob::framework::exporting
