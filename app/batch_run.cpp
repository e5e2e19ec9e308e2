// Batch runs of program files.
#include "app/batch_run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafiles/dedit/dedit.h"
#include "instructions/graphs/spgraph_instruction.h"
#include "interpreter/session/interpreter_entry.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::app {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotOpenFile = 1803;
constexpr int kOutputIsProgram = 1870;

// A numbered message on standard error, for failures the output file cannot hold.
void ReportToConsole(int number, const std::string& argument, const char* reason = nullptr) {
  char text[1024];
  runtime::GetMessageText(number, text, sizeof text);
  char message[2048];
  if (reason != nullptr) runtime::FormatString(message, sizeof message, text, argument.c_str(), reason);
  else runtime::FormatString(message, sizeof message, text, argument.c_str());
  std::fprintf(stderr, "## %s\n", message);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// True when the file can be opened as the mode asks ("r" or "w"); a folder never can.
bool CanOpen(const fs::path& path, const char* mode) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}

void SetPathSetting(const fs::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text.push_back('/');
  runtime::StartupSettings& settings = runtime::Settings();
  runtime::CopyStringN(settings.path, text.c_str(), sizeof settings.path - 1);
}

// The device of the OUTPUT unit, or null when the output does not go to the file.
runtime::UNITDEVICE* OutputFileDevice(runtime::UnitTable* table) {
  runtime::UNIT* unit = runtime::ResolveUnitAlias(runtime::FindUnit(table, "OUTPUT", runtime::kFindOrCreate));
  return unit->device != nullptr && unit->device->Kind() == runtime::kDeviceFile ? unit->device : nullptr;
}

// Binds INPUT and OUTPUT to the files, runs the interpreter and closes both files. Output
// that could not be written is a failed run, told on the standard error stream since the
// output file cannot tell it.
int RunOnUnits(const fs::path& program, const fs::path& output) {
  runtime::UnitTable* table = runtime::GetUnitTable();
  int status = kRunFailed;
  runtime::UNITDEVICE* output_device = nullptr;
  try {
    runtime::OpenUnitFile(table, "INPUT", program.c_str(), 0);
    runtime::OpenUnitFile(table, "OUTPUT", output.c_str(), runtime::kModeWrite | runtime::kModeCreate);
    runtime::GetRunState().interactive = false;
    runtime::GetInterpreterWindowGlobals().reset_notice = false;
    runtime::SetupStandardUnits(table, true);
    output_device = OutputFileDevice(table);
    if (output_device == nullptr) {
      ReportToConsole(kCannotOpenFile, output.string());
    } else {
      status = interp::RunInterpreterOnInput() == 0 ? kRunCompleted : kRunFailed;
      try {
        graphinstr::FinishUnclosedPage();  // a page left open is still drawn and saved
      } catch (int) {
        status = kRunFailed;
      }
      try {
        datafiles::CloseDeditAtShutdown();  // a batch run saves only what it was told to
      } catch (int) {
        status = kRunFailed;
      }
      runtime::FlushOutputLine();
      // A unit left open keeps its file for the next program; what it still buffers must
      // reach the disk now, while a failure can end this run with its error.
      if (!runtime::FlushAllUnits()) status = kRunFailed;
    }
  } catch (int) {
    status = kRunFailed;
  }
  for (const char* name : {"OUTPUT", "INPUT"}) {
    try {
      runtime::ResolveUnitAlias(runtime::FindUnit(table, name, runtime::kFindOrCreate))->Close();
    } catch (int) {
      status = kRunFailed;
    }
  }
  // The device told its first failure on the standard error stream when it happened.
  if (output_device != nullptr && output_device->WriteError() != 0) status = kRunFailed;
  runtime::GetInterpreterWindowGlobals().reset_notice = false;
  return status;
}

}  // namespace

std::string BatchOutputName(const std::string& program_path, const std::string& extension) {
  fs::path name(program_path);
  name.replace_extension(extension.empty() ? fs::path() : fs::path("." + extension));
  return name.string();
}

int RunProgramFile(const std::string& path) {
  std::error_code ec;
  const fs::path program = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec || path.size() >= runtime::kUnitPathSize) {
    ReportToConsole(kCannotOpenFile, path);
    return kRunFailed;
  }
  const fs::path output = BatchOutputName(program.string(), runtime::Settings().batch);
  SetPathSetting(program.parent_path());
  if (!CanOpen(program, "r")) {
    ReportToConsole(kCannotOpenFile, path);
    return kRunFailed;
  }
  if (SameFile(program, output)) {
    ReportToConsole(kOutputIsProgram, output.string());
    return kRunFailed;
  }
  if (output.string().size() >= runtime::kUnitPathSize || !CanOpen(output, "w")) {
    ReportToConsole(kCannotOpenFile, output.string());
    return kRunFailed;
  }
  return RunOnUnits(program, output);
}

int RunProgramFiles(const std::vector<std::string>& paths) {
  int status = kRunCompleted;
  for (const std::string& path : paths)
    if (RunProgramFile(path) != kRunCompleted) status = kRunFailed;
  return status;
}

}  // namespace quob::app
