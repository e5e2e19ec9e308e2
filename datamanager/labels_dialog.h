// Set Labels: the process-wide graph header, subheader, bottom and left-axis labels and their
// fonts in the dialog "LabelsDialog"; each Font button runs the graph font chooser.
#pragma once
#include <array>

#include "framework/dialogs/edialog.h"
#include "graphics/font_code.h"

namespace quob::datamanager {

inline constexpr const char* kLabelsDialog = "LabelsDialog";
inline constexpr int kLabelsDialogItems = 14;

//! Registers the dialog's layout under its name.
void RegisterLabelsDialog();

class LabelsDialogClass : public framework::dialogs::EDialog {
 public:
  LabelsDialogClass() : EDialog(kLabelsDialog, kLabelsDialogItems) {}
  //! The four texts in items 4, 7, 10 and 13; their fonts as working fonts.
  void OnInit() override;
  //! A Font button (5, 8, 11, 14) runs the chooser on its label's working font.
  bool ItemChanged(int item, int message, int code) override;
  //! The texts and the working fonts become the current labels and label fonts.
  void OnAccept() override;
  graphics::FontCode WorkingFont(int label) const { return fonts_[static_cast<std::size_t>(label)]; }

 private:
  std::array<graphics::FontCode, 4> fonts_{};
};

//! Command 10506: runs the dialog modally.
void RunLabelsDialog();

}  // namespace quob::datamanager
