// The small dialogs several windows share: go to a line, find a value, and the read-only
// properties of a file or window.
#pragma once
#include <string>

#include "app/editor/sci_text_document.h"
#include "framework/dialogs/edialog.h"

namespace quob::editor {

//! "Go To Line": absolute lines 1 to n, or relative to the anchor's line.
class GotoDialogClass : public framework::dialogs::EDialog {
 public:
  GotoDialogClass(SciTextDocument& document, bool relative);
  bool HelpTopic(int& id, std::string& name) override {
    id = 11740;
    name = "dialogtextreplace";
    return true;
  }
  void OnInit() override;
  //! Reads the line and moves the caret; a line outside the text keeps the dialog open.
  bool Validate() override;

 private:
  SciTextDocument& document_;
  bool relative_;
};

//! "Data Value Find": "NA" (any case) for the missing value, else a number.
class ValueFindDialogClass : public framework::dialogs::EDialog {
 public:
  ValueFindDialogClass();
  void OnInit() override;
  bool Validate() override;
  double value = 0;
};

//! "File/Window Properties": name, description and (when given) the full path, read-only.
class PropertiesDialogClass : public framework::dialogs::EDialog {
 public:
  PropertiesDialogClass(std::string name, std::string description, std::string path);
  void OnInit() override;

 private:
  std::string name_, description_, path_;
};

//! "Line" (10041) and "Line (Relative)" (10042); true when the caret moved.
bool RunGoToDialog(SciTextDocument& document, bool relative);
//! The value to find; false when cancelled. Fills the framework's value-find hook.
bool RunValueFindDialog(double& value);
//! The properties; an empty path hides the path and its label.
void RunPropertiesDialog(const std::string& name, const std::string& description, const std::string& path);

}  // namespace quob::editor
