// The lines that follow an instruction in its statement source, read as a unit device.
#pragma once
#include "runtime/units/unit_device.h"

namespace quob::runtime {
class TextSource;
}

namespace quob::datainstr {

//! A device over the lines that follow the instruction in its statement source: INPUT and
//! DATA(UNIT=INPUT) read the number lines written after them in the program. The rest of
//! the instruction's own line is passed over first; the lines are taken only as they are
//! read, so the interpreter goes on after the last line read. A rewind does nothing.
class StatementLinesDevice : public runtime::UNITDEVICE {
 public:
  explicit StatementLinesDevice(runtime::TextSource& source) : source_(source) {}
  int GetChar(bool at_line_start) override;
  int Kind() const override { return runtime::kDeviceMemory; }

 private:
  int Done(bool hold, bool continuation, int c);
  runtime::TextSource& source_;
  bool past_statement_ = false;
};

}  // namespace quob::datainstr
