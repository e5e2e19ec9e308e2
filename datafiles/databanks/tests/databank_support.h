// Test support of the databank readers: fixtures kept beside the tests, read into a grid.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/cell_grid.h"
#include "datafiles/table_reader.h"
#include "datafiles/tests/native_byte_unit.h"

namespace quob::datafiles::testing {

//! The bytes of a fixture of datafiles/databanks/tests/fixtures.
inline std::vector<unsigned char> DatabankFixture(const std::string& name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/datafiles/databanks/tests/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return {text.begin(), text.end()};
}

//! The lines of a fixture, split at blanks.
inline std::vector<std::vector<std::string>> FixtureRows(const std::string& name) {
  const std::vector<unsigned char> bytes = DatabankFixture(name);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    rows.emplace_back();
    for (std::string w; words >> w;) rows.back().push_back(w);
  }
  return rows;
}

//! The cells a table reader delivers from bytes.
struct DatabankGrid {
  ByteUnit unit;
  CellGrid grid;
  bool opened = false;
  DatabankGrid(std::vector<unsigned char> bytes, ETableRead& reader) : unit(std::move(bytes)) {
    reader.SetUnit(&unit.unit);
    opened = reader.LoadIntoGrid(grid);
  }
  std::string Text(std::int64_t r, std::int64_t c) const {
    GridCell cell;
    if (!grid.At(r, c, cell)) return "<none>";
    char text[300];
    grid.CellText(cell, text, sizeof text);
    return text;
  }
  //! A number's value; -999 for any other cell, -777 for a missing one.
  double Value(std::int64_t r, std::int64_t c) const {
    GridCell cell;
    if (!grid.At(r, c, cell)) return -999;
    if (cell.type == kGridMissing) return -777;
    if (cell.type != kGridReal) return -999;
    return cell.is_integer ? static_cast<double>(cell.integer) : cell.value;
  }
};

}  // namespace quob::datafiles::testing
