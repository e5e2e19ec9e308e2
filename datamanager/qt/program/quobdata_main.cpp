// The data manager: start-up, the frame's loop, the recent lists saved at the end.
#include <cstdio>
#include <exception>

#include "datamanager/qt/data_manager_desktop.h"
#include "datamanager/quobdata_application.h"
#include "platform/process_start.h"
#include "runtime/settings/settings_file.h"

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  try {
    quob::datamanager::QUOBDataAppl application;  // the program folder comes from the running file
    application.StartUp(quob::runtime::SettingsFilePath("QUOBDATA"));
    return quob::datamanager::qt::RunDataManager(application, argc, argv);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "## Program Bug: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "## Program Bug: an error escaped the run\n");
  }
  return 2;
}
