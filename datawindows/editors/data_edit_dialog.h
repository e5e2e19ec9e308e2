// "Data Editor Layout": the series editor's numbers per row, number width and decimals,
// a project-owned dialog description with its up-down steps and checks.
#pragma once
#include <cstdint>

#include "framework/dialogs/edialog.h"

namespace quob::datawindows {

class TSEditDocument;

//! Registers the description "DataEditDialog".
void RegisterDataEditDescription();

class DataEditDialogClass : public framework::dialogs::EDialog {
 public:
  explicit DataEditDialogClass(TSEditDocument& editor);
  void OnInit() override;
  //! The up-down controls (items 5, 8 and 11) step their edit boxes.
  bool ItemChanged(int item, int message, int code) override;
  //! Numbers per row >= 0, number width >= 4, decimals >= 0; an empty box keeps the dialog
  //! open without a message.
  bool Validate() override;
  //! Stores the layout into the editor (0 per row: as many as fit; 0 decimals: general).
  void OnAccept() override;

  //! The step rules, on a box's text: the new text.
  static std::string StepPerRow(const std::string& text, int step, std::int64_t setting);
  static std::string StepBounded(const std::string& text, int step, std::int64_t minimum);

 private:
  TSEditDocument& editor_;
  std::int64_t per_row_ = 0, width_ = 15, decimals_ = 0;
};

//! Change Layout: runs the dialog; true when the layout changed.
bool ChangeSeriesEditorLayout(TSEditDocument& editor);

}  // namespace quob::datawindows
