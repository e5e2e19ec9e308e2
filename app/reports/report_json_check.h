// Checks a report table's JSON form from outside before the table reads it.
#pragma once
#include <json/value.h>

namespace quob::reports {

//! Largest row and column a report read from a file may place a cell in.
inline constexpr long long kReportFileRowLimit = 1 << 20;
inline constexpr long long kReportFileColumnLimit = 1 << 14;

//! The form with every member of the wrong JSON type dropped: a header or cell whose
//! member has the wrong type, or whose place lies beyond the limits, is dropped whole;
//! a title that is no text becomes empty; counts are bounded by the limits.
Json::Value CheckedReportJson(const Json::Value& form);

}  // namespace quob::reports
