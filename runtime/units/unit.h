// Named I/O units, the process-wide unit table and the open, close and alias cores.
#pragma once
#include <cstdint>
#include <cstdio>

#include "runtime/memory/object_memory.h"
#include "runtime/units/unit_device.h"

namespace quob::runtime {

inline constexpr int kUnitNameLength = 16;  //!< names are significant to 16 characters
inline constexpr int kTextFileType = 141;   //!< file type of plain text files

//! A named channel with an open mode, a file name and a device; a locked block.
class UNIT : public ELockedObject {
 public:
  explicit UNIT(const char* unit_name);
  ~UNIT() override;  //!< deletes an owned device
  UNIT(const UNIT&) = delete;
  UNIT& operator=(const UNIT&) = delete;

  //! Position 0, line 1, at line start, not at end, mode 0; true.
  virtual bool Reset();
  //! Reset and forget the alias; unless told to keep it, the file name is emptied.
  virtual void Detach(bool keep_name);
  //! Close, then delete an owned device.
  virtual void Release();
  //! Closes a closable device and resets; otherwise warning 1805 "CLOSE".
  virtual void Close();
  //! Closes the device's target without touching the unit.
  virtual void CloseDevice();

  //! Checks the mode and opens the device when closed; returns the device state.
  int Open(int requested_mode, int file_type);
  //! Chooses and opens the device for a file name; true when its state is above 0.
  bool OpenDevice(const char* title, const char* path, int open_mode, int file_type);
  //! Installs a device (owned from now on; callers that embed it clear the flag).
  void SetDevice(UNITDEVICE* new_device);
  //! Rewinds the resolved unit's device and this unit's line bookkeeping.
  void Rewind();

  char name[kUnitNameLength + 1] = {};
  UNITDEVICE* device = nullptr;      //!< never null after construction
  bool owns_device = false;
  UNIT* next = nullptr;              //!< next unit of the table
  UNIT* alias = nullptr;             //!< the unit this one is an alias of
  UNIT* resolved = nullptr;          //!< end of the alias chain (set by SetupStandardUnits)
  int mode = 0;                      //!< low 4 bits the open mode, the rest properties
  char file_name[kUnitPathSize] = {};
  UnitFileSpec location;             //!< where a relative file name is looked for
  bool at_line_start = true;
  bool at_end = false;
  std::int64_t position = 0;         //!< device position after the last line end
  std::int64_t line = 1;             //!< number of the current line

 protected:
  //! Installs a device without taking ownership (a unit that is its own device).
  void EmbedDevice(UNITDEVICE* embedded);
};

//! The unit table: the cell that holds the first unit.
struct UnitTable {
  UNIT* first = nullptr;
};

//! Makes the project-item device for units whose location is the open project (kind 6);
//! null until the project windows exist (such units then use a file device).
extern UNITDEVICE* (*MakeProjectDevice)();

//! Lookup modes of FindUnit.
inline constexpr int kFindOrError = 0;
inline constexpr int kFindOrCreate = 1;
inline constexpr int kFindWithFile = 2;

//! Finds a unit by name (case-insensitive, first 16 characters); mode 0 reports 1804 when
//! unknown, 1 creates it, 2 answers only a unit whose file name is set.
UNIT* FindUnit(UnitTable* table, const char* unit_name, int find_mode);
//! Finds or creates, resolves the alias and opens; null unless the state is above 0.
UNIT* OpenUnit(UnitTable* table, const char* unit_name, int open_mode, int file_type);
//! The core of OPEN: attaches a file name and mode; the file opens at first use.
UNIT* OpenUnitFile(UnitTable* table, const char* unit_name, const char* path, int open_mode);
//! The core of CHANGE: makes a unit an alias of a target.
void AliasUnit(UnitTable* table, const char* unit_name, const char* target_name, bool close_first);
//! Resolves every alias chain; with the flag opens INPUT and OUTPUT and makes OUTPUT current.
void SetupStandardUnits(UnitTable* table, bool open_standard_units);
//! Error 1802 with the name and "<Writing|Reading> In <Binary|Text> Mode".
void ReportUnitModeError(const char* unit_name, int unit_mode);
//! The stream's size in bytes, its position kept.
std::int64_t FileSize(std::FILE* stream);
//! The unit's name without trailing blanks, for messages.
const char* UnitDisplayName(const UNIT* unit, char* buffer, std::size_t size);

}  // namespace quob::runtime
