// Fuzz target: bytes from outside read as each zip container the program opens: a project
// file, a zipped graph file and a report file (the entries' sizes, totals and names).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/projects/quob_project.h"
#include "app/reports/report_file.h"
#include "graphics/json_zip.h"
#include "language/spreadreport.h"
#include "platform/temporary_file.h"
#include "runtime/application_hooks.h"
#include "runtime/memory/memory_manager.h"

namespace {
void NoAlert(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quob;
  runtime::GetApplicationHooks().alert_box = &NoAlert;
  std::string path;
  std::FILE* file = platform::CreateTemporaryFile("quob_zip_fuzz", path);
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
  if (written) {
    std::rewind(file);
    {
      projects::QUOBProject project;
      project.ReadFile(file);
    }
    Json::Value document;
    graphics::JSONGraphFile().Read(path.c_str(), document);
    language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
    reports::LoadReportFile(path.c_str(), *report);
    language::DeleteObject(report);
  }
  std::fclose(file);
  std::remove(path.c_str());
  return 0;
}
