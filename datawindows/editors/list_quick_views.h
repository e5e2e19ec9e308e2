// The quick views of a series list's selection: 10062 time graph of up to nine series,
// 10063 histogram and 10065 autocorrelations of the first selected series, 10064 box plot
// and 10066 descriptive statistics of every selected series.
#pragma once

namespace quob::datawindows {

class EDataDocument;

//! Runs the view; false when nothing is selected or the command is not a quick view.
bool ListQuickView(EDataDocument& list, int command);

}  // namespace quob::datawindows
