// The series-editing document on a DEDIT entry, its dialog's list and the EDIT instruction's work.
#include "datafiles/dedit/dedit_edit_document.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/window_device.h"

namespace quob::datafiles {
namespace {

// Keeps an editable copy of one DEDIT series for a window and decides which names the EDIT
// instruction passes to the desktop. OpenSeries fills the buffer, range and calendar from an
// entry, Save puts that range back into the entry and marks it changed, and CloseHook drops a new
// series that never got values. The document holds plain pointers to the DEDIT file and its entry,
// so it must close before they go away. EditDeditSeries normalizes and checks names, then calls
// the opener the desktop installed.
constexpr std::size_t kListSlot = 18;
constexpr std::size_t kListGrowth = 100;

void AlertInvalid(const char* name) {
  char text[64];
  std::snprintf(text, sizeof text, "%s is not a valid name", name);
  runtime::AlertBox(text);
}

}  // namespace

// One count is shared by all modal documents. For a single one that loads once it goes to 1 in the
// constructor, 2 in OpenSeries, 1 in CloseHook and 0 in the destructor, so each raise needs its
// matching LowerPause.
int& EditPauseCount() {
  static int count = 0;
  return count;
}

DeditEditDocument::DeditEditDocument(Dedit& dedit, bool modal) : dedit_(&dedit), modal_(modal) {
  if (modal_) ++EditPauseCount();
}

DeditEditDocument::~DeditEditDocument() {
  if (!closed_) CloseHook();
  LowerPause();
}

void DeditEditDocument::LowerPause() {
  if (modal_ && EditPauseCount() > 0) --EditPauseCount();
}

void DeditEditDocument::StartLoading() {
  if (modal_) ++EditPauseCount();
}

bool DeditEditDocument::OpenSeries(const char* name, NewSeriesRequest new_series) {
  StartLoading();
  DeditSeries* e = dedit_->FindSeries(name);
  if (e != nullptr) {
    entry_ = e;
    calendar = e->calendar;
    values = dedit_->LoadValues(e);
    first = 1;
    last = e->count;
    return true;
  }
  char question[64];
  std::snprintf(question, sizeof question, "Series %s\nis not on File. Create?", name);
  DeditQuestion ask = DeditQuestionHook();
  // Without a question hook, or on an answer other than 1, nothing is created. NewSeries runs only
  // after the calendar request has succeeded too, so cancelling leaves no empty entry behind.
  if (ask == nullptr || ask(question, true) != 1) return false;
  runtime::ECalendar c;
  if (new_series == nullptr || !new_series(c)) return false;
  entry_ = dedit_->NewSeries(name);
  entry_->calendar = calendar = c;
  values.assign(1, runtime::MissingValue());
  first = last = 1;
  return true;
}

bool DeditEditDocument::Save() {
  if (entry_ == nullptr) return true;
  const std::int64_t count = last >= first ? last - first + 1 : 0;
  double* out = entry_->Reserve(count);
  for (std::int64_t i = 0; i < count; ++i) {
    // Entries count from 1 but the buffer from 0: with first 3 and last 5, count is 3 and
    // values[2] to values[4] go to out[0] to out[2]. Positions past the end of the buffer become
    // missing values.
    const std::size_t k = static_cast<std::size_t>(first - 1 + i);
    out[i] = k < values.size() ? values[k] : runtime::MissingValue();
  }
  entry_->count = count;
  calendar.CopyFromEntry(first, entry_->calendar);
  dedit_->MarkChanged(entry_);
  return true;
}

bool DeditEditDocument::Notify(int code, const void* argument) const {
  return code == kNotifyDeditClosed && argument == dedit_;
}

void DeditEditDocument::CloseHook() {
  if (closed_) return;  // once, while the DEDIT file still exists
  closed_ = true;
  LowerPause();
  // The record test protects a series already saved to the file: Dedit::Save releases its values,
  // so has_values alone would make it look never filled.
  if (entry_ != nullptr && !entry_->has_values && entry_->directory_record == 0) {
    dedit_->RemoveSeries(entry_);
    entry_ = nullptr;
  }
}

std::string DeditEditDocument::Title() const {
  std::string title = entry_ != nullptr ? entry_->name : "";
  return title + " from " + dedit_->Path();
}

DeditSeriesList::DeditSeriesList(const Dedit& dedit) : EList(kListSlot, kListGrowth) {
  for (const auto& e : dedit.Entries())
    if (!e->deleted) Append(e->name);
}

DeditEditorOpener& EditorOpener() {
  static DeditEditorOpener opener;
  return opener;
}

void SetDeditEditorOpener(DeditEditorOpener opener) { EditorOpener() = std::move(opener); }

DeditNameChooser& NameChooser() {
  static DeditNameChooser chooser;
  return chooser;
}

void SetDeditNameChooser(DeditNameChooser chooser) { NameChooser() = std::move(chooser); }

void EditDeditSeries(const std::vector<std::string>& names, bool modal) {
  Dedit& dedit = RequireDedit();
  // Windows need the desktop and its interpreter thread; a batch run only warns.
  const bool windows = EditorOpener() && runtime::GetRunState().uses_worker_thread;
  std::vector<std::string> chosen = names;
  if (chosen.empty()) {
    if (!windows || !NameChooser()) {
      runtime::ReportWarning(kWarningNoWindow, dedit.ShownName());
      return;
    }
    std::string name;
    if (!NameChooser()(dedit, name)) return;  // Cancel edits nothing
    chosen.push_back(name);
  }
  for (const std::string& given : chosen) {
    // Cutting comes before trimming, so a blank exposed by the cut goes too: "abcdefghijklmno pq"
    // ends up as ABCDEFGHIJKLMNO.
    std::string name = given.substr(0, 16);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty() || !IsValidDeditName(name.c_str())) {
      AlertInvalid(name.c_str());
      continue;
    }
    if (windows) EditorOpener()(dedit, name, modal);
    else runtime::ReportWarning(kWarningNoWindow, name.c_str());
  }
}

}  // namespace quob::datafiles
