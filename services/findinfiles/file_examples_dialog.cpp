// The find-in-files dialog: settings in and out, the folder chooser, the check of a
// regular expression, and the search it starts.
#include "services/findinfiles/file_examples_dialog.h"

#include <algorithm>
#include <memory>

#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"
#include "runtime/search_folders.h"
#include "services/browser_windows.h"
#include "framework/dialogs/description_item.h"
#include "services/findinfiles/examples_browser.h"
#include "services/findinfiles/find_in_files_hooks.h"
#include "services/findinfiles/find_in_files_settings.h"

namespace quob::services::findinfiles {
namespace {

namespace fd = framework::dialogs;
using framework::dialogs::DescriptionItem;
// Shows the stored search settings in a modal dialog, takes the user's changes back and runs the
// search. FindSettings() is the state both ends share: OnInit fills the controls from it, OnAccept
// writes them back, and RunFileExamplesDialog reads it again once the dialog has returned 1. The
// compiled expression takes another path: RunFileExamplesDialog owns it, Validate compiles into it
// through a reference, and the browser receives its address. The layout has to be registered
// before a dialog is run, under the same name that the constructor passes.
constexpr int kText = 4, kCase = 5, kRegular = 6, kFolder = 8, kBrowse = 9, kSubfolders = 10;
constexpr int kQpf = 12, kSrc = 13, kPrg = 14, kTxt = 15;  // the kinds of files
constexpr std::size_t kTextLength = 255;

}  // namespace

void RegisterFileExamplesDescription() {
  fd::DialogTemplate layout;
  layout.title = "Find in Files";
  layout.width = 270;
  layout.height = 170;
  const std::uint32_t tab = fd::kStyleTabStop;
  // Controls 1003 to 1015 are addressed in the rest of the code as items 3 to 15, so the combo box
  // 1004 is kText. Renumbering a control means changing the constants above with it.
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 150, 150, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 210, 150, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 60, 10, "Text to find:"),
      DescriptionItem(fd::kComboEdit, 1004, tab | fd::kStyleDropDown | fd::kStyleVScroll, 70, 8, 190, 80, ""),
      DescriptionItem(fd::kCheckBox, 1005, tab, 70, 26, 90, 10, "Case Sensitive?"),
      DescriptionItem(fd::kCheckBox, 1006, tab, 160, 26, 100, 10, "Use Regular Expressions"),
      DescriptionItem(fd::kStaticText, 1007, 0, 10, 46, 60, 10, "In Directory"),
      DescriptionItem(fd::kEditBox, 1008, tab | fd::kStyleBorder | fd::kStyleAutoScroll, 70, 44, 140, 12, ""),
      DescriptionItem(fd::kPushButton, 1009, tab, 215, 43, 45, 14, "Browse"),
      DescriptionItem(fd::kCheckBox, 1010, tab, 70, 62, 120, 10, "Search in Subdirectories"),
      DescriptionItem(fd::kStaticText, 1011, 0, 10, 80, 250, 10, "File Types"),
      DescriptionItem(fd::kCheckBox, 1012, tab, 20, 92, 200, 10, "QPF (QUOB Program Files)"),
      DescriptionItem(fd::kCheckBox, 1013, tab, 20, 104, 200, 10, "SRC (QUOB Proc Files)"),
      DescriptionItem(fd::kCheckBox, 1014, tab, 20, 116, 200, 10, "PRG (QUOB Program Files-old)"),
      DescriptionItem(fd::kCheckBox, 1015, tab, 20, 128, 200, 10, "Any text files"),
  };
  fd::RegisterDialogTemplate("FileExamplesDialog", layout);
}

FileExamplesClass::FileExamplesClass(RESearch& expression)
    : EDialog(std::string("FileExamplesDialog"), 15), expression_(expression) {}

// Until a folder has been stored, the first search folder is proposed; with no search folders
// either, the field starts out empty.
void FileExamplesClass::OnInit() {
  const FindInFilesSettings& s = FindSettings();
  std::string folder = s.folder;
  if (folder.empty() && runtime::SearchFolderCount() > 0) folder = runtime::SearchFolder(0);
  SetItemText(kFolder, folder);
  SetCheck(kCase, s.case_sensitive);
  SetCheck(kRegular, s.regular_expression);
  SetCheck(kSubfolders, s.subfolders);
  SetCheck(kQpf, s.program_files);
  SetCheck(kSrc, s.procedure_files);
  SetCheck(kPrg, s.old_program_files);
  SetCheck(kTxt, s.text_files);
  ResetCombo(kText);
  // The hook is a plain function pointer that may be unset; the list then stays empty and the
  // dialog still works.
  if (auto history = GetFindInFilesHooks().find_history) {
    for (const std::string& entry : *history()) AddComboLines(kText, entry);
  }
  SetItemText(kText, s.text);
  SetItemFocus(kText);
}

bool FileExamplesClass::ItemChanged(int item, int, int) {
  // The check boxes toggle themselves; only Browse has work here.
  if (item == kBrowse) {
    // The folder in the field is handed to the chooser, which changes the same string. When
    // ChooseFolder returns false the field keeps what was typed.
    std::string folder = GetItemString(kFolder, kTextLength);
    if (framework::choosers::ChooseFolder(folder)) {
      SetItemText(kFolder, folder);
      SetItemFocus(kFolder);
    }
  }
  return true;
}

// Plain text needs no check. For an expression, a message from Compile puts the focus back on the
// text and the false result refuses OK; an empty pattern is refused this way too, since Compile
// has a message for it.
bool FileExamplesClass::Validate() {
  if (GetCheck(kRegular) == 0) return true;
  const std::string text = GetItemString(kText, kTextLength);
  if (const char* message = expression_.Compile(text, GetCheck(kCase) != 0)) {
    runtime::AlertBox(message);
    SetItemFocus(kText);
    return false;
  }
  return true;
}

void FileExamplesClass::OnAccept() {
  FindInFilesSettings& s = FindSettings();
  s.folder = GetItemString(kFolder, kTextLength);
  s.text = GetItemString(kText, kTextLength);
  if (auto history = GetFindInFilesHooks().find_history) {
    std::vector<std::string>& entries = *history();
    // The comparison is exact, so "Linreg" and "linreg" are two entries. A text already present
    // keeps its old place instead of moving to the newest end.
    if (std::find(entries.begin(), entries.end(), s.text) == entries.end()) entries.push_back(s.text);
  }
  s.case_sensitive = GetCheck(kCase) != 0;
  s.regular_expression = GetCheck(kRegular) != 0;
  s.subfolders = GetCheck(kSubfolders) != 0;
  s.program_files = GetCheck(kQpf) != 0;
  s.procedure_files = GetCheck(kSrc) != 0;
  s.old_program_files = GetCheck(kPrg) != 0;
  s.text_files = GetCheck(kTxt) != 0;
}

bool FileExamplesClass::HelpTopic(int& id, std::string& name) {
  id = 11680;
  name = "dialogfindinfiles";
  return true;
}

void RunFileExamplesDialog() {
  RESearch expression;
  // The dialog holds a reference to the expression, so the expression is declared first and
  // outlives it.
  FileExamplesClass dialog(expression);
  if (dialog.RunModal() != 1) return;
  const FindInFilesSettings& s = FindSettings();
  // Validate skips Compile when the box is off, leaving the expression uncompiled; the null
  // pointer tells the browser to look for plain text.
  auto browser = std::make_unique<ExamplesBrowser>(s.regular_expression ? &expression : nullptr);
  if (!browser->Search(s)) {
    runtime::AlertBox("Not found");
    return;
  }
  ShowBrowserWindow(std::move(browser));
}

}  // namespace quob::services::findinfiles
