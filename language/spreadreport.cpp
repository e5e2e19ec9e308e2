// SPREADREPORT construction, storage, growth and the REPORT value hooks.
#include "language/spreadreport.h"

#include <algorithm>
#include <cstring>

#include "language/language_hooks.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::language {

namespace {

// Initial capacities of a report: compact (one printout) and normal.
struct Capacities {
  // Formats and styles are counted in bytes, since their arrays have one-byte elements; the maps
  // and rows are counted in entries. These are starting reservations, not limits.
  std::size_t formats, styles, row_map, column_map, rows;
};
constexpr Capacities kCompactCapacities{300, 200, 50, 10, 30};
constexpr Capacities kNormalCapacities{300, 2048, 10000, 1000, 1000};
constexpr std::size_t kRowIndexStep = 200;    // column index slots of a row
constexpr std::size_t kRowCellStep = 2000;    // cell bytes of a row
constexpr std::int64_t kPumpEveryRows = 100000;

// A null source gives null, so a row that was never written stays without arrays in the copy. The
// clone takes the source's element size and growth step and is owned by the given object.
runtime::EMemoryHandle* CloneHandle(const runtime::EObject& owner, const runtime::EMemoryHandle* source) {
  if (source == nullptr) return nullptr;
  runtime::EMemoryHandle* copy = NewOwnedHandle(owner, source->ElementSize(), source->GrowthStep());
  copy->CopyFrom(*source);
  // A refused allocation is recognised only by a count that differs from the source's. The
  // incomplete copy is deleted before the error is reported.
  if (source->Count() > 0 && copy->Count() != source->Count()) {
    DeleteHandle(copy);
    ReportOutOfMemory(source->Count() * source->ElementSize());
  }
  return copy;
}

// Appends n elements and returns the first new one. Null counts as a failure only when something
// was asked for, so n = 0 may return null without an error.
void* Extended(runtime::EMemoryHandle& handle, std::size_t n) {
  void* first = handle.Extend(n);
  if (first == nullptr && n > 0) ReportOutOfMemory(n * handle.ElementSize());
  return first;
}

void ConstructReportValue(void* place, int owner) { SPREADREPORT::ConstructAt(place, owner, false); }

}  // namespace

// InitHeader zeroes compact_, so the argument is stored after it. No arrays exist yet;
// AllocateStorage makes them later and picks their capacities from compact_.
SPREADREPORT::SPREADREPORT(bool compact) {
  InitHeader();
  compact_ = compact ? 1 : 0;
}

SPREADREPORT::~SPREADREPORT() { FreeArrays(); }

// The row entries hold the only pointers to each row's index and cells, so these go before rows_
// itself. The pointers are nulled at the end because CopyFrom refills the report after this call
// and the destructor runs it again.
void SPREADREPORT::FreeArrays() {
  if (rows_ != nullptr) {
    auto* entries = static_cast<ReportRow*>(rows_->Data());
    for (std::size_t i = 0; i < rows_->Count(); ++i) {
      DeleteHandle(entries[i].index);
      DeleteHandle(entries[i].cells);
    }
  }
  DeleteHandle(styles_);
  DeleteHandle(column_map_);
  DeleteHandle(row_map_);
  DeleteHandle(formats_);
  DeleteHandle(rows_);
  styles_ = column_map_ = row_map_ = formats_ = rows_ = nullptr;
}

SPREADREPORT* SPREADREPORT::Create(int owner, bool compact) {
  SPREADREPORT* report = NewObject<SPREADREPORT>(owner, compact || owner == runtime::kLockedKind);
  report->AllocateStorage();
  return report;
}

SPREADREPORT* SPREADREPORT::ConstructAt(void* place, int owner, bool compact) {
  SPREADREPORT* report = PlaceObject<SPREADREPORT>(place, owner, compact || owner == runtime::kLockedKind);
  report->AllocateStorage();
  return report;
}

// No storage is allocated first, because CopyFrom brings clones of the other's arrays. The compact
// setting given here is provisional: CopyFrom replaces it with the other's.
SPREADREPORT* SPREADREPORT::CreateCopy(int owner, const SPREADREPORT& other) {
  SPREADREPORT* report = NewObject<SPREADREPORT>(owner, true);
  report->CopyFrom(other);
  return report;
}

// Overwrites the array pointers without freeing them, so a report that already has storage must go
// through FreeArrays first, as CopyFrom does.
void SPREADREPORT::InitHeader() {
  compact_ = 0;
  styles_ = formats_ = row_map_ = rows_ = column_map_ = nullptr;
  row_count_ = column_count_ = physical_rows_ = physical_columns_ = 0;
  used_rows_ = used_columns_ = current_row_ = 0;
  layout_changed_ = has_header_ = print_title_ = 0;
  title_[0] = '\0';
}

void SPREADREPORT::AllocateStorage() {
  // rows_ stands for all five arrays, which are made and freed together. A second call therefore
  // keeps the existing contents.
  if (rows_ != nullptr) return;
  const Capacities& c = compact_ != 0 ? kCompactCapacities : kNormalCapacities;
  formats_ = NewReservedHandle(*this, 1, c.formats);
  styles_ = NewReservedHandle(*this, 1, c.styles);
  row_map_ = NewReservedHandle(*this, 8, c.row_map);
  column_map_ = NewReservedHandle(*this, 8, c.column_map);
  rows_ = NewReservedHandle(*this, sizeof(ReportRow), c.rows);
  row_count_ = column_count_ = physical_rows_ = physical_columns_ = 0;
  used_rows_ = used_columns_ = current_row_ = 0;
  layout_changed_ = has_header_ = 0;
  title_[0] = '\0';
}

void SPREADREPORT::EnsureStorage() {
  if (rows_ == nullptr) AllocateStorage();
}

// The row slots stay in rows_ while physical_rows_ drops to 0; AppendRows recognises reusable
// slots by that difference. The format pool is not emptied.
void SPREADREPORT::Clear() {
  row_count_ = column_count_ = physical_rows_ = physical_columns_ = 0;
  used_rows_ = used_columns_ = current_row_ = 0;
  layout_changed_ = has_header_ = print_title_ = 0;
  title_[0] = '\0';
  if (rows_ == nullptr) return;
  // Styles and maps belong to the forgotten columns and rows.
  styles_->SetCount(0);
  row_map_->SetCount(0);
  column_map_->SetCount(0);
  auto* entries = static_cast<ReportRow*>(rows_->Data());
  for (std::size_t i = 0; i < rows_->Count(); ++i) {
    if (entries[i].index != nullptr) entries[i].index->SetCount(0);
    if (entries[i].cells != nullptr) entries[i].cells->SetCount(0);
  }
}

// Physical numbering is copied unchanged, dead rows and columns included, so the cloned maps, cell
// offsets and style keys still fit together.
void SPREADREPORT::CopyFrom(const SPREADREPORT& other) {
  if (&other == this) return;
  // Drop what this report held, then take the other's fields and clones of its arrays.
  FreeArrays();
  InitHeader();
  compact_ = other.compact_;
  row_count_ = other.row_count_;
  column_count_ = other.column_count_;
  physical_rows_ = other.physical_rows_;
  physical_columns_ = other.physical_columns_;
  used_rows_ = other.used_rows_;
  used_columns_ = other.used_columns_;
  current_row_ = other.current_row_;
  layout_changed_ = other.layout_changed_;
  has_header_ = other.has_header_;
  std::memcpy(title_, other.title_, sizeof title_);
  // The title travels with the copy, but the switch for printing it does not.
  print_title_ = 0;
  if (other.rows_ == nullptr) return;
  formats_ = CloneHandle(*this, other.formats_);
  styles_ = CloneHandle(*this, other.styles_);
  row_map_ = CloneHandle(*this, other.row_map_);
  column_map_ = CloneHandle(*this, other.column_map_);
  rows_ = CloneHandle(*this, other.rows_);
  auto* entries = static_cast<ReportRow*>(rows_->Data());
  for (std::size_t i = 0; i < rows_->Count(); ++i) {
    // Cleared first, so a refused clone leaves no pointer into the other report.
    const ReportRow source = entries[i];
    entries[i] = ReportRow{};
    entries[i].index = CloneHandle(*this, source.index);
    entries[i].cells = CloneHandle(*this, source.cells);
  }
}

// Null gives an empty title. The text is cut to leave room for the terminator, and memmove allows
// the argument to point into title_ itself.
void SPREADREPORT::SetTitle(const char* title) {
  if (title == nullptr) title = "";
  const std::size_t n = strnlen(title, sizeof title_ - 1);
  std::memmove(title_, title, n);
  title_[n] = '\0';
}

std::int64_t SPREADREPORT::DisplayWidth(std::int64_t char_width, char, std::int64_t) const { return char_width; }

// The bound is the number of slots, not physical_rows_, because AppendRows must reach slots left
// by Clear. The -1 that PhysicalRow gives for an absent row yields null here.
ReportRow* SPREADREPORT::RowEntry(std::int64_t physical_row) const {
  if (rows_ == nullptr || physical_row < 0 || static_cast<std::size_t>(physical_row) >= rows_->Count())
    return nullptr;
  return static_cast<ReportRow*>(rows_->At(static_cast<std::size_t>(physical_row)));
}

// For writers only: the row must already exist, so callers grow the report first. The two arrays
// are made on the first write, which keeps untouched rows cheap.
ReportRow& SPREADREPORT::PreparedRow(std::int64_t physical_row) {
  ReportRow* entry = RowEntry(physical_row);
  if (entry == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  if (entry->index == nullptr) entry->index = NewOwnedHandle(*this, 8, kRowIndexStep);
  if (entry->cells == nullptr) entry->cells = NewOwnedHandle(*this, 1, kRowCellStep);
  return *entry;
}

std::int64_t SPREADREPORT::PhysicalRow(std::int64_t row) const {
  if (row < 0 || row >= row_count_) return -1;
  return static_cast<std::int64_t>(*row_map_->WordAt(static_cast<std::size_t>(row)));
}

std::int64_t SPREADREPORT::PhysicalColumn(std::int64_t column) const {
  if (column < 0 || column >= column_count_) return -1;
  return static_cast<std::int64_t>(*column_map_->WordAt(static_cast<std::size_t>(column)));
}

void SPREADREPORT::AppendRows(std::int64_t d) {
  // Slots left by Clear are reused with their capacity; the rest come in one extension.
  const auto have = static_cast<std::int64_t>(rows_->Count());
  // With 10 slots left after Clear, physical_rows_ 0 and d = 12, 10 slots are reused and 2 are
  // added. Normally the slot count equals physical_rows_ and nothing is reused.
  const std::int64_t reused = std::clamp<std::int64_t>(have - physical_rows_, 0, d);
  for (std::int64_t i = 0; i < reused; ++i) {
    ReportRow* entry = RowEntry(physical_rows_ + i);
    if (entry->index != nullptr) entry->index->SetCount(0);
    if (entry->cells != nullptr) entry->cells->SetCount(0);
  }
  if (d > reused) {
    auto* fresh = static_cast<ReportRow*>(Extended(*rows_, static_cast<std::size_t>(d - reused)));
    for (std::int64_t i = 0; i < d - reused; ++i) {
      fresh[i] = ReportRow{};
      if ((i + 1) % kPumpEveryRows == 0) runtime::PumpMessages(0);
    }
  }
  physical_rows_ += d;
}

// The record is keyed by physical column, and its row_key stays at the default -1, which marks a
// column style.
void SPREADREPORT::AppendDefaultStyle(std::int64_t physical_column) {
  StyleRecord style;
  style.column_key = physical_column;
  style.width = -1;
  style.typical = 'N';
  style.flags = kFlagCentre;
  if (styles_->AppendBytes(&style, sizeof style) == nullptr) ReportOutOfMemory(sizeof style);
}

void SPREADREPORT::AppendDefaultStyles(std::int64_t first_physical, std::int64_t d) {
  // Room for all records first, so an impossible request fails before any work.
  const std::size_t start = styles_->Count();
  Extended(*styles_, static_cast<std::size_t>(d) * sizeof(StyleRecord));
  styles_->SetCount(start);
  for (std::int64_t i = 0; i < d; ++i) AppendDefaultStyle(first_physical + i);
}

// Never shrinks: a 5 by 3 report asked for 8 by 2 becomes 8 by 3. New logical rows and columns map
// to the next unused physical numbers, which run ahead of the logical ones once rows or columns
// have been reset.
void SPREADREPORT::Grow(std::int64_t rows, std::int64_t columns) {
  EnsureStorage();
  layout_changed_ = 1;
  const std::int64_t new_rows = std::max(rows, row_count_);
  const std::int64_t new_columns = std::max(columns, column_count_);
  if (new_rows == row_count_ && new_columns == column_count_) return;
  if (new_rows > row_count_) {
    const std::int64_t d = new_rows - row_count_;
    // Taken before AppendRows advances physical_rows_; the map entries below need the old value.
    const std::int64_t first_physical = physical_rows_;
    AppendRows(d);
    auto* map = static_cast<std::uint64_t*>(Extended(*row_map_, static_cast<std::size_t>(d)));
    for (std::int64_t i = 0; i < d; ++i) map[i] = static_cast<std::uint64_t>(first_physical + i);
    row_count_ = new_rows;
  }
  if (new_columns > column_count_) {
    const std::int64_t d = new_columns - column_count_;
    auto* map = static_cast<std::uint64_t*>(Extended(*column_map_, static_cast<std::size_t>(d)));
    for (std::int64_t i = 0; i < d; ++i) map[i] = static_cast<std::uint64_t>(physical_columns_ + i);
    // Must come before physical_columns_ advances, so that the style keys equal the numbers just
    // put into the map.
    AppendDefaultStyles(physical_columns_, d);
    physical_columns_ += d;
    column_count_ = new_columns;
  }
  runtime::PumpMessages(1);
}

void SPREADREPORT::ResetRowsFrom(std::int64_t r) {
  r = std::max<std::int64_t>(r, 0);
  ResetRows(r, row_count_ - r);
}

// Remaps rows instead of erasing cells; the old physical rows remain in storage but are no longer
// mapped. With 10 logical and 10 physical rows, first = 8 and count = 5 is cut to 2: rows 8 and 9
// now map to 10 and 11, and physical_rows_ becomes 12.
void SPREADREPORT::ResetRows(std::int64_t first, std::int64_t count) {
  EnsureStorage();
  first = std::max<std::int64_t>(first, 0);
  count = std::min(count, row_count_ - first);
  if (count <= 0) return;
  const std::int64_t first_physical = physical_rows_;
  AppendRows(count);
  for (std::int64_t i = 0; i < count; ++i)
    *row_map_->WordAt(static_cast<std::size_t>(first + i)) = static_cast<std::uint64_t>(first_physical + i);
}

// Old cells and styles stay under their former physical numbers, where the new mapping no longer
// finds them. With 4 logical and 4 physical columns, c = 2 maps columns 2 and 3 to 4 and 5, each
// with a default style.
void SPREADREPORT::ResetColumnsFrom(std::int64_t c) {
  EnsureStorage();
  c = std::max<std::int64_t>(c, 0);
  for (std::int64_t i = c; i < column_count_; ++i) {
    *column_map_->WordAt(static_cast<std::size_t>(i)) = static_cast<std::uint64_t>(physical_columns_);
    AppendDefaultStyle(physical_columns_);
    ++physical_columns_;
  }
  layout_changed_ = 1;
}

std::int64_t SPREADREPORT::FormatPoolSize() const {
  return formats_ != nullptr ? static_cast<std::int64_t>(formats_->Count()) : 0;
}

// Gives 0 both for a row outside the report and for one that has no cell array yet.
std::int64_t SPREADREPORT::RowStorageBytes(std::int64_t row) const {
  const ReportRow* entry = RowEntry(PhysicalRow(row));
  return entry != nullptr && entry->cells != nullptr ? static_cast<std::int64_t>(entry->cells->Count()) : 0;
}

void* MemAllocTemp120(std::size_t n) {
  void* block = runtime::MemAllocTempCurrent(n, 120);
  if (block == nullptr && n > 0) ReportOutOfMemory(n * 120);
  return block;
}

// The two hooks belong together: construct builds in memory supplied by its caller, which must
// hold the number of bytes given in size.
void InstallReportValueHooks() {
  ForeignValueHooks& report = ForeignHooks(ForeignValue::kReport);
  report.size = PlacedSize<SPREADREPORT>();
  report.construct = ConstructReportValue;
}

}  // namespace quob::language
