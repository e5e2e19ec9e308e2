// The dialog's operations on items with attached objects: lists and tables, folder tabs,
// group frames, and the widening of plain check boxes and radio buttons.
#include "framework/dialogs/button_fit.h"
#include "framework/dialogs/edialog.h"

namespace quob::framework::dialogs {

void EDialog::AttachControl(int item, DialogItemControl* control) {
  if (item < 1 || item > item_count_) return;
  State(item).control = control;
  if (host_ != nullptr) host_->AttachControl(item, control);
}

void EDialog::AttachSelectList(int item, DialogItemControl* list) { AttachControl(item, list); }

void EDialog::AttachTable(int item, DialogItemControl* table) { AttachControl(item, table); }

DialogItemControl* EDialog::AttachedControl(int item) const { return State(item).control; }

void EDialog::RefreshList(int item) {
  DialogItemControl* control = State(item).control;
  if (control == nullptr) return;
  control->Refresh();
  if (host_ != nullptr) host_->RefreshControl(item);
}

std::uint64_t EDialog::FirstSelected(int item, std::uint64_t default_key) {
  DialogItemControl* control = State(item).control;
  selection::EList* list = control != nullptr ? control->ItemList() : nullptr;
  if (list == nullptr) return default_key;
  if (list->BeginScan() == 0) return default_key;
  std::uint64_t key = 0;
  return list->NextSelectedKey(key) ? key : default_key;
}

std::uint64_t EDialog::NextSelected(int item) {
  DialogItemControl* control = State(item).control;
  selection::EList* list = control != nullptr ? control->ItemList() : nullptr;
  std::uint64_t key = 0;
  if (list == nullptr || !list->NextSelectedKey(key)) return 0;
  return key;
}

std::int64_t EDialog::SelectedCount(int item) {
  DialogItemControl* control = State(item).control;
  selection::EList* list = control != nullptr ? control->ItemList() : nullptr;
  return list != nullptr ? list->BeginScan() : 0;
}

void EDialog::AttachFolderTabs(int item, FolderTabSet* tabs) {
  if (item < 1 || item > item_count_ || tabs == nullptr) return;
  State(item).tabs = tabs;
  tabs->dialog = this;
  tabs->item = item;
  if (host_ != nullptr) host_->AttachFolderTabs(item, *tabs);
  for (const FolderPage& page : tabs->pages)
    if (!page.hidden)
      for (int i = page.last; i >= page.first; --i) State(i).shown = false;
  tabs->current = -1;
}

void EDialog::SelectFolderTab(int item, int page) {
  FolderTabSet* tabs = State(item).tabs;
  if (tabs == nullptr) return;
  const int pages = static_cast<int>(tabs->pages.size());
  for (int p = 0; p < pages; ++p) {
    if (p == page) continue;
    const FolderPage& other = tabs->pages[static_cast<std::size_t>(p)];
    for (int i = other.first; i <= other.last; ++i) ShowItem(i, false);
  }
  if (page == tabs->current) return;
  if (page < 0 || page >= pages || tabs->pages[static_cast<std::size_t>(page)].hidden) {
    tabs->current = -1;
    return;
  }
  const FolderPage& shown = tabs->pages[static_cast<std::size_t>(page)];
  for (int i = shown.last; i >= shown.first; --i) ShowItem(i, true);
  tabs->current = page;
  ItemChanged(item, 0, 0);
}

int EDialog::CurrentFolderTab(int item) const {
  const FolderTabSet* tabs = State(item).tabs;
  return tabs != nullptr ? tabs->current : -1;
}

void EDialog::MakeGroupFrame(int item) {
  if (host_ != nullptr && item >= 1 && item <= item_count_) host_->MakeGroupFrame(item);
}

void EDialog::FitButtonToText(int item) {
  if (host_ == nullptr || !host_->IsPlainButton(item)) return;
  host_->SetItemPixelWidth(item, FitButtonWidth(host_->ItemText(item)));
}

}  // namespace quob::framework::dialogs
