// Reads the reference-value tables in tests/fixtures (function name, up to six arguments, value).
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quob::numerics::testing {

struct ReferenceRow {
  std::string function;
  std::vector<double> args;  // the given arguments, in order
  double expected = 0;
};

inline std::vector<ReferenceRow> ReadReferenceTable(const std::string& file_name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/numerics/tests/fixtures/" + file_name);
  std::vector<ReferenceRow> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    ReferenceRow row;
    std::getline(cells, row.function, ',');
    std::vector<std::string> rest;
    while (std::getline(cells, cell, ',')) rest.push_back(cell);
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
      if (!rest[i].empty()) row.args.push_back(std::stod(rest[i]));
    }
    row.expected = std::stod(rest.back());
    rows.push_back(row);
  }
  return rows;
}

}  // namespace quob::numerics::testing
