// The contents dialog "List Which Series": the filters and sort order of a series list.
#pragma once
#include "datawindows/data_contents.h"
#include "framework/dialogs/edialog.h"

namespace quob::datawindows {

class EDataDocument;

//! Registers the description "ContentsDialog".
void RegisterContentsDescription();

class DataDocDialogClass : public framework::dialogs::EDialog {
 public:
  explicit DataDocDialogClass(EDataDocument& list);
  bool HelpTopic(int& id, std::string& name) override {
    id = 11720;
    name = "dialogdatachangelayout";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;

 private:
  EDataDocument& list_;
  DataContents working_;
};

//! Runs the dialog on the list; afterwards the filter is set when any filter is on, and an
//! accepted dialog marks the list for refresh. True when accepted.
bool ChangeLayout(EDataDocument& list);

}  // namespace quob::datawindows
