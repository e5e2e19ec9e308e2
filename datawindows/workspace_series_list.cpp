/*
 * Presents the symbol table's series as list items and turns operations on those items back into
 * reads and writes of the table. Items carry a header and a series number, and SeriesOfNumber
 * resolves that number again at each use, so a series deleted meanwhile shows up as null. A drop
 * runs through a DataDrop reader into the list's import methods, then leaves a reload pending for
 * StateRefresh. The two report methods read values straight from the table and hand a finished
 * report to SendReport. The selection is copied under a mutex for readers outside the window.
 */
#include "datawindows/workspace_series_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "datafiles/base_read.h"
#include "datafiles/shared_text.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/series_list_menu.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/transform/report_output.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

QUOBSeriesList* g_list = nullptr;
bool (*g_run_active)() = nullptr;
bool (*g_report_sink)(const language::SPREADREPORT&, const char*) = nullptr;
std::mutex g_snapshot_mutex;
std::vector<std::int64_t> g_snapshot;

// An installed sink takes the report outright: its answer is returned even when false, without
// trying the window hook.
bool SendReport(const language::SPREADREPORT& report, const char* title) {
  if (g_report_sink != nullptr) return g_report_sink(report, title);
  auto& hooks = transform::InstalledReportHooks();
  return hooks.open_window != nullptr && hooks.open_window(report, title);
}

// Accepts 1 up to RealSeriesCount() - 1, so a count of 5 admits 1 to 4. The TO marker and deleted
// series also give null, which callers must test before use.
language::SERIES* SeriesOfNumber(std::int64_t number) {
  if (number < 1 || number >= language::RealSeriesCount()) return nullptr;
  language::SERIES* s = language::GetSeriesByNumber(number);
  return s == nullptr || s == language::SeriesToMarker() || s->IsDeleted() ? nullptr : s;
}

// A reader over dropped items: each item's values in its own calendar, converted by the
// reader framework to the workspace calendar on the way into the list.
class DataDrop : public datafiles::ESeriesRead {
 public:
  // Keeps a reference to the vector, not a copy, so the items must outlive the reader.
  explicit DataDrop(const std::vector<SeriesListItem>& items) : items_(items) {}
  bool Open() override { return true; }
  // Sets current_, which the methods below dereference untested; they need a successful call of
  // this one first.
  bool NextSeries() override {
    if (next_ >= items_.size()) return false;
    current_ = &items_[next_++];
    datafiles::SetSharedText(current_->name);
    return true;
  }
  bool GetSeriesInfo(datafiles::SeriesInfo& info) override {
    source_calendar = current_->calendar;
    options.value_count = current_->count;
    std::snprintf(info.name, sizeof info.name, "%s", current_->name);
    std::snprintf(info.comment1, sizeof info.comment1, "%s", current_->comments[0]);
    std::snprintf(info.comment2, sizeof info.comment2, "%s", current_->comments[1]);
    info.comment_lines = static_cast<std::int16_t>(current_->comment_count);
    // The cursor is rewound here and not in NextSeries, so the info must be read before the values
    // of each item.
    cursor_ = 0;
    return true;
  }
  bool ReadNextValue() override {
    // An item without loaded values ends at once and delivers no entries, whatever its count says.
    if (current_->loaded_values == nullptr || cursor_ >= current_->count) return false;
    current_value = current_->loaded_values[cursor_++];
    return true;
  }

 private:
  const std::vector<SeriesListItem>& items_;
  std::size_t next_ = 0;
  const SeriesListItem* current_ = nullptr;
  std::int64_t cursor_ = 0;
};

}  // namespace

void SetRunActiveQuery(bool (*query)()) { g_run_active = query; }
bool RunActive() { return g_run_active != nullptr && g_run_active(); }
void SetSeriesListReportSink(bool (*sink)(const language::SPREADREPORT&, const char*)) { g_report_sink = sink; }

void InstallSelectedSeriesBuiltin() { interp::SetSelectedSeriesSource(&SelectedSeriesSnapshot); }

std::vector<std::int64_t> SelectedSeriesSnapshot() {
  // The copy is made under the lock, so the caller's vector stays intact when the selection is
  // taken again.
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  return g_list != nullptr ? g_snapshot : std::vector<std::int64_t>{};
}

QUOBSeriesList::QUOBSeriesList() {
  g_list = this;
  ReloadList(true);
}

QUOBSeriesList::~QUOBSeriesList() {
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  g_snapshot.clear();
  // The pointer is cleared just when it still refers to this object, so destroying another
  // instance leaves the registered one in place.
  if (g_list == this) g_list = nullptr;
}

QUOBSeriesList* QUOBSeriesList::Instance() { return g_list; }

QUOBSeriesList& ShowSeriesList() {
  // The constructor registers the object in g_list, which is why the result of new is not kept and
  // the dereference below is valid.
  if (g_list == nullptr) new QUOBSeriesList();  // lives until its window closes
  return *g_list;
}

void QUOBSeriesList::AdjustMenuState(std::vector<MenuCommandState>& states) const {
  const bool selected = SelectedCountOfLines() > 0;
  for (int id : {10007, 10006, 10024, 10023, 10027}) SetCommand(states, id, false);
  // 10065 and 10066 need just a selection; 10067 and 10068 are also disabled while a run is
  // active.
  for (int id = 10065; id <= 10068; ++id) SetCommand(states, id, selected && (id < 10067 || !RunActive()));
  SetCommand(states, 10061, true, "Change Layout...");
}

bool QUOBSeriesList::CanAcceptDrop() const { return !RunActive(); }

bool QUOBSeriesList::IsReadOnly() const { return RunActive() || EDataDocument::IsReadOnly(); }

void QUOBSeriesList::SnapshotSelection() {
  if (RunActive()) return;
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  g_snapshot = SelectedKeys();
}

// Loads headers without values: FetchValues reads those later through the series number stored as
// the item's source position.
bool QUOBSeriesList::LoadItems() {
  ClearItems();
  const runtime::ECalendar& workspace = language::WorkingCalendar();
  for (std::int64_t number : language::FindSeriesByPattern("*")) {
    const language::SERIES* s = SeriesOfNumber(number);
    if (s == nullptr) continue;
    SeriesListItem item;
    char name[17];
    language::SeriesNameOf(s, name);
    item.SetName(name);
    std::int64_t first = 0, last = 0;
    s->DefinedRange(&first, &last);
    // A series with no defined range still gets a line, with count 0 and the workspace calendar
    // unshifted.
    const bool empty = first < 1 || last < first;
    item.count = empty ? 0 : last - first + 1;
    item.calendar = workspace;
    // Moves the item's calendar so that its entry 1 is the first defined entry. A series defined
    // over 5..12 has count 8 and a calendar starting at workspace entry 5.
    if (!empty) item.calendar.StartAtEntry(first);
    AppendItem(item, 0, number, nullptr);
  }
  return true;
}

// For a mapped calendar with a table, the answer comes from taking entry 1 to its date and back to
// an entry; other calendars answer 1.
std::int64_t QUOBSeriesList::GetCalendar(std::int64_t key, runtime::ECalendar& calendar) {
  calendar = Item(key).calendar;
  if (calendar.calendar_class == runtime::kMapped && calendar.mapping_table != nullptr)
    return calendar.DateToEntry(calendar.EntryToDate(1));
  return 1;
}

void QUOBSeriesList::FetchValues(std::int64_t key, std::int64_t n, double* out) {
  const language::SERIES* s = SeriesOfNumber(Item(key).source_position);
  // Filling first means a deleted or undefined series reads as all missing, with no separate error
  // path.
  std::fill(out, out + n, runtime::MissingValue());
  if (s == nullptr || n <= 0) return;
  std::int64_t first = 0, last = 0;
  s->DefinedRange(&first, &last);
  if (first < 1) return;
  // out[0] is the first defined entry, matching the shifted calendar of LoadItems, not workspace
  // entry 1.
  for (std::int64_t i = 0; i < n; ++i) out[i] = s->Value(first + i);
}

// Finds the target by name: an unknown name declares a new global series, a known one is
// overwritten. The item's state is captured before and after the change for the undo records, so
// the order of the steps matters.
void QUOBSeriesList::StoreSeries(const SeriesListItem& given) {
  if (RunActive()) return;  // the symbol table is the running program's
  SeriesEditRecord record;
  InitSeriesEditRecord(record);
  std::int64_t key = FindByName(given.name);
  language::SERIES* series = nullptr;
  if (key < 0) {
    // There was no line before, so the earlier state is recorded as a deleted item.
    record.before.flags = kDeletedItem;
    series = static_cast<language::SERIES*>(language::DeclareGlobalVariable(given.name, language::kTypeSeriesReal));
    if (series == nullptr) return;
    SeriesListItem item = given;
    // The list item must not keep the caller's value buffer; from here on the values live in the
    // symbol table.
    item.loaded_values = nullptr;
    key = AppendItem(item, kNewItem, series->Number(), nullptr);
  } else {
    record.before = Item(key);
    series = SeriesOfNumber(Item(key).source_position);
    if (series == nullptr) return;
    SeriesListItem item = given;
    item.loaded_values = nullptr;
    // The given item's position belongs to the list it came from, so the number of the existing
    // series is kept.
    item.source_position = Item(key).source_position;
    StoreItem(key, kHeaderChanged | kValuesChanged, item);
  }
  record.key = key;
  if (given.count > 0) {
    language::SetDefaultLengthFromSeries(given.count);
    // The range 1..count is opened for writing before any entry address is asked for. Values are
    // shifted by one: loaded_values[0] goes to entry 1. Without loaded values the range is filled
    // with missing.
    language::SERIES::BeginWrite(series, {1, given.count});
    for (std::int64_t i = 1; i <= given.count; ++i)
      if (auto* place = static_cast<double*>(language::SERIES::EntryAddress(series, i)))
        *place = given.loaded_values != nullptr ? given.loaded_values[i - 1] : runtime::MissingValue();
  }
  record.after = Item(key);
  AddRecord(kUndoItemRepaint, &record, sizeof record);
  AddRecord(kUndoItemQuiet, &record, sizeof record);
  SetModified(true);
}

runtime::ECalendar QUOBSeriesList::TargetCalendar() { return language::WorkingCalendar(); }

bool QUOBSeriesList::AcceptCalendar() {
  if (reader != nullptr) reader->options.target_calendar = language::WorkingCalendar();
  return true;
}

// Values arrive at workspace entries: the series starts at entry 1 of the workspace.
void QUOBSeriesList::EndSeries(datafiles::TransferRecord& record, const runtime::ECalendar&,
                               const datafiles::SeriesInfo* info) {
  EDataDocument::EndSeries(record, language::WorkingCalendar(), info);
}

void QUOBSeriesList::StateRefresh() {
  if (needs_reload_ || RefreshPending()) {
    // The reload comes before the snapshot, so that the selection is taken from the refreshed
    // lines.
    ReloadList(true);
    needs_reload_ = false;
  }
  SnapshotSelection();
}

int QUOBSeriesList::DropSeries(const std::vector<SeriesListItem>& items) {
  if (RunActive() || items.empty()) return 0;
  std::vector<SeriesListItem> accepted;
  for (const SeriesListItem& item : items) {
    if (!datainstr::CalendarSetFlag()) {
      // The dialog works on a copy, so the item's own calendar still describes its source values
      // when they are converted.
      runtime::ECalendar calendar = item.calendar;
      // Cancel skips this item and leaves the flag unset, so the next item asks again. Once one is
      // accepted, the flag stops further questions.
      if (!RunStartDateDialog("Workspace", calendar, true)) continue;
      language::WorkingCalendar() = calendar;
      datainstr::CalendarSetFlag() = true;
    }
    accepted.push_back(item);
  }
  if (accepted.empty()) return 0;
  DataDrop drop(accepted);
  drop.options.target_calendar = language::WorkingCalendar();
  drop.ReadAll(*this);
  // The reader is a local object, so the list's pointer is cleared before it goes out of scope.
  reader = nullptr;
  EndImport();
  MarkRefreshPending();
  framework::undo::EUndo::Clear();  // drops on the workspace are not undone
  return static_cast<int>(accepted.size());
}

// Two passes over the rows, first for means and then for products, both using the same row test.
// Columns {1, 2, 3} and {2, missing, 6} drop the middle row: n = 2, the means are 2 and 4, and the
// packed result is 2, 4, 8.
std::vector<double> CovarianceOf(const std::vector<std::vector<double>>& columns, std::int64_t& n) {
  const std::size_t k = columns.size();
  const std::size_t rows = k == 0 ? 0 : columns[0].size();
  std::vector<double> mean(k, 0.0), packed(k * (k + 1) / 2, 0.0);
  n = 0;
  auto usable = [&](std::size_t t) {
    for (const auto& c : columns)
      if (t >= c.size() || !runtime::IsValidValue(c[t])) return false;
    return true;
  };
  for (std::size_t t = 0; t < rows; ++t) {
    if (!usable(t)) continue;
    ++n;
    for (std::size_t i = 0; i < k; ++i) mean[i] += columns[i][t];
  }
  // One row would make the divisor n - 1 zero. The empty result is what CovarianceMatrix takes as
  // no data.
  if (n < 2) return {};
  for (double& m : mean) m /= static_cast<double>(n);
  for (std::size_t t = 0; t < rows; ++t) {
    if (!usable(t)) continue;
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t j = 0; j <= i; ++j)
        packed[i * (i + 1) / 2 + j] += (columns[i][t] - mean[i]) * (columns[j][t] - mean[j]);
  }
  for (double& v : packed) v /= static_cast<double>(n - 1);
  return packed;
}

bool QUOBSeriesList::CovarianceMatrix() {
  const std::vector<std::int64_t> keys = SelectedKeys();
  if (keys.empty()) return false;
  // Columns over the workspace entries the selection spans, in list order.
  std::int64_t lo = 0, hi = 0;
  std::vector<const language::SERIES*> series;
  for (std::int64_t key : keys) {
    const language::SERIES* s = SeriesOfNumber(Item(key).source_position);
    if (s == nullptr) continue;
    std::int64_t first = 0, last = 0;
    s->DefinedRange(&first, &last);
    if (first < 1 || last < first) continue;
    // Narrows to the intersection: ranges 5..20 and 10..30 leave 10..20. Without overlap lo ends
    // above hi.
    lo = series.empty() ? first : std::max(lo, first);
    hi = series.empty() ? last : std::min(hi, last);
    series.push_back(s);
  }
  std::vector<std::vector<double>> columns;
  std::vector<double> packed;
  std::int64_t n = 0;
  // A selected series that was skipped above makes the sizes differ and refuses the whole matrix,
  // because the labels below are built for all keys and must match the columns.
  if (series.size() == keys.size() && lo <= hi) {
    for (const language::SERIES* s : series) {
      columns.emplace_back();
      for (std::int64_t t = lo; t <= hi; ++t) columns.back().push_back(s->Value(t));
    }
    packed = CovarianceOf(columns, n);
  }
  if (packed.empty()) {
    runtime::AlertBox("No data for calculation");
    return false;
  }
  // Labels sit in fixed slots of 33 bytes, label i at i * 33, so a name is cut after 32 characters
  // to leave room for its terminator.
  std::vector<char> labels(keys.size() * 33, '\0');
  for (std::size_t i = 0; i < keys.size(); ++i)
    std::snprintf(labels.data() + i * 33, 33, "%s", Item(keys[i]).name);
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  report->AddSymmetricTable(labels.data(), packed.data(), static_cast<std::int64_t>(keys.size()));
  report->FitColumns(0, static_cast<std::int64_t>(keys.size()));
  SendReport(*report, "Covariance\\Correlation Matrix");
  return true;
}

bool QUOBSeriesList::DataTable() {
  const std::vector<std::int64_t> keys = SelectedKeys();
  if (keys.empty()) return false;
  // hi below lo means no range yet, so the first usable series sets lo instead of being compared
  // with 0.
  std::int64_t lo = 0, hi = -1;
  for (std::int64_t key : keys) {
    const language::SERIES* s = SeriesOfNumber(Item(key).source_position);
    if (s == nullptr) continue;
    std::int64_t first = 0, last = 0;
    s->DefinedRange(&first, &last);
    if (first < 1 || last < first) continue;
    // Widens to the union: 5..20 and 10..30 give 5..30, which is 26 rows, with entry t in row t -
    // lo.
    lo = hi < lo ? first : std::min(lo, first);
    hi = std::max(hi, last);
  }
  if (hi < lo) {
    runtime::AlertBox("No data to display");
    return false;
  }
  language::SPREADREPORT* report = transform::NewTemporaryReport();
  report->SetColumnHeader(0, 10, '0', "Entry", 0);
  char label[runtime::kCalendarLabelSize];
  for (std::int64_t t = lo; t <= hi; ++t)
    report->PutText(t - lo, 0, language::kFlagLeft, language::WorkingCalendar().EntryLabel(t, label, true));
  for (std::size_t c = 0; c < keys.size(); ++c) {
    const auto column = static_cast<std::int64_t>(c + 1);
    // The header is written before the series is checked, so a series without data keeps its
    // column and later columns do not shift.
    report->SetColumnHeader(column, 13, 'O', Item(keys[c]).name, 0);
    const language::SERIES* s = SeriesOfNumber(Item(keys[c]).source_position);
    if (s == nullptr) continue;
    std::int64_t first = 0, last = 0;
    s->DefinedRange(&first, &last);
    for (std::int64_t t = std::max(first, lo); first >= 1 && t <= std::min(last, hi); ++t)
      report->PutReal(t - lo, column, language::kFlagRight, s->Value(t));
  }
  SendReport(*report, "Data View");
  return true;
}

}  // namespace quob::datawindows
