// Text metrics from the fonts the painter draws with, for players that write no pixels.
#pragma once
#include "graphics/postscript/text_metrics.h"

namespace quob::painter {

//! Measures on a nominal page of 6400 by 4800 units, as the measuring player does; the
//! results are fractions of that page.
class QtTextMetrics : public graphics::TextMetrics {
 public:
  QtTextMetrics();
  void Measure(const char* text, double* width, double* height) override;
};

}  // namespace quob::painter
