/*
 * Reads the options and parameters of the current statement and passes them to the window hooks or
 * the progress functions. Options are addressed by position through the enums, parameters by
 * number from 1. The menu, query and selection instructions test a hook for null before calling
 * it; the progress box calls the runtime directly. Results go back through the statement's own
 * variables: a query writes its status here, while a selection leaves choice and status to its
 * hook.
 */
#include "interpreter/instructions/user_dialogs.h"

#include <cstdio>
#include <cstring>

#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/progress_hooks.h"

namespace quob::interp {
namespace {

constexpr int kMissingItem = 403;
constexpr std::size_t kTextRoom = 256;  // a text of at most 255 characters
// The value of CURRENT that InstrINF takes as absent, so 0 still counts as a real position.
constexpr std::int64_t kNotGiven = -32766;

// The order is the option's position in the statement, so inserting or moving an enumerator makes
// the code read a different option.
enum MenuOption { kMenuAction = 0, kMenuTitle, kMenuEnable, kMenuCheck, kMenuId };
enum MenuAction { kDefine = 1, kModify = 2, kRun = 3, kRemove = 4 };
enum InfoOption { kInfoAction = 0, kInfoProgress, kInfoLower, kInfoUpper, kInfoCurrent };
enum QueryOption { kQueryPrompt = 0, kQueryStatus, kQueryVariables, kQueryVerify, kQueryErrors, kQueryInitial };
enum SelectOption { kSelSeries = 0, kSelStrings, kSelList, kSelStatus, kSelLimit, kSelPrompt, kSelRegressors };

UserDialogHooks hooks;

const ParameterRecord& Parameter(int k) { return CurrentParameters().Record(k); }

// The text of a STRING value, null for anything else.
const char* StringOf(std::int64_t type, const void* object) {
  return type == language::kTypeString ? static_cast<const char*>(object) : nullptr;
}

// An INTEGER output option's variable, or null.
std::int64_t* StatusVariable(int k) { return static_cast<std::int64_t*>(OptionPointer(k)); }

// The first parameter's current value as the query's initial text: REAL "%lf", INTEGER
// "%ld", STRING as it is; cut to 255 characters.
void InitialText(char (&text)[kTextRoom]) {
  // Every early exit leaves the caller's buffer as it was, so it must already hold a terminated
  // string.
  const ParameterRecord& r = Parameter(1);
  const void* place = r.Object();
  if (place == nullptr) return;
  switch (r.type) {
    // A REAL 2.5 becomes "2.500000"; snprintf bounds the output, which matters because %lf writes
    // a value such as 1e300 with over 300 digits.
    case language::kTypeReal: std::snprintf(text, sizeof text, "%lf", *static_cast<const double*>(place)); break;
    case language::kTypeInteger:
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(*static_cast<const std::int64_t*>(place)));
      break;
    case language::kTypeString: {
      const auto* s = static_cast<const char*>(place);
      // Stops at 255 characters, so the terminator below lands at index 255 at the latest.
      const std::size_t n = strnlen(s, sizeof text - 1);
      std::memcpy(text, s, n);
      text[n] = '\0';
      break;
    }
    default: break;
  }
}

}  // namespace

UserDialogHooks& GetUserDialogHooks() { return hooks; }

// Defining opens the menu first and then appends one item per parameter; modifying goes straight
// to the items; running and removing return before the loop.
void InstrUSE() {
  const std::int64_t action = OptionCount(kMenuAction);
  switch (action) {
    case kDefine:
      if (hooks.menu_define != nullptr) hooks.menu_define(OptionString(kMenuTitle), OptionCount(kMenuId));
      break;
    case kRun:
      if (hooks.menu_run != nullptr) hooks.menu_run(CurrentOptions());
      return;
    case kRemove:
      if (hooks.menu_remove != nullptr) hooks.menu_remove(OptionCount(kMenuId));
      return;
    default: break;
  }
  if (action != kDefine && action != kModify) return;
  for (std::int64_t k = 1; k <= CurrentParameters().Count(); ++k) {
    const ParameterRecord& item = CurrentParameters().Record(k);
    // An item carries two things: its own value is the id, and its target holds the text. A target
    // that is not a STRING gives null, which the hooks read as a separator or as no change.
    const char* text = StringOf(item.target_type, reinterpret_cast<const void*>(item.target_value[0]));
    if (action == kDefine) {
      if (hooks.menu_add_item != nullptr) hooks.menu_add_item(item.Integer(), text);
      continue;
    }
    // Checked item by item, so changes made for earlier items stay in place when a later one has
    // no INTEGER id.
    if (item.type != language::kTypeInteger) {
      runtime::ReportError(kMissingItem, "USERMENU", "id");
      return;
    }
    if (hooks.menu_modify_item != nullptr)
      hooks.menu_modify_item(item.Integer(), text, OptionCount(kMenuEnable), OptionCount(kMenuCheck));
  }
}

void InstrINF() {
  const ParameterRecord& p = Parameter(1);
  // Type 0 marks an omitted parameter. One that is present but not a STRING still counts as given,
  // with empty text.
  const bool given = p.type != 0;
  char text[kTextRoom] = "";
  if (const char* s = StringOf(p.type, p.Object())) {
    const std::size_t n = strnlen(s, sizeof text - 1);
    std::memcpy(text, s, n);
    text[n] = '\0';
  }
  switch (OptionCount(kInfoAction)) {
    case 1:
      runtime::ProgressBegin(given ? text : "Working");
      // LOWER and UPPER matter only when PROGRESS is on, and only when the box is opened.
      if (OptionOn(kInfoProgress))
        runtime::ProgressRange(static_cast<double>(OptionCount(kInfoLower)), static_cast<double>(OptionCount(kInfoUpper)));
      break;
    case 2:
      if (given) runtime::ProgressText(text);
      if (OptionCount(kInfoCurrent) != kNotGiven) runtime::ProgressStep(static_cast<double>(OptionCount(kInfoCurrent)));
      break;
    // Any action other than 1 and 2 closes the box.
    default: runtime::ProgressEnd(); break;
  }
}

void InstrQUE() {
  char text[kTextRoom] = "";
  const bool initial = OptionOn(kQueryInitial);
  if (initial) InitialText(text);
  // Without a hook the answer is 0, the same as Cancel, and the status variable is still set.
  const std::int16_t answer = hooks.query != nullptr ? hooks.query(OptionString(kQueryPrompt), text, initial) : 0;
  if (std::int64_t* status = StatusVariable(kQueryStatus)) *status = answer;
}

void InstrSEL() {
  std::vector<ChoiceItem> choices;
  ChoiceSources sources;
  sources.series = OptionOn(kSelSeries);
  sources.strings = OptionArray(kSelStrings);
  sources.integers = OptionArray(kSelList);
  sources.regressors = OptionOn(kSelRegressors);
  sources.limit = OptionCount(kSelLimit);
  BuildChoiceList(choices, sources);
  std::int64_t* status = StatusVariable(kSelStatus);
  // Nothing to choose from, or no window: the status becomes 0 and the choice variable keeps its
  // value.
  if (choices.empty() || hooks.select == nullptr) {
    if (status != nullptr) *status = 0;
    return;
  }
  const ParameterRecord& second = Parameter(2);
  // The presence of a second parameter is what makes the selection multiple; its object receives
  // the picks.
  hooks.select(OptionString(kSelPrompt), choices, static_cast<std::int64_t*>(Parameter(1).Object()),
               static_cast<language::MATRIX*>(second.Object()), second.type != 0, status);
}

}  // namespace quob::interp
