// The I/O device over a project item, and the unit that runs a program item: units opened
// while a project program runs look their files up among the project's items.
#pragma once
#include <string>

#include "runtime/units/unit.h"

namespace quob::projects {

class QUOBProject;

//! Works on a fresh copy of the item's bytes taken at open; what a program writes to it
//! never reaches the project (warning 5210 at the first write of an open).
class PROJECTDEVICE : public runtime::UNITDEVICE {
 public:
  int Kind() const override { return runtime::kDeviceProject; }
  int GetChar(bool at_line_start) override;
  bool WriteText(int type, const char* text) override;
  bool GetFileSpec(runtime::UnitFileSpec* location) override;
  //! The live item named by the file name in the record's project, without case: state 2;
  //! none: state 0.
  int OpenIn(const char* title, const char* path, const runtime::UnitFileSpec& where, int mode, int type) override;
  int State() override { return state_; }
  bool Closable() const override { return true; }

  void Rewind() override;
  int Seek(std::int64_t offset, int origin) override;
  //! Copies the whole elements that remain (at most count); their number.
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  //! Writes at the position and moves it on; count.
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override { return position_; }
  std::int64_t Size() override { return static_cast<std::int64_t>(content_.size()); }
  void Close() override { state_ = 0; }

  //! Opens the device on bytes of the project directly (a run's program).
  void OpenOn(QUOBProject* project, std::string bytes, const char* name);
  const std::string& Content() const { return content_; }

 private:
  void WarnUnchanged();
  std::string content_;
  std::int64_t position_ = 0;
  int previous_ = 0;
  QUOBProject* project_ = nullptr;
  int state_ = 0;
  bool warned_ = false;
  std::string name_;
};

//! The location record of units inside the project.
runtime::UnitFileSpec ProjectLocation(QUOBProject* project);
//! Installs the project device as the device of units located in a project.
void InstallProjectDevices();

}  // namespace quob::projects
