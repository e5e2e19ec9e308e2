// A graph of 4 daily series x 100,000 entries drawn to EPS and to PDF: wall times and file
// sizes, printed as one JSON line. Usage: graph_export_bench FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/application.h"
#include "graphics/graph_source.h"
#include "graphics/qgf_graph.h"
#include "platform/process_start.h"

namespace {

using namespace quob::graphics;
using Clock = std::chrono::steady_clock;

constexpr int kSeries = 4;
constexpr int kEntries = 100000;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Four random walks as fractions of the plot, with a daily time axis from 1 January 1990.
void Record(GraphRecorder& r) {
  r.BeginGraph(6.5, 4);
  quob::runtime::ECalendar daily;
  daily.calendar_class = quob::runtime::kDaysPer;
  daily.frequency = 1;
  daily.SetStartDate({1990, 1, 1, 0});
  // The range is shared state reached through a reference, and it is set before the axis and the
  // series that cover these entries are recorded.
  GraphRange() = {1, kEntries};
  r.StartItem();
  r.Header("Four daily series");
  r.HeadersDone();
  r.TSAxis(daily, 1);
  r.AxesDone();
  r.GraphFrame(1);
  r.FamilyBegin(kSeries, 1, kEntries, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), -1);
  // The generator runs on from one series to the next, so the four walks differ, while the fixed
  // start gives the same graph in each run.
  std::uint64_t state = 12345;
  for (int s = 0; s < kSeries; ++s) {
    r.FamilyMapping(s + 1);
    double y = 0.5;
    for (int e = 1; e <= kEntries; ++e) {
      // The multiplication wraps modulo 2^64, as unsigned arithmetic does. The top 53 bits, scaled
      // by 2^-53, give a number from 0 up to but not including 1; 0.75 moves y by +0.0025, and no
      // step exceeds 0.005.
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      y += ((state >> 11) * 0x1.0p-53 - 0.5) * 0.01;
      // Values are fractions of the plot, so a walk that reaches an edge is held there.
      y = y < 0 ? 0 : (y > 1 ? 1 : y);
      r.FamilyEntry(e, y);
    }
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  if (argc != 2) {
    std::fprintf(stderr, "usage: graph_export_bench FOLDER\n");
    return 1;
  }
  const std::string eps = std::string(argv[1]) + "/g.eps", pdf = std::string(argv[1]) + "/g.pdf";
  QGFGraph graph;
  // Recording and making the source come before the clock, so the two times cover drawing and
  // writing only.
  Record(graph);
  std::unique_ptr<GraphSource> source(graph.MakeSource());
  Clock::time_point t0 = Clock::now();
  // A failed export ends the run before anything is printed, so a reader of the JSON line gets
  // either both results or none.
  if (!source->WritePostScriptFile(eps.c_str(), true, nullptr)) return 1;
  const double eps_s = Seconds(t0);
  t0 = Clock::now();
  if (!source->ExportPDF(pdf.c_str(), true, nullptr)) return 1;
  const double pdf_s = Seconds(t0);
  std::printf("{\"eps_s\": %.4f, \"pdf_s\": %.4f, \"eps_bytes\": %ju, \"pdf_bytes\": %ju}\n", eps_s, pdf_s,
              static_cast<std::uintmax_t>(std::filesystem::file_size(eps)),
              static_cast<std::uintmax_t>(std::filesystem::file_size(pdf)));
  return 0;
}
