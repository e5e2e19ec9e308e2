// The installed dialog runner; headless, the scripted one.
#include "framework/dialogs/dialog_runner.h"

#include "framework/dialogs/scripted_dialog_runner.h"

namespace quob::framework::dialogs {
namespace {
DialogRunner* g_runner = nullptr;
}

void SetDialogRunner(DialogRunner* runner) { g_runner = runner; }

DialogRunner& CurrentDialogRunner() {
  static ScriptedDialogRunner headless;
  return g_runner != nullptr ? *g_runner : headless;
}

}  // namespace quob::framework::dialogs
