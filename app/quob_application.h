// The main program's application object: start-up without windows, the command line and
// the batch start.
#pragma once
#include <string>

#include "app/command_line.h"
#include "framework/application.h"

namespace quob::app {

//! The one application object of the main program.
class QUOBAppl : public framework::EApplication {
 public:
  //! The program path as for EApplication (the running program's file when null).
  explicit QUOBAppl(const char* program_path = nullptr);
  ~QUOBAppl() override;

  static QUOBAppl* Current();  //!< the main program's application object, or null

  //! Start-up before the command line: clock seed, message file beside the program,
  //! defaults, the stored settings (read, never written here), the floating-point signal
  //! handler, the standard units and the default folder of relative file names.
  void StartUp(const std::string& settings_path);
  //! Takes the command line: the procedure library, the definitions, then runs every file
  //! as a program (without windows every start is a batch start). The exit status: 0 when
  //! every program ran to its end, 1 otherwise.
  int Run(const CommandLine& line);

  bool Busy() const { return busy_; }  //!< a program file is running

  //! The end of the desktop: the DEDIT question, then the recent lists and the state table
  //! into the settings file; a file that cannot be written is reported with its path and
  //! the previous file stays whole. The preferences table is written only on request.
  void Shutdown() override;
  bool ShutdownSaved() const { return shutdown_saved_; }  //!< the last Shutdown wrote the file
  const std::string& SettingsPath() const { return settings_path_; }
  void SetSettingsPath(std::string path) { settings_path_ = std::move(path); }

  void LoadLists(const runtime::SettingsFile& file) override;            //!< the search folders
  void SavePreferenceLists(runtime::SettingsFile& file) override;  //!< the search folders

 private:
  bool busy_ = false;
  bool shutdown_saved_ = false;
  std::string settings_path_;
};

//! Installs the handler of SIGFPE: a floating-point or integer arithmetic trap is an
//! internal fault (message on standard error, exit status 2).
void InstallFloatingPointSignalHandler();

}  // namespace quob::app
