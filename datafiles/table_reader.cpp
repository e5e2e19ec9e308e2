// The table reader framework: the grid, cell access, the table read driver, the import
// preview, the label shift and the sequential value cursor.
#include "datafiles/table_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "datafiles/shared_text.h"
#include "numerics/kernel_team.h"
#include "runtime/application_hooks.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/progress_hooks.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {
namespace {

inline constexpr int kWarningBadValue = 1809;
inline constexpr int kWarningNoDate = 1813;
inline constexpr int kWarningCutNameTaken = 1860;
inline constexpr std::size_t kLongText = 15;

void PutShared(const CellGrid& grid, const GridCell& cell) {
  SharedTextBuffer& shared = SharedText();
  grid.CellText(cell, shared.text, kSharedTextSize);
  runtime::CopyTrimmed(shared.text, shared.text, 0, kSharedTextSize);
  shared.position = std::strlen(shared.text);
}

// A cell's number as a whole number, 0 when it has none that fits.
long WholeNumber(double x) { return std::isfinite(x) && std::fabs(x) < 9.2e18 ? static_cast<long>(x) : 0; }

// The shared text as a message shows it: a long cell by its start and "...".
inline constexpr std::size_t kShownCellText = 40;
void ShownCellText(char (&shown)[kShownCellText + 4]) {
  const char* text = SharedText().text;
  const std::size_t n = std::strlen(text);
  std::memcpy(shown, text, std::min(n, kShownCellText));
  std::strcpy(shown + std::min(n, kShownCellText), n > kShownCellText ? "..." : "");
}

bool IsEmptyKind(int kind) { return CellKind(kind) == kCellEmpty || CellKind(kind) == kCellEmpty2; }

}  // namespace

//! Where the series, labels, values and dates of the data block lie.
struct ETableRead::Layout {
  std::int32_t orientation = kDownPage;
  bool labels = false;
  bool dates = false;
  std::int64_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
  std::int64_t series_count = 0;
  std::int64_t value_count = 0;

  //! Label cell of series s.
  void LabelCell(std::int64_t s, std::int64_t& row, std::int64_t& column) const {
    if (orientation == kSingleSeriesLines) {
      row = first_row;
      column = first_column;
    } else if (orientation == kAcrossPage) {
      row = first_row + dates + s;
      column = first_column;
    } else {
      row = first_row;
      column = first_column + dates + s;
    }
  }
  //! Cell of value k of series s.
  void ValueCell(std::int64_t s, std::int64_t k, std::int64_t& row, std::int64_t& column) const {
    if (orientation == kSingleSeriesLines) {
      const std::int64_t width = last_column - first_column + 1;
      const std::int64_t i = k + labels;
      row = first_row + i / width;
      column = first_column + i % width;
    } else if (orientation == kAcrossPage) {
      row = first_row + dates + s;
      column = first_column + labels + k;
    } else {
      row = first_row + labels + k;
      column = first_column + dates + s;
    }
  }
  //! Date cell of value k.
  void DateCell(std::int64_t k, std::int64_t& row, std::int64_t& column) const {
    if (orientation == kAcrossPage) {
      row = first_row;
      column = first_column + labels + k;
    } else {
      row = first_row + labels + k;
      column = first_column;
    }
  }
};

ETableRead::ETableRead() = default;
ETableRead::~ETableRead() = default;

std::int64_t ETableRead::LastRow() const {
  const std::int64_t rows = grid_ ? grid_->Rows() : 0;
  return options.last_row == kEndOfGrid || options.last_row >= rows ? rows - 1 : options.last_row;
}

std::int64_t ETableRead::LastColumn() const {
  const std::int64_t columns = grid_ ? grid_->Columns() : 0;
  return options.last_column == kEndOfGrid || options.last_column >= columns ? columns - 1
                                                                             : options.last_column;
}

void ETableRead::GridSize(std::int64_t& rows, std::int64_t& columns) const {
  rows = grid_ ? grid_->Rows() : 0;
  columns = grid_ ? grid_->Columns() : 0;
}

void ETableRead::NewGrid() {
  ResetStatistics();
  options.grid_rows = options.grid_columns = 0;
  ResetDateStatistics(options.date_form);
  options.date_statistics = 1;
  grid_ = std::make_unique<CellGrid>();
}

void ETableRead::ReadCells(CellGrid& grid) {
  if (ReadCellsAtOnce(grid)) return;
  for (;;) {
    std::int64_t row = 0, column = 0;
    token_value_.reset();
    const int kind = NextCell(row, column);
    if (CellKind(kind) == kCellEndOfData) break;
    StoreCell(grid, kind, row, column);
  }
}

// StoreCell for a plain number (its text trimmed already), when integers are not kept exactly.
void ETableRead::StorePlainNumber(CellGrid& grid, std::int64_t row, std::int64_t column, int kind, double value,
                                  const char* text) {
  if (row > 0 && row % 1000 == 0) runtime::PumpMessages(0);
  options.current_line = row;
  grid.SetReal(row, column, value, kind, text);
}

void ETableRead::StoreCell(CellGrid& grid, int kind, std::int64_t row, std::int64_t column) {
  SharedTextBuffer& shared = SharedText();
  const int k = CellKind(kind);
  if (row == kCurrentGridRow) row = grid.Rows() > 0 ? grid.Rows() - 1 : 0;
  if (row < 0 || column < 0) return;
  if (row > 0 && row % 1000 == 0) runtime::PumpMessages(0);
  const bool has_text = (kind & kCellTextForm) != 0;
  // A plain number's text has no quotes or blanks to trim.
  if (k == kCellText || (has_text && !token_value_)) TrimTextBuffer();
  const char* text = has_text ? shared.text : nullptr;
  options.current_line = row;
  if (k == kCellInteger && exact_integers) {
    grid.SetInteger(row, column, has_text ? std::strtoll(shared.text, nullptr, 10)
                                          : static_cast<std::int64_t>(CellValue()), text);
  } else if (k == kCellInteger || k == kCellReal) {
    grid.SetReal(row, column, token_value_ ? *token_value_ : CellValue(), k, text);
  } else if (k == kCellMissing || k == kCellBlank) {
    grid.SetMissing(row, column, k);
  } else if (IsDateKind(k)) {
    grid.SetText(row, column, shared.text, kGridJustifyLabel, k);
  } else if (k == kCellCutNumber) {
    grid.SetText(row, column, shared.text, kGridJustifyLabel, k);
  } else if (k == kCellText) {
    const bool span = std::strlen(shared.text) > kLongText && !exact_integers;
    grid.SetText(row, column, shared.text, span ? kGridJustifyLabel | kGridSpan : kGridJustifyLabel, k);
  }
}

void ETableRead::LoadGrid() {
  if (!grid_) grid_ = std::make_unique<CellGrid>();
  ResetStatistics();
  grid_->Clear();
  ReadCells(*grid_);
  GridSize(options.grid_rows, options.grid_columns);
}

bool ETableRead::LoadIntoGrid(CellGrid& grid) {
  if (!Open()) return false;
  ReadCells(grid);
  options.grid_rows = grid.Rows();
  options.grid_columns = grid.Columns();
  return true;
}

bool ETableRead::Reload() {
  NewGrid();
  if (!Open()) return false;
  return LoadGridCursor();
}

bool ETableRead::LoadGridCursor() {
  if (!grid_) grid_ = std::make_unique<CellGrid>();
  grid_->Clear();
  ReadCells(*grid_);
  GridSize(options.grid_rows, options.grid_columns);
  cursor_first_row = cursor_row = options.first_row;
  cursor_first_column = cursor_column = options.first_column;
  cursor_last_row = LastRow();
  cursor_last_column = LastColumn();
  return true;
}

// A text cell's kind comes from its text again, except that a date (such as a quoted year)
// keeps the kind it was read with.
int ETableRead::CellAt(std::int64_t row, std::int64_t column) {
  SharedTextBuffer& shared = SharedText();
  GridCell found;
  const GridCell* cell = grid_ && grid_->At(row, column, found) ? &found : nullptr;
  current_value = runtime::MissingValue();
  shared.text[0] = '\0';
  shared.position = 0;
  if (cell == nullptr) return current_kind = kCellEmpty;
  switch (cell->type) {
    case kGridText: {
      PutShared(*grid_, *cell);
      current_value = ScanRealBuffer();
      const int kind = CellTokenizer(&options.date_form, false);
      current_kind = IsDateKind(cell->kind) ? cell->kind | kCellTextForm : kind;
      if (cell->kind == kCellCutNumber) {
        current_value = runtime::MissingValue();
        current_kind = kCellText;
      }
      break;
    }
    case kGridReal:
      if (cell->has_text && cell->text_length > 0) PutShared(*grid_, *cell);
      current_value = cell->is_integer ? static_cast<double>(cell->integer) : cell->value;
      current_kind = cell->kind | (cell->has_text ? kCellTextForm : 0);
      break;
    case kGridMissing:
      current_kind = cell->kind;
      break;
    default:
      current_kind = kCellOther;
  }
  return current_kind;
}

// CellAt, with the numbers of the value array taken straight from it.
int ETableRead::NumberOrCellAt(std::int64_t row, std::int64_t column) {
  double value = 0;
  int kind = 0;
  bool had_text = false;
  if (!grid_ || !grid_->NumberAt(row, column, value, kind, had_text)) return CellAt(row, column);
  SharedTextBuffer& shared = SharedText();
  shared.text[0] = '\0';
  shared.position = 0;
  current_value = value;
  return current_kind = kind | (had_text ? kCellTextForm : 0);
}

int ETableRead::CellToValue(std::int64_t row, std::int64_t column, double& value) {
  const int kind = CellAt(row, column);
  const int k = CellKind(kind);
  value = runtime::MissingValue();
  if ((k == kCellInteger || k == kCellReal) && target != nullptr) value = target->MapValue(current_value);
  else if (k == kCellInteger || k == kCellReal) value = current_value;
  return kind;
}

bool ETableRead::CellToDate(std::int64_t row, std::int64_t column, TableDate& date) {
  const int kind = CellAt(row, column);
  if (IsEmptyKind(kind)) return false;
  return CellDate(kind, current_value, date);
}

void ETableRead::ShiftRows(std::int64_t n) {
  options.first_row = std::max<std::int64_t>(options.first_row - n, 0);
  if (options.last_row != kEndOfGrid) options.last_row -= n;
}

std::int64_t ETableRead::LastTargetEntry() const {
  const runtime::ECalendar& t = options.target_calendar;
  const bool dated = !t.IsUndatedKind() && t.panel_kind == runtime::kNoPanel;
  const std::int64_t n = options.value_count + (dated ? options.gaps : 0);
  return runtime::MapEntry(n, source_calendar, t, 0);
}

void ETableRead::ShiftLabels() {
  if (!options.dates_in_data || options.orientation != kDownPage || !(options.capability_mask & 0x80)) return;
  const std::int64_t r = options.first_row;
  const std::int64_t dc = options.first_column;
  const int corner = CellAt(r, dc);
  if (IsEmptyKind(corner) || CellKind(corner) == kCellBlank ||
      runtime::CompareNoCase(SharedText().text, "DATE") == 0) {
    return;
  }
  const std::int64_t last = grid_->Columns() - 1;
  std::int64_t end = dc;
  while (end <= last && CellKind(CellAt(r, end)) == kCellText) ++end;
  if (end > last) return;  // every cell of the label row is a text
  for (std::int64_t j = end - 1; j >= dc; --j) grid_->CopyCell(r, j, r, j + 1);
  grid_->SetMissing(r, dc, kCellMissing);
}

// ---- the table read driver --------------------------------------------------------

ETableRead::Layout ETableRead::MakeLayout() const {
  Layout layout;
  layout.orientation = options.orientation;
  layout.labels = options.labels_mode == 1 || options.labels_mode == 2;
  layout.dates = options.dates_in_data != 0 && options.orientation != kSingleSeriesLines;
  layout.first_row = options.first_row;
  layout.first_column = options.first_column;
  layout.last_row = LastRow();
  layout.last_column = LastColumn();
  const std::int64_t rows = std::max<std::int64_t>(layout.last_row - layout.first_row + 1, 0);
  const std::int64_t columns = std::max<std::int64_t>(layout.last_column - layout.first_column + 1, 0);
  if (layout.orientation == kSingleSeriesLines) {
    layout.series_count = rows * columns > 0 ? 1 : 0;
    layout.value_count = rows * columns - layout.labels;
  } else if (layout.orientation == kAcrossPage) {
    layout.series_count = rows - layout.dates;
    layout.value_count = columns - layout.labels;
  } else {
    layout.series_count = columns - layout.dates;
    layout.value_count = rows - layout.labels;
  }
  layout.series_count = std::max<std::int64_t>(layout.series_count, 0);
  layout.value_count = std::max<std::int64_t>(layout.value_count, 0);
  return layout;
}

// The date of value position k; the individual advances when a date's entry falls back.
bool ETableRead::PositionDate(const Layout& layout, std::int64_t k, std::int64_t& individual,
                              std::int64_t& previous) {
  std::int64_t row = 0, column = 0;
  layout.DateCell(k, row, column);
  TableDate d;
  const int kind = CellAt(row, column);
  if (IsEmptyKind(kind) || !CellDate(kind, current_value, d) || d.year <= 0) {
    runtime::ReportWarning(kWarningNoDate, row + 1, IsEmptyKind(kind) ? "Empty Cell" : SharedText().text);
    return false;
  }
  runtime::EDate e;
  e.year = static_cast<std::int16_t>(runtime::FullYear(static_cast<int>(d.year)));
  e.period = static_cast<std::int16_t>(d.period == 0 ? 1 : d.period);
  e.day = static_cast<std::uint16_t>(d.day);
  source_calendar.MonthToPeriod(e);
  const std::int64_t entry = source_calendar.DateToEntry(e);
  if (source_calendar.panel_kind == runtime::kPanel) {
    if (entry < previous) ++individual;
    previous = entry;
    SetCurrentDate((individual - 1) * source_calendar.RecordLength() + entry);
  } else {
    SetCurrentDate(entry);
  }
  return true;
}

// Down the page without dates, a block of value positions whose cells are all numbers goes to
// a target that takes value blocks a column at a time: the loop of ReadValues would warn of
// none of them and store each at once, so the values are mapped and checked, the entries'
// dates given, then each series' block stored whole. Nothing is stored where the loop is
// needed: a cell that is not a number in range, an entry the target has not or leaves out,
// or a record with a value pending. The entries are asked of the target and the dates given on
// this thread; the cells are checked a block to a member of a team, then each member gathers
// a run of rows into every series and maps its values.
std::int64_t ETableRead::StoreValueBlocks(EDataTarget& t, const Layout& layout, std::vector<TransferRecord>& series,
                                          std::int64_t first, std::int64_t left, std::int64_t block_size,
                                          std::int64_t l) {
  constexpr std::int64_t kBlocksAtOnce = 8;
  const std::size_t width = series.size();
  if (width == 0 || left <= 0) return 0;
  for (const TransferRecord& r : series)
    if (!r.skipped && (r.weight != 0 || runtime::IsValidValue(r.accumulated))) return 0;
  const std::int64_t most = std::min(left, kBlocksAtOnce * block_size);
  std::int64_t count = 0;
  while (count < most && t.HasEntry(l + count) && !t.EntryExcluded(l + count)) ++count;
  if (count < most) count -= count % block_size;  // the block with the entry goes row by row
  if (count == 0) return 0;
  const std::int64_t row0 = layout.first_row + layout.labels + first;
  const std::int64_t blocks = (count + block_size - 1) / block_size;
  const CellGrid& grid = *grid_;
  const std::int64_t first_column = layout.first_column;
  auto cells_of = [&](std::int64_t j) {
    int kind = 0;
    bool had_text = false;
    return grid.NumberRun(row0 + j, first_column, width, kind, had_text);
  };
  numerics::KernelTeam team(numerics::KernelTeam::MembersFor(static_cast<double>(count), 16384.0));
  std::vector<std::uint8_t> good(static_cast<std::size_t>(blocks), 0);
  team.Run(blocks, [&](std::int64_t b) {
    const std::int64_t end = std::min(count, (b + 1) * block_size);
    for (std::int64_t j = b * block_size; j < end; ++j) {
      const double* cells = cells_of(j);
      if (cells == nullptr) return;
      for (std::size_t s = 0; s < width; ++s)
        if (!runtime::IsValidValue(cells[s])) return;
    }
    good[static_cast<std::size_t>(b)] = 1;
  });
  for (std::int64_t b = 0; b < blocks; ++b) {
    if (good[static_cast<std::size_t>(b)] == 0) {
      count = b * block_size;
      break;
    }
  }
  if (count == 0) return 0;
  const bool calendar = t.HasCalendar();
  if (t.KeepsDates()) {
    for (std::int64_t j = 0; j < count; ++j) {
      SetCurrentDate(calendar ? first + j + 1 : l + j);
      t.StoreDate(current_point.date, l + j);
    }
  } else {
    SetCurrentDate(calendar ? first + count : l + count - 1);  // as the loop leaves it
  }
  // Each series' values go where the target keeps them, or into a column of their own here.
  std::vector<double*> to(width, nullptr);
  std::vector<std::size_t> own;
  for (std::size_t s = 0; s < width; ++s) {
    TransferRecord& r = series[s];
    r.value = runtime::MissingValue();
    if (r.skipped) continue;
    to[s] = t.ValueBlockAddress(l, r, count);
    if (to[s] == nullptr) own.push_back(s);
  }
  std::vector<double> columns(own.size() * static_cast<std::size_t>(count));
  for (std::size_t o = 0; o < own.size(); ++o) to[own[o]] = columns.data() + o * static_cast<std::size_t>(count);
  const std::int64_t pieces = std::min<std::int64_t>(numerics::KernelTeam::kMaxPieces, 4 * team.Members());
  team.Run(pieces, [&](std::int64_t piece) {
    std::int64_t begin = 0, end = 0;
    numerics::EvenRange(count, piece, pieces, &begin, &end);
    if (begin == end) return;
    for (std::int64_t j = begin; j < end; ++j) {
      const double* cells = cells_of(j);
      for (std::size_t s = 0; s < width; ++s)
        if (to[s] != nullptr) to[s][j] = cells[s];
    }
    for (std::size_t s = 0; s < width; ++s) {
      if (to[s] == nullptr) continue;
      double* values = to[s] + begin;
      t.MapValues(values, end - begin);
      // CopyValue stores a value it cannot take as missing.
      for (std::int64_t j = 0; j < end - begin; ++j)
        if (!runtime::IsValidValue(values[j])) values[j] = runtime::MissingValue();
    }
  });
  for (std::size_t o = 0; o < own.size(); ++o) t.StoreValues(l, series[own[o]], to[own[o]], count);
  for (std::size_t s = 0; s < width; ++s)
    if (to[s] != nullptr) series[s].value = to[s][count - 1];
  // As the loop leaves them after the last cell.
  int kind = 0;
  bool had_text = false;
  const double* last = grid.NumberRun(row0 + count - 1, first_column, width, kind, had_text);
  options.current_line = row0 + count - 1;
  current_value = last[width - 1];
  current_kind = kind | (had_text ? kCellTextForm : 0);
  SharedText().text[0] = '\0';
  SharedText().position = 0;
  return count;
}

void ETableRead::ReadValues(EDataTarget& t, const Layout& layout, std::vector<TransferRecord>& series) {
  char label[runtime::kCalendarLabelSize];
  const bool reverse = options.reverse != 0;
  options.reverse = 0;
  std::int64_t l = t.FirstEntry();
  std::int64_t individual = 1, previous = 0;
  constexpr std::int64_t kReleaseStep = 16384;
  const bool release = !reverse && layout.orientation == kDownPage;
  const bool blocks = release && !layout.dates && options.transfer_mode == kTransferNoDates && !t.StoresRows() &&
                      t.TakesValueBlocks();
  bool stopped = false;  // a date cell that is no date ended the values
  // Only the series wanted are read: a sheet of a million rows across holds a million
  // series, of which a DATA instruction may want one or none.
  std::vector<std::size_t> wanted;
  for (std::size_t s = 0; s < series.size(); ++s)
    if (!series[s].skipped) wanted.push_back(s);
  if (wanted.empty() && !t.StoresRows()) return;
  for (std::int64_t i = 0; i < layout.value_count && t.HasEntry(l); ++i) {
    const std::int64_t k = reverse ? layout.value_count - 1 - i : i;
    if (blocks && i % kReleaseStep == 0) {
      std::int64_t row = 0, column = 0;
      layout.ValueCell(0, k, row, column);
      grid_->ReleaseRowsBefore(row);
      const std::int64_t stored = StoreValueBlocks(t, layout, series, k, layout.value_count - i, kReleaseStep, l);
      if (stored > 0) {
        l += stored;
        i += stored - 1;
        continue;
      }
    }
    if (layout.dates) {
      if (!PositionDate(layout, k, individual, previous)) {
        stopped = true;
        break;
      }
    } else {
      SetCurrentDate(t.HasCalendar() ? k + 1 : l);
    }
    t.StoreDate(current_point.date, l);
    // Down the page, the rows above the value position are read no more: their memory goes
    // back as the series take theirs.
    if (release && i % kReleaseStep == 0) {
      std::int64_t row = 0, column = 0;
      layout.ValueCell(0, k, row, column);
      grid_->ReleaseRowsBefore(row);
    }
    for (const std::size_t s : wanted) {
      TransferRecord& r = series[s];
      r.value = runtime::MissingValue();
      std::int64_t row = 0, column = 0;
      layout.ValueCell(static_cast<std::int64_t>(s), k, row, column);
      const int kind = CellKind(NumberOrCellAt(row, column));
      options.current_line = row;
      // A number out of range (1e400) scans as missing: it is reported as unreadable too.
      if ((kind == kCellInteger || kind == kCellReal) && runtime::IsValidValue(current_value)) {
        r.value = t.MapValue(current_value);
      } else if (kind != kCellMissing && (kind < kCellBlank || kind > kCellEmpty2)) {
        if (++bad_cells <= kMaxBadCellWarnings) {
          char shown[kShownCellText + 4];
          ShownCellText(shown);
          // With dates the cell's own date is named; entry l is then still the one before.
          const char* entry = layout.dates ? source_calendar.EntryLabel(current_point.entry, label, true)
                                           : options.target_calendar.EntryLabel(l, label, true);
          runtime::ReportWarning(kWarningBadValue, shown, row + 1, r.name, entry);
        }
      }
    }
    if (t.StoresRows()) continue;
    // A copy without dates into an entry that takes it stores the values at once.
    const bool copy = options.transfer_mode == kTransferNoDates && t.HasEntry(l) && !t.EntryExcluded(l);
    std::int64_t next = l;
    for (const std::size_t s : wanted) next = copy ? t.CopyValue(l, series[s]) : t.Accumulate(l, series[s]);
    l = next;
  }
  for (const std::size_t s : wanted) {
    TransferRecord& r = series[s];
    // The methods that keep one value (MAX, MIN, FIR) accumulate no weight: what is pending
    // is stored whatever the method.
    const bool pending = r.weight != 0 || runtime::IsValidValue(r.accumulated);
    const bool stored = t.StoreLastEntry() ? t.HasEntry(l) : pending;
    if (stored) t.StoreAccumulated(l, r);
    // Where the values stopped, the rest of a target range of known length is missing: the
    // file gave no values for it, and the series' old values are not the file's.
    if (stopped && t.EntryCount() >= 0 && !t.StoresRows()) {
      const std::int64_t last = t.FirstEntry() + t.EntryCount() - 1;
      for (std::int64_t n = stored ? l + 1 : l; n <= last; ++n)
        if (!t.EntryExcluded(n)) t.StoreValue(n, r, runtime::MissingValue());
    }
    t.EndSeries(r, options.target_calendar, nullptr);
  }
}

// Two labels that differ but agree in their first 16 characters would name one series:
// warning 1860, and the first keeps the name.
bool ETableRead::CutNameTaken(const std::vector<TransferRecord>& series, const std::vector<std::string>& labels,
                              std::size_t s) {
  if (labels[s].size() <= 16) return false;
  for (std::size_t j = 0; j < s; ++j) {
    if (series[j].skipped || labels[j] == labels[s] || strncasecmp(series[j].name, series[s].name, 16) != 0) continue;
    runtime::ReportWarning(kWarningCutNameTaken, labels[j].c_str(), labels[s].c_str(), series[s].name,
                           labels[s].c_str());
    return true;
  }
  return false;
}

void ETableRead::ReadAll(EDataTarget& t) {
  runtime::ProgressBegin(0);
  NewGrid();
  target = &t;
  t.reader = this;
  if (!Open()) {
    runtime::ProgressEnd();
    return;
  }
  bad_cells = 0;
  t.fill_as_written = true;
  // Numbers need their texts only where labels and dates are read.
  grid_->KeepNumberTextsOnlyAt(options.first_row, options.first_column);
  ReadCells(*grid_);
  runtime::PumpMessages(1);
  GridSize(options.grid_rows, options.grid_columns);
  bool go = t.CheckLayout() && t.ApplyDateForm();
  if (go && !options.calendar_given) {
    DetectDates();
    go = t.AcceptCalendar();
    if (go) ChooseTransfer();
  }
  if (go) {
    if (options.labels_mode == 1 || options.labels_mode == 2) ShiftLabels();
    // Without dates, the first column's numbers need their texts no more: their memory is
    // given back before the series take theirs.
    if (options.orientation == kDownPage && !options.dates_in_data) grid_->DropNumberTexts(options.first_row);
    const Layout layout = MakeLayout();
    options.value_count = layout.value_count;
    std::vector<TransferRecord> series(static_cast<std::size_t>(layout.series_count));
    std::vector<std::string> labels;  // the label cells in full, for names cut to 16 characters
    for (std::int64_t s = 0; s < layout.series_count; ++s) {
      TransferRecord& r = series[static_cast<std::size_t>(s)];
      if (layout.labels) {
        std::int64_t row = 0, column = 0;
        layout.LabelCell(s, row, column);
        CellAt(row, column);
        t.ImportCell(s + 1, SharedText().text);
      } else if (!t.RequestedName(s)) {
        series.resize(static_cast<std::size_t>(s));
        break;
      }
      char label[kSharedTextSize];
      runtime::CopyTrimmed(label, SharedText().text, 0, sizeof label);
      labels.emplace_back(label);
      runtime::CopyTrimmed(r.name, SharedText().text, 16, sizeof r.name);
      if (layout.labels && CutNameTaken(series, labels, static_cast<std::size_t>(s))) {
        r.skipped = true;
        continue;
      }
      if (t.WantSeries(r)) {
        PrintVerbose("Processing %s\n", r.name);
        t.BeginSeries();
        t.PrepareSeries(r);
      } else {
        r.skipped = true;
      }
    }
    ReadValues(t, layout, series);
  }
  CloseSource();
  if (go) t.Finish();
  runtime::ProgressEnd();
}

int ETableRead::ImportToTable(EDataTarget& t) {
  NewGrid();
  target = &t;
  t.reader = this;
  if (!Open()) return 1;
  ReadCells(*grid_);
  GridSize(options.grid_rows, options.grid_columns);
  if (!t.CheckLayout()) return 2;
  if (!options.calendar_given) {
    DetectDates();
    if (!t.AcceptCalendar()) return 2;
  }
  if (!t.AcceptImport()) return 2;
  if (HasOwnLayouts() && !CanAcrossPage()) options.orientation = kDownPage;
  if (options.orientation == kSingleObservationLines) return 2;
  if (options.orientation == kSingleSeriesLines) {
    options.labels_mode = 0;
    t.ImportCell(1, nullptr);
    const Layout layout = MakeLayout();
    std::int64_t n = layout.value_count;
    for (; n > 0; --n) {
      std::int64_t row = 0, column = 0;
      layout.ValueCell(0, n - 1, row, column);
      const int k = CellKind(CellAt(row, column));
      if (k == kCellInteger || k == kCellReal) break;
    }
    options.value_count = n;
    return 0;
  }
  options.labels_mode = 1;
  const Layout layout = MakeLayout();
  for (std::int64_t s = 0; s < layout.series_count; ++s) {
    std::int64_t row = 0, column = 0;
    layout.LabelCell(s, row, column);
    const int kind = CellAt(row, column);
    const bool text = CellKind(kind) == kCellText || (IsDateKind(kind) && (kind & kCellTextForm));
    if (t.ImportCell(s + 1, text ? SharedText().text : nullptr) == 2) return 2;
  }
  options.value_count = layout.value_count;
  return 0;
}

// ---- the sequential cursor ------------------------------------------------------------

int ETableRead::CursorCell(int& kind) {
  if (cursor_row > cursor_last_row) {
    kind = kCellEndOfData;
    return -2;
  }
  if (cursor_column > cursor_last_column) {
    kind = kCellEndOfRow;
    return -1;
  }
  kind = CellAt(cursor_row, cursor_column);
  ++cursor_column;
  return 0;
}

int ETableRead::NextInteger(std::int64_t& value) {
  int kind = 0;
  const int code = CursorCell(kind);
  if (code != 0) return code;
  const int k = CellKind(kind);
  const bool number = (k == kCellInteger || k == kCellReal) && std::isfinite(current_value) &&
                      std::fabs(current_value) < 9.2e18;
  value = number ? static_cast<std::int64_t>(current_value) : 0;
  return 0;
}

int ETableRead::NextReal(double& value) {
  int kind = 0;
  const int code = CursorCell(kind);
  if (code != 0) return code;
  const int k = CellKind(kind);
  value = k == kCellInteger || k == kCellReal ? current_value : runtime::MissingValue();
  return 0;
}

int ETableRead::NextPair(double& real, double& imaginary) {
  NextReal(real);
  return NextReal(imaginary);
}

int ETableRead::NextName(char* name) {
  int kind = 0;
  const int code = CursorCell(kind);
  if (code != 0) return code;
  const int k = CellKind(kind);
  if (k == kCellInteger || k == kCellReal) {
    runtime::FormatString(name, 17, "%ld", WholeNumber(current_value));
  } else if (k == kCellText) {
    CopyTextBuffer(name, 16);
  } else {
    name[0] = '\0';
  }
  return 0;
}

int ETableRead::NextText(char* text) {
  int kind = 0;
  const int code = CursorCell(kind);
  if (code != 0) return code;
  const int k = CellKind(kind);
  if (k == kCellInteger || k == kCellReal) {
    runtime::FormatString(text, kSharedTextSize, "%ld", WholeNumber(current_value));
  } else if (k == kCellText || IsDateKind(k)) {
    CopyTextBuffer(text, kSharedTextSize - 1);
  } else {
    text[0] = '\0';
  }
  return 0;
}

int ETableRead::NextRow() {
  ++cursor_row;
  cursor_column = cursor_first_column;
  return 0;
}

}  // namespace quob::datafiles
