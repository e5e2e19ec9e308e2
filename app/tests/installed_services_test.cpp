// Start-up refuses to run with a hook of the upper layers left uninstalled.
#include "app/installed_services.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/reader/run_loop.h"

namespace quob::app {
namespace {

TEST(InstalledServices, AMissingHookIsAStartUpFault) {
  InstallServices();
  EXPECT_NO_THROW(CheckInstalledServices());

  interp::BlockCompilerSteps& steps = interp::GetBlockCompilerSteps();
  const interp::BlockCompilerSteps kept_steps = steps;
  steps.compiling = nullptr;
  EXPECT_THROW(CheckInstalledServices(), std::logic_error);
  steps = kept_steps;

  const interp::InterpreterSizeQueries kept_sizes = interp::InstalledInterpreterSizeQueries();
  interp::InterpreterSizeQueries none = kept_sizes;
  none.default_series_length = nullptr;
  interp::SetInterpreterSizeQueries(none);
  EXPECT_THROW(CheckInstalledServices(), std::logic_error);
  interp::SetInterpreterSizeQueries(kept_sizes);
  EXPECT_NO_THROW(CheckInstalledServices());
}

}  // namespace
}  // namespace quob::app
