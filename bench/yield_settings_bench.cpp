// The counting yield on a worker thread against a bare loop, and the load and save of
// 1,000 settings, each printed against its goal (2 ns a yield, 10 ms for the settings).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "framework/application.h"
#include "framework/specific_menu.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kYields = 100'000'000;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Carry the two loop times from the worker to main, which reads them after Join.
std::atomic<double> g_bare{0};
std::atomic<double> g_yield{0};

// Both loops run on the same thread and do the same volatile increment, which the compiler may not
// drop. Subtracting the first time from the second therefore leaves the cost of the PumpMessages
// calls.
void TimeOnWorker() {
  volatile long sink = 0;
  auto start = Clock::now();
  for (long i = 0; i < kYields; ++i) sink = sink + 1;
  g_bare = Seconds(start);
  sink = 0;
  start = Clock::now();
  for (long i = 0; i < kYields; ++i) {
    sink = sink + 1;
    quob::runtime::PumpMessages(0);
  }
  g_yield = Seconds(start);
}

// Writes the 1,000 keys once, untimed, then times 20 rounds. Each round builds a new menu and
// recent list, so none starts with settings already loaded, and each later round loads what the
// one before it saved.
double BestSettingsMs(const std::string& path) {
  quob::runtime::SettingsFile file;
  for (int i = 0; i < 1000; ++i) file.Set("KEY" + std::to_string(i), "/some/folder/value number " + std::to_string(i));
  file.Save(path);
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    const auto start = Clock::now();
    quob::framework::EMRUManager recent;
    quob::framework::SpecificMenu menu;
    menu.LoadAll(path, recent);
    menu.SaveAll(path, recent);
    best = std::min(best, Seconds(start) * 1e3);
  }
  return best;
}

}  // namespace

int main() {
  quob::framework::EApplication application;
  quob::runtime::EThread* worker = quob::runtime::EThreadManager::StartThread(TimeOnWorker);
  if (!worker) return 1;
  worker->Resume();
  worker->Join();
  // With 0.05 s bare and 0.20 s with yields, 0.15 s over 1e8 calls gives 1.5 ns a call.
  const double per_yield_ns = (g_yield - g_bare) / kYields * 1e9;
  std::printf("counting yield on a worker: %.2f ns a call over a bare loop (goal under 2 ns; bare %.3f s, with yields %.3f s for 1e8)\n",
              per_yield_ns, g_bare.load(), g_yield.load());
  // The random suffix keeps runs apart, which matters because the whole folder is deleted
  // afterwards.
  const auto folder = std::filesystem::temp_directory_path() / ("quob-bench-settings-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  const double ms = BestSettingsMs((folder / "QUOB.conf").string());
  std::filesystem::remove_all(folder);
  std::printf("1,000 settings loaded and saved: %.2f ms, best of 20 (goal under 10 ms)\n", ms);
  // Missed goals show in the printed lines only; the exit status stays 0.
  return 0;
}
