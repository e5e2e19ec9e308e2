// Showing a statistics table: printed to the unit "Output" (or, given a window title,
// into a report window when the application has one).
#pragma once

namespace quob::language {
class SPREADREPORT;
}

namespace quob::transform {

//! Prints the report to the unit "Output" (error 1804 when there is none), followed by an
//! empty line. A window title asks for a report window; without windows it prints as well.
void OutputReport(language::SPREADREPORT* report, const char* window_title);

//! A temporary report at the current level.
language::SPREADREPORT* NewTemporaryReport();

}  // namespace quob::transform
