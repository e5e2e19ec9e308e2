// The texts a report window puts on the clipboard.
#pragma once
#include <string>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! File-type code of the TeX table writer (Copy as TeX).
inline constexpr int kTeXTableCode = 130;

//! The report written by the table writer of a format code, as the clipboard takes it
//! (lines ended by CR LF); raises error 1130 when the code has no writer.
std::string ReportAsText(language::SPREADREPORT& report, int code);

}  // namespace quob::reports
