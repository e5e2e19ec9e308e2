// A graph of 4 daily series x 100,000 entries drawn to a 1920 x 1080 PNG, to EPS and to
// PDF, and a scatter of 1,000,000 points to PNG: wall times and file sizes, printed as one
// JSON line; the PDF is also timed as the Ghostscript conversion alone.
// Usage: graph_picture_bench FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/painter/graph_image_export.h"
#include "graphics/graph_source.h"
#include "graphics/qgf_graph.h"
#include "platform/child_process.h"
#include "platform/process_start.h"

namespace {

using namespace quob::graphics;
using Clock = std::chrono::steady_clock;

constexpr int kSeries = 4;
constexpr int kEntries = 100000;
constexpr int kPoints = 1000000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Advances the caller's state and returns a number from 0 up to but not including 1. The top 53
// bits are used because a double holds that many exactly.
double Uniform(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return (state >> 11) * 0x1.0p-53;
}

// Four random walks as fractions of the plot, with a daily time axis from 1 January 1990.
void RecordLines(GraphRecorder& r) {
  r.BeginGraph(6.5, 4);
  quob::runtime::ECalendar daily;
  daily.calendar_class = quob::runtime::kDaysPer;
  daily.frequency = 1;
  daily.SetStartDate({1990, 1, 1, 0});
  GraphRange() = {1, kEntries};
  r.StartItem();
  r.Header("Four daily series");
  r.HeadersDone();
  r.TSAxis(daily, 1);
  r.AxesDone();
  r.GraphFrame(1);
  r.FamilyBegin(kSeries, 1, kEntries, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), -1);
  // One state serves the four series in turn, so they take 400,000 successive draws and no two
  // walks repeat each other.
  std::uint64_t state = 12345;
  for (int s = 0; s < kSeries; ++s) {
    r.FamilyMapping(s + 1);
    double y = 0.5;
    for (int e = 1; e <= kEntries; ++e) {
      y += (Uniform(state) - 0.5) * 0.01;
      y = y < 0 ? 0 : (y > 1 ? 1 : y);
      r.FamilyEntry(e, y);
    }
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

// The points form a rising band with no need of clamping: y lies between 0.2, for x and the noise
// draw both 0, and 0.8, approached as both near 1. The number announced to ScatterBegin and the
// loop use the same constant and must stay equal.
void RecordScatter(GraphRecorder& r) {
  r.BeginGraph(6.5, 4);
  r.StartItem();
  r.ScatterBegin(SCATTERSTYLE(2), GENERALMODE(1), kPoints, 1);
  r.ScatterMapping(1);
  std::uint64_t state = 777;
  for (int i = 0; i < kPoints; ++i) {
    // x is drawn in a statement of its own, as it is used twice and must come before the noise
    // draw. Two draws within one argument list would have no fixed order, and the picture could
    // differ between compilers.
    const double x = Uniform(state);
    r.ScatterMap(x, 0.5 + 0.4 * (x - 0.5) + 0.2 * (Uniform(state) - 0.5));
  }
  r.ScatterData();
  r.ScatterEnd();
  r.EndItem();
}

// RunAndCollect takes a callback, and this benchmark has no work to do in it.
void NoTick() {}

// file_size throws when the file is missing, so a lost output ends the run and does not appear as
// a size.
std::uintmax_t Size(const std::string& path) { return std::filesystem::file_size(path); }

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  if (argc != 2) {
    std::fprintf(stderr, "usage: graph_picture_bench FOLDER\n");
    return 1;
  }
  const std::string folder = argv[1];
  const std::string png = folder + "/g.png", eps = folder + "/g.eps", pdf = folder + "/g.pdf";
  const std::string gs_pdf = folder + "/gs.pdf", scatter = folder + "/s.png";
  using quob::painter::ExportGraphImage;
  using quob::painter::GraphImageFormat;
  QGFGraph lines;
  RecordLines(lines);
  std::unique_ptr<GraphSource> source(lines.MakeSource());
  Clock::time_point t0 = Clock::now();
  // The PNG, EPS and PDF are all made from the one source, so their times compare the same graph.
  // Each failure returns 1 with no JSON line printed.
  if (!ExportGraphImage(*source, png.c_str(), GraphImageFormat::kPng, 1920, 1080)) return 1;
  const double png_s = Seconds(t0);
  t0 = Clock::now();
  if (!source->WritePostScriptFile(eps.c_str(), true, nullptr)) return 1;
  const double eps_s = Seconds(t0);
  t0 = Clock::now();
  if (!source->ExportPDF(pdf.c_str(), true, nullptr)) return 1;
  const double pdf_s = Seconds(t0);
  // Ghostscript reads the EPS written above, so that export must come first. -dBATCH and -dNOPAUSE
  // let it finish without waiting for input, and -dEPSCrop cuts the page to the picture's bounding
  // box. The result goes to gs.pdf, so g.pdf keeps the size that is reported.
  std::vector<std::string> words = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                    "-sDEVICE=pdfwrite", "-o", gs_pdf, "-f", eps};
  std::string output;
  t0 = Clock::now();
  // This time includes starting the gs process, and a nonzero exit status ends the benchmark.
  if (quob::platform::RunAndCollect(words, nullptr, output, NoTick) != 0) return 1;
  const double gs_s = Seconds(t0);
  QGFGraph points;
  // The million points are recorded and their source is made before the clock restarts, so
  // scatter_s is the image export alone.
  RecordScatter(points);
  std::unique_ptr<GraphSource> scatter_source(points.MakeSource());
  t0 = Clock::now();
  if (!ExportGraphImage(*scatter_source, scatter.c_str(), GraphImageFormat::kPng, 1920, 1080)) return 1;
  const double scatter_s = Seconds(t0);
  std::printf("{\"png_s\": %.4f, \"eps_s\": %.4f, \"pdf_s\": %.4f, \"gs_s\": %.4f, \"scatter_s\": %.4f, "
              "\"png_bytes\": %ju, \"eps_bytes\": %ju, \"pdf_bytes\": %ju, \"scatter_bytes\": %ju}\n",
              png_s, eps_s, pdf_s, gs_s, scatter_s, Size(png), Size(eps), Size(pdf), Size(scatter));
  return 0;
}
