/*
 * Traps only int exceptions, cleans up and rethrows the same number; exceptions of other types
 * pass through without this clean-up.
 */
#include "datamanager/error_path.h"

#include "framework/progress/progress_box.h"
#include "runtime/errors/cleanup_handlers.h"

namespace quob::datamanager {

void RunWithErrorPath(const std::function<void()>& work) {
  try {
    work();
  } catch (int) {
    runtime::RunCleanupHandlers();
    framework::progress::CloseProgressBox(framework::progress::CallingProgressState());
    throw;
  }
}

}  // namespace quob::datamanager
