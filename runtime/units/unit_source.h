// The instruction source over an I/O unit: characters fetched line by line from its device.
#pragma once
#include "runtime/text/text_source.h"
#include "runtime/units/unit.h"

namespace quob::runtime {

//! A text source that reads a unit (through its alias), counting its lines.
class UnitSource : public TextSource, public ETempObject {
 public:
  explicit UnitSource(UNIT* unit) : unit_(unit) {}
  UnitSource(const UnitSource&) = delete;
  UnitSource& operator=(const UnitSource&) = delete;

  //! The next character; a last line without a line end gets one before the end of input.
  int ReadChar() override;
  UNIT* Unit() const { return unit_; }

 protected:
  //! The result at the end of input (-1 for a plain unit source).
  virtual int EndOfInput() { return kEndOfInput; }
  //! Sees every delivered character with the previous at-line-start state.
  virtual void CharacterHook(int c, bool was_at_line_start) { (void)c; (void)was_at_line_start; }

 private:
  UNIT* unit_;
};

}  // namespace quob::runtime
