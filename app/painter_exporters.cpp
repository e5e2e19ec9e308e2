// Graph exporters over the painter: the picture is the graph's page at screen resolution,
// 8 by 6 inches when the recording names no page.
#include "app/painter_exporters.h"

#include <algorithm>
#include <memory>

#include "app/graph_exporters.h"
#include "framework/painter/graph_image_export.h"
#include "framework/painter/qt/qt_text_metrics.h"
#include "graphics/graph_source.h"
#include "runtime/errors/error_report.h"

namespace quob::app {
namespace {

constexpr double kScreenDotsPerInch = 96;
// The longest side of a picture: a page of many inches at screen resolution would make a
// picture of gigabytes that takes long to make and that few programs open.
constexpr int kLongestSide = 6000;
constexpr int kWarnPictureReduced = 4823;

painter::GraphImageFormat FormatOf(int format_code) {
  switch (format_code) {
    case 206: return painter::GraphImageFormat::kEmf;
    case 212: return painter::GraphImageFormat::kJpeg;
    case 213: return painter::GraphImageFormat::kGif;
    default: return painter::GraphImageFormat::kPng;
  }
}

// Pixels of one side of the page given in points; 0 or no size gives the standard side.
int PagePixels(double points, double standard_inches) {
  const double inches = points >= 1 && points < 1e5 ? points / 72 : standard_inches;
  return static_cast<int>(inches * kScreenDotsPerInch);
}

void ExportPicture(graphics::GraphSource& source, const char* path, int format_code) {
  const bool sized = source.page_width >= 1 && source.page_height >= 1;
  int width = PagePixels(sized ? source.page_width : 0, 8);
  int height = PagePixels(sized ? source.page_height : 0, 6);
  if (width > kLongestSide || height > kLongestSide) {
    // The drawing is scaled to the cap, its shape kept.
    const double k = static_cast<double>(kLongestSide) / std::max(width, height);
    const int w = std::max(1, static_cast<int>(width * k)), h = std::max(1, static_cast<int>(height * k));
    runtime::ReportWarning(kWarnPictureReduced, static_cast<long>(width), static_cast<long>(height),
                           static_cast<long>(w), static_cast<long>(h));
    width = w, height = h;
  }
  painter::ExportGraphImage(source, path, FormatOf(format_code), width, height);
}

}  // namespace

void InstallPainterExporters() {
  for (int code : {206, 211, 212, 213}) SetGraphExporter(code, &ExportPicture);
  // PostScript and PDF pages are laid out with the sizes of the fonts the pictures use.
  graphics::InstallTextMetricsMaker([]() -> std::unique_ptr<graphics::TextMetrics> {
    return std::make_unique<painter::QtTextMetrics>();
  });
}

}  // namespace quob::app
