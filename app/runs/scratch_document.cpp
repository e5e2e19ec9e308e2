/*
 * Creates scratch windows and ties each to an I/O unit found or made under its title, so that text
 * written to the unit can reach the window. Binding names the window, sets up the unit, then
 * activates the window. ReleaseRoles undoes the tie and passes the reading and run output roles on
 * to other windows.
 */
#include "app/runs/scratch_document.h"

#include "app/runs/run_windows.h"
#include "framework/application.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

namespace {
constexpr int kFixedUnitMode = 0x81;
constexpr int kOutputWindowDevice = 3;
}  // namespace

QUOBScratchDocument::QUOBScratchDocument(std::unique_ptr<editor::IEditor> editor)
    : QUOBTextDocument(TextWindowKind::kScratch, std::move(editor)) {}

// Called here because the base destructor could no longer reach this override.
QUOBScratchDocument::~QUOBScratchDocument() { ReleaseRoles(); }

void QUOBScratchDocument::InitWindow() {
  input_role_ = 2;
  ready_ = true;
  UpdateToolStates();
}

void QUOBScratchDocument::ReleaseRoles() {
  if (roles_released_) return;
  // The window's unit writes nowhere from now on: no write reaches the window gone.
  if (unit_device_ != nullptr) unit_device_->Unbind();
  unit_device_ = nullptr;
  RunWindows& w = GetRunWindows();
  runtime::InterpreterWindowGlobals& globals = runtime::GetInterpreterWindowGlobals();
  if (w.read_window == this) {
    // Reading falls back to the input window; if that is this window too, both the global and the
    // KEYBOARD device get null.
    w.read_window = w.input_window != this ? w.input_window : nullptr;
    globals.window_read = w.read_window;
    if (runtime::UNIT* keyboard = runtime::FindUnit(runtime::GetUnitTable(), "KEYBOARD", runtime::kFindWithFile))
      if (auto* device = dynamic_cast<runtime::WINDOWDEVICE*>(keyboard->device)) device->BindWindow(w.read_window);
  }
  if (w.run_output_window == this) {
    w.run_output_window = w.output_window != this ? w.output_window : nullptr;
    globals.output_window = w.run_output_window;
  }
  QUOBTextDocument::ReleaseRoles();  // the roles a command gave it
}

QUOBScratchDocument* CreateScratchWindow(std::unique_ptr<editor::IEditor> editor) {
  auto* window = new QUOBScratchDocument(std::move(editor));
  if (!BindScratchWindow(*window)) {
    delete window;
    return nullptr;
  }
  return window;
}

bool BindScratchWindow(QUOBScratchDocument& made) {
  QUOBScratchDocument* window = &made;
  // The name must come first: the unit is looked up by the window's title.
  if (!window->AssignNewName()) return false;
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), window->Title().c_str(), runtime::kFindOrCreate);
  if (unit != nullptr) {
    auto* device = new runtime::WINDOWDEVICE(kOutputWindowDevice);
    device->BindWindow(window);
    unit->SetDevice(device);
    // Or-ed in, so mode bits the unit already has stay set.
    unit->mode |= kFixedUnitMode;
    window->SetUnitDevice(device);
  }
  if (framework::EApplication* app = framework::EApplication::Current()) app->ActivateDocument(window);
  return true;
}

}  // namespace quob::app::runs
