/*
 * Shows the caller's regressor groups beside the available series and moves entries between them.
 * Buttons and accepted list rows are both handled in ItemChanged, which edits the list through a
 * reference and then refreshes the groups shown. Lagged entries first pass through a second modal
 * dialog that sets the lags. Nothing here undoes the edits on Cancel, so a caller that needs the
 * old list must restore it or read it again.
 */
#include "wizards/regressors_dialog.h"

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/application_hooks.h"
#include "wizards/lag_list.h"
#include "wizards/pick_lags_dialog.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using datawindows::DescriptionItem;

constexpr int kItems = 9;
constexpr int kGroups = 4, kAvailable = 6, kAdd = 7, kAddLags = 8, kRemove = 9;

// The available list carries each series as an integer key holding its pointer, so a key is good
// only while the series lives.
language::SERIES* SeriesOf(std::uint64_t key) {
  return reinterpret_cast<language::SERIES*>(static_cast<std::uintptr_t>(key));
}

}  // namespace

void RegisterRegressorsDescription() {
  fd::DialogTemplate layout;
  layout.title = "Select Regressors";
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
      DescriptionItem(fd::kPushButton, 1007, tab, 113, 24, 64, 14, "<< Add <<"),
      DescriptionItem(fd::kPushButton, 1008, tab, 113, 44, 64, 14, "<< Add Lags <<"),
      DescriptionItem(fd::kPushButton, 1009, tab, 113, 74, 64, 14, ">> Remove >>"),
  };
  for (auto& item : layout.items)
    if (item.kind == fd::kListItem) item.window_class = "DialogList";
  fd::RegisterDialogTemplate("RegressorsDialog", layout);
}

// The dialog keeps the reference and the groups view is built on the same object, so the caller's
// list must outlive the dialog.
RegressorsDialogClass::RegressorsDialogClass(RegressItemList& list)
    : WizardDialogClass("RegressorsDialog", kItems), list_(list), groups_(list) {}

void RegressorsDialogClass::OnInit() {
  // Cleared only here, so the same lags_ is handed to each "Set Lags" opened until the next
  // OnInit.
  lags_.clear();
  SeriesList all;
  // Series number 0 is put ahead of the VisibleSeries rows, and only when the table holds a
  // series.
  if (language::RealSeriesCount() > 0) {
    if (language::SERIES* constant = language::GetSeriesByNumber(0)) all.push_back(constant);
  }
  for (language::SERIES* s : VisibleSeries()) all.push_back(s);
  available_.Fill(all);
  AttachSelectList(kGroups, &groups_);
  AttachSelectList(kAvailable, &available_);
  RefreshList(kGroups);
  RefreshList(kAvailable);
  SetItemFocus(kAvailable);
}

SeriesList RegressorsDialogClass::SelectedSeries() {
  SeriesList chosen;
  for (std::int64_t i = 0; i < available_.Items().Count(); ++i)
    if (available_.Items().IsSelected(i)) chosen.push_back(SeriesOf(available_.Items().KeyAt(i)));
  return chosen;
}

bool RegressorsDialogClass::ItemChanged(int item, int /*message*/, int /*code*/) {
  // Accepting a row in a list acts as its button: available rows are added without a lag, group
  // rows are removed.
  const bool add = item == kAdd || (item == kAvailable && available_.Accepted());
  const bool remove = item == kRemove || (item == kGroups && groups_.Accepted());
  if (add || item == kAddLags) {
    const SeriesList chosen = SelectedSeries();
    if (chosen.empty()) {
      runtime::AlertBox("Select a series first");
      SetItemFocus(kAvailable);
      return true;
    }
    if (add) {
      for (language::SERIES* series : chosen) list_.AddItem(series, 0);
    } else {
      PickLagsDialogClass pick(chosen.size() == 1 ? SeriesName(chosen.front()) : std::string("Selected Series"), lags_);
      if (pick.RunModal() != 1) return true;
      const std::vector<std::int64_t> lags = ExpandLags(lags_);
      // Each chosen series takes each lag: A and B with lags 1 and 2 are added as A 1, A 2, B 1, B
      // 2.
      for (language::SERIES* series : chosen)
        for (std::int64_t lag : lags) list_.AddItem(series, lag);
    }
    RefreshList(kGroups);
  } else if (remove) {
    if (list_.SelectedCount() == 0) {
      runtime::AlertBox("Select variable to drop");
      SetItemFocus(kGroups);
      return true;
    }
    list_.RemoveGroups(false);
    RefreshList(kGroups);
  }
  return true;
}

}  // namespace quob::wizards
