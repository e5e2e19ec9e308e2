// The main of the kernel benchmarks: the process starts as the program's does.
#include <benchmark/benchmark.h>

#include "platform/process_start.h"

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
