// The device interface of I/O units: character input, typed text output and a byte stream.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quob::runtime {

class UNIT;

// Mode bits of a unit and of its device.
inline constexpr int kModeWrite = 0x1;         //!< writing (clear: reading)
inline constexpr int kModeCreate = 0x2;        //!< the file is created or emptied when opened
inline constexpr int kModeBinary = 0x4;        //!< binary (clear: text)
inline constexpr int kModeShared = 0x8;        //!< an update open lets others write too
inline constexpr int kModeAppend = 0x10;       //!< writes go to the end of the file
inline constexpr int kModeExclusive = 0x20;    //!< a further fitting open request is refused
inline constexpr int kModeStandard = 0x40;     //!< INPUT, OUTPUT, SCREEN, KEYBOARD, PRINTER, PLOT
inline constexpr int kModeFixed = 0x80;        //!< SCREEN, KEYBOARD, PRINTER: never opened or changed
inline constexpr int kModeNoEcho = 0x100;      //!< lines read are not echoed
inline constexpr int kModeNoRetry = 0x200;     //!< a failed open returns at once
inline constexpr int kModeSearchFolders = 0x400;  //!< a failed read open tries the search folders
inline constexpr int kModeReplace = 0x800;      //!< a created file is written beside the old one and replaces it whole
inline constexpr int kModeProgramSource = kModeNoEcho | kModeSearchFolders;  //!< SOURCE, libraries
inline constexpr int kModeCheckedBits = kModeWrite | kModeBinary | kModeShared;

// Device kinds.
inline constexpr int kDeviceGeneric = 0;
inline constexpr int kDeviceFile = 1;
inline constexpr int kDeviceURL = 2;
inline constexpr int kDeviceMemory = 3;
inline constexpr int kDeviceWindow = 5;
inline constexpr int kDeviceProject = 6;

// Text output types.
inline constexpr int kTextPiece = 5;   //!< a piece of output text (normally a line)
inline constexpr int kTextEject = 4;   //!< page eject

inline constexpr std::size_t kUnitPathSize = 1024;  //!< file names and joined paths

//! Where a file lies, or where a relative name is looked for.
struct UnitFileSpec {
  std::int32_t kind = 0;       //!< device kind; 6 means inside the open project
  char folder[1028] = {};
  std::int64_t extra = 0;      //!< copied only; the project device gives it meaning
};

//! The byte-stream face shared by every device.
class IOSTRUCT {
 public:
  virtual ~IOSTRUCT() = default;
  virtual void SetTarget(void* target) { target_ = target; }
  virtual void* GetTarget() { return target_; }
  virtual void Rewind() {}
  //! whence 0 start, 1 current, 2 end; 0 or -1.
  virtual int Seek(std::int64_t, int) { return -1; }
  virtual std::size_t Read(void*, std::size_t, std::size_t) { return 0; }
  virtual std::size_t Write(const void*, std::size_t, std::size_t) { return 0; }
  virtual std::int64_t Tell() { return 0; }
  virtual std::int64_t Size() { return 0; }
  //! Closes the channel (the device's close).
  virtual void Close() {}

  void SetNameBuffer(char* buffer) { name_buffer_ = buffer; }  //!< the owner's file-name buffer
  char* NameBuffer() const { return name_buffer_; }

 protected:
  void* target_ = nullptr;     //!< C stream, downloaded page or byte handle
  char* name_buffer_ = nullptr;
};

//! Character input: CR, LF and CR LF read as 10; -1 at the end; -3 when interrupted.
class TEXTINPUT : public virtual IOSTRUCT {
 public:
  virtual int GetChar(bool at_line_start) { (void)at_line_start; return -1; }
};

//! Typed text output; true on success.
class TEXTOUTPUT : public virtual IOSTRUCT {
 public:
  virtual bool WriteText(int type, const char* text) { (void)type; (void)text; return false; }
};

//! The device of a unit.
class UNITDEVICE : public TEXTINPUT, public TEXTOUTPUT {
 public:
  virtual int Kind() const { return kDeviceGeneric; }
  virtual void DetachTarget() { target_ = nullptr; }  //!< forget the target without closing it
  virtual void RemoveFile() {}
  virtual void SetName(const char*) {}
  virtual const char* GetName() const { return nullptr; }
  //! Where the device's file lies; false when there is none.
  virtual bool GetFileSpec(UnitFileSpec*) { return false; }
  //! Opens a name relative to a search location; returns the state.
  virtual int OpenIn(const char*, const char*, const UnitFileSpec&, int, int) { return 0; }
  //! Opens a name; returns the state.
  virtual int Open(const char*, const char*, int, int) { return 0; }
  virtual void SetMode(int mode) { mode_ = mode; }
  //! 0 the request fits, 1 mode conflict, 2 refused.
  virtual int CheckMode(int requested) const;
  //! 0 closed, 2 open, 3 open on a newly created file.
  virtual int State() { return 2; }
  virtual bool Closable() const { return false; }
  //! A file opened to replace another takes its place now (error 1855 when it cannot);
  //! nothing for other devices.
  virtual void CommitReplacement() {}
  //! A file opened to replace another is dropped, the old one left as it was.
  virtual void DiscardReplacement() {}
  //! The system error of the first write that failed since the device was opened; 0 none.
  virtual int WriteError() const { return 0; }
  //! Hands what is buffered for writing on to the system (error 1855 when it cannot);
  //! nothing for devices that do not buffer.
  virtual void Flush() {}

  int Mode() const { return mode_; }
  UNIT* Owner() const { return owner_; }
  void SetOwner(UNIT* owner) { owner_ = owner; }

 protected:
  UNIT* owner_ = nullptr;
  int mode_ = 0;
};

//! The bits 0x1, 0x4 and 0x8 in which two modes differ.
inline int ModeDifference(int a, int b) { return (a ^ b) & kModeCheckedBits; }
//! A device open for writing serves a plain read request (one without the create bit).
inline bool WriteServesRead(int difference, int device_mode, int requested) {
  return difference == kModeWrite && (device_mode & kModeWrite) && !(requested & kModeCreate);
}

//! True when a name begins (without regard to case) with one of the web-address prefixes.
bool IsURL(const char* name);

}  // namespace quob::runtime
