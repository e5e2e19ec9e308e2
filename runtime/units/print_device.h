// The printer device: typed text drives a print job; headless, lines go to standard output.
#pragma once
#include "runtime/units/unit_device.h"

namespace quob::runtime {

//! Print-job hook filled by the windows: types 1 to 3 control the job, 4 ejects, 5 prints.
using PrintJobHook = bool (*)(int type, const char* text);

//! The device of the PRINTER unit.
class PRINTDEVICE : public UNITDEVICE {
 public:
  //! With a print-job hook the text drives the job; headless a piece of text goes to stdout.
  bool WriteText(int type, const char* text) override;
};

//! Installs the print-job hook (null: headless).
void SetPrintJobHook(PrintJobHook hook);

}  // namespace quob::runtime
