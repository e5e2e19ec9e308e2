/*
 * Lets the user edit an ordered list of folders by working on rows of keys instead of on the
 * strings themselves. Each row's key is an index into a vector that only grows, so moving or
 * removing rows never changes what another key refers to. The buttons act on the rows or on a
 * folder's text and then redraw through Changed; accepting the dialog walks the rows to build the
 * result.
 */
#include "app/preferences/search_path_dialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstring>

#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"

namespace quob::app {

namespace fd = framework::dialogs;
using fd::DescriptionItem;

namespace {

// These are places in the description's item list, counted from 1, not the ids given there: the
// list has id 1004 but is item 4.
constexpr int kList = 4, kAdd = 5, kRemove = 6, kEdit = 7, kMoveUp = 8, kMoveDown = 9;
constexpr int kSeveralSelections = 33;  // the list's mode word: several rows, Esc to the dialog

}  // namespace

SearchPathSelectList::SearchPathSelectList(std::vector<std::string> folders)
    : DialogSelectList(kSeveralSelections, std::make_unique<framework::selection::EList>()),
      folders_(std::move(folders)) {
  Items().Reserve(static_cast<std::int64_t>(folders_.size()), false);
  // Keys start out equal to the row positions and part from them once rows move.
  for (std::size_t i = 0; i < folders_.size(); ++i) Items().AddItem(i, true);
}

void SearchPathSelectList::GetLineText(std::uint64_t key, char* buffer) {
  buffer[0] = 0;
  if (key >= folders_.size()) return;
  const std::string& folder = folders_[key];
  // One byte is kept for the terminator, which memcpy does not add. Only the shown line is cut;
  // the stored folder stays whole.
  const std::size_t n = std::min(folder.size(), static_cast<std::size_t>(framework::lists::kLineBufferSize) - 1);
  std::memcpy(buffer, folder.data(), n);
  buffer[n] = 0;
}

void SearchPathSelectList::Append(const std::string& folder) {
  folders_.push_back(folder);
  // The folder must be stored first, since its key is the new last index: with three folders
  // stored, the fourth gets key 3.
  Items().AddItem(folders_.size() - 1, true);
}

std::vector<std::string> SearchPathSelectList::InOrder() const {
  std::vector<std::string> folders;
  const framework::selection::EList& rows = Items();
  // Walks the rows, not the vector, so removed folders drop out although their strings are still
  // stored. Rows with keys 2, 0 give the third folder, then the first.
  for (std::int64_t i = 0; i < rows.Count(); ++i) folders.push_back(folders_[rows.KeyAt(i)]);
  return folders;
}

void RegisterSearchPathDescription() {
  fd::DialogTemplate layout;
  layout.title = "Procedure Search Directories";
  layout.width = 290;
  layout.height = 150;
  const std::uint32_t tab = fd::kStyleTabStop;
  // The order here fixes the item numbers used above, and the nine entries match the count passed
  // to the SearchPathClass constructor.
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 175, 130, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 232, 130, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 8, 8, 200, 8, "Directories searched for procedures, in order"),
      DescriptionItem(fd::kListItem, 1004, tab | fd::kStyleBorder | fd::kStyleVScroll, 8, 20, 220, 102, ""),
      DescriptionItem(fd::kPushButton, 1005, tab, 235, 20, 47, 14, "Add"),
      DescriptionItem(fd::kPushButton, 1006, tab, 235, 38, 47, 14, "Remove"),
      DescriptionItem(fd::kPushButton, 1007, tab, 235, 56, 47, 14, "Edit"),
      DescriptionItem(fd::kPushButton, 1008, tab, 235, 74, 47, 14, "Move Up"),
      DescriptionItem(fd::kPushButton, 1009, tab, 235, 92, 47, 14, "Move Down"),
  };
  fd::RegisterDialogTemplate(kSearchPathDialog, layout);
}

// The folders go to the list alone; folders_ stays empty until OnAccept, so Folders() has no
// result before then.
SearchPathClass::SearchPathClass(std::vector<std::string> folders)
    : EDialog(std::string(kSearchPathDialog), 9), list_(std::move(folders)) {}

void SearchPathClass::OnInit() { AttachSelectList(kList, &list_); }

void SearchPathClass::Changed() {
  list_.Reload();
  RefreshList(kList);
}

bool SearchPathClass::ItemChanged(int item, int message, int /*code*/) {
  if (message != fd::kItemCommand) return true;
  framework::selection::EList& rows = list_.Items();
  switch (item) {
    case kAdd: {
      std::string folder;
      if (framework::choosers::ChooseFolder(folder)) {
        list_.Append(folder);
        Changed();
      }
      break;
    }
    case kRemove:
    case kEdit: {
      // Remove and Edit both need a selection; without one the user is told so, the focus goes to
      // the list and nothing changes.
      if (rows.SelectedCount() == 0) {
        runtime::AlertBox(item == kRemove ? "Select path to drop" : "Select path to edit");
        SetItemFocus(kList);
        break;
      }
      if (item == kRemove) {
        rows.RemoveSelected();
      } else {
        // Edits the first selected folder only. The chooser works on a copy that starts as the
        // present folder, so cancelling keeps the old text; the key is untouched, so the row keeps
        // its place.
        std::string& folder = list_.FolderOf(rows.FirstSelectedKey());
        std::string chosen = folder;
        if (framework::choosers::ChooseFolder(chosen)) folder = chosen;
      }
      Changed();
      break;
    }
    case kMoveUp:
      // Redraws only when the move reports a change.
      if (rows.MoveSelectedUp()) Changed();
      break;
    case kMoveDown:
      if (rows.MoveSelectedDown()) Changed();
      break;
    default: break;
  }
  return true;
}

void SearchPathClass::OnAccept() { folders_ = list_.InOrder(); }

}  // namespace quob::app
