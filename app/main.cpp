// The main program: start-up, the command line and the batch run of its program files.
#include <cstdio>
#include <exception>
#include <span>

#include "app/command_line.h"
#include "app/quob_application.h"
#ifdef QUOB_DESKTOP
#include "app/qt/desktop_start.h"
#endif
#include "platform/file_system.h"
#include "platform/process_start.h"
#include "runtime/settings/settings_file.h"

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  // A file that grows past the size limit is a failed write, reported as any other, not
  // the end of the process.
  quob::platform::IgnoreFileSizeLimitSignal();
  try {
    const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0);
    const quob::app::CommandLine line = quob::app::ParseCommandLine(arguments);
    if (line.help) {
      std::fputs(quob::app::CommandLineUsage(), stdout);
      return 0;
    }
    if (!line.fault.empty()) {
      std::fprintf(stderr, "quob: %s\n", line.fault.c_str());
      std::fputs(quob::app::CommandLineUsage(), stderr);
      return 1;
    }
    quob::app::QUOBAppl application;  // the program folder comes from the running file
    const std::string settings_path = quob::runtime::SettingsFilePath();
    application.StartUp(settings_path);
#ifdef QUOB_DESKTOP
    if (!line.batch) return quob::app::qt::RunDesktop(application, argc, argv, settings_path);
#else
    if (!line.batch) {
      std::fputs("quob: this build has no desktop; run program files with -run\n", stderr);
      return 1;
    }
#endif
    return application.Run(line);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "## Program Bug: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "## Program Bug: an error escaped the run\n");
  }
  return 2;
}
