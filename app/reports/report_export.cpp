// The table written into memory, then into a replacement of the file.
#include "app/reports/report_export.h"

#include <cstdio>

#include "language/spreadreport.h"
#include "runtime/file_utils.h"
#include "runtime/units/memory_device.h"

namespace quob::reports {

bool ExportReportFile(language::SPREADREPORT& report, const char* path, int code) {
  runtime::MEMORYUNIT unit("export");
  bool status = true;
  report.Export(status, code, &unit);
  const runtime::EMemoryHandle* buffer = unit.Buffer();
  const char* bytes = buffer != nullptr ? static_cast<const char*>(buffer->Data()) : "";
  const std::size_t size = buffer != nullptr ? buffer->Count() : 0;
  char temporary[1024], target[1024];
  std::FILE* file = runtime::OpenReplacement(path, runtime::kOpenCreate | runtime::kOpenBinary, temporary, target,
                                             sizeof temporary);
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes, 1, size, file) == size;
  if (temporary[0] == '\0') return std::fclose(file) == 0 && written;
  written = written && runtime::ReplaceFile(file, temporary, target);
  std::fclose(file);
  if (!written) std::remove(temporary);
  return written;
}

}  // namespace quob::reports
