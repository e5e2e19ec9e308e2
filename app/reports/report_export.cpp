// The table written into memory, then into a replacement of the file.
#include "app/reports/report_export.h"

#include <cstdio>

#include "language/spreadreport.h"
#include "runtime/file_replacement.h"
#include "runtime/units/memory_device.h"

namespace quob::reports {

bool ExportReportFile(language::SPREADREPORT& report, const char* path, int code) {
  runtime::MEMORYUNIT unit("export");
  bool status = true;
  report.Export(status, code, &unit);
  const runtime::EMemoryHandle* buffer = unit.Buffer();
  const char* bytes = buffer != nullptr ? static_cast<const char*>(buffer->Data()) : "";
  const std::size_t size = buffer != nullptr ? buffer->Count() : 0;
  return runtime::ReplaceFileContents(path, bytes, size, nullptr, 0);
}

}  // namespace quob::reports
