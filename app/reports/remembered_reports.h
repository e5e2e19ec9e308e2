// The last 15 reports, kept as copies that outlive their windows, and the "Report Windows"
// popup of the Window menu that reopens them.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

inline constexpr int kRememberedReportLimit = 15;
inline constexpr int kFirstReportCommand = 27000;  //!< 27000 + index reopens a report

//! One item of the popup: "&1 Title" and its command.
struct ReportMenuItem {
  std::string text;
  int command = 0;
};

//! Owned by the user-interface thread; the interpreter thread posts its reports there.
class RememberedReports {
 public:
  RememberedReports() = default;
  ~RememberedReports();
  RememberedReports(const RememberedReports&) = delete;
  RememberedReports& operator=(const RememberedReports&) = delete;

  //! Keeps a locked copy; the sixteenth pushes out the oldest. The popup is rebuilt.
  void Remember(const language::SPREADREPORT& report);
  //! The copy of command 27000 + index; null for a command that names no entry.
  const language::SPREADREPORT* ForCommand(int command) const;
  //! The popup, newest first: item 1 carries the highest command.
  const std::vector<ReportMenuItem>& Menu() const { return menu_; }
  int Count() const { return count_; }
  int Last() const { return last_; }
  //! Forgets every copy.
  void Clear();

 private:
  std::array<language::SPREADREPORT*, kRememberedReportLimit> copies_{};
  int count_ = 0;
  int last_ = -1;
  std::vector<ReportMenuItem> menu_;
};

//! The list of the process.
RememberedReports& TheRememberedReports();

//! Every report that OutputReport shows is remembered in that list from now on. The list
//! belongs to the user-interface thread: a desktop whose interpreter runs on a thread of
//! its own installs a hook that posts the report there instead.
void InstallReportRemembering();

}  // namespace quob::reports
