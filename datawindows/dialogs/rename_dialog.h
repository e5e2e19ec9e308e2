// The rename dialog of a series list: the name and two comment lines of one item.
#pragma once
#include "datawindows/series_list_item.h"
#include "framework/dialogs/edialog.h"

namespace quob::datawindows {

class EDataDocument;

//! Registers the description "RenameDialog".
void RegisterRenameDescription();

class RenameDialogClass : public framework::dialogs::EDialog {
 public:
  //! The item edited in place on OK; the list refuses names another item has.
  RenameDialogClass(SeriesListItem& item, const EDataDocument* list);
  bool HelpTopic(int& id, std::string& name) override {
    id = 11700;
    name = "dialogdataseriesrename";
    return true;
  }
  void OnInit() override;
  bool Validate() override;
  void OnAccept() override;

 private:
  SeriesListItem& item_;
  const EDataDocument* list_;
  std::string name_;
};

}  // namespace quob::datawindows
