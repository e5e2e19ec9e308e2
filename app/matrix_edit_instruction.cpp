// The MED instruction: the options read on the interpreter thread, the windows made on the
// user-interface thread through a blocking request.
#include "app/matrix_edit_instruction.h"

#include <cstring>
#include <utility>
#include <vector>

#include "framework/ui_request.h"
#include "instructions/graphs/graph_arrays.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/number_picture.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/window_device.h"

namespace quob::app {
namespace {

// Options of MED, in the order of its option list.
enum MedOption { kMOD = 0, kEDI = 1, kWIN = 2, kHLA = 3, kVLA = 4, kSEL = 5, kPIC = 6, kPRO = 7, kSTY = 8, kINI = 9 };
enum MedStyle { kStyleRow = 1, kStyleOne = 2, kStyleByRow = 3, kStyleByColumn = 4 };

constexpr int kErrorNotRealArray = 1216;
constexpr int kWarningNoWindows = 5250;
constexpr int kErrorNoStorage = 601;
constexpr int kErrorNoArray = 615;
constexpr const char* kDefaultPicture = "%14.7lf";
constexpr int kPromptWidth = 100;

MatrixWindowHost& Host() {
  static MatrixWindowHost host;
  return host;
}

bool IsRealArray(std::int64_t type) {
  const language::TypeTriple& t = language::GetTypeTable().Triple(type);
  return t.category >= language::kCatVector && t.category <= language::kCatMatrix && t.element == language::kTypeReal;
}

// What every window of the statement shares.
struct MedSettings {
  bool modal = false, editable = true, preselect = false;
  std::int64_t style = kStyleRow;
  std::string title, picture = kDefaultPicture, prompt;
  bool has_target = false;
  datawindows::TargetHandle target;
  bool column_labels = false, row_labels = false;
  std::vector<std::string> columns, rows;
};

MedSettings ReadSettings() {
  MedSettings s;
  s.modal = interp::OptionSwitch(kMOD);
  s.editable = interp::OptionSwitch(kEDI);
  s.preselect = interp::OptionSwitch(kINI);
  s.style = interp::OptionInteger(kSTY);
  if (const char* win = interp::OptionText(kWIN)) s.title = win;
  if (const char* mask = interp::OptionText(kPIC)) {
    char picture[runtime::kPictureSize];
    int width = 0, decimals = 0;
    // A malformed mask falls back to the default picture without a message.
    if (runtime::PictureFromMask(picture, mask, &width, &decimals)) s.picture = picture;
  }
  if (const char* prompt = interp::OptionText(kPRO)) {
    char lines[runtime::kStringBufferSize];
    runtime::BreakMessageLines(prompt, lines, kPromptWidth, sizeof lines);
    s.prompt = lines;
  }
  if (interp::OptionSet(kSEL)) {
    auto* target = static_cast<language::MATRIX*>(interp::OptionObject(kSEL));
    if (target != nullptr) {
      s.has_target = true;
      s.target.handle = datawindows::ArrayHandle::Of(target->Name(), target);
    }
  }
  s.columns = graphinstr::TextArrayOption(kHLA, &s.column_labels);
  s.rows = graphinstr::TextArrayOption(kVLA, &s.row_labels);
  return s;
}

std::unique_ptr<datawindows::MatrixSpread> MakeWindow(const MedSettings& s) {
  const datawindows::TargetHandle* target = s.has_target ? &s.target : nullptr;
  if (!s.has_target && !interp::OptionSet(kSEL)) return std::make_unique<datawindows::MatrixDisplay>(!s.editable, s.modal);
  switch (s.style) {
    case kStyleOne: return std::make_unique<datawindows::MatrixSelectScattered>(target, s.preselect, 3);
    case kStyleByRow: return std::make_unique<datawindows::MatrixSelectScattered>(target, s.preselect, 1);
    case kStyleByColumn: return std::make_unique<datawindows::MatrixSelectScattered>(target, s.preselect, 2);
    default: return std::make_unique<datawindows::MatrixSelect>(target);
  }
}

// Which of the labels the window shows: those checked on the interpreter thread.
struct LabelsShown {
  bool columns = false, rows = false;
};

// One window, made and shown on the user-interface thread.
void OpenWindow(const MedSettings& s, language::MATRIX* array, std::int64_t category, LabelsShown labels) {
  std::unique_ptr<datawindows::MatrixSpread> w = MakeWindow(s);
  w->SetHeader(s.prompt);
  w->SetPicture(s.picture.c_str());
  w->SetMatrix(datawindows::ArrayHandle::Of(array->Name(), array), category);
  const std::string title = !s.title.empty() ? s.title : std::string(array->Name()).substr(0, 16);
  w->SetTitle(title);
  w->SetLabels(labels.columns ? &s.columns : nullptr, 0);
  w->SetLabels(labels.rows ? &s.rows : nullptr, 1);
  Host()(std::move(w), title);
}

}  // namespace

void SetMatrixWindowHost(MatrixWindowHost host) { Host() = std::move(host); }

void InstrMED() {
  const interp::ParameterBlock& params = interp::CurrentParameters();
  if (params.Count() == 0) return;
  const MedSettings settings = ReadSettings();
  // Windows need the desktop: without it (a batch run) nothing opens and nothing waits.
  const bool windows = Host() && runtime::GetRunState().uses_worker_thread;
  for (std::int64_t k = 1; k <= params.Count(); ++k) {
    const interp::ParameterRecord& p = params.Record(k);
    auto* array = static_cast<language::MATRIX*>(p.Object());
    if (p.type == 0 || !IsRealArray(p.type) || array == nullptr)
      runtime::ReportError(kErrorNotRealArray, array != nullptr && p.type != 0 && language::IsArrayCategory(language::GetTypeTable().Category(p.type)) ? array->Name() : "The parameter");
    if (!windows) {
      runtime::ReportWarning(kWarningNoWindows, array->Name());
      continue;
    }
    // An array without storage is the program's error, raised here on its own thread
    // rather than in the window being made.
    if (array->RawData() == nullptr) runtime::ReportError(kErrorNoStorage, array->Name());
    if (settings.preselect && interp::OptionSet(kSEL) && settings.style != kStyleRow) {
      language::MATRIX* target = settings.has_target ? settings.target.handle.Resolve() : nullptr;
      if (target == nullptr) runtime::ReportError(kErrorNoArray, 0L, 0L);
      if (target->RawData() == nullptr) runtime::ReportError(kErrorNoStorage, target->Name());
    }
    const std::int64_t category = language::GetTypeTable().Category(p.type);
    // Too few labels is the program's warning, raised here where it reaches the program;
    // the window then numbers its rows or columns.
    const auto [rows, columns] = datawindows::MatrixSpread::ShownSize(*array, category);
    LabelsShown labels;
    labels.columns = settings.column_labels && datawindows::MatrixSpread::LabelsEnough(settings.columns, columns);
    labels.rows = settings.row_labels && datawindows::MatrixSpread::LabelsEnough(settings.rows, rows);
    framework::SendUiRequest({[&] { OpenWindow(settings, array, category, labels); }, framework::UiRequestMode::kBlocking});
  }
}

void InstallMatrixEditInstruction() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::strcmp(table[static_cast<std::size_t>(n - 1)].key, "MED") == 0) interp::RegisterInstructionHandler(n, &InstrMED);
}

}  // namespace quob::app
