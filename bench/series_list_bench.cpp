// The series list of a native file of 70,000 series x 700 values (the size of the OECD
// download): open and list, filter "A*", sort by name, type-ahead, and Save As of every
// series. Prints one "name ms" line per step (best of the runs given, default 3). A fourth
// argument names a folder in which the file and its Save As copy are made and left, so that
// the bytes two builds write can be compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void MakeFile(const std::string& path, int series, int values) {
  quob::runtime::UNIT unit("");
  if (!unit.OpenDevice(nullptr, path.c_str(), quob::runtime::kModeWrite | quob::runtime::kModeCreate | quob::runtime::kModeBinary, 101))
    std::exit(1);
  quob::datafiles::QUOBCore core;
  core.InitHeader(quob::datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  char name[17];
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int k = 0; k < series; ++k) {
    // Names in no order: a letter and a number scrambled by a multiplier.
    std::snprintf(name, sizeof name, "%c%07d", letters[(k * 7) % 26], (k * 7919) % 1000003);
    core.AddSeries(0);
    core.SetSeriesName(name);
    quob::runtime::ECalendar c;
    c.calendar_class = quob::runtime::kPerYear;
    c.frequency = 12;
    c.start_year = 1960;
    core.SetCalendar(c);
    for (int i = 0; i < values; ++i) core.AppendValue(k + i * 0.001);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const int series = argc > 2 ? std::atoi(argv[2]) : 70000;
  const int values = argc > 3 ? std::atoi(argv[3]) : 700;
  const bool keep = argc > 4;
  const std::string folder = keep ? std::string(argv[4]) : (std::filesystem::temp_directory_path() / "series_list_bench").string();
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/big.quo", copy = folder + "/copy.quo";
  MakeFile(path, series, values);
  double open = 1e300, filter = 1e300, sort = 1e300, type = 1e300, save = 1e300;
  for (int r = 0; r < runs; ++r) {
    quob::datawindows::QUOBDataDocument window;
    auto t0 = Clock::now();
    window.LoadFile(path.c_str());
    for (std::int64_t i = 0; i < window.ShownCount(); i += 997) (void)window.LineText(i);
    auto t1 = Clock::now();
    window.Contents().name_filter = 1;
    std::snprintf(window.Contents().name_pattern, 17, "A*");
    window.SetFilterActive(true);
    window.ReloadList(false);
    auto t2 = Clock::now();
    window.SetFilterActive(false);
    window.Contents().sort_key = quob::datawindows::kSortName;
    auto t3 = Clock::now();
    window.ReloadList(false);
    auto t4 = Clock::now();
    for (char c : std::string("M00")) window.TypeAhead(c);
    auto t5 = Clock::now();
    window.WriteSeriesFile(copy.c_str());
    auto t6 = Clock::now();
    open = std::min(open, Ms(t0, t1));
    filter = std::min(filter, Ms(t1, t2));
    sort = std::min(sort, Ms(t3, t4));
    type = std::min(type, Ms(t4, t5));
    save = std::min(save, Ms(t5, t6));
  }
  std::printf("open_and_list_ms %.1f\nfilter_ms %.1f\nsort_by_name_ms %.1f\ntype_ahead_ms %.3f\nsave_as_ms %.1f\n", open,
              filter, sort, type, save);
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
