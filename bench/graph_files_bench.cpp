// Recording, saving and loading a graph of 4 daily series x 100,000 entries in the binary
// and the zipped JSON form: wall times, the file's size and the process's peak memory,
// printed as one JSON line. Usage: graph_files_bench qgf|json FILE
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "framework/application.h"
#include "graphics/graph_player.h"
#include "graphics/json_graph.h"
#include "graphics/json_source.h"
#include "graphics/qgf_graph.h"
#include "graphics/qgf_source.h"
#include "platform/process_start.h"

namespace {

using namespace quob::graphics;
using Clock = std::chrono::steady_clock;

constexpr int kSeries = 4;
constexpr int kEntries = 100000;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The process's peak resident size in MB (the kernel's high-water mark).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// Four random walks as fractions of the plot, series by series, with a daily time axis.
void Record(GraphRecorder& r) {
  r.BeginGraph(6.5, 4);
  quob::runtime::ECalendar daily;
  daily.calendar_class = 1;
  GraphRange() = {1, kEntries};
  r.StartItem();
  r.Header("Four daily series");
  r.HeadersDone();
  r.TSAxis(daily, 1);
  r.AxesDone();
  r.FamilyBegin(kSeries, 1, kEntries, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), -1);
  std::uint64_t state = 12345;
  for (int s = 0; s < kSeries; ++s) {
    r.FamilyMapping(s + 1);
    double y = 0.5;
    for (int e = 1; e <= kEntries; ++e) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      y += ((state >> 11) * 0x1.0p-53 - 0.5) * 0.01;
      y = y < 0 ? 0 : (y > 1 ? 1 : y);
      r.FamilyEntry(e, y);
    }
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.RestoreStandard();
  r.EndItem();
}

// A player that only counts what it is given.
struct CountingPlayer : GraphPlayer {
  std::size_t values = 0;
  void DrawSeriesFamily(const SeriesFamilyItem& item) override {
    for (const auto& s : item.series) values += s.values.size();
  }
};

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  if (argc != 3) {
    std::fprintf(stderr, "usage: graph_files_bench qgf|json FILE\n");
    return 1;
  }
  const bool binary = std::strcmp(argv[1], "qgf") == 0;
  const char* path = argv[2];
  Clock::time_point t0 = Clock::now();
  std::unique_ptr<GraphRecorder> recorder;
  if (binary) recorder = std::make_unique<QGFGraph>();
  else recorder = std::make_unique<JSONGraph>();
  Record(*recorder);
  std::unique_ptr<GraphSource> source(recorder->MakeSource());
  const double record_s = Seconds(t0);
  const double record_peak = PeakMegabytes();  // the recording and the source's snapshot
  t0 = Clock::now();
  const int saved = source->Save(path);
  const double save_s = Seconds(t0);
  recorder.reset();
  source.reset();
  t0 = Clock::now();
  std::unique_ptr<GraphSource> loaded;
  if (binary) {
    loaded = std::make_unique<QGFSource>(new QGFPictureFile(std::fopen(path, "rb")));
  } else {
    auto json = std::make_unique<JSONSource>();
    if (json->Load(path) != 1) return 1;
    loaded = std::move(json);
  }
  CountingPlayer player;
  PlaySource(*loaded, player);
  const double load_s = Seconds(t0);
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::printf("{\"form\": \"%s\", \"record_s\": %.3f, \"save_s\": %.3f, \"load_s\": %.3f, "
              "\"bytes\": %lld, \"record_peak_mb\": %.1f, \"peak_mb\": %.1f, \"values\": %zu, \"saved\": %d}\n",
              binary ? "qgf" : "qgfz", record_s, save_s, load_s,
              static_cast<long long>(file.tellg()), record_peak, PeakMegabytes(), player.values, saved);
  return player.values == static_cast<std::size_t>(kSeries) * kEntries ? 0 : 1;
}
