// The DEDIT file as the destination of a reader (STORE with FORMAT) and as the source of a
// writer (PRTDATA).
#include <algorithm>
#include <cstring>

#include "datafiles/dedit/dedit.h"
#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {

// ---- Destination of a reader --------------------------------------------------------------

std::int64_t Dedit::SeriesWanted() { return requested.empty() ? -1 : static_cast<std::int64_t>(requested.size()); }

double Dedit::MapValue(double value) {
  return has_missing_code && value == missing_code ? runtime::MissingValue() : value;
}

// An undated source takes the DEDIT file's target calendar, its value k going to entry k;
// a dated one keeps its own, so that entry n of the source is entry n of the series stored.
bool Dedit::AcceptCalendar() {
  EBaseRead& r = *reader;
  if (r.source_calendar.calendar_class == runtime::kUndated) {
    r.source_calendar = target_calendar;
    calendar_handed = true;
  }
  r.options.target_calendar = r.source_calendar;
  return true;
}

// A series reader gives each series its own calendar and never asks AcceptCalendar: the
// calendar is taken here, before the transfer between the two is chosen, or every value
// would land at its entry in the file's target calendar and be stored under the source's.
void Dedit::BeginSeries() { AcceptCalendar(); }

bool Dedit::RequestedName(std::int64_t i) {
  if (i < 0 || i >= static_cast<std::int64_t>(requested.size())) return false;
  SetSharedText(requested[static_cast<std::size_t>(i)].substr(0, 16).c_str());
  return true;
}

bool Dedit::WantSeries(TransferRecord& record) {
  char name[17] = {};
  std::size_t n = 0;
  for (const char* t = record.name[0] != '\0' ? record.name : SharedText().text; n < 16 && t[n] != '\0'; ++n)
    name[n] = t[n];
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
  std::memcpy(record.name, name, sizeof name);
  record.binding = nullptr;
  if (refresh_only) return FindSeries(name) != nullptr;
  if (!DeditNameMatches(pattern.c_str(), name)) return false;
  if (!IsValidDeditName(name)) {
    runtime::ReportWarning(kErrorInvalidName, name);
    return false;
  }
  return true;
}

bool Dedit::PrepareSeries(TransferRecord& record) {
  DeditSeries* e = FindSeries(record.name);
  if (e == nullptr) e = NewSeries(record.name);
  const std::int64_t n = reader != nullptr && reader->options.value_count > 0 ? reader->options.value_count : 0;
  e->values.clear();
  e->Reserve(n);
  e->count = n;
  MarkChanged(e);
  record.binding = e;
  return true;
}

void Dedit::StoreValue(std::int64_t n, TransferRecord& record, double value) {
  auto* e = static_cast<DeditSeries*>(record.binding);
  if (e == nullptr || n < 1) return;
  if (n > static_cast<std::int64_t>(e->values.size())) {
    const std::size_t grown = std::max<std::size_t>(static_cast<std::size_t>(n), e->values.size() + std::max<std::size_t>(10, e->values.size() / 10));
    e->values.reserve(grown);
    e->values.resize(static_cast<std::size_t>(n), runtime::MissingValue());
  }
  e->values[static_cast<std::size_t>(n - 1)] = value;
  e->count = static_cast<std::int64_t>(e->values.size());
}

void Dedit::EndSeries(TransferRecord& record, const runtime::ECalendar& calendar, const SeriesInfo* info) {
  auto* e = static_cast<DeditSeries*>(record.binding);
  if (e == nullptr) return;
  e->calendar = calendar;
  e->calendar.mapping_table = nullptr;
  e->calendar.mapping_count = 0;
  e->count = static_cast<std::int64_t>(e->values.size());
  if (info != nullptr && info->comment_lines > 0) e->SetComments(info->comment_lines, info->comment1, info->comment2);
}

// ---- Source of a writer -------------------------------------------------------------------

std::int64_t Dedit::SeriesCount() {
  copy_next_ = 0;
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->marked; });
}

void Dedit::NextSeries(CopyInfo& info, SeriesInfo* comments) {
  while (copy_next_ < entries_.size() && !entries_[copy_next_]->marked) ++copy_next_;
  if (copy_next_ >= entries_.size()) runtime::ProgramBug("dedit_transfer", __LINE__);
  DeditSeries* e = entries_[copy_next_++].get();
  e->copy_values = LoadValues(e);
  info.calendar = e->calendar;
  info.first = info.defined_first = 1;
  info.last = info.defined_last = e->count;
  info.has_data = e->count > 0;
  info.source_data = e;
  std::snprintf(info.name, sizeof info.name, "%s", e->name);
  if (comments != nullptr) {
    comments->comment_lines = static_cast<std::int16_t>(std::clamp(e->comment_count, 0, 2));
    std::snprintf(comments->comment1, sizeof comments->comment1, "%s", e->comments[0]);
    std::snprintf(comments->comment2, sizeof comments->comment2, "%s", e->comments[1]);
  }
}

// The value of the series' own entry n (1 to count); missing outside.
void Dedit::ValueAt(std::int64_t n, CopyInfo& info) {
  const auto* e = static_cast<const DeditSeries*>(info.source_data);
  const bool inside = e != nullptr && n >= 1 && n <= static_cast<std::int64_t>(e->copy_values.size());
  info.value = inside ? e->copy_values[static_cast<std::size_t>(n - 1)] : runtime::MissingValue();
}

bool Dedit::Prepare(DataOptions& o) {
  o.orientation = copy_in_rows ? 1 : 0;
  o.verbose = copy_verbose ? 1 : 0;
  return true;
}

void Dedit::EndCopy() {
  for (const auto& e : entries_) {
    e->copy_values.clear();
    e->copy_values.shrink_to_fit();
  }
}

}  // namespace quob::datafiles
