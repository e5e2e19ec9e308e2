// The process-wide month labels of time axes: one-letter, short and long forms.
#pragma once
#include <array>
#include <string>

namespace quob::graphics {

//! Forms of month labels, in the order the time axis tries them.
enum class MonthForm : int { kLong = 0, kShort = 1, kLetter = 2 };

using MonthLabelList = std::array<std::string, 12>;

//! The current list of a form (the defaults until replaced; replacements last for the process).
MonthLabelList& MonthLabels(MonthForm form);

}  // namespace quob::graphics
