// The series name dialog "Series Name(s)": one name for the series being read, or a list of
// names for it and the following ones; and the name an import gives a series.
#pragma once
#include <string>

#include "datawindows/dialogs/series_name_list.h"
#include "framework/dialogs/edialog.h"

namespace quob::datawindows {

//! Registers the description "GetNameDialog".
void RegisterGetNameDescription();

class GetNameDialogClass : public framework::dialogs::EDialog {
 public:
  GetNameDialogClass(ImportNameHandler& handler, std::string& name, const std::string& source_name, int number,
                     std::string message);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;

 private:
  ImportNameHandler& handler_;
  std::string& name_;
  std::string source_name_;
  int number_;
  std::string message_;
  std::string typed_;
  bool ok_for_all_ = false;
};

//! Runs the dialog; true when accepted (OK or "OK for All"), the name then in name.
bool RunGetNameDialog(ImportNameHandler& handler, std::string& name, const std::string& source_name, int number,
                      const std::string& message);

//! A text made a name in place: a first character other than a letter, "_" or "%" becomes
//! "_", later blanks "_", other signs but letters, digits, "$", "%" and "_" dropped.
void MakeValidName(std::string& text);

//! The name series number i is imported under: the given name, else entry i of the handler's
//! list, else the file's title; made valid (a first character other than a letter, "_" or
//! "%" becomes "_", blanks "_", other signs dropped). Only a name left empty goes to the
//! dialog; answers 2 when it is cancelled (stop the import), else 0.
int ImportSeriesName(ImportNameHandler& handler, const char* given, int number, const char* file_title,
                     std::string& name);

}  // namespace quob::datawindows
