// Fuzz target: a report file's JSON document from outside is read as a report window reads
// it, and every cell of the table it made is shown and written back.
#include <cstddef>
#include <cstdint>

#include "app/reports/report_file.h"
#include "graphics/json_zip.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quob;
  Json::Value parsed;
  const char* text = reinterpret_cast<const char*>(data);
  if (!graphics::ParseJsonDocument(text, text + size, parsed)) return 0;
  // A whole document, or the table's form alone wrapped as a report file holds it.
  Json::Value document(Json::objectValue);
  if (parsed.isObject() && parsed.isMember("filetype")) {
    document = parsed;
  } else {
    document["filetype"] = "QUOBQRFZ";
    document["report"] = parsed;
  }
  language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
  if (reports::LoadReportDocument(document, *report)) {
    language::CellDisplay shown;
    for (std::int64_t r = 0; r < report->RowCount() && r < 2000; ++r)
      for (std::int64_t c = 0; c < report->ColumnCount() && c < 200; ++c) report->CellText(r, c, shown);
    Json::Value back;
    report->ToJson(back);
  }
  language::DeleteObject(report);
  return 0;
}
