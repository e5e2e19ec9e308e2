/*
 * Stands between a wizard's dialog fields and the text it writes. The checks share one pattern:
 * they return false once a field is refused, so a caller can stop before anything is written. The
 * Add methods then append accepted values to the option and parameter lists inherited from
 * WizardText. The date methods take the number of a spinner and read the item just before it; they
 * share the working calendar and the sample state, which RangeLimits may also change.
 */
#include "wizards/wizard_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "interpreter/expression/expression_compiler.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"
#include "runtime/text/formatter.h"
#include "wizards/data_wizard.h"
#include "wizards/depvar_dialog.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;

constexpr int kPartTooLong = 5402;
constexpr std::size_t kRequiredFormulaLength = 500;
constexpr std::size_t kSeriesFieldLength = 4000;
constexpr std::int64_t kFormulaType = 46;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';'; }

// A name may open with a letter, a digit or "%"; "_" and "$" count only after the first character,
// so "A_1" is one name while "_A" reads as an empty one.
bool IsNameChar(char c, bool first) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u) || c == '%') return true;
  return !first && (c == '_' || c == '$');
}

}  // namespace

// "x;y" gives "X" and "Y". "X, Y" gives "X" and an empty name, because the comma is neither a
// separator nor a name character. Text of separators alone gives no names.
std::vector<std::string> SplitSeriesNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) break;
    std::string name;
    while (i < text.size() && IsNameChar(text[i], name.empty())) {
      // The cast to unsigned char is needed because toupper is undefined for negative char values.
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      ++i;
    }
    names.push_back(name);
    if (name.empty()) break;  // a sign that belongs to no name: the reading stops there
  }
  return names;
}

WizardDialogClass::WizardDialogClass(std::string resource_name, int items) : EDialog(std::move(resource_name), items) {}

bool WizardDialogClass::CheckRange(int start_spinner, int end_spinner) {
  const runtime::ECalendar& calendar = language::WorkingCalendar();
  std::int64_t start = kOpenEnd, end = kOpenEnd;
  if (GetItemDate(start_spinner - 1, calendar, 1, fd::kNoBound, start, false) < 0) return false;
  // A start that was read becomes the lower bound of the end: after a start of 20 the end may not
  // lie before 20. With an empty start the bound is 1.
  const int read = GetItemDate(end_spinner - 1, calendar, start != kOpenEnd ? start : 1, fd::kNoBound, end, false);
  if (read < 0) return false;
  // A result of 1 marks an empty field, which passes as long as a default length is set.
  if (read == 1 && language::GetSampleState().default_length == kOpenEnd) {
    runtime::AlertBox("You need to include an entry range.\nNo previous instruction has set one");
    SetItemSelection(end_spinner - 1, 0, -1);
    SetItemFocus(end_spinner - 1);
    return false;
  }
  return true;
}

void WizardDialogClass::AddRangeItems() {
  const runtime::ECalendar& calendar = language::WorkingCalendar();
  std::int64_t start = kOpenEnd, end = kOpenEnd;
  // An item number of 0 or 1 has no date field before it, so that end stays open. Any result but 0
  // also leaves it open, which is why CheckRange belongs before this call.
  if (start_spinner_item > 1 && GetItemDate(start_spinner_item - 1, calendar, fd::kNoBound, fd::kNoBound, start, false) != 0)
    start = kOpenEnd;
  if (end_spinner_item > 1 && GetItemDate(end_spinner_item - 1, calendar, fd::kNoBound, fd::kNoBound, end, false) != 0)
    end = kOpenEnd;
  AddRange(start, end);
}

// Works in two passes: the kind sets the limits it knows, then those still open fall back on the
// sample, and after that on entry 1 and the default length. With kDefault, an open sample start
// and a sample end of 50, low is 1 and high is 50; an empty start field begins at 1, an empty end
// field at 50.
RangeLimitValues WizardDialogClass::RangeLimits(bool is_start, RangeKind kind, const GivenRange* given) {
  language::SampleState& sample = language::GetSampleState();
  const std::int64_t smpl_start = sample.smpl_start, smpl_end = sample.smpl_end;
  const bool smpl_in_force = sample.smpl_set && (smpl_start != kOpenEnd || smpl_end != kOpenEnd);
  RangeLimitValues v;
  switch (kind) {
    case RangeKind::kChosenSeries: {
      const language::SERIES* series = range_series_item > 0 ? ChosenSeries(range_series_item) : nullptr;
      if (series != nullptr) {
        std::int64_t first = kOpenEnd, last = kOpenEnd;
        series->DefinedRange(&first, &last);
        // A series without a proper defined range leaves both limits open, so the fallback below
        // sets them.
        if (first >= 1 && last >= first) v.low = first, v.high = last;
      } else {
        v.low = smpl_start, v.high = smpl_end;
      }
      break;
    }
    case RangeKind::kDefault:
      v.low = smpl_start != kOpenEnd ? smpl_start : 1;
      v.high = smpl_end != kOpenEnd ? smpl_end : sample.default_length;
      break;
    case RangeKind::kAfterGiven:
      if (smpl_in_force) {
        v.low = 1;
        v.start_value = is_start ? smpl_start : smpl_end;
      } else if (given != nullptr && given->end != kOpenEnd) {
        v.low = 1;
        // A given range ending at 40 makes 41 the starting entry, for the start and the end field
        // alike.
        v.start_value = given->end + 1;
      }
      break;
    case RangeKind::kGiven:
      if (smpl_in_force) {
        v.low = smpl_start, v.high = smpl_end;
      } else if (given != nullptr && given->end != kOpenEnd) {
        v.low = given->start, v.high = given->end;
      }
      break;
  }
  if (v.low == kOpenEnd) v.low = smpl_start != kOpenEnd ? smpl_start : 1;
  // kAfterGiven keeps its upper limit open, so that its range can go past the current sample.
  if (v.high == kOpenEnd && kind != RangeKind::kAfterGiven) {
    v.high = smpl_end != kOpenEnd ? smpl_end : sample.default_length;
    // The limit came from the sample end here. Storing it changes the shared sample state: from
    // then on CheckRange accepts an empty end field.
    if (sample.default_length == kOpenEnd && v.high != kOpenEnd) sample.default_length = v.high;
  }
  if (v.start_value == kOpenEnd) v.start_value = !is_start && v.high != kOpenEnd ? v.high : v.low;
  return v;
}

void WizardDialogClass::StepRangeItem(int spinner, bool is_start, RangeKind kind, const GivenRange* given, int step) {
  const RangeLimitValues v = RangeLimits(is_start, kind, given);
  StepDateItem(spinner - 1, step, language::WorkingCalendar(), v.low, v.high, v.start_value);
}

bool WizardDialogClass::FillSeriesCombo(int item) {
  ResetCombo(item);
  FillComboBox(item, &ListSeriesNames, nullptr);
  int chosen = -1;
  // A lone series leaves nothing to choose and is preselected; otherwise the last dependent
  // variable is, if there is one. A row of -1 means no choice.
  if (ComboCount(item) == 1) {
    chosen = 0;
  } else if (const language::SERIES* last = LastDependentVariable()) {
    chosen = RowOfSeries(last);
  }
  SetComboSelection(item, chosen);
  return chosen >= 0;
}

language::SERIES* WizardDialogClass::ChosenSeries(int item) const {
  const int row = GetComboSelection(item);
  return row >= 0 ? SeriesOfRow(row) : nullptr;
}

bool WizardDialogClass::CheckSeriesChosen(int item) {
  if (ChosenSeries(item) != nullptr) return true;
  runtime::AlertBox("Please Select a Series");
  SetItemFocus(item);
  return false;
}

void WizardDialogClass::AddChosenSeries(int item, TextList& list, bool remember) {
  language::SERIES* series = ChosenSeries(item);
  list.push_back(SeriesName(series));
  // A missing choice does not replace the last dependent variable, which FillSeriesCombo uses for
  // its preselection.
  if (remember && series != nullptr) SetLastDependentVariable(series);
}

bool WizardDialogClass::RefuseName(int item, const std::string& name, const char* kind) {
  char message[300];
  std::snprintf(message, sizeof message, "%s is already in use as a %s", name.c_str(), kind);
  runtime::AlertBox(message);
  SetItemSelection(item, 0, -1);
  SetItemFocus(item);
  return false;
}

bool WizardDialogClass::CheckNewName(int item, bool required, std::int64_t type) {
  std::string name;
  const int read = GetItemName(item, name, required);
  if (read < 0) return false;
  // An empty field that was let through has no name to look up.
  if (read == 1) return true;
  language::SymbolEntry entry{};
  if (!language::FindSymbol(name.c_str(), &entry, 1)) return true;
  // An existing variable of the same type may be named again. Anything else goes to RefuseName,
  // whose result is false in every case, so it can be returned directly.
  if (entry.kind == language::kSymVariable && entry.type == type) return true;
  char kind[64];
  return RefuseName(item, name, language::KindText(entry, kind, sizeof kind));
}

bool WizardDialogClass::CheckNewSeriesName(int item, bool required) {
  return CheckNewName(item, required, language::kTypeSeriesReal);
}

bool WizardDialogClass::CheckLinePart(int item, std::size_t length) {
  if (length <= kLongestPart) return true;
  char pattern[runtime::kMessageTextLength + 1], message[runtime::kMessageTextLength + 40];
  runtime::GetMessageText(kPartTooLong, pattern, sizeof pattern);
  runtime::FormatString(message, sizeof message, pattern, static_cast<int>(kLongestPart));
  runtime::AlertBox(message);
  SetItemSelection(item, 0, -1);
  SetItemFocus(item);
  return false;
}

bool WizardDialogClass::CheckFormula(int item, std::size_t part_extra) {
  // Read past the longest part, so that a longer text is refused rather than cut.
  const std::string text = GetItemString(item, kSeriesFieldLength);
  if (text.empty()) return true;
  // The length is tested before compiling. A text of 250 characters with a part_extra of 5 comes
  // to 255 and is refused, as kLongestPart is 252.
  if (!CheckLinePart(item, text.size() + part_extra)) return false;
  if (interp::TryCompileExpression(kFormulaType, text.c_str())) return true;
  SetItemFocus(item);
  return false;
}

bool WizardDialogClass::CheckRequiredFormula(int item, std::int64_t type) {
  const std::string text = GetItemString(item, kRequiredFormulaLength);
  if (IsBlank(text)) {
    runtime::AlertBox("This field must not be empty");
    SetItemFocus(item);
    return false;
  }
  if (interp::TryCompileExpression(type, text.c_str())) return true;
  SetItemFocus(item);
  return false;
}

bool WizardDialogClass::AddTextOption(int item, const std::string& option) {
  const std::string text = GetItemString(item, kSeriesFieldLength);
  if (IsBlank(text)) return true;
  std::string quoted;
  if (!QuotedForInstruction(text, quoted)) {
    SetItemFocus(item);
    return false;
  }
  // The whole part is measured, not the text alone: an option name of 6, the "=" and a quoted text
  // of 246 make 253, one too many.
  if (!CheckLinePart(item, option.size() + 1 + quoted.size())) return false;
  wizard_options.push_back(option + "=" + quoted);
  return true;
}

// Appends to the list without clearing it. On failure the series found before the bad name stay in
// it, so a caller should not use the list after false.
bool WizardDialogClass::ReadSeriesField(int item, SeriesList& list) {
  for (const std::string& name : SplitSeriesNames(GetItemString(item, kSeriesFieldLength))) {
    language::SERIES* series = FindSeriesByName(name);
    if (series == nullptr) {
      SetItemFocus(item);
      return false;
    }
    if (std::find(list.begin(), list.end(), series) == list.end()) list.push_back(series);
  }
  return true;
}

void WizardDialogClass::WriteSeriesField(int item, const SeriesList& list) {
  std::string text;
  for (const language::SERIES* series : list) text += SeriesName(series) + " ";
  SetItemText(item, text);
}

bool WizardDialogClass::PickSeriesForField(int item, SeriesList& list) {
  list.clear();
  if (!ReadSeriesField(item, list)) return false;
  const std::string before = GetItemString(item, kSeriesFieldLength);
  // The dialog gets a copy, so after a cancel the list still holds the series read from the field.
  SeriesList edited = list;
  DepvarDialogClass dialog(edited);
  if (dialog.RunModal() != 1) return false;  // the field keeps its text
  list = edited;
  WriteSeriesField(item, list);
  // The texts are compared, not the series: "X;Y" is rewritten with blanks between the names and
  // counts as changed even when the same series were kept.
  return GetItemString(item, kSeriesFieldLength) != before;
}

}  // namespace quob::wizards
