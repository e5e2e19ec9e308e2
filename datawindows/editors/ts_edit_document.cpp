// The series editor's value block, grid layout, moves, edits and undo records.
#include "datawindows/editors/ts_edit_document.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "datawindows/editors/data_edit_dialog.h"
#include "datawindows/editors/ts_edit_paste.h"
#include "datawindows/editors/ts_edit_print.h"
#include "datawindows/quickviews/quick_graphs.h"
#include "datawindows/quickviews/quick_statistics.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/dialogs/number_text.h"
#include "framework/menus/menu_bar.h"
#include "framework/documents/table_document.h"
#include "framework/documents/value_match.h"
#include "runtime/application_hooks.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datawindows {
namespace {

// The value block gets room for this many more entries each time it is full.
constexpr std::int64_t kBlockStep = 100;
constexpr std::size_t kNameLength = 16;
constexpr std::size_t kTitleLength = 255;

// The undo data of a changed value, holding both values so that one record serves Undo and Redo.
// The records are stored as raw bytes and read back with memcpy, so they must remain trivially
// copyable.
struct EditRecord {
  std::int64_t entry;
  double old_value;
  double new_value;
};
// The undo data of an inserted or deleted entry; the record type tells which of the two it was.
struct EntryRecord {
  std::int64_t entry;
  double value;
};

// Does nothing when no alert hook is set.
void Alert(const char* text) {
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

// Floor division for negative differences.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates toward zero, so -1 / 4 is 0. The remainder is not zero and the signs
  // differ, so the quotient is lowered to -1, the row above the origin.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The running numbers of new windows, one counter per kind of window (its name pattern).
std::map<std::string, int>& NewNameCounters() {
  static std::map<std::string, int> counters;
  return counters;
}

}  // namespace

TSEditDocument::TSEditDocument() {
  picture_ = runtime::NumberPicture::InitLimited(15);
  FillTimeSeriesEditButtons(buttons_);
}

// Hands out a pointer to the document's own button array; it is valid only while the document
// lives.
bool TSEditDocument::ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) {
  table = buttons_;
  name = "TimeSeriesEdit";
  return true;
}

// Stores the name, calendar and size before the values are loaded. A null or empty name is
// replaced by a numbered one from the window's pattern. Call it before InitValues, which reads the
// count from last_.
bool TSEditDocument::SetSeriesInfo(const char* name, const runtime::ECalendar& calendar, std::int64_t count) {
  SetName(name != nullptr ? name : "");
  if (name == nullptr || *name == 0) {
    char text[32];
    // A pattern seen for the first time starts at 0, and the increment comes after the use, so the
    // first window gets 0 and the second 1.
    runtime::FormatString(text, sizeof text, NewNamePattern(), NewNameCounters()[NewNamePattern()]++);
    SetName(text);
  }
  calendar_ = calendar;
  // last_ holds the count only for now; InitValues turns it into the number of the last entry.
  last_ = count;
  return true;
}

void TSEditDocument::SetName(const std::string& name) { name_ = name.substr(0, kNameLength); }

// Loads the values and puts the editor at entry 0. It must run once per SetSeriesInfo, since last_
// changes its meaning here: a count of 4 becomes last entry 3. From here on first_ <= last_ holds
// and block_ has last_ - first_ + 1 values.
void TSEditDocument::InitValues() {
  const std::int64_t count = std::max<std::int64_t>(last_, 0);
  capacity_ = count + kBlockStep;
  block_.reserve(static_cast<std::size_t>(capacity_));
  first_ = 0;
  if (count > 0) {
    // The block is filled with missing values first, so an entry that FetchValues does not write
    // stays missing.
    block_.assign(static_cast<std::size_t>(count), runtime::MissingValue());
    FetchValues(block_.data(), count);
    last_ = count - 1;
  } else {
    block_.assign(1, runtime::MissingValue());
    last_ = 0;
  }
  // The format is derived from the loaded values and LoadCellEditor prints with it, so the three
  // steps must stay in this order.
  SetNumberFormat();
  current_ = 0;
  anchor_ = 0;
  SetTitle(Title());
  LoadCellEditor();
  SetModified(false);
}

// Chooses the number of cells per row and the column of entry 0 from the calendar. The offset
// moves the first value to its place in the period: for quarterly data from Q3 it is 2, so row 0
// begins at entry -2 and entry 0 stands in column 2. Without a setting the row is as wide as the
// window.
void TSEditDocument::LayOut(std::int64_t visible_cells, std::int64_t visible_rows) {
  visible_cells_ = std::max<std::int64_t>(visible_cells, 1);
  page_rows_ = std::max<std::int64_t>(visible_rows, 1);
  const runtime::ECalendar& c = calendar_;
  std::int64_t setting = -1;
  std::int64_t offset = 0;
  if (c.panel_kind != runtime::kNoPanel) {
    setting = c.RecordLength();
  } else if (c.calendar_class == runtime::kPerWeek && c.frequency >= 5) {
    setting = c.frequency;
    offset = runtime::WeekdayOfDay(c.start_number);  // 0 Monday: the weekday numbered 1..7 less one
    // A week of 5 days has the columns 0 to 4, so a start on weekday 5 or 6 has no column and is
    // put in the first.
    if (offset >= setting) offset = 0;
  } else if (c.calendar_class == runtime::kPerYear && c.frequency > 1 &&
             (c.frequency % 4 == 0 || 4 % c.frequency == 0)) {
    setting = 4;
    // Adding 4 before the second remainder keeps the offset in 0..3 for a start period below 1
    // too.
    offset = ((c.start_period - 1) % 4 + 4) % 4;
  } else if (c.calendar_class == runtime::kPerYear && c.frequency > 1) {
    setting = c.frequency;
  }
  // A row length chosen in the layout dialog wins over the calendar's.
  if (row_setting_ <= 0 || !layout_chosen_) row_setting_ = setting;
  row_offset_ = offset;
  row_origin_ = -offset;
  per_row_ = row_setting_ > 0 ? row_setting_ : visible_cells_;
}

// Entries before the origin need floor division: with 4 per row and origin 0, entry -1 is in row
// -1, and its column is -1 - (-4) = 3. Plain division would give column -1.
TSGridCell TSEditDocument::CellOfEntry(std::int64_t entry) const {
  const std::int64_t d = entry - row_origin_;
  const std::int64_t row = FloorDiv(d, per_row_);
  return {row, d - row * per_row_};
}

// Lets the base class act first, then tells the window through the hook, if one is set.
void TSEditDocument::StepsChanged() {
  EUndoDocument::StepsChanged();
  if (steps_changed) steps_changed();
}

// A prompt that does not agree to the closing leaves the window open and returns false. The closed
// hook comes last, and no member is used after it.
bool TSEditDocument::Close() {
  if (!CloseWithPrompt(IsModified())) return false;
  if (closed) closed(*this);
  return true;
}

// Is 0 until values prepended above the origin open a row with a negative number.
std::int64_t TSEditDocument::FirstGridRow() const { return std::min<std::int64_t>(0, CellOfEntry(first_).row); }

std::int64_t TSEditDocument::GridRows() const { return CellOfEntry(last_).row + 1 - FirstGridRow(); }

std::string TSEditDocument::FormatValue(double x) const {
  if (!runtime::IsValidValue(x)) return "NA";
  char text[64];
  runtime::FormatString(text, sizeof text, picture_.picture, x);
  return text;
}

// Cells outside the series or the row give an empty text, which is distinct from the NA of a
// missing value inside it.
std::string TSEditDocument::CellText(const TSGridCell& cell) const {
  const std::int64_t e = EntryOfCell(cell);
  if (cell.column < 0 || cell.column >= per_row_ || e < first_ || e > last_) return std::string();
  return FormatValue(Value(e));
}

std::string TSEditDocument::RowLabel(std::int64_t row) const {
  // Uses the row's first cell even if no value stands there, so a partly filled first row still
  // gets the label of its first column. Entries count from 0 here and from 1 in the calendar,
  // hence the + 1 below.
  const std::int64_t e = row_origin_ + row * per_row_;
  char text[runtime::kCalendarLabelSize];
  if (calendar_.panel_kind == runtime::kPanel) {
    runtime::FormatString(text, sizeof text, "%ld", static_cast<long>(e / per_row_ + 1));
    return text;
  }
  return calendar_.EntryLabel(e + 1, text, true);
}

std::string TSEditDocument::ColumnLabel(std::int64_t column) const {
  char text[runtime::kCalendarLabelSize];
  if (calendar_.panel_kind == runtime::kPanel) {
    const char* label = calendar_.EntryLabel(column + 1, text, true);
    // In a panel label the part after the double slash is used for the column; a label without one
    // is shown whole.
    const char* part = std::strstr(label, "//");
    return part != nullptr ? part + 2 : label;
  }
  runtime::FormatString(text, sizeof text, "%ld", static_cast<long>(column + 1));
  return text;
}

std::string TSEditDocument::HeaderLine() const {
  char text[128];
  return calendar_.RangeText(text, sizeof text, first_ + 1, last_ + 1, 2);
}

std::string TSEditDocument::Title() const {
  std::string t = "Series Edit: " + name_;
  if (BrowseOnly()) t += " (Browse Only)";
  const std::string source = GetSourceName();
  if (!source.empty()) t += " from " + source;
  if (t.size() > kTitleLength) t.resize(kTitleLength);
  return t;
}

// Tries the missing value spellings first, because they are not numbers and the number parser
// would refuse them. It changes no state and raises no alert, so it serves both the check and the
// store.
bool TSEditDocument::ReadCellText(const std::string& text, double& value) {
  if (framework::dialogs::ReadMissingValue(text, value)) return true;
  return framework::dialogs::ParseNumberText(text, value, -999, -999, false) == 0;
}

bool TSEditDocument::CheckCellText(const std::string& text) const {
  double v = 0;
  if (ReadCellText(text, v)) return true;
  Alert("Bad number");
  return false;
}

// Expects a text that CheckCellText has accepted; any other text is ignored without an alert. The
// undo record is made before the store because it needs the old value.
void TSEditDocument::StoreCellText(const std::string& text) {
  double v = 0;
  if (!ReadCellText(text, v)) return;
  const EditRecord r{current_, Value(current_), v};
  BeginStep("Edit");
  AddRecord(kRecordEdit, &r, sizeof r);
  EndStep();
  SetModified(true);
  WidenPicture(v);
  StoreValue(current_, v);
}

// Only changes the edit box. The series keeps its value until CommitAndLoad stores the text.
void TSEditDocument::TypeInBox(const std::string& text) {
  if (BrowseOnly()) return;
  box_text_ = text;
  box_loaded_ = true;
  box_modified_ = true;
}

void TSEditDocument::LoadCellEditor() {
  if (BrowseOnly()) return;
  box_value_ = Value(current_);
  box_text_ = FormatValue(box_value_);
  // The picture pads numbers on the left to line up the column; in the box those blanks would
  // stand before the text being edited.
  const auto start = box_text_.find_first_not_of(' ');
  box_text_.erase(0, start == std::string::npos ? box_text_.size() : start);
  box_loaded_ = true;
  box_modified_ = false;
}

// The path by which a typed text enters the series: check, store, then move. A refused text
// returns false before current_ changes, so the user stays on the cell. With forced set, the
// pending text is dropped without a check. An entry one beyond either end makes the series grow by
// one value.
bool TSEditDocument::CommitAndLoad(std::int64_t entry, bool forced) {
  if (!forced && box_loaded_ && box_modified_) {
    if (!CheckCellText(box_text_)) return false;
    StoreCellText(box_text_);
    box_modified_ = false;
  }
  if (!BrowseOnly() && (entry == first_ - 1 || entry == last_ + 1)) {
    // InsertValueCommand works on current_, so for a moment it lies outside the series. The
    // insertion moves first_ or last_ out to it, and the clamp below then leaves it unchanged.
    current_ = entry;
    InsertValueCommand();  // the series grows by a missing value at that end
  }
  current_ = std::clamp(entry, first_, last_);
  LoadCellEditor();
  return true;
}

// Clamps the target to the series unless it is exactly one entry past an end and may_extend allows
// growth. With entries 0 to 2 and growth allowed, target 3 adds a value, while target 4 is clamped
// to 2.
bool TSEditDocument::MoveToEntry(std::int64_t target, bool may_extend) {
  if (!(may_extend && !BrowseOnly() && (target == first_ - 1 || target == last_ + 1)))
    target = std::clamp(target, first_, last_);
  // Staying on the same entry does not store the text in the box. Enter therefore calls
  // CommitAndLoad directly.
  if (target == current_) return true;
  return CommitAndLoad(target, false);
}

// With Shift the run reaches from the anchor, which stays, to the current entry, in either
// direction. Call it after current_ has its new value.
void TSEditDocument::UpdateSelectionAfterMove(bool shift) {
  if (shift) {
    sel_first_ = std::min(anchor_, current_);
    sel_last_ = std::max(anchor_, current_);
  } else {
    anchor_ = current_;
    ClearSelection();
  }
}

// Returns whether the key was used, not whether the move succeeded; a move blocked by a bad text
// also gives true. Only Left and Right may extend the series, the other moves stop at its ends.
bool TSEditDocument::HandleKey(TSEditKey key, bool shift) {
  bool moved = true;
  switch (key) {
    case TSEditKey::kEnd: moved = MoveToEntry(last_, false); break;
    case TSEditKey::kDown: moved = MoveToEntry(current_ + per_row_, false); break;
    case TSEditKey::kPageDown: moved = MoveToEntry(current_ + page_rows_ * per_row_, false); break;
    case TSEditKey::kLeft: moved = MoveToEntry(current_ - 1, true); break;
    case TSEditKey::kRight: moved = MoveToEntry(current_ + 1, true); break;
    case TSEditKey::kHome: moved = MoveToEntry(first_, false); break;
    case TSEditKey::kUp: moved = MoveToEntry(current_ - per_row_, false); break;
    case TSEditKey::kPageUp: moved = MoveToEntry(current_ - page_rows_ * per_row_, false); break;
    case TSEditKey::kEnter: moved = CommitAndLoad(current_, false); break;
    case TSEditKey::kEscape:
      if (!BrowseOnly()) LoadCellEditor();
      break;
    case TSEditKey::kSpace: return false;
  }
  if (moved) UpdateSelectionAfterMove(shift);
  return true;
}

// A click may extend the series as Left and Right do: a click on the empty cell just after the
// last value adds one there.
bool TSEditDocument::ClickCell(const TSGridCell& cell, bool shift) {
  const bool moved = MoveToEntry(EntryOfCell(cell), true);
  if (moved) UpdateSelectionAfterMove(shift);
  return moved;
}

void TSEditDocument::InsertValueCommand() {
  if (BrowseOnly()) return;
  const double missing = runtime::MissingValue();
  const EntryRecord r{current_, missing};
  BeginStep("Add Item");
  AddRecord(kRecordInsert, &r, sizeof r);
  EndStep();
  SetModified(true);
  InsertValue(current_, missing);
}

// Puts x at entry e and keeps first_, last_ and the block in step. Beyond the last entry it
// appends, before the first it prepends and lowers first_, so the other entries keep their numbers
// and dates. Anywhere else the values from e on move one entry later.
void TSEditDocument::InsertValue(std::int64_t e, double x) {
  if (last_ - first_ + 1 >= capacity_) {
    capacity_ += kBlockStep;
    block_.reserve(static_cast<std::size_t>(capacity_));
  }
  if (e > last_) {
    block_.push_back(x);
    ++last_;
  } else if (e < first_) {
    block_.insert(block_.begin(), x);
    --first_;
  } else {
    block_.insert(block_.begin() + (e - first_), x);
    ++last_;
  }
  WidenPicture(x);
}

void TSEditDocument::RemoveValueCommand() {
  // The series may not become empty, because the current entry and the edit box need a value to
  // stand on.
  if (BrowseOnly() || first_ == last_) return;
  const EntryRecord r{current_, Value(current_)};
  BeginStep("Delete");
  AddRecord(kRecordDelete, &r, sizeof r);
  EndStep();
  SetModified(true);
  RemoveValue(current_, false);
}

// Removes entry e. With keep_dates, taking away the first entry raises first_ and the others keep
// their numbers, which reverses a prepend. Without it the later values move one entry earlier:
// removing entry 0 of 1, 2, 3 leaves 2, 3 at entries 0 and 1.
void TSEditDocument::RemoveValue(std::int64_t e, bool keep_dates) {
  if (e < first_ || e > last_ || first_ == last_) return;
  block_.erase(block_.begin() + (e - first_));
  if (e == last_) {
    --last_;
  } else if (e == first_ && keep_dates) {
    ++first_;
  } else {
    --last_;
  }
  // The current entry may have been the one that fell away at an end.
  current_ = std::clamp(current_, first_, last_);
}

void TSEditDocument::MissingValueCommand() {
  if (BrowseOnly()) return;
  const EditRecord r{current_, Value(current_), runtime::MissingValue()};
  BeginStep("Edit");
  AddRecord(kRecordEdit, &r, sizeof r);
  EndStep();
  SetModified(true);
  StoreValue(current_, r.new_value);
  // Reloading drops a text typed but not stored, so it cannot overwrite the missing value at the
  // next move.
  LoadCellEditor();
}

// Entry numbers may be negative after a prepend, so the index is taken relative to first_. The
// caller must keep e within first_..last_.
void TSEditDocument::StoreValue(std::int64_t e, double x) { block_[static_cast<std::size_t>(e - first_)] = x; }

// Writes the present cells to consecutive entries from the current one on and extends the series
// as needed, all between one BeginStep and EndStep, so that it is undone as a whole.
void TSEditDocument::PasteCells(const std::vector<PasteCell>& cells) {
  if (BrowseOnly()) return;
  // Room for the whole paste at once: a block grown 100 entries at a time would be copied
  // once per 100 pasted values.
  std::int64_t present = 0;
  for (const PasteCell& cell : cells) present += cell.present ? 1 : 0;
  // Entries needed past the end: with current entry 10, six present cells and last entry 12 it is
  // 10 + 6 - 1 - 12 = 3.
  const std::int64_t beyond = current_ + present - 1 - last_;
  if (beyond > 0 && Count() + beyond > capacity_) {
    capacity_ = Count() + beyond + kBlockStep;
    block_.reserve(static_cast<std::size_t>(capacity_));
  }
  BeginStep("Paste");
  std::int64_t e = current_;
  for (const PasteCell& cell : cells) {
    if (!cell.present) continue;
    if (e > last_) {
      // A new entry is recorded as an inserted missing value and then as an edit, so the step
      // needs no record type of its own.
      const EntryRecord grow{e, runtime::MissingValue()};
      AddRecord(kRecordInsert, &grow, sizeof grow);
      InsertValue(e, grow.value);
    }
    const EditRecord r{e, Value(e), cell.value};
    AddRecord(kRecordEdit, &r, sizeof r);
    StoreValue(e, cell.value);
    ++e;
  }
  SetModified(true);
  EndStep();
  LoadCellEditor();
}

std::int64_t TSEditDocument::FindEntry(double sought) const {
  const bool missing = !runtime::IsValidValue(sought);
  for (std::int64_t e = first_; e <= last_; ++e) {
    const double v = Value(e);
    // A missing value matches only a search for a missing value, and it never reaches the
    // tolerance comparison.
    if (missing ? !runtime::IsValidValue(v) : (runtime::IsValidValue(v) && framework::documents::ValueMatches(v, sought)))
      return e;
  }
  return -1;
}

bool TSEditDocument::FindValue() {
  double sought = 0;
  if (!framework::documents::RunValueFindDialog(sought)) return false;
  const std::int64_t e = FindEntry(sought);
  if (e < 0) {
    Alert("Not found");
    return false;
  }
  MoveToEntry(e, false);
  UpdateSelectionAfterMove(false);
  return true;
}

void TSEditDocument::GoToExtreme(bool largest) {
  std::int64_t best = first_;
  // best starts at an entry that may itself be missing, so the first valid value is taken without
  // comparing. If no value is valid, the move goes to the first entry.
  bool seen = false;
  for (std::int64_t e = first_; e <= last_; ++e) {
    const double v = Value(e);
    if (!runtime::IsValidValue(v)) continue;
    if (!seen || (largest ? v > Value(best) : v < Value(best))) best = e;
    seen = true;
  }
  MoveToEntry(best, false);
  UpdateSelectionAfterMove(false);
}

bool TSEditDocument::DoContextCommand(int code) {
  switch (code) {
    case 1: SelectAll(); break;
    case 2: ChangeLayout(); break;
    case 3: Print(); break;
    case 5: Paste(); break;
    case 14: ViewCommand(10062); break;
    case 15: ViewCommand(10063); break;
    case 17: ViewCommand(10066); break;
    case 6: InsertValueCommand(); break;
    case 7: RemoveValueCommand(); break;
    case 8: MissingValueCommand(); break;
    case 9: Undo(); break;
    case 10: Redo(); break;
    case 11: GoToExtreme(true); break;
    case 12: GoToExtreme(false); break;
    case 13: FindValue(); break;
    case 99:
      // Closes only after a successful Save, so a failed one leaves the window and its edits in
      // place.
      if (Save()) Close();
      break;
    case 4: Copy(); break;
    default: break;  // 16 does nothing
  }
  // Codes without a case are also reported as handled.
  return true;
}

// Passes the values as they stand in the window, saved or not. A text still in the edit box is not
// included.
bool TSEditDocument::ViewCommand(int code) {
  QuickSeries series;
  series.name = name_;
  // Points into the block and is not a copy; an insertion that makes the block grow can move the
  // values elsewhere.
  series.values = block_.data();
  series.count = Count();
  series.calendar = calendar_;
  // Entry numbers are relative to the calendar's original start, so the start is shifted to the
  // present first entry. After one prepend first_ is -1 and the calendar starts at its entry 0,
  // one period earlier.
  series.calendar.StartAtEntry(first_ + 1);
  switch (code) {
    case 10062: QuickSeriesGraph(series); return true;
    case 10063: QuickHistogram(series); return true;
    case 10064: return true;
    case 10065: QuickAutocorrelations(series); return true;
    case 10066: SeriesStatisticsReport(series); return true;
    default: return false;
  }
}

bool TSEditDocument::ChangeLayout() {
  if (!ChangeSeriesEditorLayout(*this)) return false;
  // The hook runs only when the layout function reports a change.
  if (layout_changed) layout_changed();
  return true;
}

void TSEditDocument::Print() { PrintSeriesEditor(*this); }

void TSEditDocument::Paste() { PasteFromClipboard(*this); }

bool TSEditDocument::CanPaste() const {
  return framework::clipboard::ClipboardHasFormat(0) || framework::clipboard::ClipboardHasFormat(5);
}

void TSEditDocument::WindowCommand(int command) {
  switch (command) {
    case 10021: Undo(); break;
    case 10022: Redo(); break;
    case 10024: Copy(); break;
    case 10026: Paste(); break;
    case 11001: InsertValueCommand(); break;
    case 11002: RemoveValueCommand(); break;
    case 11003: MissingValueCommand(); break;
    default: break;
  }
}

// Sets the shared menu bar for this kind of window. Paste is the one item that depends on a state,
// the formats now on the clipboard.
void TSEditDocument::UpdateOwnMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10010, 10005, 10006, 10024, 10028, 10031}) bar->EnableItem(command, true);
  for (int command = 10061; command <= 10066; ++command) bar->EnableItem(command, true);
  bar->SetItemText(10061, "Change Layout");
  bar->EnableItem(10026, CanPaste());
  for (int command : {10007, 10023, 10025, 10027, 10008, 10009, 10032, 10033, 10067, 10068})
    bar->EnableItem(command, false);
}

// Checks all three arguments before changing anything, so a refused layout leaves the old one
// whole. A per_row of 0 returns the row length to LayOut, which picks the calendar's; until it
// runs, the window width is used. A decimals of 0 means the general format and is kept as -1.
bool TSEditDocument::SetLayout(std::int64_t per_row, std::int64_t number_width, std::int64_t decimals) {
  if (per_row < 0 || number_width < 4 || decimals < 0) return false;
  row_setting_ = per_row == 0 ? -1 : per_row;
  layout_chosen_ = per_row != 0;
  number_width_ = number_width;
  decimals_ = decimals == 0 ? -1 : decimals;
  SetNumberFormat();
  per_row_ = row_setting_ > 0 ? row_setting_ : visible_cells_;
  return true;
}

// Builds the picture anew from all values, which also lets it become narrower again; WidenPicture
// only adds one value to the picture in use. Format must follow the widening, since it makes the
// final picture text.
void TSEditDocument::SetNumberFormat() {
  if (decimals_ >= 0) {
    picture_ = runtime::NumberPicture::InitFixed(static_cast<int>(decimals_));
  } else {
    picture_ = runtime::NumberPicture::InitLimited(static_cast<int>(number_width_));
  }
  for (double v : block_) picture_.Widen(v);
  picture_.Format();
  cell_characters_ = decimals_ == -1 ? number_width_ : picture_.final_width;
}

void TSEditDocument::WidenPicture(double x) {
  if (picture_.Widen(x)) picture_.Format();
}

void TSEditDocument::SelectAll() {
  sel_first_ = first_;
  sel_last_ = last_;
}

// A last entry below the first is the empty selection, so no entry can lie within it.
void TSEditDocument::ClearSelection() {
  sel_first_ = 0;
  sel_last_ = -1;
}

// Reverses one record, addressing it by entry number and not by block index, so that it still fits
// after first_ has moved.
bool TSEditDocument::UndoRecord(std::uint32_t type, const void* data, std::uint32_t) {
  if (type == kRecordEdit) {
    EditRecord r;
    // The data is plain bytes with no promise of alignment, so it is copied into a record and not
    // read through a cast pointer.
    std::memcpy(&r, data, sizeof r);
    StoreValue(r.entry, r.old_value);
    current_ = r.entry;
    LoadCellEditor();
  } else {
    EntryRecord r;
    std::memcpy(&r, data, sizeof r);
    // Passing true matters for a prepended value: first_ goes back up and the other values keep
    // their entries and dates.
    if (type == kRecordInsert) RemoveValue(r.entry, true);
    else InsertValue(r.entry, r.value);
  }
  return true;
}

// Repeats a record with the same calls as the command that made it, so a removal passes false and
// lets the later values move up, as RemoveValueCommand does.
bool TSEditDocument::RedoRecord(std::uint32_t type, const void* data, std::uint32_t) {
  if (type == kRecordEdit) {
    EditRecord r;
    std::memcpy(&r, data, sizeof r);
    StoreValue(r.entry, r.new_value);
    current_ = r.entry;
    LoadCellEditor();
  } else {
    EntryRecord r;
    std::memcpy(&r, data, sizeof r);
    if (type == kRecordInsert) InsertValue(r.entry, r.value);
    else RemoveValue(r.entry, false);
  }
  return true;
}

}  // namespace quob::datawindows
