// The mapping workbook: fetched by a URL unit, read by the reader of code 126 into a grid,
// whose cells become texts (integers as "%ld", reals as "%lf").
#include "services/mei_mapping.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "datafiles/cell_grid.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "services/series_matching.h"

namespace quob::services {

namespace {

// Loads the mapping workbook into rows of optional texts. A unit opens the address as a binary
// device, a table reader fills a grid from it, and each grid row becomes a mapping row. The rows
// after the first two are then sorted.
inline constexpr int kFormatXLSX = 126;

// Tells an absent cell (no value) from one of another type (empty text), and the trimming of rows
// depends on that. Integer 12 becomes "12", real 0.5 becomes "0.500000".
std::optional<std::string> CellString(const datafiles::CellGrid& grid, const datafiles::GridCell& cell) {
  char text[512];
  switch (cell.type) {
    case datafiles::kGridText:
      grid.CellText(cell, text, sizeof text);
      return std::string(text);
    case datafiles::kGridReal:
      if (cell.is_integer) std::snprintf(text, sizeof text, "%ld", static_cast<long>(cell.integer));
      else std::snprintf(text, sizeof text, "%lf", cell.value);
      return std::string(text);
    case datafiles::kGridNone:
      return std::nullopt;
    default:
      return std::string();
  }
}

}  // namespace

bool LoadMEIMapping(OECDDownloadState& state, const std::string& address) {
  // Cleared before anything can fail, so false leaves an empty mapping and not the rows of an
  // earlier load.
  state.mapping.clear();
  runtime::UNIT unit("MEI List Import");
  bool opened = false;
  try {
    opened = unit.OpenDevice("MEI Mapping", address.c_str(), runtime::kModeBinary, kFormatXLSX);
  } catch (int) {
    opened = false;
  }
  if (!opened) return false;
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(kFormatXLSX));
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  datafiles::CellGrid grid;
  bool read = false;
  if (reader != nullptr) {
    reader->SetUnit(&unit);
    try {
      read = reader->Open();
      if (read) reader->ReadCells(grid);
    } catch (int) {
      read = false;
    }
  }
  // Comes before the check of the result, so the device is closed after a failed read too.
  unit.CloseDevice();
  if (!read) return false;
  for (std::int64_t r = 0; r < grid.Rows(); ++r) {
    MappingRow row;
    for (std::int64_t c = 0; c < grid.Columns(); ++c) {
      datafiles::GridCell cell;
      // An absent cell still takes its place, which keeps later cells in their columns; only those
      // at the end of the row are trimmed.
      row.push_back(grid.At(r, c, cell) ? CellString(grid, cell) : std::nullopt);
    }
    while (!row.empty() && !row.back()) row.pop_back();
    // Blank rows are kept as empty ones, so the first two rows hold their indexes.
    state.mapping.push_back(std::move(row));
  }
  if (state.mapping.size() > 2) {
    // Rows 0 and 1 stay in front, row 1 being the header. Rows that compare equal keep their
    // workbook order.
    std::stable_sort(state.mapping.begin() + 2, state.mapping.end(),
                     [](const MappingRow& a, const MappingRow& b) { return CompareMappingRows(a, b) < 0; });
  }
  state.header_row = 1;
  return true;
}

}  // namespace quob::services
