// The dialog "QUOB Data File Wizard": the target dates (set when the workspace has none),
// the range of data to read in them, and the compaction when the source is more frequent.
#pragma once
#include <string>

#include "framework/dialogs/edialog.h"
#include "wizards/native_data_wizard.h"

namespace quob::wizards {

class QUOBWizardClass : public framework::dialogs::EDialog {
 public:
  QUOBWizardClass(QUOBDataWiz& model, QUOBWizardChoice& choice);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 500;
    name = "dialogdataquobwizard";
    return true;
  }
  const runtime::ECalendar& Target() const { return target_; }

 private:
  void UpdateCompaction();
  void ShowRange(std::int64_t start, std::int64_t end, const runtime::ECalendar& from);
  void SetTarget();
  bool ReadRange(std::int64_t& start, std::int64_t& end, bool required);

  QUOBDataWiz& model_;
  QUOBWizardChoice& choice_;
  runtime::ECalendar source_;
  runtime::ECalendar target_;
  bool dated_ = false;
  bool write_calendar_ = false;
  bool compaction_enabled_ = false;
};

}  // namespace quob::wizards
