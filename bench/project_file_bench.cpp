// Saving and reopening a project of 200 items and 50 MB: wall times of the save (the
// whole .qprj through its replacement file) and of the open, printed as one JSON line.
// The items' bytes are also left in a folder so that the peer writes the same entries.
// Usage: project_file_bench FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/projects/quob_project.h"
#include "framework/application.h"
#include "platform/process_start.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItems = 200;
constexpr std::size_t kItemBytes = 50u * 1024 * 1024 / kItems;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Text-like lines of numbers, as data files and outputs hold, from a fixed generator.
std::string ItemBytes(int item) {
  std::string bytes;
  bytes.reserve(kItemBytes + 64);
  std::uint64_t state = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(item + 1);
  char line[64];
  while (bytes.size() < kItemBytes) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int n = std::snprintf(line, sizeof line, "%d,%.6f,%u\n", static_cast<int>(bytes.size() / 30),
                                static_cast<double>(state >> 11) / 9007199254740992.0, static_cast<unsigned>(state >> 40) % 1000);
    bytes.append(line, static_cast<std::size_t>(n));
  }
  bytes.resize(kItemBytes);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  if (argc < 2) {
    std::fprintf(stderr, "usage: project_file_bench FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  namespace qp = quob::projects;
  const fs::path folder = argv[1];
  fs::create_directories(folder / "items");
  qp::QUOBProject project;
  for (int i = 0; i < kItems; ++i) {
    const std::string name = "item" + std::to_string(i) + ".csv";
    const std::string bytes = ItemBytes(i);
    std::ofstream(folder / "items" / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    project.AddItem(122, name.c_str(), "", qp::ConvertItemContent(122, bytes), static_cast<std::int64_t>(bytes.size()), "");
  }
  const std::string path = (folder / "bench.qprj").string();
  auto start = Clock::now();
  if (!project.WriteFile(path.c_str())) return 1;
  const double save = Seconds(start);
  start = Clock::now();
  qp::QUOBProject reopened;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const int status = f != nullptr ? reopened.ReadFile(f) : 0;
  if (f != nullptr) std::fclose(f);
  const double open = Seconds(start);
  if (status != 1 || reopened.ItemCount() != kItems) return 1;
  std::printf("{\"save\": %.3f, \"open\": %.3f, \"bytes\": %llu}\n", save, open,
              static_cast<unsigned long long>(fs::file_size(path)));
  return 0;
}
