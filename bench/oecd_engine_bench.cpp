// The OECD download's engine on one synthetic dataflow: parse the generic data message,
// index its series, then for every mapping row and area find the matching series and read
// their observations. Usage: oecd_engine_bench DATAFLOW.xml MAPPING.tsv. Prints the time
// of each step and a checksum of the values read.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/missing_value.h"
#include "services/oecd_download.h"
#include "services/oecd_download_state.h"
#include "services/sdmx_dataflow.h"
#include "services/series_matching.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quob::services;
  if (argc < 3) {
    std::fprintf(stderr, "usage: oecd_engine_bench DATAFLOW.xml MAPPING.tsv\n");
    return 2;
  }
  std::ifstream data(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
  OECDDownloadState state;
  // The mapping: a tab-separated grid whose first two rows are headings.
  std::ifstream mapping(argv[2]);
  for (std::string line; std::getline(mapping, line);) {
    MappingRow row;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell.empty() ? std::nullopt : std::optional(cell));
    state.mapping.push_back(row);
  }
  DimensionDictionary& d = state.dictionary;
  d.AddDimension("REF_AREA");
  const std::int32_t freq = d.AddDimension("FREQ");
  state.freq_monthly = d.AddValue(freq, "M");
  state.freq_quarterly = d.AddValue(freq, "Q");
  state.freq_annual = d.AddValue(freq, "A");
  for (std::size_t c = 5; c < state.mapping[1].size(); ++c) d.AddDimension(*state.mapping[1][c]);

  const Clock::time_point start = Clock::now();
  if (!ParseDataflow(state, text.c_str())) return 1;
  text.clear();
  text.shrink_to_fit();
  IndexDataflowSeries(state);
  const double parsed = Since(start);
  const Clock::time_point matching = Clock::now();
  long matches = 0;
  double sum = 0;
  for (std::size_t row = 2; row < state.mapping.size(); ++row) {
    for (const OECDArea& area : OECDAreaTable()) {
      state.annual.Reset();
      state.monthly.Reset();
      state.quarterly.Reset();
      for (std::int64_t s = FindMatchingSeries(state, 0, area.code, row); s >= 0;
           s = FindMatchingSeries(state, s + 1, area.code, row)) {
        ReadSeriesObservations(state, state.series[static_cast<std::size_t>(s)].element);
        ++matches;
      }
      for (std::int64_t i = state.annual.lowest; i <= state.annual.highest; ++i) {
        const double v = state.annual.values[static_cast<std::size_t>(i)];
        if (quob::runtime::IsValidValue(v)) sum += v;
      }
    }
  }
  std::printf("parse and index %.1f ms, match and read %.1f ms, %ld matches, checksum %.6f\n", parsed,
              Since(matching), matches, sum);
  return 0;
}
