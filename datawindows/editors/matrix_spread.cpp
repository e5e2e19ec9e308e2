// The matrix windows' copy, cells, edits, write-back and selection targets.
#include "datawindows/editors/matrix_spread.h"

#include <algorithm>
#include <cstring>

#include "datawindows/editors/program_writes.h"
#include "datawindows/editors/ts_edit_document.h"
#include "framework/menus/menu_bar.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_generation.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datawindows {
namespace {

constexpr int kErrorNoArray = 615;
constexpr int kErrorNoStorage = 601;
constexpr int kWarningFewLabels = 605;
constexpr std::size_t kLabelLength = 39;
constexpr int kCloseNotice = 1025;

// The undo steps keep this record as raw bytes and memcpy it back, so it must stay trivially
// copyable. Row and column name the stored cell, counted from 0.
struct EditRecord {
  std::int64_t row;
  std::int64_t column;
  double old_value;
  double new_value;
};

void Alert(const char* text) {
  // Without an alert hook the message is dropped.
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

// The width written in a picture's digits after "%", -1 when it gives none.
int PictureWidth(const char* picture) {
  // Only digits right after the first percent sign count: "%14.7lf" gives 14, while "%.3f" and
  // "%-8.2f" give -1.
  const char* p = std::strchr(picture, '%');
  if (p == nullptr || p[1] < '0' || p[1] > '9') return -1;
  return std::atoi(p + 1);
}

void PausePlus(int step) {
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  if (step > 0) {
    ++pause;
  } else {
    int now = pause.load();
    // The count is lowered only while it is above zero. A failed exchange reloads now, so a change
    // made by another thread in between is not lost and the count does not go negative.
    while (now > 0 && !pause.compare_exchange_weak(now, now - 1)) {
    }
  }
}

}  // namespace

ArrayHandle ArrayHandle::Of(const char* name, language::MATRIX* array) {
  ArrayHandle h;
  h.name = name != nullptr ? name : "";
  h.object = array;
  h.generation = language::GlobalSymbolsGeneration();
  language::SymbolEntry entry{};
  // A name alone does not make the array global: the symbol found under it must hold this very
  // object.
  h.global = !h.name.empty() && language::FindSymbol(h.name.c_str(), &entry, 1) && entry.value.object == array;
  return h;
}

language::MATRIX* ArrayHandle::Resolve() const {
  // The generation is compared before the pointer is used, because an array from an earlier symbol
  // generation may be gone. Callers resolve again at each use instead of keeping the pointer.
  if (object == nullptr || generation != language::GlobalSymbolsGeneration()) return nullptr;
  if (!global) return object;
  language::SymbolEntry entry{};
  // A global must also still be found under its name as the same object; an array that is not
  // global has the generation test alone.
  if (!language::FindSymbol(name.c_str(), &entry, 1) || entry.value.object != object) return nullptr;
  return object;
}

MatrixSpread::MatrixSpread(bool read_only, bool modal) : editable_(!read_only), modal_(modal) {
  SetReadOnly(read_only);
  // A modal window keeps the program paused from here to its tear-down; the pause is taken
  // only here.
  if (modal_) PausePlus(1);
}

MatrixSpread::~MatrixSpread() { MatrixSpread::BeforeTeardown(); }

// Runs once, whether called directly or from a destructor. The derived windows write their targets
// first and then come here, where the flag is set; their later destructor calls then neither write
// again nor release the pause twice.
void MatrixSpread::BeforeTeardown() {
  if (torn_down_) return;
  torn_down_ = true;
  if (modal_) PausePlus(-1);
}

void MatrixSpread::FileNameChanged() {}

void MatrixSpread::SetPicture(const char* picture) {
  // A null or empty picture falls back to the default, whose width is 14. A picture without a
  // width gives -1, which leaves the column width to the longest label.
  std::snprintf(picture_, sizeof picture_, "%s", picture != nullptr && *picture ? picture : "%14.7lf");
  picture_width_ = PictureWidth(picture_);
  column_width_ = std::max(picture_width_, longest_column_label_);
}

void MatrixSpread::SetHeader(const std::string& lines) {
  header_ = lines.substr(0, 255);
  // Lines are counted by their separators, so "a\nb" is two lines and an ending newline adds an
  // empty one.
  header_count_ = header_.empty() ? 0 : 1 + static_cast<int>(std::count(header_.begin(), header_.end(), '\n'));
}

std::string MatrixSpread::HeaderLine(int n) const {
  std::size_t start = 0;
  for (int k = 0; k < n; ++k) {
    start = header_.find('\n', start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  if (n >= header_count_) return std::string();
  // On the last line find returns npos, and the length is still large enough for substr to run to
  // the end.
  return header_.substr(start, header_.find('\n', start) - start);
}

void MatrixSpread::SetMatrix(const ArrayHandle& array, std::int64_t shape) {
  language::MATRIX* m = array.Resolve();
  if (m == nullptr) runtime::ReportError(kErrorNoArray, 0L, 0L);
  if (m->RawData() == nullptr) runtime::ReportError(kErrorNoStorage, m->Name());
  array_ = array;
  shape_ = shape;
  const std::int64_t count = m->ElementCount();
  const auto* data = static_cast<const double*>(m->RawData());
  // The window works on its own copy, so edits do not reach the array until Save.
  values_.assign(data, data + count);
  const auto [rows, columns] = ShownSize(*m, shape);
  SetDimensions(rows, columns);
}

std::pair<std::int64_t, std::int64_t> MatrixSpread::ShownSize(const language::MATRIX& m, std::int64_t shape) {
  const std::int64_t rows = m.Rows();
  std::int64_t columns = 1;
  if (shape == language::kShapeSymmetric) columns = rows;
  else if (shape == language::kShapeRectangular) columns = m.Cols();
  // A vector stored as one row shows its elements as rows.
  return {shape == language::kShapeVector ? m.ElementCount() : rows, columns};
}

// Labels are used in full or not at all: too few bring a warning and false, and spare ones are
// ignored.
bool MatrixSpread::LabelsEnough(const std::vector<std::string>& labels, std::int64_t needed) {
  const auto given = static_cast<std::int64_t>(labels.size());
  if (given >= needed) return true;
  runtime::ReportWarning(kWarningFewLabels, static_cast<long>(needed), 1L, static_cast<long>(given), 1L);
  return false;
}

void MatrixSpread::SetDimensions(std::int64_t rows, std::int64_t columns) {
  rows_ = rows;
  columns_ = columns;
}

// Call after the dimensions are set, since they tell how many labels are needed. The old labels
// are cleared first, so a null list or too few labels leave plain numbers as headings.
void MatrixSpread::SetLabels(const std::vector<std::string>* labels, int which) {
  column_width_ = std::max(picture_width_, 1);
  row_label_width_ = 5;
  std::vector<std::string>& target = which == 0 ? column_labels_ : row_labels_;
  target.clear();
  if (labels == nullptr) return;
  const std::int64_t needed = which == 0 ? columns_ : rows_;
  if (!LabelsEnough(*labels, needed)) return;
  std::size_t longest = 0;
  for (std::int64_t k = 0; k < needed; ++k) {
    target.push_back((*labels)[static_cast<std::size_t>(k)].substr(0, kLabelLength));
    longest = std::max(longest, target.back().size());
  }
  if (which == 0) {
    longest_column_label_ = static_cast<int>(longest);
    column_width_ = std::max(picture_width_, longest_column_label_);
  } else {
    row_label_width_ = static_cast<int>(longest) + 1;
  }
}

// Null stands for a cell with no stored value: outside the matrix, above the diagonal of a
// symmetric one, or past the end of the values. Callers must test for it.
const double* MatrixSpread::ElementAt(std::int64_t r, std::int64_t c) const {
  if (r < 0 || c < 0 || r >= rows_ || c >= columns_) return nullptr;
  std::int64_t k = 0;
  if (shape_ == language::kShapeSymmetric) {
    if (r < c) return nullptr;  // the upper triangle is not stored
    // The lower triangle is packed row by row: row 3, column 1 is at 3 * 4 / 2 + 1 = 7.
    k = r * (r + 1) / 2 + c;
  } else {
    // Other shapes are stored column by column: with 4 rows, row 2, column 1 is at 2 + 1 * 4 = 6.
    k = r + c * rows_;
  }
  return k < static_cast<std::int64_t>(values_.size()) ? &values_[static_cast<std::size_t>(k)] : nullptr;
}

double* MatrixSpread::ElementAt(std::int64_t r, std::int64_t c) {
  return const_cast<double*>(static_cast<const MatrixSpread*>(this)->ElementAt(r, c));
}

std::string MatrixSpread::CellText(std::int64_t r, std::int64_t c) const {
  const double* x = ElementAt(r, c);
  if (x == nullptr) return std::string();
  char text[64];
  runtime::FormatString(text, sizeof text, picture_, *x);
  return text;
}

std::string MatrixSpread::ExportCell(std::int64_t r, std::int64_t c) const {
  const double* x = ElementAt(r, c);
  if (x == nullptr) return std::string();
  // Exports write a missing value as NA, whatever the picture would make of it; a cell without
  // storage stays empty.
  if (!runtime::IsValidValue(*x)) return "NA";
  return CellText(r, c);
}

std::string MatrixSpread::ColumnLabel(std::int64_t c) const {
  // The label list is either empty or holds one label for each column it was set for, so c must be
  // below that number.
  if (!column_labels_.empty()) return column_labels_[static_cast<std::size_t>(c)];
  return std::to_string(c + 1);
}

std::string MatrixSpread::RowLabel(std::int64_t r) const {
  if (!row_labels_.empty()) return row_labels_[static_cast<std::size_t>(r)];
  return std::to_string(r + 1);
}

bool MatrixSpread::CheckCellText(const std::string& text) const {
  double v = 0;
  if (TSEditDocument::ReadCellText(text, v)) return true;
  Alert("Bad number");
  return false;
}

bool MatrixSpread::StoreCellText(std::int64_t r, std::int64_t c, const std::string& text) {
  if (!editable_ || !CheckCellText(text)) return false;
  // A symmetric matrix stores one value for both mirrored cells, so an edit at row 1, column 3
  // goes to row 3, column 1.
  if (shape_ == language::kShapeSymmetric && r < c) std::swap(r, c);
  double* x = ElementAt(r, c);
  if (x == nullptr) return false;
  double v = 0;
  TSEditDocument::ReadCellText(text, v);
  // The old value is taken before the cell is overwritten, since undo has no other source for it.
  const EditRecord rec{r, c, *x, v};
  BeginStep("Edit");
  AddRecord(1, &rec, sizeof rec);
  EndStep();
  SetModified(true);
  *x = v;
  // After a swap the current cell is the stored one, not the one typed into.
  current_row = r;
  current_column = c;
  return true;
}

// Works on the current cell without mirroring it, so above the diagonal of a symmetric matrix
// nothing happens.
void MatrixSpread::MissingValueCommand() {
  if (!editable_) return;
  double* x = ElementAt(current_row, current_column);
  if (x == nullptr) return;
  const EditRecord rec{current_row, current_column, *x, runtime::MissingValue()};
  BeginStep("Edit");
  AddRecord(1, &rec, sizeof rec);
  EndStep();
  SetModified(true);
  *x = rec.new_value;
}

bool MatrixSpread::Request(int code) {
  switch (code) {
    case 1:
    case 6: Export(); break;
    case 2: Print(); break;
    case 3: SelectAll(); break;
    case 4: Copy(); break;
    case 5: CopySpecial(); break;
    case 7: Undo(); break;
    case 8: Redo(); break;
    case 9: MissingValueCommand(); break;
    case 99: Close(); break;
    default: break;
  }
  // True is returned for unknown codes too, and also when the user keeps the window open at code
  // 99.
  return true;
}

bool MatrixSpread::Save() {
  // The program may have dropped the array since the window opened, so it is looked up again
  // before anything is written.
  language::MATRIX* m = array_.Resolve();
  if (m == nullptr) {
    Alert(kArrayGoneAlert);
    return false;
  }
  if (ProgramWritesSymbols()) {
    Alert(kArrayBusyAlert);
    return false;
  }
  // A vector keeps its own rows and columns, because the window may show a 1 by 5 vector as 5 by
  // 1.
  const std::int64_t rows = shape_ == language::kShapeVector ? m->Rows() : rows_;
  const std::int64_t columns = shape_ == language::kShapeVector ? m->Cols() : columns_;
  auto* data = static_cast<double*>(language::MATRIX::Dimension(m, rows, columns));
  // Counted after Dimension, which may change the size, and capped by both sides so the copy stays
  // inside each.
  const std::int64_t count = std::min<std::int64_t>(m->ElementCount(), static_cast<std::int64_t>(values_.size()));
  if (data != nullptr) std::copy(values_.begin(), values_.begin() + count, data);
  SetModified(false);
  return true;
}

void MatrixSpread::StepsChanged() {
  EUndoDocument::StepsChanged();
  if (steps_changed) steps_changed();
}

bool MatrixSpread::Close() {
  // A refused prompt leaves the window open, and the closed hook is not called.
  if (!CloseWithPrompt(IsModified())) return false;
  if (closed) closed(*this);
  return true;
}

void MatrixSpread::Notify(int code, long argument) {
  if (code == kCloseNotice) {
    Close();
    return;
  }
  EUndoDocument::Notify(code, argument);
}

void MatrixSpread::UpdateOwnMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10010, 10008}) bar->EnableItem(command, true);
  for (int command : {10006, 10009, 10026, 10023, 10027, 10031, 10032, 10033}) bar->EnableItem(command, false);
  // These two commands follow the selection, so the menus must be updated again when it changes.
  for (int command : {10024, 10025}) bar->EnableItem(command, HasSelection());
}

bool MatrixSpread::UndoRecord(std::uint32_t, const void* data, std::uint32_t) {
  EditRecord r;
  // The bytes are copied out because the step's storage need not be aligned for the record. One
  // record kind is written here, so kind and size are not looked at.
  std::memcpy(&r, data, sizeof r);
  if (double* x = ElementAt(r.row, r.column)) *x = r.old_value;
  current_row = r.row;
  current_column = r.column;
  return true;
}

bool MatrixSpread::RedoRecord(std::uint32_t, const void* data, std::uint32_t) {
  EditRecord r;
  std::memcpy(&r, data, sizeof r);
  // A cell that no longer exists is passed over, though the current cell still moves.
  if (double* x = ElementAt(r.row, r.column)) *x = r.new_value;
  current_row = r.row;
  current_column = r.column;
  return true;
}

MatrixDisplay::MatrixDisplay(bool read_only, bool modal) : MatrixSpread(read_only, modal) {}

// The corners may come in any order: rows 5 and 1 with columns 2 and 4 give rows 1 to 5, columns 2
// to 4.
void MatrixDisplay::SelectBlock(std::int64_t r1, std::int64_t c1, std::int64_t r2, std::int64_t c2) {
  sel_r1_ = std::min(r1, r2);
  sel_r2_ = std::max(r1, r2);
  sel_c1_ = std::min(c1, c2);
  sel_c2_ = std::max(c1, c2);
}

double* TargetHandle::Dimension(std::int64_t n) const {
  language::MATRIX* m = handle.Resolve();
  if (m == nullptr) return nullptr;
  // The target becomes one column of n elements; null is returned if the array is gone.
  return static_cast<double*>(language::MATRIX::Dimension(m, n, 1));
}

std::vector<std::int64_t> TargetHandle::Elements() const {
  std::vector<std::int64_t> out;
  language::MATRIX* m = handle.Resolve();
  if (m == nullptr || m->RawData() == nullptr) return out;
  // The elements are read as 64-bit integers, so the target must be an integer array.
  const auto* data = static_cast<const std::int64_t*>(m->RawData());
  out.assign(data, data + m->ElementCount());
  return out;
}

namespace {

// Writes 64-bit integers into a VECTOR[INTEGER]'s elements.
void StoreIntegers(const TargetHandle& target, const std::vector<std::int64_t>& values, std::int64_t n) {
  void* data = target.Dimension(n);
  if (data == nullptr) return;
  auto* out = static_cast<std::int64_t*>(data);
  // Zero means no pick, and its element is left as Dimension gave it.
  for (std::int64_t k = 0; k < n && k < static_cast<std::int64_t>(values.size()); ++k)
    if (values[static_cast<std::size_t>(k)] != 0) out[k] = values[static_cast<std::size_t>(k)];
}

}  // namespace

// The window is read-only and modal, so the program stays paused until tear-down, when the picks
// are stored. Without a target they are dropped.
MatrixSelect::MatrixSelect(const TargetHandle* target) : MatrixSpread(true, true) {
  if (target != nullptr) {
    has_target_ = true;
    target_ = *target;
  }
}

MatrixSelect::~MatrixSelect() { MatrixSelect::BeforeTeardown(); }

void MatrixSelect::SetDimensions(std::int64_t rows, std::int64_t columns) {
  MatrixSpread::SetDimensions(rows, columns);
  // New dimensions clear all picks.
  rows_selected_.assign(static_cast<std::size_t>(rows), false);
}

void MatrixSelect::ToggleRow(std::int64_t row) {
  if (row >= 0 && row < static_cast<std::int64_t>(rows_selected_.size()))
    rows_selected_[static_cast<std::size_t>(row)] = !rows_selected_[static_cast<std::size_t>(row)];
}

void MatrixSelect::SetRowSelected(std::int64_t row, bool on) {
  if (row >= 0 && row < static_cast<std::int64_t>(rows_selected_.size())) rows_selected_[static_cast<std::size_t>(row)] = on;
}

void MatrixSelect::BeforeTeardown() {
  // The picks must be stored before the base call, which sets the flag tested here and releases
  // the pause. Rows are written counted from 1: picks at 1 and 4 give a target of two elements, 2
  // and 5.
  if (!torn_down_ && has_target_) {
    std::vector<std::int64_t> picked;
    for (std::size_t r = 0; r < rows_selected_.size(); ++r)
      if (rows_selected_[r]) picked.push_back(static_cast<std::int64_t>(r) + 1);
    StoreIntegers(target_, picked, static_cast<std::int64_t>(picked.size()));
  }
  MatrixSpread::BeforeTeardown();
}

MatrixSelectScattered::MatrixSelectScattered(const TargetHandle* target, bool preselect, int mode)
    : MatrixSpread(true, true), cells_(mode), preselect_(preselect), mode_(mode) {
  if (target != nullptr) {
    has_target_ = true;
    target_ = *target;
  }
}

MatrixSelectScattered::~MatrixSelectScattered() { MatrixSelectScattered::BeforeTeardown(); }

void MatrixSelectScattered::SetDimensions(std::int64_t rows, std::int64_t columns) {
  MatrixSpread::SetDimensions(rows, columns);
  cells_.SetSize(rows, columns);
  // Preselection waits until here because the target's numbers can be checked only against a known
  // size.
  if (!preselect_) return;
  if (!has_target_ || target_.handle.Resolve() == nullptr) runtime::ReportError(kErrorNoArray, 0L, 0L);
  if (target_.handle.Resolve()->RawData() == nullptr) runtime::ReportError(kErrorNoStorage, target_.handle.name.c_str());
  const std::vector<std::int64_t> t = target_.Elements();
  auto pick = [&](std::int64_t r, std::int64_t c) {
    // Target numbers count from 1, so a 0 becomes -1 and is passed over here. In mode 1 a target
    // of 2, 0, 1 picks column 1 in row 0, nothing in row 1 and column 0 in row 2.
    if (r >= 0 && r < rows && c >= 0 && c < columns) cells_.ToggleCell({r, c});
  };
  if (mode_ == 1) {
    for (std::int64_t i = 0; i < rows && i < static_cast<std::int64_t>(t.size()); ++i) pick(i, t[static_cast<std::size_t>(i)] - 1);
  } else if (mode_ == 2) {
    for (std::int64_t j = 0; j < columns && j < static_cast<std::int64_t>(t.size()); ++j) pick(t[static_cast<std::size_t>(j)] - 1, j);
  } else if (t.size() >= 2) {
    pick(t[0] - 1, t[1] - 1);
  }
}

void MatrixSelectScattered::ToggleCell(std::int64_t row, std::int64_t column) { cells_.ToggleCell({row, column}); }

bool MatrixSelectScattered::IsCellSelected(std::int64_t row, std::int64_t column) const {
  return cells_.IsCellSelected({row, column});
}

void MatrixSelectScattered::BeforeTeardown() {
  if (!torn_down_ && has_target_) {
    const std::int64_t rows = Rows(), columns = Columns();
    // Mode 3 stores one cell as row and column, mode 1 a column for each row, and mode 2 a row for
    // each column.
    const std::int64_t n = mode_ == 3 ? 2 : (mode_ == 1 ? rows : columns);
    std::vector<std::int64_t> out(static_cast<std::size_t>(n), 0);
    bool done = false;
    for (std::int64_t r = 0; r < rows && !done; ++r)
      for (std::int64_t c = 0; c < columns; ++c) {
        if (!cells_.IsCellSelected({r, c})) continue;
        if (mode_ == 3) {
          out[0] = r + 1;
          out[1] = c + 1;
          // The break leaves just the inner loop; done ends the scan of the rows, so the first
          // selected cell is the one stored.
          done = true;
          break;
        }
        if (mode_ == 1) {
          out[static_cast<std::size_t>(r)] = c + 1;
          // The first selected column of the row is kept, and the scan goes on with the next row.
          break;
        }
        // One cell per column: every selected cell of the row counts, each for its column.
        if (out[static_cast<std::size_t>(c)] == 0) out[static_cast<std::size_t>(c)] = r + 1;
      }
    StoreIntegers(target_, out, n);
  }
  MatrixSpread::BeforeTeardown();
}

}  // namespace quob::datawindows
