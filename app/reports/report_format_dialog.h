// "Report Formatting": the number width and decimal width that Change Layout applies, each
// with a spin control; either may be left empty.
#pragma once
#include "framework/dialogs/edialog.h"

namespace quob::reports {

//! Registers the description "ReportFormatDialog".
void RegisterReportFormatDialog();

class ReportFormatDialogClass : public framework::dialogs::EDialog {
 public:
  //! Filled with the width (when positive) and the decimals (when 0 or more); after OK
  //! they hold the answer, -1 for an empty field.
  ReportFormatDialogClass(int& width, int& decimals);
  void OnInit() override;
  //! A given width must be a number of at least 4, given decimals at least 0.
  bool Validate() override;
  //! The spin controls step the edit beside them.
  bool ItemChanged(int item, int message, int code) override;

 private:
  //! Down on an empty edit sets the minimum, down at or below it empties the edit; other
  //! steps add or subtract one (an empty edit counts as 0 going up).
  void Step(int edit, int step, int minimum);
  int& width_;
  int& decimals_;
};

//! Runs the dialog; false when cancelled. Installed as the report windows' dialog.
bool RunReportFormatDialog(int& width, int& decimals);

}  // namespace quob::reports
