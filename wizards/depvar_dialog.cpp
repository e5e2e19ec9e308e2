/*
 * Lets the user build an ordered series list from the workspace's series. The dialog's constructor
 * asks for its template by name, so RegisterDepvarDescription has to have run first. Each series'
 * pointer serves as its key in both lists; ItemChanged copies keys from the available list to the
 * variables or drops and reorders them there, and Changed turns the result back into series and
 * stores it in the caller's list.
 */
#include "wizards/depvar_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/selection/item_list.h"
#include "runtime/application_hooks.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using datawindows::DescriptionItem;

constexpr int kItems = 10;
// Each number is the item's place in the template below, counted from 1, and matches its id there
// less 1000: id 1007 is the seventh item, kAdd.
constexpr int kVariables = 4, kAvailable = 6, kAdd = 7, kRemove = 8, kUp = 9, kDown = 10;
constexpr int kSeveralRows = 35;

// The key is the pointer's own value, so it names a series only while that series is alive.
std::uint64_t KeyOf(language::SERIES* series) { return reinterpret_cast<std::uintptr_t>(series); }
language::SERIES* SeriesOf(std::uint64_t key) {
  return reinterpret_cast<language::SERIES*>(static_cast<std::uintptr_t>(key));
}

}  // namespace

void RegisterDepvarDescription() {
  fd::DialogTemplate layout;
  layout.title = "Select Variables";
  layout.width = 290;
  layout.height = 160;
  layout.point_size = 10;
  const std::uint32_t tab = fd::kStyleTabStop;
  const std::uint32_t list = tab | fd::kStyleBorder | fd::kStyleVScroll;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 170, 140, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 230, 140, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 6, 100, 10, "Variables"),
      DescriptionItem(fd::kListItem, 1004, list, 10, 18, 100, 116, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 180, 6, 100, 10, "Available Series"),
      DescriptionItem(fd::kListItem, 1006, list, 180, 18, 100, 116, ""),
      DescriptionItem(fd::kPushButton, 1007, tab, 115, 24, 60, 14, "<< Add <<"),
      DescriptionItem(fd::kPushButton, 1008, tab, 115, 44, 60, 14, ">> Remove >>"),
      DescriptionItem(fd::kPushButton, 1009, tab, 115, 74, 60, 14, "Move Up"),
      DescriptionItem(fd::kPushButton, 1010, tab, 115, 94, 60, 14, "Move Down"),
  };
  for (auto& item : layout.items)
    if (item.kind == fd::kListItem) item.window_class = "DialogList";
  fd::RegisterDialogTemplate("DepvarDialog", layout);
}

SeriesSelectList::SeriesSelectList() : DialogSelectList(kSeveralRows, std::make_unique<framework::selection::EList>()) {}

void SeriesSelectList::GetLineText(std::uint64_t key, char* buffer) {
  const std::string name = SeriesName(SeriesOf(key));
  // A long name is cut so that the closing zero still fits; the buffer must hold kLineBufferSize
  // characters.
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(framework::lists::kLineBufferSize) - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
}

void SeriesSelectList::Fill(const SeriesList& series) {
  Items().SetCount(0, false);
  for (language::SERIES* s : series) Items().AddItem(KeyOf(s), false);
}

SeriesList SeriesSelectList::Series() const {
  SeriesList out;
  auto& items = const_cast<SeriesSelectList*>(this)->Items();
  for (std::int64_t i = 0; i < items.Count(); ++i) out.push_back(SeriesOf(items.KeyAt(i)));
  return out;
}

// The list is held by reference and must outlive the dialog.
DepvarDialogClass::DepvarDialogClass(SeriesList& list) : EDialog(std::string("DepvarDialog"), kItems), list_(list) {}

void DepvarDialogClass::OnInit() {
  available_.Fill(VisibleSeries());
  variables_.Fill(list_);
  AttachSelectList(kVariables, &variables_);
  AttachSelectList(kAvailable, &available_);
  RefreshList(kVariables);
  RefreshList(kAvailable);
  SetItemFocus(kAvailable);
}

// The caller's list follows each edit at once instead of waiting for the dialog to end. The
// available list is not refreshed because adding takes nothing out of it.
void DepvarDialogClass::Changed() {
  list_ = variables_.Series();
  RefreshList(kVariables);
}

bool DepvarDialogClass::ItemChanged(int item, int /*message*/, int /*code*/) {
  // A list event whose Accepted() is true acts like the button for that list, so both share the
  // check for an empty selection.
  const bool add = item == kAdd || (item == kAvailable && available_.Accepted());
  const bool remove = item == kRemove || (item == kVariables && variables_.Accepted());
  if (add) {
    if (available_.Items().SelectedCount() == 0) {
      runtime::AlertBox("Select a series first");
      SetItemFocus(kAvailable);
      return true;
    }
    // Series go in by their order in the available list, not by the order of selection: rows 5 and
    // 2 are added as 2, then 5.
    for (std::int64_t i = 0; i < available_.Items().Count(); ++i)
      if (available_.Items().IsSelected(i)) variables_.Items().AddItem(available_.Items().KeyAt(i), false);
    Changed();
  } else if (remove) {
    if (variables_.Items().SelectedCount() == 0) {
      runtime::AlertBox("Select variable to drop");
      SetItemFocus(kVariables);
      return true;
    }
    variables_.Items().RemoveSelected();
    Changed();
  } else if (item == kUp) {
    if (variables_.Items().MoveSelectedUp()) Changed();
  } else if (item == kDown) {
    if (variables_.Items().MoveSelectedDown()) Changed();
  }
  return true;
}

}  // namespace quob::wizards
