// The font is the one the painter would make for the face, style and size on a page of
// 6400 by 4800 units: size n gives the smaller of n · 6400/720 and n · 4/3 · 4800/576.
#include "framework/painter/qt/qt_text_metrics.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"

namespace quob::painter {
namespace {
constexpr double kPageWidth = 6400, kPageHeight = 4800;
}  // namespace

QtTextMetrics::QtTextMetrics() { EnsurePainting(); }

void QtTextMetrics::Measure(const char* text, double* width, double* height) {
  const double across = points_ * kPageWidth / 720, down = points_ * (4.0 / 3) * kPageHeight / 576;
  const int pixels = static_cast<int>(std::trunc(std::min(across, down)));
  const QFontMetricsF m(FontOf({face_, pixels, bold_ != 0, italic_ != 0}));
  double w = m.horizontalAdvance(TextOf(text)), h = m.lineSpacing();
  if (escapement_ == 12 || escapement_ == 13) std::swap(w, h);
  *width = w / kPageWidth;
  *height = h / kPageHeight;
}

}  // namespace quob::painter
