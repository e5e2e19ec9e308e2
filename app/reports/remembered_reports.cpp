// Remembered reports: locked copies, oldest first, and the popup built newest first.
#include "app/reports/remembered_reports.h"

#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "runtime/text/formatter.h"

namespace quob::reports {
namespace {

constexpr int kLockedOwner = -2;  // survives "Clear Memory"

}  // namespace

RememberedReports::~RememberedReports() { Clear(); }

void RememberedReports::Remember(const language::SPREADREPORT& report) {
  // At 15 copies, slot 0 is deleted, the rest move down one and the count drops to 14, so the new
  // copy lands in slot 14.
  if (count_ == kRememberedReportLimit) {
    language::DeleteObject(copies_[0]);
    for (int i = 1; i < kRememberedReportLimit; ++i) copies_[i - 1] = copies_[i];
    copies_[kRememberedReportLimit - 1] = nullptr;
    --count_;
  }
  copies_[count_] = language::SPREADREPORT::CreateCopy(kLockedOwner, report);
  last_ = count_++;
  // The whole menu is rebuilt because a shift changes the report behind each command. With two
  // copies, p = 0 gives index 1, "&1" and command 27001; p = 1 gives index 0, "&2" and 27000.
  menu_.resize(static_cast<std::size_t>(count_));
  char text[300];
  for (int p = 0; p < count_; ++p) {
    const int index = count_ - 1 - p;
    runtime::FormatString(text, sizeof text, "&%d %s", p + 1, copies_[index]->Title());
    menu_[static_cast<std::size_t>(p)] = {text, kFirstReportCommand + index};
  }
}

const language::SPREADREPORT* RememberedReports::ForCommand(int command) const {
  const int index = command - kFirstReportCommand;
  // With two copies, 27002 gives index 2 and so null. The list keeps ownership of the copy
  // returned, which lasts until it is pushed out or cleared.
  return index >= 0 && index < count_ ? copies_[index] : nullptr;
}

void RememberedReports::Clear() {
  for (int i = 0; i < count_; ++i) language::DeleteObject(copies_[i]);
  copies_.fill(nullptr);
  count_ = 0;
  last_ = -1;
  menu_.clear();
}

RememberedReports& TheRememberedReports() {
  // Never destroyed: the copies live in memory that is gone at the process's end.
  static RememberedReports* reports = new RememberedReports;
  return *reports;
}

void InstallReportRemembering() {
  // This hook calls Remember directly, on whichever thread outputs the report.
  transform::InstalledReportHooks().remember = [](const language::SPREADREPORT& report) {
    TheRememberedReports().Remember(report);
  };
}

}  // namespace quob::reports
