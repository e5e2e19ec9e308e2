// Project runs.
#include "app/projects/project_run.h"

#include <filesystem>

#include "app/projects/item_output_device.h"
#include "app/projects/project_device.h"
#include "app/projects/project_reader_run.h"
#include "app/projects/quob_project_document.h"
#include "interpreter/session/interpreter_entry.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"
#include "runtime/units/file_device.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::projects {
namespace {

constexpr int kOutputIsProgram = 1870;

// The one starter shared by SetProjectRunStarter and RunProjectProgram, built at the first call.
// While it is empty, runs that do not go to the reader execute on the caller's thread.
ProjectRunStarter& Starter() {
  static ProjectRunStarter starter;
  return starter;
}

// Replaces only the last extension: "a.b.prg" gives "a.b.out", or "a.b.txt" when the batch setting
// is "txt". A name without an extension gets one.
std::string OutputName(const std::string& program) {
  const char* batch = runtime::Settings().batch;
  std::filesystem::path p(program);
  p.replace_extension(batch[0] != '\0' ? std::filesystem::path(std::string(".") + batch) : std::filesystem::path(".out"));
  return p.string();
}

void Alert(int number, const char* argument) {
  char pattern[runtime::kMessageTextLength + 1], text[1400];
  runtime::GetMessageText(number, pattern, sizeof pattern);
  runtime::FormatString(text, sizeof text, pattern, argument);
  runtime::AlertBox(text);
}

}  // namespace

void SetProjectRunStarter(ProjectRunStarter starter) { Starter() = std::move(starter); }

// Null while no project runs. Atomic because the end of a run may clear it on the interpreter
// thread while other threads read it.
std::atomic<QUOBProjectDocument*>& RunningProjectSource() {
  static std::atomic<QUOBProjectDocument*> running{nullptr};
  return running;
}

// Runs the program to its end on the calling thread, then detaches the units from the project.
// Returns the interpreter's status, or 1 when an error was thrown as an int.
int RunProjectUnit(QUOBProjectDocument& project, const std::string& program_name, std::shared_ptr<editor::IEditor> output) {
  InstallProjectDevices();
  runtime::UnitTable* table = runtime::GetUnitTable();
  int status = 1;
  runtime::UNIT* out = nullptr;
  try {
    runtime::UNIT* input = runtime::OpenUnitFile(table, "INPUT", program_name.c_str(), 0);
    input->location = ProjectLocation(&project.Project());
    out = runtime::OpenUnitFile(table, "OUTPUT", "", runtime::kModeWrite | runtime::kModeCreate);
    auto* device = new ItemOutputDevice(output);
    out->SetDevice(device);
    runtime::GetRunState().interactive = false;
    runtime::SetupStandardUnits(table, true);
    status = interp::RunInterpreterOnInput();
    // The formatter's pending line must reach the device before the device is flushed, or the last
    // output could stay behind.
    runtime::FlushOutputLine();
    device->Flush();
  } catch (int) {
    status = 1;
  }
  // Units the program opened inside the project are closed and forget it: the project may
  // be gone by the time a later program uses them.
  for (runtime::UNIT* unit = table->first; unit != nullptr; unit = unit->next) {
    // Either sign is enough: a unit may still carry the project's location although its device is
    // of another kind. Such a unit is not closed and loses only the location.
    if (unit->location.kind != runtime::kDeviceProject && unit->device->Kind() != runtime::kDeviceProject) continue;
    try {
      if (unit->device->Kind() == runtime::kDeviceProject) unit->Close();
    } catch (int) {
    }
    unit->location = runtime::UnitFileSpec{};
  }
  // INPUT and OUTPUT go back to plain file devices with nothing attached. out is still null when
  // the failure came before OUTPUT was opened.
  try {
    runtime::UNIT* input = runtime::ResolveUnitAlias(runtime::FindUnit(table, "INPUT", runtime::kFindOrCreate));
    input->Close();
    input->location = runtime::UnitFileSpec{};
    input->SetDevice(new runtime::FILEDEVICE());
    input->Detach(false);
    if (out != nullptr) {
      out->SetDevice(new runtime::FILEDEVICE());
      out->Detach(false);
    }
  } catch (int) {
  }
  return status;
}

// False means that nothing was started. True means the run was handed over or, without a starter,
// is already finished.
bool RunProjectProgram(QUOBProjectDocument& project) {
  if (project.running.load() || RunningProjectSource().load() != nullptr) return false;
  // A run from a program window goes on first: the project's waits for the button again.
  if (ReaderTakesProjectRuns() && (runtime::GetRunState().run_pending.load() || runtime::GetRunState().running.load()))
    return false;
  // Takes the first selected program or source in list order; other selected items are passed
  // over.
  int program = -1;
  for (std::int64_t row = 0; row < project.LineCount() && program < 0; ++row) {
    if (!project.IsSelected(row)) continue;
    const int kind = project.Project().Item(project.RowItem(row)).kind;
    if (kind == kProgramKind || kind == kSourceKind) program = project.RowItem(row);
  }
  if (program < 0) {
    runtime::AlertBox("Select One or More Program Files to Do Run Operation");
    return false;
  }
  const std::string name = project.ItemName(program);
  const std::string output_name = OutputName(name);
  // The run would empty its own program.
  if (SameNameNoCase(output_name.c_str(), name.c_str())) {
    Alert(kOutputIsProgram, output_name.c_str());
    return false;
  }
  std::shared_ptr<editor::IEditor> output;
  const int found = project.FindItem(output_name.c_str(), false);
  if (found >= 0) {
    // An existing text item is reused: its editor is emptied and receives the new output.
    output = project.Project().Item(found).content.text;
    if (!output) {
      runtime::AlertBox("Name already in use");  // an item of that name that is no text
      return false;
    }
    output->SetText("");
  } else {
    ItemContent content = ConvertItemContent(kOutputKind, "");
    // Taken before the content is moved into the project, so the run and the item share one
    // editor.
    output = content.text;
    project.Project().AddItem(kOutputKind, output_name.c_str(), "", std::move(content), 0, "");
    project.SetModified(true);
    project.RebuildList();
  }
  if (auto& view = GetProjectWindowUi().view_item) view(project, project.FindItem(output_name.c_str(), false));
  // Both marks are set before the run is handed over. It may end on another thread at once, and
  // marks set afterwards would never be cleared.
  project.running = true;
  RunningProjectSource() = &project;
  // Interactive mode: the reader of the interpreter thread takes the run between lines.
  if (ReaderTakesProjectRuns()) {
    // The callback holds the project by reference, so the project must stay alive until it is
    // called. It clears the marks whether or not the reader could take the run.
    const bool handed = StartProjectRunOnReader(project, name, output, [&project](bool) {
      project.running = false;
      RunningProjectSource() = nullptr;
      if (auto& notify = GetProjectWindowUi().notify_all) {
        notify(514);
        notify(517);
      }
    });
    // A refused hand-over never calls the callback, so the marks are cleared here.
    if (!handed) {
      project.running = false;
      RunningProjectSource() = nullptr;
    }
    return handed;
  }
  // Name and output are captured by value because a starter may run this after the function has
  // returned; the project is only referenced. The marks are cleared before the notification, so
  // listeners find the project idle.
  auto run = [&project, name, output] {
    RunProjectUnit(project, name, output);
    project.running = false;
    RunningProjectSource() = nullptr;
    if (auto& notify = GetProjectWindowUi().notify_all) notify(514);
  };
  if (Starter()) Starter()(run);
  else run();
  return true;
}

// Only requests the cancel; the marks stay set until the run itself ends. Does nothing without a
// thread or a running project.
void StopProjectRun(runtime::EThread* interpreter_thread) {
  if (interpreter_thread != nullptr && RunningProjectSource().load() != nullptr) interpreter_thread->RequestCancel();
}

}  // namespace quob::projects
