// A selection list in a dialog headless: the keys of its selection read by the dialog,
// RefreshList, and the four mode words through the item's routing (Enter and Escape kept
// or left to the dialog's buttons).
#include <gtest/gtest.h>

#include <memory>

#include "framework/dialogs/dialog_control_router.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/memory_dialog_host.h"
#include "framework/display/headless_view_surface.h"
#include "framework/lists/dialog_select_list.h"

namespace quob::framework::lists {
namespace {

using dialogs::DialogItemTemplate;
using dialogs::DialogTemplate;

DialogTemplate ListTemplate() {
  DialogTemplate t;
  for (int i = 0; i < 3; ++i) {
    DialogItemTemplate item;
    item.kind = i < 2 ? dialogs::kPushButton : dialogs::kListItem;
    item.id = i < 2 ? i + 1 : 1003;
    item.window_class = dialogs::KindWindowClass(item.kind);
    t.items.push_back(item);
  }
  return t;
}

struct ListDialog : dialogs::EDialog {
  explicit ListDialog(int mode) : EDialog(ListTemplate(), 3), items(6), list(mode, items) {
    for (int i = 0; i < 6; ++i) items.SetItem(i, 100 + i);
  }
  void OnInit() override { AttachSelectList(3, &list); }
  bool ItemChanged(int item, int, int) override {
    notified.push_back(item);
    return !(item == 3 && list.Accepted());  // an accepting line ends the dialog
  }
  selection::EList items;
  DialogSelectList list;
  std::vector<int> notified;
};

struct Open {
  explicit Open(int mode) : dialog(mode), router(dialog, 1003, {}, {}) {
    dialog.Initialize(&host);
    router.Attach(dialog.AttachedControl(3));
    dialog.list.surface = &window;
    dialog.list.Layout({1, 1, 99, 199});
  }
  ListDialog dialog;
  dialogs::MemoryDialogHost host{ListTemplate()};
  display::HeadlessViewSurface window{{0, 0, 100, 200}};
  dialogs::DialogControlRouter router;
};

TEST(DialogSelectList, TheDialogReadsTheSelectedKeys) {
  Open o(33);
  EXPECT_EQ(o.host.At(3).control, &o.dialog.list);
  EXPECT_EQ(o.dialog.FirstSelected(3), 0u);
  EXPECT_EQ(o.dialog.FirstSelected(3, 77), 77u);  // the default when none is selected
  EXPECT_EQ(o.dialog.SelectedCount(3), 0);
  o.dialog.items.SelectRange(1, 1, 1);
  o.dialog.items.SelectRange(4, 4, 1);
  EXPECT_EQ(o.dialog.SelectedCount(3), 2);
  EXPECT_EQ(o.dialog.FirstSelected(3, 77), 101u);
  EXPECT_EQ(o.dialog.NextSelected(3), 104u);
  EXPECT_EQ(o.dialog.NextSelected(3), 0u);
  EXPECT_EQ(o.dialog.FirstSelected(2, 5), 5u);  // an item without a list

  o.dialog.list.vertical.ScrollTo(3);
  o.dialog.RefreshList(3);
  EXPECT_EQ(o.dialog.list.vertical.current, 0);
  EXPECT_EQ(o.host.At(3).refreshes, 1);
}

TEST(DialogSelectList, ModeWordsDecideWhoGetsEnterAndEscape) {
  const struct {
    int mode, key;
    int result;  // -1 open, 1 accepted, 0 cancelled
    bool notified;
  } cases[] = {
      {0, display::kKeyReturn, 1, false},   // OK pressed by the dialog
      {2, display::kKeyReturn, 1, true},    // the list accepts; the dialog ends through it
      {33, display::kKeyReturn, 1, false},
      {35, display::kKeyReturn, 1, true},
      {0, display::kKeyEscape, 0, false},   // Cancel
      {1, display::kKeyEscape, -1, true},   // the list clears its selection
      {33, display::kKeyEscape, 0, false},  // left to the dialog whatever the selection
      {35, display::kKeyEscape, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " key " << c.key);
    Open o(c.mode);
    o.dialog.items.SelectRange(2, 2, 1);
    o.router.Key(dialogs::kKeyDownMessage, c.key, 0);
    EXPECT_EQ(o.host.closed ? o.dialog.Result() : -1, c.result);
    EXPECT_EQ(!o.dialog.notified.empty(), c.notified);
  }
}

TEST(DialogSelectList, AButtonHeldBelowTheListMovesTheFocusOnEachRepeat) {
  ListDialog dialog(0);
  dialogs::MemoryDialogHost host{ListTemplate()};
  long now = 0, next = -1;  // the repeat on a clock the test moves; -1: stopped
  dialogs::DialogControlRouter router(dialog, 1003, {}, [&](bool on) { next = on ? now + dialogs::kItemRepeatMs : -1; });
  dialog.Initialize(&host);
  router.Attach(&dialog.list);
  dialog.list.line_height = 16;
  dialog.list.Layout({1, 1, 49, 199});  // three lines show
  router.ButtonDown({10, 5}, 1);
  router.Move({10, 80}, 1);  // below the view: one line toward it
  EXPECT_EQ(dialog.list.CurrentLine(), 1);
  for (now = 0; now <= 250; now += 10)
    if (next >= 0 && now >= next) {
      router.RepeatTick();
      next += dialogs::kItemRepeatMs;
    }
  EXPECT_EQ(dialog.list.CurrentLine(), 3);  // ticks at 100 and 200 ms
  EXPECT_EQ(dialog.list.vertical.current, 1);
  router.ButtonUp({10, 80}, 0);
  EXPECT_EQ(next, -1);
  EXPECT_EQ(dialog.notified, (std::vector<int>{3}));  // the release
  EXPECT_TRUE(dialog.items.IsSelected(3));  // the selection followed the focus
}

TEST(DialogSelectList, AListOwnsItemsGivenToIt) {
  auto items = std::make_unique<selection::EList>(3);
  DialogSelectList list(0, std::move(items));
  EXPECT_EQ(list.LineCount(), 3);
  EXPECT_EQ(list.ItemList()->Count(), 3);
}

}  // namespace
}  // namespace quob::framework::lists
