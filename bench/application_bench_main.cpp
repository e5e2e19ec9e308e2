// The main of benchmarks that need the application object (memory levels, messages).
#include <benchmark/benchmark.h>

#include "framework/application.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
