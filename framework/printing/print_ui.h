// What printing asks of the user: the print and page setup dialogs, the "PrinterBox" cancel
// box and the frame window disabled meanwhile. A narrow interface: scripted headless, Qt's
// dialogs in the desktop.
#pragma once
#include <string>

#include "framework/printing/print_settings.h"

namespace quob::framework::printing {

//! What the user chose in the print dialog.
struct PrintChoice {
  int copies = 1;
  bool selection = false;  //!< "Selection" was chosen
  int from_page = 0;       //!< a page range when from_page > 0
  int to_page = 0;         //!< 0: to the end
};

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  //! The print dialog; false when cancelled.
  virtual bool RunPrintDialog(bool selection_available, bool page_numbers_allowed, PrintChoice& choice) = 0;
  //! The page setup dialog over the settings (unchanged when cancelled); false when cancelled.
  virtual bool RunPageSetup(PrintSettings& settings) = 0;
  //! Disables the frame and shows the cancel box; false when the box cannot be made.
  virtual bool ShowCancelBox(const std::string& document, const std::string& device, const std::string& port) = 0;
  virtual void SetCancelBoxDocument(const std::string& document) = 0;
  //! Pumps the pending events; true when Cancel was pressed (the box is then gone and the
  //! frame enabled). page: the page being laid out.
  virtual bool PollCancel(long page) = 0;
  //! Destroys the box (if still there) and enables the frame.
  virtual void CloseCancelBox() = 0;
};

//! The headless PrintUi: answers from a script, records what was shown.
class ScriptedPrintUi : public PrintUi {
 public:
  bool RunPrintDialog(bool selection_available, bool page_numbers_allowed, PrintChoice& choice) override {
    offered_selection = selection_available;
    offered_pages = page_numbers_allowed;
    ++dialogs;
    if (!accept_dialog) return false;
    choice = answer;
    return true;
  }
  bool RunPageSetup(PrintSettings&) override { return accept_dialog; }
  bool ShowCancelBox(const std::string& document, const std::string& device, const std::string&) override {
    if (refuse_box) return false;
    box_shown = true;
    frame_enabled = false;
    box_document = document;
    box_device = device;
    return true;
  }
  void SetCancelBoxDocument(const std::string& document) override { box_document = document; }
  bool PollCancel(long page) override {
    ++polls;
    if (!box_shown || cancel_after_page <= 0 || page <= cancel_after_page) return false;
    CloseCancelBox();
    return true;
  }
  void CloseCancelBox() override {
    box_shown = false;
    frame_enabled = true;
  }

  bool accept_dialog = true;
  PrintChoice answer;
  bool refuse_box = false;
  long cancel_after_page = 0;  //!< Cancel is pressed once this page is done (0: never)
  bool offered_selection = false, offered_pages = false;
  int dialogs = 0;
  long polls = 0;
  bool box_shown = false;
  bool frame_enabled = true;
  std::string box_document, box_device;
};

}  // namespace quob::framework::printing
