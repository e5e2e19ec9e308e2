// Month labels: three lists of twelve texts that GRPARM may replace.
#include "graphics/month_labels.h"

namespace quob::graphics {
namespace {

const MonthLabelList kDefaults[3] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"},
};

std::array<MonthLabelList, 3>& Lists() {
  static std::array<MonthLabelList, 3> lists = {kDefaults[0], kDefaults[1], kDefaults[2]};
  return lists;
}

}  // namespace

MonthLabelList& MonthLabels(MonthForm form) { return Lists()[static_cast<std::size_t>(form)]; }

}  // namespace quob::graphics
