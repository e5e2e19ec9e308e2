// Report texts through the table writers into a memory unit.
#include "app/reports/report_copy.h"

#include "language/spreadreport.h"
#include "runtime/units/memory_device.h"

namespace quob::reports {

std::string ReportAsText(language::SPREADREPORT& report, int code) {
  runtime::MEMORYUNIT unit("copy");
  bool status = true;
  report.Export(status, code, &unit);
  const runtime::EMemoryHandle* buffer = unit.Buffer();
  if (buffer == nullptr) return {};
  return std::string(static_cast<const char*>(buffer->Data()), buffer->Count());
}

}  // namespace quob::reports
