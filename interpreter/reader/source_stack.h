// The stack of instruction sources: unit sources that read program text from I/O units,
// the execution context that holds them, and the error-context and trace reports.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/reader/option_descriptors.h"
#include "runtime/memory/object_memory.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"

namespace quob::interp {

class ParameterBlock;

//! Push flags of a unit source.
inline constexpr int kSourceTopLevel = 1;  //!< may be the top-level source
inline constexpr int kSourceEcho = 2;      //!< echo the text read
inline constexpr int kSourceNested = 4;    //!< popped at its end and by a return to top level
inline constexpr int kSourceProject = 16;  //!< a project run

inline constexpr int kCompiledSourceKind = 8;  //!< ESource::Kind of a compiled source
inline constexpr int kErrorRingSize = 20;  //!< characters kept for the error context

//! One instruction source on the stack.
class ESource {
 public:
  virtual ~ESource() = default;
  virtual int Kind() const { return 0; }                    //!< the device kind, 8 compiled
  virtual bool ReadsFile() const { return false; }          //!< reads a file, URL or project item
  virtual bool FileSpec(runtime::UnitFileSpec*) const { return false; }  //!< where its file lies
  //! The file location of the nearest source from this one downwards that reads a file.
  bool NearestFileSpec(runtime::UnitFileSpec* file_location) const;
  virtual void Activate() = 0;                              //!< becomes the top again
  virtual void Deactivate() {}                              //!< stops being the top
  virtual bool IsTopLevel() const { return false; }         //!< may stay when returning to top level
  virtual void PrintTrace(bool called_from) { (void)called_from; }  //!< its line of the error trace

  ESource* below = nullptr;               //!< towards the bottom
  ESource* above = nullptr;               //!< null for the top
  OptionBlock* options = nullptr;         //!< the option block it makes current
  ParameterBlock* parameters = nullptr;   //!< the parameter block it makes current
};

class SourceStack;

//! A source that reads program text from a unit; ";" ends a statement like a line end.
class EUnitSource : public runtime::UnitSource, public ESource, public runtime::ELockedObject {
 public:
  EUnitSource(runtime::UNIT* unit, int flags);
  ~EUnitSource() override;  //!< closes the unit's device

  // A source outlives the statements it reads: it lives in a locked block.
  static void* operator new(std::size_t size) { return runtime::ELockedObject::operator new(size); }  //!< locked block
  static void operator delete(void* address) noexcept { runtime::ELockedObject::operator delete(address); }  //!< frees it
  void* Allocate(std::size_t n) override { return runtime::ELockedObject::Allocate(n); }  //!< locked storage
  void Free(void* address) override { runtime::ELockedObject::Free(address); }  //!< frees storage

  bool EndsStatement(int c) override;  //!< ";" and the start marker end a statement
  int Translate(int c) override;       //!< such a character is read as a line end

  int Kind() const override;
  bool ReadsFile() const override;
  bool FileSpec(runtime::UnitFileSpec* file_location) const override;
  void Activate() override;
  void Deactivate() override;
  bool IsTopLevel() const override;

  int Flags() const { return flags_; }  //!< the push flags
  std::int64_t LineCount() const { return line_count_; }  //!< lines started so far
  //! True when the text read is copied to the output (echo setting, flag, unit mode).
  bool Echoing() const;
  //! The last line's characters that were not echoed (at most 20).
  void ErrorContext(char* buffer, std::size_t size) const;

  EUnitSource* previous_current = nullptr;  //!< the current source at push time

 protected:
  int EndOfInput() override;
  void CharacterHook(int c, bool was_at_line_start) override;

 private:
  int flags_;
  std::int64_t line_count_ = 0;
  char ring_[kErrorRingSize] = {};
  int ring_position_ = 0;
  int ring_filled_ = 0;
  //! The echo of the line being read: 0 its start, 1 passed on as read, 2 an OPEN line held
  //! to its end so that a data source's password in it is masked.
  int echo_state_ = 0;
  std::string echo_line_;
  //! Puts out the held start of the line, masked.
  void FlushEcho();
};

//! In a line that opens the unit ODBC, each quoted "dsn|user|password" becomes
//! "dsn|user|***"; other lines are left alone.
std::string MaskDataSourcePassword(const std::string& line);

//! The execution context: the stack of sources, top first.
class SourceStack {
 public:
  //! Pushes a unit source over the unit; it becomes the top and the current source.
  EUnitSource* PushUnit(runtime::UNIT* unit, int flags);
  //! Pops the top source; at the bottom the program ends instead (QuitProgram).
  void Pop();
  //! Pops until the top source is a top-level source.
  void PopToTop();
  //! Deletes the sources popped since the last call (a source may pop itself while it reads).
  void ReleasePopped();
  //! Pops and deletes every source and forgets INPUT's saved target (tests, end of a run).
  void Clear();

  ESource* Top() const { return top_; }
  int Depth() const { return depth_; }
  EUnitSource* Current() const { return current_; }  //!< the source statements are read from

  //! Makes the source current and binds INPUT to its unit (error 1804 without INPUT).
  void BindInput(EUnitSource* source, bool save_target);

 private:
  ESource* top_ = nullptr;
  int depth_ = 0;
  EUnitSource* current_ = nullptr;
  runtime::UNIT* saved_input_target_ = nullptr;
  bool has_saved_target_ = false;
  std::vector<ESource*> popped_;
};

//! The one execution context.
SourceStack& GetSourceStack();

//! The text source statements are read from (error 1804 "INPUT" when there is none).
runtime::TextSource& CurrentTextSource();

//! Prints ">>>>", the last characters read and "<<<<" (only ">>>>" when the line is echoed).
void PrintErrorContext();
//! Prints the trace of compiled-code locations (interpreter mode 3 only).
void PrintErrorTrace();
//! True when a parse report should write "<<<<" first: the current source is echoed.
bool ParseMarkerWanted();

//! Finds or creates the unit, detaches it, gives it the mode bits over its previous
//! properties (the low four bits replaced) and the file name (empty when null).
runtime::UNIT* OpenNamedUnit(const char* unit_name, const char* file_name, int mode);

//! Finds or creates the unit (through its alias) and opens it; null unless that succeeds.
runtime::UNIT* OpenNamedUnitForInput(const char* unit_name, int mode, int file_type);

//! Finds or creates a unit for a program file, gives it the program-source mode, the file
//! and the search location, and opens it for reading; null when it cannot be opened.
runtime::UNIT* OpenUnitForSource(const char* unit_name, const char* file_name,
                                 const runtime::UnitFileSpec& file_location);

//! The SOURCE instruction: opens the file named by parameter 1 and pushes it as a nested
//! source (echoed with ECHO and without KEY); STATUS receives 1 or 0.
void InstrSOU();

//! Pushes the file "name.src" (lower case) of a procedure as a nested source; false when
//! no such file can be opened.
bool OpenProcedureFile(const char* procedure_name);

}  // namespace quob::interp
