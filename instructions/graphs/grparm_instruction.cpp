// GRPARM writes the process-wide GraphSettings in a fixed order: the whole record, style
// definitions from a unit and from DEF, the named kinds' fonts, orientation, colour mode,
// shading levels, the graph file format, the default size and the month labels.
#include "instructions/graphs/grparm_instruction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/font_code.h"
#include "graphics/month_labels.h"
#include "graphics/style_definition.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_text_kinds.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/required_open.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"

namespace quob::graphinstr {
namespace {

// The exporters' standard page, 8 by 6 inches, in the settings' 1/720 inch.
constexpr std::int64_t kStandardPageWidth = 8 * 720;
constexpr std::int64_t kStandardPageHeight = 6 * 720;

enum Option { kPOR, kITA, kBOL, kFON, kPAT, kREC, kIMP, kHEI, kWID, kBAC, kCML, kSML, kLML, kGRI, kSHA, kDEF, kQGF };

constexpr int kErrShape = 605;
constexpr int kTextFile = 141;

using graphics::GraphSettings;

void ReplaceAllSettings() {
  auto* array = static_cast<language::MATRIX*>(interp::OptionObject(kREC));
  bool given = false;
  const std::vector<std::int32_t> v = IntegerArrayOption(kREC, &given);
  const std::int64_t rows = array->Rows(), cols = std::max<std::int64_t>(array->Cols(), 1);
  if (v.size() != runtime::kGraphParameterCount || (rows != 1 && cols != 1))
    runtime::ReportError(kErrShape, 16L, 1L, static_cast<long>(rows), static_cast<long>(cols));
  for (std::size_t k = 0; k < v.size(); ++k) GraphSettings()[k] = v[k];
}

// Each line of the unit that is not empty is one style definition.
void ImportStyles() {
  char name[runtime::kUnitNameLength + 1] = {};
  const char* text = interp::OptionValueType(kIMP) == language::kTypeString
                         ? interp::OptionText(kIMP) : static_cast<const char*>(interp::OptionObject(kIMP));
  if (text == nullptr) return;
  for (int k = 0; k < runtime::kUnitNameLength && text[k] != '\0'; ++k) name[k] = text[k];
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrCreate);
  runtime::OpenUnitOrFail(unit, 0, kTextFile);
  runtime::UnitSource source(unit);
  std::string line;
  for (int c = source.ReadChar();; c = source.ReadChar()) {
    if (c == '\n' || c < 0) {
      if (!line.empty()) graphics::ParseStyleDefinition(line.c_str());
      line.clear();
      if (c < 0) break;
    } else if (c != '\r' && line.size() < 255) {
      line += static_cast<char>(c);
    }
  }
  unit->Close();
}

// The text of a LABEL record: up to 16 characters, trailing blanks dropped.
std::string LabelText(const interp::ParameterRecord& r) {
  const auto* bytes = reinterpret_cast<const char*>(r.value);
  std::string s(bytes, 16);
  s.resize(s.find('\0') == std::string::npos ? 16 : s.find('\0'));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void SetNamedFonts() {
  TextFontRequest request;
  request.bold = interp::OptionSwitch(kBOL);
  request.italic = interp::OptionSwitch(kITA);
  if (interp::OptionGiven(kFON) && interp::OptionText(kFON) != nullptr)
    request.face = graphics::GetFontIndex(interp::OptionText(kFON));
  const interp::ParameterBlock& block = interp::CurrentParameters();
  for (std::int64_t k = 1; k <= block.Count(); k += 2) {
    const interp::ParameterRecord& field = block.Record(k);
    if (field.type != language::kTypeLabel) continue;
    const int index = TextKindIndex(LabelText(field));
    if (index < 0) continue;
    const interp::ParameterRecord& size = block.Record(k + 1);
    TextFontRequest r = request;
    r.size_given = size.type == language::kTypeReal || size.type == language::kTypeInteger;
    r.size = size.type == language::kTypeInteger ? static_cast<double>(size.Integer()) : size.Real();
    if (r.size_given && !std::isfinite(r.size)) r.size_given = false;
    SetTextKindFont(index, r);
  }
}

void ReplaceMonthList(int option, graphics::MonthForm form) {
  if (!interp::OptionGiven(option)) return;
  bool given = false;
  const std::vector<std::string> labels = TextArrayOption(option, &given);
  if (labels.size() != 12) {
    runtime::ReportWarning(kErrShape, 12L, 1L, static_cast<long>(labels.size()), 1L);
    return;
  }
  graphics::MonthLabelList& list = graphics::MonthLabels(form);
  for (std::size_t k = 0; k < 12; ++k) list[k] = labels[k];
}

}  // namespace

// Shades are style numbers (wrapped to the style table); sizes are in inches.
constexpr std::int64_t kMostStyle = 1000;
constexpr double kMostInches = 1000;

void InstrGRP() {
  // The values are checked before any setting changes.
  for (const int k : {kBAC, kGRI, kSHA})
    if (interp::OptionGiven(k)) interp::OptionCount(k, 0, kMostStyle);
  if (interp::OptionGiven(kHEI)) interp::OptionSize(kHEI, 0, kMostInches);
  if (interp::OptionGiven(kWID)) interp::OptionSize(kWID, 0, kMostInches);
  if (interp::OptionGiven(kREC)) ReplaceAllSettings();
  if (interp::OptionGiven(kIMP)) ImportStyles();
  if (interp::OptionGiven(kDEF) && interp::OptionText(kDEF) != nullptr) graphics::ParseStyleDefinition(interp::OptionText(kDEF));
  SetNamedFonts();
  auto& s = GraphSettings();
  if (interp::OptionGiven(kPOR) && (interp::OptionSwitch(kPOR) ? 1 : 0) != s[graphics::kPortrait]) {
    // A size left to the exporters is their standard landscape page: it is made explicit
    // first, so the turned graph gets the page of the other orientation and is not cut.
    if (s[graphics::kGraphWidth] == 0 && s[graphics::kGraphHeight] == 0) {
      s[graphics::kGraphWidth] = kStandardPageWidth;
      s[graphics::kGraphHeight] = kStandardPageHeight;
    }
    std::swap(s[graphics::kGraphWidth], s[graphics::kGraphHeight]);
    s[graphics::kPortrait] = interp::OptionSwitch(kPOR) ? 1 : 0;
  }
  if (interp::OptionGiven(kPAT)) s[graphics::kColourMode] = interp::OptionSwitch(kPAT) ? 0 : 1;
  if (interp::OptionGiven(kBAC)) s[graphics::kBackgroundShade] = interp::OptionCount(kBAC, 0, kMostStyle);
  if (interp::OptionGiven(kGRI)) s[graphics::kGridShade] = interp::OptionCount(kGRI, 0, kMostStyle);
  if (interp::OptionGiven(kSHA)) s[graphics::kRangeShade] = interp::OptionCount(kSHA, 0, kMostStyle);
  const std::int64_t qgf = interp::OptionInteger(kQGF);
  if (qgf != 2) runtime::Settings().qgf_format = qgf == 1 ? 201 : 214;
  if (interp::OptionGiven(kHEI) && interp::OptionGiven(kWID)) {
    s[graphics::kGraphHeight] = static_cast<std::int64_t>(interp::OptionSize(kHEI, 0, kMostInches) * 720);
    s[graphics::kGraphWidth] = static_cast<std::int64_t>(interp::OptionSize(kWID, 0, kMostInches) * 720);
  }
  ReplaceMonthList(kCML, graphics::MonthForm::kLetter);
  ReplaceMonthList(kSML, graphics::MonthForm::kShort);
  ReplaceMonthList(kLML, graphics::MonthForm::kLong);
}

}  // namespace quob::graphinstr
