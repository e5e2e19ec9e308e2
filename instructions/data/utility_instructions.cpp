// SHOW, CONTINUE, RELEASE and MESSAGE: listings of memory, series and files, pauses,
// released storage and message boxes. A batch run has no boxes: a pause prints its message
// and goes on, a message box prints its text and answers its default button.
#include "instructions/data/utility_instructions.h"

#include <cstring>
#include <string>

#include "estimation/least_squares/regression_results.h"
#include "estimation/least_squares/result_storage.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "language/hash.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "language/type_table.h"
#include "platform/folder_listing.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/formatter.h"
#include "runtime/text/wildcard_match.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"

namespace quob::datainstr {
namespace {

// Three of these instructions pick their options by the enum positions below, so reordering an
// enum changes which option a line reads; SHOW works from keywords instead. Text arguments pass
// through TextOf, which turns an absent or non-text parameter into an empty string, and each
// handler decides what empty means. Output goes to the formatter at once. RELEASE walks the
// parameter list itself, because what it frees depends on the type of each object. MESSAGE first
// breaks long text into lines, then settles the answer from the style and the default button.
enum ContinueOption { kUSE, kCLE, kPAG, kPAU };
enum ReleaseOption { kCMO, kREG, kFRE };
enum MessageOption { kSTY, kBUT, kSTA, kDEF };
// Counts from 1 because InstrMES compares these names with the number read from the style option.
enum MessageStyle { kAlert = 1, kOkCancel, kYesNo, kYesNoCancel };

// Integer division gives 4. A name is printed as 16 characters and a blank, so four names take 68
// columns and a fifth would end at column 85.
constexpr int kNamesPerLine = 80 / 17;  // series names per line at the output width of 80

// The text of a STRING or LABEL parameter (LABELs without trailing blanks); empty when absent.
std::string TextOf(int k) {
  // An absent parameter has type 0, matches neither test below and so comes back as empty text.
  const interp::ParameterRecord& r = interp::CurrentParameters().Record(k);
  if (r.type == language::kTypeString) return r.Object() != nullptr ? static_cast<const char*>(r.Object()) : "";
  if (r.type == language::kTypeLabel) {
    // The 17th byte stays zero, so a label that fills all 16 characters is still terminated. "AB"
    // followed by 14 blanks comes back as "AB".
    char label[17] = {};
    std::memcpy(label, r.value, 16);
    std::string text(label);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  return "";
}

void ShowSeries() {
  int on_line = 0;
  char name[17];
  for (std::int64_t n = 1; n < language::RealSeriesCount(); ++n) {
    const language::SERIES* series = language::GetSeriesByNumber(n);
    // Empty and deleted slots are passed over before on_line is raised, so they leave no gaps in
    // the listing. InstrREL marks released series as deleted, which is what takes them out here.
    if (series == nullptr || series->IsDeleted()) continue;
    language::SeriesNameOf(series, name);
    runtime::FormatOutput("%-16s ", name);
    if (++on_line == kNamesPerLine) {
      runtime::FormatOutput("\n");
      on_line = 0;
    }
  }
  // Closes a partly filled line. After exactly 4 or 8 names the loop has already written the line
  // end and on_line is back at 0.
  if (on_line != 0) runtime::FormatOutput("\n");
}

void ShowFiles(const std::string& pattern) {
  for (const std::string& name : platform::ListFolderFiles("."))
    if (runtime::WildcardMatch(name.c_str(), pattern.c_str(), 0)) runtime::FormatOutput("%s\n", name.c_str());
}

// The blank nearest to a position, forwards first at each distance; npos when none.
std::size_t NearestBlank(const std::string& text, std::size_t at) {
  // The position must lie inside the text. For "ab cd" and position 3, distance 0 finds 'c',
  // distance 1 finds 'd' ahead and then the blank at 2, which is returned.
  for (std::size_t d = 0; d < text.size(); ++d) {
    if (at + d < text.size() && text[at + d] == ' ') return at + d;
    // The test d <= at comes first because the subtraction is unsigned and would wrap round below
    // zero.
    if (d <= at && text[at - d] == ' ') return at - d;
  }
  return std::string::npos;
}

// The message with its lines broken: at pairs of backslashes when it has them, else near
// positions 160 and 80.
std::string BrokenMessage(std::string text) {
  // Explicit breaks win: a message with a pair of backslashes is not broken by length as well,
  // however long its lines are.
  if (text.size() >= 2 && text.find("\\\\") != std::string::npos) {
    for (std::size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 2))
      text.replace(at, 2, " \n");
    return text;
  }
  // One blank is exchanged for one line end, so the length and the other positions stay as they
  // were. A text of 200 characters is broken near 160 and near 80, one of 100 characters near 80
  // alone. The first break is no longer a blank, so the second search cannot choose it again.
  for (std::size_t limit : {std::size_t{160}, std::size_t{80}}) {
    if (text.size() <= limit) continue;
    const std::size_t blank = NearestBlank(text, limit);
    // A text without blanks stays in one piece, since a word is not cut.
    if (blank != std::string::npos) text[blank] = '\n';
  }
  return text;
}

}  // namespace

// A missing or empty keyword ends the instruction silently, while an unknown one is reported along
// with the accepted words.
void InstrSHO() {
  const std::string keyword = TextOf(1);
  if (keyword.empty()) return;
  // Three characters decide, so "SER" and "SERIES" do the same. The comparison is case-sensitive
  // and nothing here changes the case.
  const std::string key = keyword.substr(0, 3);
  if (key == "MEM") {
    runtime::FormatOutput("In use by QUOB%20t%9ld bytes\n\n", static_cast<long>(runtime::PermBytesInUse()));
  } else if (key == "SER") {
    ShowSeries();
  } else if (key == "FIL") {
    const std::string pattern = TextOf(2);
    ShowFiles(pattern.empty() ? "*.*" : pattern);
  } else {
    runtime::ReportError(404, keyword.c_str(), "MEMORY,SERIES,FILES");
  }
}

// The three switches are independent and take effect in a fixed order: message, page eject, then
// the change of input.
void InstrCNT() {
  // Tells an absent message from an empty one, which TextOf cannot do. Absent prints "Pausing",
  // while an empty string prints an empty line.
  const bool given = interp::CurrentParameters().Record(1).type != 0;
  const std::string message = TextOf(1);
  if (transform::OptionSwitch(kPAU)) runtime::FormatOutput("%s\n", given ? message.c_str() : "Pausing");
  if (transform::OptionSwitch(kPAG)) runtime::FormatOutput("\f");
  if (transform::OptionSwitch(kUSE)) {
    runtime::UNIT* keyboard = runtime::FindUnit(runtime::GetUnitTable(), "KEYBOARD", runtime::kFindOrError);
    // The keyboard goes on top of the source stack instead of being read here, so the input is
    // taken by whatever reads that stack after this handler returns.
    interp::GetSourceStack().PushUnit(keyboard, 5);
  }
}

// The switches clear storage that belongs to no named object; the parameters then name single
// objects, and both may be used in one instruction.
void InstrREL() {
  if (transform::OptionSwitch(kCMO)) estimation::ClearCrossMomentStorage();
  if (transform::OptionSwitch(kREG)) {
    estimation::ClearRegressionStorage();
    estimation::ResetLastRegression();
  }
  if (transform::OptionSwitch(kFRE)) transform::ReleaseComplexSeries();
  const interp::ParameterBlock& block = interp::CurrentParameters();
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // Type 0 ends the list, whereas a typed parameter without an object is skipped and the walk
    // goes on.
    if (r.type == 0) break;
    if (r.Object() == nullptr) continue;
    if (transform::IsSeriesType(r.type)) {
      auto* series = static_cast<language::SERIES*>(r.Object());
      // A series loses its data and is marked deleted as well, unlike the arrays below, which keep
      // their place and just give up their data.
      series->FreeData(false);
      series->SetDeleted(true);
    } else if (interp::IsArrayType(r.type)) {
      static_cast<language::MATRIX*>(r.Object())->FreeData();
    } else if (r.type == language::kTypeReport) {
      static_cast<language::SPREADREPORT*>(r.Object())->Clear();
    } else if (language::GetTypeTable().Category(r.type) == language::kCatList) {
      auto* list = static_cast<language::LIST*>(r.Object());
      // Passing the list its own element type keeps that type for later use.
      list->SetElementType(list->ElementType());  // emptied
    } else if (language::GetTypeTable().Category(r.type) == language::kCatHash) {
      auto* hash = static_cast<language::HASH*>(r.Object());
      hash->SetElementType(hash->ElementType());  // keys and values emptied
    }
  }
}

// Nothing is asked of the user: the answer follows from the options alone, so a batch program
// takes the same branch in each run.
void InstrMES() {
  const std::string text = BrokenMessage(TextOf(1));
  const std::int64_t style = transform::OptionGiven(kSTY) ? transform::OptionInteger(kSTY) : std::int64_t{kAlert};
  // Matters for the Yes/No style alone; the other styles have a fixed answer.
  const bool yes_default = transform::OptionInteger(kDEF) == 1;
  std::int64_t result = 0;
  const char* button = "OK";
  // The stored answers are 0 for an alert, 1 for OK/Cancel, 1 or 0 for Yes/No and 1 for
  // Yes/No/Cancel. A style number outside the enum is answered like an alert, with "OK" and 0.
  switch (style) {
    case kOkCancel: result = 1; break;
    case kYesNo: result = yes_default ? 1 : 0; button = yes_default ? "Yes" : "No"; break;
    case kYesNoCancel: result = 1; button = "Yes"; break;
    default: break;
  }
  runtime::FormatOutput("%s\n", text.c_str());
  runtime::FormatOutput("(no message boxes in a batch run: answered %s)\n", button);
  // The status variable is optional; without it the answer is just printed.
  if (auto* status = static_cast<std::int64_t*>(transform::OptionObject(kSTA))) *status = result;
}

}  // namespace quob::datainstr
