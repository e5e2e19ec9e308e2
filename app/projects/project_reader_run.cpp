// Project runs taken by the reader of the interactive loop.
#include "app/projects/project_reader_run.h"

#include <mutex>

#include "app/projects/item_output_device.h"
#include "app/projects/project_device.h"
#include "app/projects/quob_project_document.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/session/statement.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::projects {
namespace {

constexpr const char* kProjectUnitName = "PROJECT";
constexpr const char* kProjectOutputName = "PROJECTOUT";

// What one run needs on the interpreter thread.
struct ReaderRun {
  QUOBProjectDocument* project = nullptr;
  std::string program_name;
  std::shared_ptr<editor::IEditor> output;
  std::function<void(bool)> finished;
};

std::mutex g_slot_mutex;
std::unique_ptr<ReaderRun> g_slot;  // the run handed over and not yet taken

// The device of the unit "PROJECT" while it is read: its close (the end of the input, or
// the source popped after an error or a Stop) ends the run once and puts OUTPUT back.
class ProjectRunDevice : public PROJECTDEVICE {
 public:
  ProjectRunDevice(runtime::UNIT* output_unit, runtime::UNIT* kept_output, ItemOutputDevice* output,
                   std::function<void(bool)> finished)
      : output_unit_(output_unit), kept_output_(kept_output), output_(output), finished_(std::move(finished)) {}
  void Close() override {
    PROJECTDEVICE::Close();
    if (ended_) return;
    ended_ = true;
    EndRun();
  }

 private:
  void EndRun() {
    runtime::FlushOutputLine();
    output_->Flush();
    runtime::UnitTable* table = runtime::GetUnitTable();
    output_unit_->alias = kept_output_;
    runtime::SetupStandardUnits(table, false);
    runtime::SetOutputUnit(output_unit_);  // the formatter writes to the windows' OUTPUT again
    // Units the program opened inside the project are closed and forget it: the project
    // may be gone by the time a later program uses them.
    for (runtime::UNIT* unit = table->first; unit != nullptr; unit = unit->next) {
      if (unit->device == this || unit->location.kind != runtime::kDeviceProject) continue;
      try {
        if (unit->device->Kind() == runtime::kDeviceProject) unit->Close();
      } catch (int) {
      }
      unit->location = runtime::UnitFileSpec{};
    }
    if (finished_) finished_(true);
  }

  runtime::UNIT* output_unit_;
  runtime::UNIT* kept_output_;
  ItemOutputDevice* output_;
  std::function<void(bool)> finished_;
  bool ended_ = false;
};

// The reader waits for a new statement at the top level: a run may begin here.
bool AtStatementStart() {
  const interp::InterpreterState& state = interp::GetInterpreterState();
  const interp::EUnitSource* current = interp::GetSourceStack().Current();
  if (state.mode != interp::kModeTopLevel || current == nullptr || state.pause_count > 0) return false;
  const runtime::UNIT* unit = runtime::ResolveUnitAlias(current->Unit());
  return unit != nullptr && unit->at_line_start;
}

// Interpreter thread, inside the reader: the program's source pushed over the keyboard's.
void TakeRun() {
  std::unique_ptr<ReaderRun> run;
  {
    std::lock_guard lock(g_slot_mutex);
    run = std::move(g_slot);
  }
  if (!run) return;
  const int program = run->project->FindItem(run->program_name.c_str(), false);
  if (program < 0 || !AtStatementStart()) {
    if (run->finished) run->finished(false);
    return;
  }
  try {
    interp::ResetInterpreter(true);  // the program starts from a clean state
  } catch (int) {
    if (run->finished) run->finished(false);
    return;
  }
  InstallProjectDevices();
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::UNIT* out = runtime::FindUnit(table, "OUTPUT", runtime::kFindOrCreate);
  runtime::UNIT* item_out = runtime::FindUnit(table, kProjectOutputName, runtime::kFindOrCreate);
  auto* output = new ItemOutputDevice(run->output);
  item_out->SetDevice(output);
  item_out->mode = runtime::kModeWrite;
  runtime::UNIT* kept = out->alias;
  runtime::UNIT* input = runtime::FindUnit(table, kProjectUnitName, runtime::kFindOrCreate);
  auto* device = new ProjectRunDevice(out, kept, output, std::move(run->finished));
  input->SetDevice(device);
  input->Reset();
  input->location = ProjectLocation(&run->project->Project());
  device->OpenOn(&run->project->Project(), run->project->Project().CopyItemContent(program), run->program_name.c_str());
  out->alias = item_out;
  runtime::SetupStandardUnits(table, false);
  runtime::SetOutputUnit(out);
  // The keyboard's read ends here as at a line end, so that neither its next statement nor
  // the recovery from an error in the run skips a line the user submits later.
  interp::GetSourceStack().Current()->UngetChar('\n');
  interp::GetSourceStack().PushUnit(input, interp::kSourceTopLevel | interp::kSourceNested | interp::kSourceProject);
}

}  // namespace

bool ReaderTakesProjectRuns() {
  const runtime::QUOBApplRunState& run = runtime::GetRunState();
  return run.interactive && run.uses_worker_thread && runtime::GetWindowDeviceHooks().reader_work == &TakeRun;
}

bool StartProjectRunOnReader(QUOBProjectDocument& project, const std::string& program_name,
                             std::shared_ptr<editor::IEditor> output, std::function<void(bool ran)> finished) {
  {
    std::lock_guard lock(g_slot_mutex);
    if (g_slot) return false;
    g_slot = std::make_unique<ReaderRun>(ReaderRun{&project, program_name, std::move(output), std::move(finished)});
  }
  runtime::GetRunState().work_requested = true;
  runtime::WakeWindowReader();
  return true;
}

void InstallReaderProjectRuns() { runtime::GetWindowDeviceHooks().reader_work = &TakeRun; }

void RemoveReaderProjectRuns() {
  runtime::GetWindowDeviceHooks().reader_work = nullptr;
  std::unique_ptr<ReaderRun> waiting;
  {
    std::lock_guard lock(g_slot_mutex);
    waiting = std::move(g_slot);
  }
  // A run the reader never took is over too: its project is not left running.
  if (waiting && waiting->finished) waiting->finished(false);
}

}  // namespace quob::projects
