// The "Find in Files" dialog and the command that runs it.
#pragma once
#include <string>

#include "framework/dialogs/edialog.h"
#include "services/findinfiles/re_search.h"

namespace quob::services::findinfiles {

//! Items: 1 OK, 2 Cancel, 4 the text (its list the find history), 5 "Case Sensitive?",
//! 6 "Use Regular Expressions", 8 the folder, 9 "Browse", 10 "Search in Subdirectories",
//! 12-15 the kinds of files.
class FileExamplesClass : public framework::dialogs::EDialog {
 public:
  explicit FileExamplesClass(RESearch& expression);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  //! Compiles a regular expression; its message keeps the dialog open.
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;

 private:
  RESearch& expression_;
};

//! Registers the description "FileExamplesDialog".
void RegisterFileExamplesDescription();

//! "Find in Files...": the dialog, then the search; "Not found" when nothing matched.
void RunFileExamplesDialog();

}  // namespace quob::services::findinfiles
