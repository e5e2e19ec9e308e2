/*
 * Keeps a table of series headers addressed by 1-based keys, with a filtered and sorted list of
 * keys above it for display. Edits change the table, write undo records and mark a refresh;
 * StateRefresh later rebuilds the list. An import passes through WantSeries, PrepareSeries,
 * StoreValue and EndSeries, with the buffer carried in the record's binding, and ends in
 * StoreSeries. An export starts with SeriesCount, then takes NextSeries and ValueAt, which read
 * loaded values. Owned value blocks last as long as the document; loaded buffers are temporary and
 * go with ReleaseLoaded.
 */
#include "datawindows/data_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datawindows {

// Trims blanks at both ends and cuts the text to 16 characters before checking it, so a long name
// is shortened rather than refused. "  gdp$q " gives "GDP$Q", while "$gdp" fails because "$" may
// not come first. On failure out holds an empty string.
bool ValidSeriesName(const char* text, char* out) {
  out[0] = '\0';
  if (text == nullptr) return false;
  while (*text == ' ') ++text;
  char name[17] = {};
  int n = 0;
  for (; text[n] != '\0' && n < 16; ++n) name[n] = text[n];
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
  if (n == 0) return false;
  const auto c0 = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(c0) && c0 != '_' && c0 != '%') return false;
  for (int i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '_' && c != '$' && c != '%') return false;
  }
  // The loop runs to n inclusive so that the terminating zero is copied too.
  for (int i = 0; i <= n; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return true;
}

EDataDocument::EDataDocument() {
  items_.reserve(500);
  InitDataContents(contents_);
}

EDataDocument::~EDataDocument() = default;

// ---- Values -----------------------------------------------------------------------------------

void EDataDocument::FetchValues(std::int64_t key, std::int64_t n, double* out) {
  const SeriesListItem& item = Item(key);
  // Without own values the buffer is left as it came; LoadValues fills it with missing values
  // beforehand, so such an item reads as missing throughout.
  if (item.own_values != nullptr) std::copy(item.own_values, item.own_values + std::min(n, item.count), out);
}

std::int64_t EDataDocument::GetCalendar(std::int64_t key, runtime::ECalendar& calendar) {
  calendar = Item(key).calendar;
  return 1;
}

// Every list kind hands a writer the item's own comment lines.
int EDataDocument::GetComments(std::int64_t key, datafiles::SeriesInfo& info) {
  const SeriesListItem& item = Item(key);
  // The info record has two comment fields, so the count is held between 0 and 2 and unused fields
  // become empty strings.
  const int count = std::clamp(item.comment_count, 0, 2);
  std::snprintf(info.comment1, sizeof info.comment1, "%s", count > 0 ? item.comments[0] : "");
  std::snprintf(info.comment2, sizeof info.comment2, "%s", count > 1 ? item.comments[1] : "");
  info.comment_lines = static_cast<std::int16_t>(count);
  return count;
}

// Copies the values into a block that stays at the same address while more blocks are added. At
// least one element is allocated, so even an empty series gets a non-null pointer. Blocks are not
// freed when an item is replaced, because undo records hold raw pointers to the earlier ones.
const double* EDataDocument::OwnValues(const double* values, std::int64_t n) {
  auto block = std::make_unique<double[]>(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)));
  if (n > 0 && values != nullptr) std::copy(values, values + n, block.get());
  own_blocks_.push_back(std::move(block));
  return own_blocks_.back().get();
}

const double* EDataDocument::LoadValues(std::int64_t key) {
  const std::int64_t n = Item(key).count;
  // A deque keeps earlier buffers in place when another is added, so the loaded_values pointers of
  // other items stay valid.
  loaded_.emplace_back(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), runtime::MissingValue());
  if (n > 0) FetchValues(key, n, loaded_.back().data());
  items_[static_cast<std::size_t>(key - 1)].loaded_values = loaded_.back().data();
  loaded_keys_.push_back(key);
  return loaded_.back().data();
}

double EDataDocument::ValueOf(std::int64_t key, std::int64_t i) const {
  const SeriesListItem& item = Item(key);
  if (item.loaded_values == nullptr || i < 1 || i > item.count) return runtime::MissingValue();
  return item.loaded_values[i - 1];
}

// Only the items loaded since the last release: a loop that loads and releases one series at a
// time (Save As, export, drag) then costs nothing per item of the list.
void EDataDocument::ReleaseLoaded() {
  // Pointers are reset before the buffers are freed, so that ValueOf then answers missing instead
  // of reading released memory.
  for (std::int64_t key : loaded_keys_)
    if (key >= 1 && key <= ItemCount()) items_[static_cast<std::size_t>(key - 1)].loaded_values = nullptr;
  loaded_keys_.clear();
  loaded_.clear();
}

// ---- The item table ---------------------------------------------------------------------------

std::int64_t EDataDocument::AppendItem(const SeriesListItem& item, std::int32_t flags, std::int64_t source,
                                       const double* own) {
  // Steps of at least 500 items, growing with the table so that a file of many series is not
  // copied over again every 500 of them.
  if (items_.size() == items_.capacity()) items_.reserve(items_.size() + std::max<std::size_t>(500, items_.size() / 2));
  // Growing the table may move it: a reference obtained from Item before an append must not be
  // used afterwards. Keys remain good.
  items_.push_back(item);
  SeriesListItem& added = items_.back();
  added.flags = flags;
  added.source_position = source;
  added.own_values = own;
  added.loaded_values = nullptr;
  // The count after the append is the new key, so the item at index 0 has key 1. Deletion only
  // sets a flag, which keeps later keys from shifting.
  added.key = ItemCount();
  return added.key;
}

// Takes everything from the given item except its key and flags. An item that was unflagged or
// deleted gets the new flags alone; otherwise they are added, so an item marked kNewItem stays
// marked as new after its values are replaced.
void EDataDocument::StoreItem(std::int64_t key, std::int32_t flags, const SeriesListItem& item) {
  SeriesListItem& stored = items_[static_cast<std::size_t>(key - 1)];
  const std::int32_t old = stored.flags;
  stored = item;
  stored.key = key;
  stored.flags = old == 0 || (old & kDeletedItem) != 0 ? flags : (old | flags);
  modified_ = true;
}

std::int64_t EDataDocument::FindByName(const char* name) const {
  if (name == nullptr || name[0] == '\0') return -1;
  // A linear search comparing at most 16 characters; with duplicate names the lowest key wins.
  for (const SeriesListItem& item : items_)
    if (strncasecmp(item.name, name, 16) == 0) return item.key;
  return -1;
}

// Drops the items and all that points to them by key or line. The blocks in own_blocks_ are kept.
void EDataDocument::ClearItems() {
  items_.clear();
  loaded_.clear();
  loaded_keys_.clear();
  shown_.clear();
  selected_.clear();
  cursor_ = 0;
}

// Copies the values from given.loaded_values into an owned block, then appends or overwrites by
// name and records both states for undo. The caller's buffer is needed only during the call. A
// deleted item of the same name is reused under its old key.
void EDataDocument::StoreSeries(const SeriesListItem& given) {
  SeriesEditRecord record;
  InitSeriesEditRecord(record);
  const std::int64_t key = FindByName(given.name);
  // For a new name the earlier state is an item flagged deleted. Undo therefore hides the row from
  // the shown list instead of removing it, and the keys of other items hold.
  if (key < 0) record.before.flags = kDeletedItem;
  else record.before = Item(key);
  record.after = given;
  const double* own = OwnValues(given.loaded_values, given.count);
  record.after.own_values = own;
  record.after.loaded_values = nullptr;
  if (key < 0) {
    record.key = AppendItem(record.after, kNewItem, 0, own);
  } else {
    record.key = key;
    // StoreItem overwrites the source position with the rest, so the existing one is carried over
    // first.
    record.after.source_position = Item(key).source_position;
    StoreItem(key, kHeaderChanged | kValuesChanged, record.after);
  }
  record.before.key = record.key;
  // Read back from the table so that redo restores the final key and the merged flags, not the
  // ones given.
  record.after = Item(record.key);
  // Both records hold the same two states; replaying either restores the item, but only the
  // repaint kind queues its key in repainted_.
  AddRecord(kUndoItemRepaint, &record, sizeof record);
  AddRecord(kUndoItemQuiet, &record, sizeof record);
  modified_ = true;
}

int EDataDocument::DropItems(const std::vector<SeriesListItem>& items) {
  if (!CanAcceptDrop() || items.empty()) return 0;
  // The surrounding step makes one undo take back the whole drop, however many series it held.
  BeginStep("Additions");
  for (const SeriesListItem& item : items) StoreSeries(item);
  EndStep();
  MarkRefreshPending();
  return static_cast<int>(items.size());
}

// ---- Undo -------------------------------------------------------------------------------------

bool EDataDocument::RecordEdit(std::uint32_t kind, const void* data, std::uint32_t length, bool redo) {
  // The kind and the exact length are checked before the bytes are copied into a typed record, and
  // the key before the table is touched. A flag record changes the flags alone, without setting
  // modified_ or queuing a repaint.
  if (kind == kUndoFlags && length == sizeof(FlagRecord)) {
    FlagRecord r;
    std::memcpy(&r, data, sizeof r);
    if (r.key < 1 || r.key > ItemCount()) return false;
    items_[static_cast<std::size_t>(r.key - 1)].flags = redo ? r.after : r.before;
    return true;
  }
  if ((kind != kUndoItemRepaint && kind != kUndoItemQuiet) || length != sizeof(SeriesEditRecord)) return false;
  SeriesEditRecord r;
  std::memcpy(&r, data, sizeof r);
  if (r.key < 1 || r.key > ItemCount()) return false;
  const SeriesListItem& half = redo ? r.after : r.before;
  // The half's flags are put back as they were, not merged.
  SeriesListItem& stored = items_[static_cast<std::size_t>(r.key - 1)];
  stored = half;
  stored.key = r.key;
  // The buffer that was loaded when the record was made may be gone by now, so the pointer is not
  // restored.
  stored.loaded_values = nullptr;
  modified_ = true;
  if (kind == kUndoItemRepaint) RefreshItem(r.key);
  return true;
}

bool EDataDocument::UndoRecord(std::uint32_t kind, const void* data, std::uint32_t length) {
  return RecordEdit(kind, data, length, false);
}

bool EDataDocument::RedoRecord(std::uint32_t kind, const void* data, std::uint32_t length) {
  return RecordEdit(kind, data, length, true);
}

void EDataDocument::UndoCommand() {
  if (IsReadOnly() || !CanUndo()) return;
  Undo();
  // Undo may hide or bring back items, so the shown list has to be filtered again.
  MarkRefreshPending();
}

void EDataDocument::RedoCommand() {
  if (IsReadOnly() || !CanRedo()) return;
  Redo();
  MarkRefreshPending();
}

std::vector<std::int64_t> EDataDocument::TakeRepainted() {
  std::vector<std::int64_t> out;
  out.swap(repainted_);
  return out;
}

// ---- The shown list ---------------------------------------------------------------------------

void EDataDocument::ReloadList(bool reload) {
  if (reload) {
    // The undo buffer goes first, since its records name keys of the table that is about to be
    // emptied.
    Clear();
    ClearItems();
    LoadItems();
  }
  // Filtering comes before sorting, because Reindex orders only the keys already in shown_.
  RebuildShownList();
  cursor_ = 0;
  Reindex();
  refresh_pending_ = false;
}

std::int64_t EDataDocument::RebuildShownList() {
  if (filter_set_) CompileCommentWords(contents_.comment_words, contents_.compiled, sizeof contents_.compiled);
  shown_.clear();
  for (const SeriesListItem& item : items_) {
    if ((item.flags & kDeletedItem) != 0) continue;
    if (filter_set_ && !ContentsFilter(contents_, item)) continue;
    shown_.push_back(item.key);
  }
  // selected_ runs parallel to shown_, one entry per line, so a rebuild also drops the selection.
  selected_.assign(shown_.size(), 0);
  if (cursor_ >= ShownCount()) cursor_ = 0;
  return ShownCount();
}

// Reorders keys in shown_; the items stay where they are. selected_ is not reordered with them, so
// call this right after RebuildShownList has cleared it.
void EDataDocument::Reindex() {
  const std::int32_t key = contents_.sort_key;
  if (key == kSortNone) return;
  char fa[64], fb[64];
  auto by_name = [this](std::int64_t a, std::int64_t b) { return std::strcmp(Item(a).name, Item(b).name) < 0; };
  if (key == kSortName) {
    std::stable_sort(shown_.begin(), shown_.end(), by_name);
  } else if (key == kSortFrequency) {
    std::stable_sort(shown_.begin(), shown_.end(), [&](std::int64_t a, std::int64_t b) {
      // Two buffers are needed because both descriptions must exist during the comparison. The
      // order is that of the text, not of the number of periods, and equal descriptions are
      // ordered by name.
      const int c = std::strcmp(Item(a).calendar.Describe(fa, true), Item(b).calendar.Describe(fb, true));
      return c != 0 ? c < 0 : by_name(a, b);
    });
  } else if (key == kSortComments) {
    // The stable sort leaves series with equal comments in their table order.
    std::stable_sort(shown_.begin(), shown_.end(), [this](std::int64_t a, std::int64_t b) {
      return std::strcmp(Item(a).FirstComment(), Item(b).FirstComment()) < 0;
    });
  }
}

void EDataDocument::StateRefresh() {
  if (refresh_pending_) ReloadList(false);
}

std::string EDataDocument::LineText(std::int64_t line) const {
  if (line < 0 || line >= ShownCount()) return {};
  const SeriesListItem& item = Item(KeyAt(line));
  char frequency[64], dates[96], text[512];
  item.calendar.Describe(frequency, true);
  // An empty series has no entries 1 to count, so no date range is asked for.
  if (item.count == 0) std::snprintf(dates, sizeof dates, "No Data");
  else item.calendar.RangeText(dates, sizeof dates, 1, item.count, 0);
  std::snprintf(text, sizeof text, "%.32s\t%lu\t%s\t%s\t%s", item.name, static_cast<unsigned long>(item.count),
                frequency, dates, item.FirstComment());
  return text;
}

// ---- Selection --------------------------------------------------------------------------------

void EDataDocument::SelectOnly(std::int64_t line) {
  ClearSelection();
  // A line outside the list leaves nothing selected and the cursor where it was.
  if (line >= 0 && line < ShownCount()) {
    Select(line, true);
    cursor_ = line;
  }
}

void EDataDocument::SelectAll() { std::fill(selected_.begin(), selected_.end(), 1); }
void EDataDocument::ClearSelection() { std::fill(selected_.begin(), selected_.end(), 0); }

std::int64_t EDataDocument::SelectedCountOfLines() const {
  return std::count(selected_.begin(), selected_.end(), 1);
}

std::vector<std::int64_t> EDataDocument::SelectedKeys() const {
  std::vector<std::int64_t> keys;
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (selected_[i] != 0) keys.push_back(shown_[i]);
  return keys;
}

// ---- Type-ahead -------------------------------------------------------------------------------

bool EDataDocument::TypeAhead(int c) {
  if (contents_.sort_key != kSortName) return false;
  if (c == 8) {
    if (typed_.empty()) return false;
    typed_.pop_back();
  } else if (c >= 32 && c <= 159) {
    // A blank cannot begin a name, so it is left to the list until something has been typed.
    if (c == ' ' && typed_.empty()) return false;
    // At 30 characters further input is swallowed: the key counts as handled but changes nothing.
    if (typed_.size() >= 30) return true;
    typed_.push_back(static_cast<char>(std::toupper(c)));
  } else {
    return false;
  }
  // Binary search of the name-sorted list for the first name not below the typed text.
  const std::size_t n = typed_.size();
  auto it = std::lower_bound(shown_.begin(), shown_.end(), typed_, [&](std::int64_t key, const std::string& t) {
    return std::strncmp(Item(key).name, t.c_str(), n) < 0;
  });
  if (it == shown_.end() && !shown_.empty()) --it;
  if (it != shown_.end()) cursor_ = it - shown_.begin();
  return true;
}

// ---- Data target ------------------------------------------------------------------------------

bool EDataDocument::AcceptCalendar() {
  if (reader == nullptr) return true;
  // Makes the target calendar equal to the source's, so that the list asks for no other frequency.
  reader->options.target_calendar = reader->source_calendar;
  return true;
}

bool EDataDocument::WantSeries(datafiles::TransferRecord& record) {
  // A record without a name falls back to the shared text.
  const char* given = record.name[0] != '\0' ? record.name : datafiles::SharedText().text;
  char name[17];
  if (!ValidSeriesName(given, name)) {
    char shown[17] = {};
    std::snprintf(shown, sizeof shown, "%.16s", given != nullptr ? given : "");
    skipped_.emplace_back(shown);
    // A null binding marks the series as refused; PrepareSeries, StoreValue and EndSeries all test
    // for it.
    record.binding = nullptr;
    return false;
  }
  std::memcpy(record.name, name, sizeof name);
  // A table reader fills every series of a row at once: each record gets its own buffer.
  import_values_.emplace_back();
  import_values_.back().reserve(1000);
  // The deque keeps this address valid while buffers for further series are added.
  record.binding = &import_values_.back();
  return true;
}

bool EDataDocument::PrepareSeries(datafiles::TransferRecord& record) {
  if (record.binding == nullptr) return false;
  static_cast<std::vector<double>*>(record.binding)->clear();
  return true;
}

void EDataDocument::StoreValue(std::int64_t n, datafiles::TransferRecord& record, double value) {
  auto* values = static_cast<std::vector<double>*>(record.binding);
  if (values == nullptr || n < 1) return;
  // Positions count from 1 and may skip: storing 1 and then 4 leaves 2 and 3 missing.
  if (n > static_cast<std::int64_t>(values->size())) values->resize(static_cast<std::size_t>(n), runtime::MissingValue());
  (*values)[static_cast<std::size_t>(n - 1)] = value;
}

void EDataDocument::EndSeries(datafiles::TransferRecord& record, const runtime::ECalendar& calendar,
                              const datafiles::SeriesInfo* info) {
  auto* values = static_cast<std::vector<double>*>(record.binding);
  if (values == nullptr) return;
  // Clearing the binding first makes a second call for the same record do nothing.
  record.binding = nullptr;
  SeriesListItem item;
  item.SetName(record.name);
  item.calendar = calendar;
  // The stored item must not keep a pointer to a mapping table it does not own.
  item.calendar.mapping_table = nullptr;
  item.calendar.mapping_count = 0;
  if (info != nullptr && info->comment_lines > 0)
    item.SetComments(info->comment1, info->comment_lines > 1 ? info->comment2 : "");
  item.count = static_cast<std::int64_t>(values->size());
  // Lent only for the call: StoreSeries has to copy the values before the buffer is emptied below.
  item.loaded_values = values->data();
  StoreSeries(item);
  values->clear();
  values->shrink_to_fit();
}

// Invalidates any binding still held by a record, so it belongs after the last EndSeries.
void EDataDocument::EndImport() { import_values_.clear(); }

void EDataDocument::ReportSkipped() {
  if (skipped_.empty()) return;
  std::string names;
  // Seven skipped series show five names followed by ", ...", while the count in the message is
  // still 7.
  for (std::size_t i = 0; i < skipped_.size() && i < 5; ++i) {
    if (i > 0) names += ", ";
    names += skipped_[i].empty() ? "(no name)" : skipped_[i];
  }
  if (skipped_.size() > 5) names += ", ...";
  char format[256], text[512];
  runtime::GetMessageText(kMessageImportSkipped, format, sizeof format);
  runtime::FormatString(text, sizeof text, format, static_cast<int>(skipped_.size()), names.c_str());
  runtime::AlertBox(text);
  skipped_.clear();
}

// ---- Copy source ------------------------------------------------------------------------------

std::vector<std::int64_t> EDataDocument::CopyKeys() const {
  std::vector<std::int64_t> keys = SelectedKeys();
  return keys.empty() ? shown_ : keys;
}

std::int64_t EDataDocument::SeriesCount() {
  // Takes a snapshot of the keys and rewinds, so it must precede NextSeries; later changes of the
  // selection do not affect a running copy.
  copy_keys_ = SelectedKeys();
  copy_next_ = 0;
  return static_cast<std::int64_t>(copy_keys_.size());
}

void EDataDocument::NextSeries(datafiles::CopyInfo& info, datafiles::SeriesInfo* comments) {
  if (copy_next_ >= copy_keys_.size()) runtime::ProgramBug("data_document", __LINE__);
  const std::int64_t key = copy_keys_[copy_next_++];
  const SeriesListItem& item = Item(key);
  runtime::ECalendar calendar;
  GetCalendar(key, calendar);
  info.calendar = calendar;
  info.first = info.defined_first = 1;
  info.last = info.defined_last = item.count;
  info.has_data = item.count > 0 ? 1 : 0;
  // The pointer carries the key as a number and must not be dereferenced; ValueAt converts it
  // back.
  info.source_data = reinterpret_cast<const void*>(static_cast<std::intptr_t>(key));
  std::snprintf(info.name, sizeof info.name, "%.16s", item.name);
  if (comments != nullptr) GetComments(key, *comments);
  // Loaded here because ValueAt reads only loaded values. The buffer remains until ReleaseLoaded
  // is called.
  LoadValues(key);
}

void EDataDocument::ValueAt(std::int64_t n, datafiles::CopyInfo& info) {
  const auto key = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(info.source_data));
  // An unknown key or a position outside the series yields the missing value.
  info.value = key >= 1 && key <= ItemCount() ? ValueOf(key, n) : runtime::MissingValue();
}

}  // namespace quob::datawindows
