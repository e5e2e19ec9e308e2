// Loading a workspace series into the editor and saving the window back into it.
#include "datawindows/editors/workspace_series_editor.h"

#include <algorithm>

#include "datawindows/editors/program_writes.h"
#include "framework/dialogs/number_text.h"
#include "framework/menus/menu_bar.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_generation.h"
#include "language/symbol_table.h"
#include "language/variable_factory.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/window_device.h"

namespace quob::datawindows {
namespace {

constexpr std::size_t kCommentLength = 80;
constexpr int kBeforeWorkspaceStart = 5480;

// A function-local static is built on its first use. It holds an empty function until
// SetSeriesNameDialog installs one, and Save treats that state like a cancelled naming.
SeriesNameDialog& NameDialog() {
  static SeriesNameDialog dialog;
  return dialog;
}

// The generation is kept beside the comments because series numbers can be given out again after
// the symbol table changes. An entry with another generation then belongs to a series that is
// gone.
struct StoredComments {
  std::uint64_t generation;
  SeriesNaming naming;
};
std::map<std::int64_t, StoredComments>& Comments() {
  static std::map<std::int64_t, StoredComments> comments;
  return comments;
}

// The series of the number while the workspace is the one it was taken from; null when gone.
language::SERIES* SeriesIfPresent(std::int64_t number, std::uint64_t generation) {
  // A new series has number -1 and stops here. A number taken under another generation is refused
  // too, even if the table now holds some series there.
  if (number <= 0 || generation != language::GlobalSymbolsGeneration()) return nullptr;
  if (number >= language::RealSeriesCount()) return nullptr;
  try {
    language::SERIES* s = language::GetSeriesByNumber(number);
    return s == nullptr || s == language::SeriesToMarker() || s->IsDeleted() ? nullptr : s;
  } catch (...) {
    return nullptr;  // a number the tables no longer hold
  }
}

}  // namespace

// On failure naming is left untouched. A negative code from CheckNameText has its own message and
// 1 means nothing was typed. A name that passes with 17 characters reaches the last case, "Name
// Too Long".
bool ValidateSeriesNaming(const std::string& name, const std::string& line1, const std::string& line2,
                          SeriesNaming& naming, std::string& message) {
  std::string checked;
  const int code = framework::dialogs::CheckNameText(name, checked);
  if (code != 0 || checked.size() > 16) {
    message = code < 0 ? framework::dialogs::NameMessage(code) : (code == 1 ? "Name Required" : "Name Too Long");
    return false;
  }
  naming.name = checked;
  naming.comments[0] = line1.substr(0, kCommentLength);
  naming.comments[1] = line2.substr(0, kCommentLength);
  // A second line typed without a first still counts as 2, so it keeps its place behind an empty
  // first line.
  naming.comment_count = !naming.comments[1].empty() ? 2 : (!naming.comments[0].empty() ? 1 : 0);
  return true;
}

void SetSeriesNameDialog(SeriesNameDialog dialog) { NameDialog() = std::move(dialog); }

// Entries from an earlier generation are hidden here rather than erased. Save overwrites one when
// a new series gets the same number.
const SeriesNaming* WorkspaceSeriesComments(std::int64_t number) {
  const auto it = Comments().find(number);
  if (it == Comments().end() || it->second.generation != language::GlobalSymbolsGeneration()) return nullptr;
  return &it->second.naming;
}

// A number of 0 or less gives an empty window that starts at entry 1. Number and generation are
// recorded together, since later lookups need both to match.
bool QUOBTSEditDocument::LoadSeries(std::int64_t number) {
  number_ = number;
  generation_ = language::GlobalSymbolsGeneration();
  // This is a copy, so moving its start below leaves the shared working calendar as it is.
  runtime::ECalendar calendar = language::WorkingCalendar();
  std::int64_t count = 0;
  std::string name;
  loaded_first_ = loaded_last_ = 1;
  if (number > 0) {
    language::SERIES* s = SeriesIfPresent(number, generation_);
    if (s == nullptr) return false;
    char text[17];
    language::SeriesNameOf(s, text);
    name = text;
    std::int64_t first = 0, last = 0;
    s->DefinedRange(&first, &last);
    // A series with no defined range keeps count 0 and start 1. A range of 3 to 10 gives 8 values,
    // and the window's calendar starts at entry 3.
    if (first > 0 && last >= first) {
      language::SERIES::Reserve(s, {first, last}, "Using");
      loaded_first_ = first;
      loaded_last_ = last;
      count = last - first + 1;
    }
  }
  calendar.StartAtEntry(loaded_first_);
  SetSeriesInfo(name.c_str(), calendar, count);
  return true;
}

void QUOBTSEditDocument::FetchValues(double* values, std::int64_t count) {
  // The series is looked up afresh by number and generation, because a pointer kept since
  // LoadSeries could outlive it.
  language::SERIES* s = SeriesIfPresent(number_, generation_);
  if (s == nullptr) return;
  for (std::int64_t k = 0; k < count; ++k) values[k] = s->Value(loaded_first_ + k);
}

std::int64_t QUOBTSEditDocument::TargetStart() const {
  const runtime::ECalendar& working = language::WorkingCalendar();
  // Without dates the entry is plain arithmetic: start number 5 and First() of -2, two values
  // added in front, give 3. With start number 2 the result is 0, which Save refuses. Dated
  // calendars are mapped by period instead.
  if (working.IsUndatedKind()) return First() + Calendar().start_number;
  return runtime::MapEntry(First() + 1, Calendar(), working, 0);
}

bool QUOBTSEditDocument::SaveEnabled() const { return !ProgramWritesSymbols(); }

void QUOBTSEditDocument::UpdateOwnMenus() {
  if (framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar()) {
    bar->EnableItem(10006, SaveEnabled());
    bar->EnableItem(10016, true);
  }
}

bool QUOBTSEditDocument::Save() {
  // The symbol table is not written while the interpreter thread may be using it.
  if (!SaveEnabled()) return false;
  // A series that went (Clear Memory) is not written anywhere.
  language::SERIES* s = number_ > 0 ? SeriesIfPresent(number_, generation_) : nullptr;
  // A new series also has a null s at this point, but its number is not positive, so it goes on to
  // the naming below.
  if (number_ > 0 && s == nullptr) return false;
  // Values added before the workspace's first entry have nowhere to go: the save stops
  // before it names, creates or clears anything, and the window keeps its values.
  const std::int64_t b = TargetStart();
  if (b < 1) {
    const runtime::ECalendar& working = language::WorkingCalendar();
    char first[runtime::kCalendarLabelSize + 20] = {}, start[runtime::kCalendarLabelSize + 20] = {};
    Calendar().EntryLabel(First() + 1, first, true);
    working.EntryLabel(1, start, true);
    runtime::ReportError(kBeforeWorkspaceStart, Name().c_str(), first, start);
  }
  if (number_ <= 0) {
    SeriesNaming naming;
    if (!NameDialog() || !NameDialog()(naming)) return false;
    s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(naming.name.c_str(), language::kTypeSeriesReal));
    // Number and generation are taken after the declaration, so later lookups match the table that
    // holds the new series and the next Save does not ask for a name again.
    number_ = s->Number();
    generation_ = language::GlobalSymbolsGeneration();
    Comments()[number_] = {generation_, naming};
    SetName(naming.name);
    SetTitle(Title());
  }
  const std::int64_t n = Count();
  // The series becomes what the window shows: values removed at either end go.
  auto* base = static_cast<double*>(language::SERIES::BeginOverwrite(s, {b, b + n - 1}));
  (void)base;
  // Window entry First() + k goes to workspace entry b + k. With First() at -2 and b at 3,
  // Value(-2) lands in entry 3 and Value(-1) in entry 4. An entry without an address is skipped.
  for (std::int64_t k = 0; k < n; ++k) {
    if (auto* at = static_cast<double*>(language::SERIES::EntryAddress(s, b + k))) *at = Value(First() + k);
  }
  s->SetDefined(b, b + n - 1);
  // The flag is cleared last, so an exception on the way leaves the window marked as modified.
  SetModified(false);
  return true;
}

}  // namespace quob::datawindows
