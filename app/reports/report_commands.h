// The frame's commands of report windows that need no report window to be active:
// "Close All &Reports" and the remembered reports of the "Report Windows" popup.
#pragma once
#include <functional>

namespace quob::framework {
class EApplication;
}

namespace quob::reports {

inline constexpr int kCloseAllReportsCommand = 10706;
inline constexpr int kLastReportCommand = 27020;  //!< 27000 + i, i from 0 to 20

//! 10706 gives notification 1025 to every document (the QUOBReport windows close, the
//! others ignore it); 27000 + i opens a window over remembered report i through the
//! report hook's window (an index that holds no report does nothing). True when taken.
bool DoReportCommand(framework::EApplication& application, int command);

//! The window commands with the report commands tried first.
std::function<bool(int)> WithReportCommands(framework::EApplication& application, std::function<bool(int)> others);

}  // namespace quob::reports
