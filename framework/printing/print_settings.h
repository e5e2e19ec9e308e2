// The printing settings the two printer objects share for the whole run.
#pragma once
#include <atomic>
#include <string>

namespace quob::framework::printing {

//! Page layout, printer and margins as the dialogs leave them, and the cancel flag.
struct PrintSettings {
  int margin_left = 500;  //!< thousandths of an inch from the paper's edge
  int margin_top = 500;
  int margin_right = 500;
  int margin_bottom = 500;
  std::string printer_name;   //!< empty: the default printer
  int copies = 1;
  std::atomic<bool> cancelled{false};  //!< the cancel box's Cancel was pressed
};

//! The process's settings.
PrintSettings& SharedPrintSettings();

}  // namespace quob::framework::printing
