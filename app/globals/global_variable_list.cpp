/*
 * Copies the global symbol table into rows, keeps a sorted index over them, and answers cell,
 * delete and open requests from that copy. Fill is the one place that rebuilds the rows; while a
 * program runs it only records that a refresh is owed, and Notify or OnFocus makes it up later.
 * Display row numbers go through order_ to reach rows_, so they hold only until the next
 * successful Fill. Changes to the table go by the full name, not by row or by shown name.
 */
#include "app/globals/global_variable_list.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "app/runs/run_windows.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/missing_value.h"

namespace quob::app::globals {

namespace {

constexpr int kGlobalNamesChanged = 517;
constexpr int kModelessEnded = 1027;
constexpr std::int64_t kInteger = 1, kReal = 2;
constexpr std::int64_t kRealVector = 15, kRealRectangular = 16, kRealSymmetric = 17;

// Besides a plain variable, the kinds from kSymFunctionResult to kSymSwitchOption count, both ends
// included, so the numeric order of those constants matters here.
bool IsVariableKind(std::int64_t kind) {
  return kind == language::kSymVariable || (kind >= language::kSymFunctionResult && kind <= language::kSymSwitchOption);
}

// The entry's name without its padding blanks.
void CopyName(const char (&padded)[16], char* out, std::size_t limit) {
  // A name may fill all 16 bytes with no terminator, so the count has to bound the loop. The
  // caller's buffer needs limit + 1 bytes.
  std::size_t n = 0;
  while (n < 16 && n < limit && padded[n] != ' ' && padded[n] != '\0') {
    out[n] = padded[n];
    ++n;
  }
  out[n] = '\0';
}

// The text stays empty for a kind other than a plain variable, for a null object and for a type
// with no short form.
void ValueText(const language::SymbolEntry& e, char (&out)[48]) {
  out[0] = '\0';
  if (e.kind != language::kSymVariable || e.value.object == nullptr) return;
  const std::int64_t category = language::GetTypeTable().Category(e.type);
  // The object is read as a MATRIX only for categories 1 to 5; the cast depends on this range.
  if (category >= 1 && category <= 5) {
    const auto* array = static_cast<const language::MATRIX*>(e.value.object);
    std::snprintf(out, sizeof out, "%" PRId64 " x %" PRId64, array->Rows(), array->Cols());
  } else if (e.type == kInteger) {
    std::snprintf(out, sizeof out, "%" PRId64, *static_cast<const std::int64_t*>(e.value.object));
  } else if (e.type == kReal) {
    const double x = *static_cast<const double*>(e.value.object);
    // A missing value shows as the system's "NA", never as the C library's "-nan".
    if (runtime::IsValidValue(x))
      std::snprintf(out, sizeof out, "%g", x);
    else
      std::snprintf(out, sizeof out, "NA");
  }
}

}  // namespace

GlobalVariableList::GlobalVariableList() { Fill(); }

const char* GlobalVariableList::ColumnTitle(int column) {
  static const char* const titles[] = {"Name", "Type", "Value"};
  return column >= 0 && column < 3 ? titles[column] : "";
}

int GlobalVariableList::ColumnWidth(int column) {
  static const int widths[] = {16, 20, 15};
  return column >= 0 && column < 3 ? widths[column] : 0;
}

// A set program_running replaces the default test entirely. By default a pending run with a
// pause_count above zero counts as not running.
bool GlobalVariableList::Running() const {
  if (program_running) return program_running();
  return runs::RunPending() && interp::GetInterpreterState().pause_count <= 0;
}

bool GlobalVariableList::Fill() {
  if (Running()) {
    refresh_pending_ = true;
    return false;
  }
  rows_.clear();
  language::GlobalSymbols().ForEach([this](const language::SymbolEntry& e) {
    GlobalRow row{};
    // Two long names can look alike once cut to 15 characters, so sorting and deleting use
    // full_name.
    CopyName(e.name, row.name, kShownNameLength);
    CopyName(e.name, row.full_name, 16);
    row.kind = e.kind;
    row.type = e.type;
    row.value = e.value.object;
    language::KindText(e, row.type_text, sizeof row.type_text);
    ValueText(e, row.value_text);
    rows_.push_back(row);
  });
  // RowCount reads order_, so its size must follow rows_. Names stored as "B", "A" give order_ {1,
  // 0}, and display row 0 is then rows_[1].
  order_.resize(rows_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return std::strcmp(rows_[a].full_name, rows_[b].full_name) < 0; });
  refresh_pending_ = false;
  return true;
}

std::string GlobalVariableList::CellText(long row, int column) const {
  if (row < 0 || row >= RowCount()) return {};
  const GlobalRow& r = Row(row);
  switch (column) {
    case kNameColumn: return r.name;
    case kTypeColumn: return r.type_text;
    case kValueColumn: return r.value_text;
    default: return {};
  }
}

bool GlobalVariableList::DeleteEnabled() const { return RowCount() > 0 && !Running(); }

void GlobalVariableList::DeleteSelected(const std::vector<long>& rows) {
  if (Running()) return;
  // The display rows are turned into names while the snapshot still matches the caller's numbers;
  // numbers out of range are skipped.
  std::vector<std::string> names;
  for (long row : rows)
    if (row >= 0 && row < RowCount()) names.emplace_back(Row(row).full_name);
  for (const std::string& name : names) language::GlobalSymbols().Remove(name.c_str());
  Fill();
}

bool GlobalVariableList::OpenEnabled(long row) const {
  // The range test must come before Row, which indexes without a check.
  if (!open_matrix || Running() || row < 0 || row >= RowCount()) return false;
  const GlobalRow& r = Row(row);
  if (!IsVariableKind(r.kind) || r.value == nullptr) return false;
  if (r.type != kRealVector && r.type != kRealRectangular && r.type != kRealSymmetric) return false;
  // The cast holds because the type was just found to be one of the three real array types.
  return static_cast<const language::MATRIX*>(r.value)->RawData() != nullptr;
}

bool GlobalVariableList::OpenEntry(long row) {
  if (!OpenEnabled(row)) return false;
  const GlobalRow& r = Row(row);
  open_matrix(r.full_name, static_cast<language::MATRIX*>(r.value), language::GetTypeTable().Category(r.type));
  return true;
}

void GlobalVariableList::Notify(int code) {
  // A changed name only marks the refresh, so a burst of changes costs one refill. If the window
  // is hidden at 1027, the mark stays for a later call.
  if (code == kGlobalNamesChanged) refresh_pending_ = true;
  if (code == kModelessEnded && refresh_pending_ && visible) Fill();
}

void GlobalVariableList::OnFocus() {
  // If a program still runs, Fill leaves the mark set and the next focus tries again.
  if (refresh_pending_) Fill();
}

}  // namespace quob::app::globals
