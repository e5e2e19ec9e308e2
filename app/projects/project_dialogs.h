// The project's dialogs as project-owned descriptions: "New/Edit Project" over the
// header, "Window Selection", "Edit Project Item" and "New Program File".
#pragma once
#include <string>
#include <vector>

#include "app/projects/json_data_member.h"
#include "app/projects/window_title_list.h"
#include "framework/dialogs/edialog.h"

namespace quob::projects {

inline constexpr std::size_t kHeaderTextLength = 5000;
inline constexpr std::size_t kItemTextLength = 1000;
inline constexpr int kDataSourceCount = 5;
inline constexpr int kNoDataNeeded = 4;

//! Registers "NewProjectDialog", "WindowSelectDialog", "EditProjectItemDialog" and
//! "WizProjectDialog".
void RegisterProjectDialogDescriptions();

//! Title, authors, description and help address of the header; OK stores them (a blank
//! text removes its member) with "filetype" and "version".
class NewProjectDialogClass : public framework::dialogs::EDialog {
 public:
  explicit NewProjectDialogClass(JSONDataMember& header);
  void OnInit() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;

 private:
  JSONDataMember& header_;
};

//! The open windows' titles; the selection in list order after OK.
class WindowSelectDialogClass : public framework::dialogs::EDialog {
 public:
  explicit WindowSelectDialogClass(std::vector<std::string> titles);
  void OnInit() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;
  const std::vector<std::string>& Titles() const { return titles_; }
  //! Rows marked besides the list's own selection (headless tests).
  std::vector<bool> marked;
  std::vector<int> chosen;  //!< selected rows in list order, after OK

 private:
  std::vector<std::string> titles_;
  WindowTitleList list_{titles_};  //!< the titles in the dialog's list item
};

//! An item's name and comment; the name must hold a non-blank character and must not be
//! another live item's name. Validation asks the callback (empty: fine, else the alert).
class EditProjectItemDialogClass : public framework::dialogs::EDialog {
 public:
  using NameCheck = std::string (*)(const std::string& name, void* context);
  EditProjectItemDialogClass(std::string name, std::string comment, NameCheck check, void* context);
  void OnInit() override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;
  std::string name, comment;

 private:
  NameCheck check_;
  void* context_;
};

//! "New Program File": name, comment and data-source choice (0 to 4, default 4).
class WizProjectDialogClass : public framework::dialogs::EDialog {
 public:
  WizProjectDialogClass(EditProjectItemDialogClass::NameCheck check, void* context);
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void UpdateItems() override;
  bool Validate() override;
  void OnAccept() override;
  bool HelpTopic(int& id, std::string& name) override;
  std::string name, comment;
  int data_source = kNoDataNeeded;

 private:
  EditProjectItemDialogClass::NameCheck check_;
  void* context_;
};

//! The texts of the data-source choices, by position.
const char* DataSourceText(int choice);

}  // namespace quob::projects
