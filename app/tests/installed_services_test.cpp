// Start-up refuses to run with a hook of the upper layers left uninstalled.
#include "app/installed_services.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/tests/app_test_support.h"
#include "datafiles/dedit/dedit.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "language/language_reset.h"
#include "interpreter/reader/run_loop.h"

namespace quob::app {
namespace {

TEST(InstalledServices, AMissingHookIsAStartUpFault) {
  InstallServices();
  EXPECT_NO_THROW(CheckInstalledServices());

  interp::BlockCompilerSteps& steps = interp::GetBlockCompilerSteps();
  // The steps are a reference to the live table, so a copy is needed to restore it after one
  // pointer has been cleared.
  const interp::BlockCompilerSteps kept_steps = steps;
  steps.compiling = nullptr;
  EXPECT_THROW(CheckInstalledServices(), std::logic_error);
  steps = kept_steps;

  const interp::InterpreterSizeQueries kept_sizes = interp::InstalledInterpreterSizeQueries();
  interp::InterpreterSizeQueries none = kept_sizes;
  // The other queries stay set, so a single null member must be enough for the check to throw.
  none.default_series_length = nullptr;
  interp::SetInterpreterSizeQueries(none);
  EXPECT_THROW(CheckInstalledServices(), std::logic_error);
  interp::SetInterpreterSizeQueries(kept_sizes);
  // Passing again proves that both tables were restored, which later tests in the same process
  // depend on.
  EXPECT_NO_THROW(CheckInstalledServices());
}

TEST(InstalledServices, TheDeditFamilyIsInstalledAndTheResetDropsItsFile) {
  InstallServices();
  const interp::DispatcherInstructionHooks& hooks = interp::GetDispatcherInstructionHooks();
  // These hooks are checked directly, so a missing one is named by its own failure.
  EXPECT_NE(hooks.edit_data_file, nullptr);
  EXPECT_NE(hooks.quit_data_file, nullptr);
  EXPECT_NE(hooks.delete_series, nullptr);
  app_testing::TempFolder folder;
  app_testing::KeptOutput output;
  // A file must be open first; otherwise the null result after the reset would prove nothing.
  ASSERT_TRUE(datafiles::OpenDeditFile((folder.Path() + "/d.quo").c_str(), true, false));
  language::ResetLanguageState();
  EXPECT_EQ(datafiles::CurrentDedit(), nullptr);
}

}  // namespace
}  // namespace quob::app
