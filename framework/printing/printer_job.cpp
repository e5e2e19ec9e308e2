// Print jobs, their page lists and the standard footer.
#include "framework/printing/printer_job.h"

#include <cstdio>
#include <ctime>

#include "framework/printing/appl_printer.h"

namespace quob::framework::printing {

// Ties a job to its printer for the job's lifetime, decides which pages of its list are wanted and
// writes the standard footer. The date and time are taken once, at construction, so every page's
// footer shows the same moment.
EPrinterJob::EPrinterJob(ApplPrinter* owner) : printer(owner) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[20];
  std::strftime(text, sizeof text, "%m/%d/%Y", &local);
  print_date = text;
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  print_time = text;
  if (printer != nullptr) printer->SetJob(this);
}

EPrinterJob::~EPrinterJob() {
  // A newer job may have registered since; it must stay the current one.
  if (printer != nullptr && printer->Job() == this) printer->SetJob(nullptr);
}

bool EPrinterJob::PageSelected(std::int64_t n) const {
  if (page_list.empty()) return true;
  bool in_range = false;
  std::int64_t start = 0;
  for (std::size_t i = 0; i < page_list.size(); ++i) {
    const std::int64_t value = page_list[i];
    if (value == kPageListEnd) return in_range && n >= start;
    if (value == kPageRangeMark) {
      if (i == 0) continue;
      in_range = true;
      // The range starts at the entry before the mark, already tested as a single page. In {2, 5,
      // mark, 8, end}, page 6 fails 2 and 5, then passes 5 <= 6 <= 8.
      start = page_list[i - 1];
      continue;
    }
    if (in_range) {
      if (n >= start && n <= value) return true;
      in_range = false;
      continue;
    }
    if (value == n) return true;
  }
  return false;
}

bool StandardFooter(EPrinterJob& job, int part, std::string& text) {
  if (part != 0) return false;
  char line[256];
  std::snprintf(line, sizeof line, "%s Version %s Printed: %s at %s. Page %d of document", "QUOB for Windows", "11.10",
                job.print_date.c_str(), job.print_time.c_str(), job.page_number);
  text = line;
  return true;
}

}  // namespace quob::framework::printing
