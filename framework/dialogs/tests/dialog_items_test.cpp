// The dialog's own item controls headless: folder tabs (pages shown and hidden, clicks,
// hidden pages), the widened check box, the group frame's caption, and the key and mouse
// routing of list and table items (Tab, Enter and Esc, the held button's 100 ms repeat on
// a virtual clock).
#include <gtest/gtest.h>

#include <vector>

#include "framework/dialogs/button_fit.h"
#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/dialog_control_router.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/group_frame.h"
#include "framework/dialogs/memory_dialog_host.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::dialogs {
namespace {

using testing::DialogFixture;

// OK, Cancel, the tab item (3), page "One" items 4-5, page "Two" item 6, hidden page item 7,
// and a check box (8) "Checkbox9" of nine characters.
DialogTemplate TabbedTemplate() {
  DialogTemplate t;
  t.title = "Tabs";
  const int kinds[] = {kPushButton, kPushButton, kStaticText, kEditBox, kEditBox, kEditBox, kEditBox, kCheckBox};
  for (int i = 0; i < 8; ++i) {
    DialogItemTemplate item;
    item.kind = kinds[i];
    item.id = i < 2 ? i + 1 : i + 1 + 1000;
    item.window_class = i == 2 ? "FolderTabs" : KindWindowClass(kinds[i]);
    item.text = i == 7 ? "Checkbox9" : "";
    t.items.push_back(item);
  }
  return t;
}

struct TabbedDialog : EDialog {
  TabbedDialog() : EDialog(TabbedTemplate(), 8) {
    tabs.AddPage("One", 4, 5);
    tabs.AddPage("Two", 6, 6);
    tabs.AddPage("Three", 7, 7, true);
  }
  void OnInit() override {
    AttachFolderTabs(3, &tabs);
    SelectFolderTab(3, 0);
  }
  bool ItemChanged(int item, int message, int code) override {
    changes.push_back({item, message, code});
    return true;
  }
  struct Change {
    int item, message, code;
    bool operator==(const Change&) const = default;
  };
  FolderTabSet tabs;
  std::vector<Change> changes;
};

class DialogItems : public ::testing::Test {
 protected:
  DialogFixture fixture_;
};

TEST_F(DialogItems, FolderTabsShowOnePageAndTellTheDialog) {
  TabbedDialog dialog;
  MemoryDialogHost host(TabbedTemplate());
  dialog.Initialize(&host);
  // Page one shows, page two's item is hidden and inside the tab item; the hidden page's
  // item never moved.
  EXPECT_EQ(dialog.CurrentFolderTab(3), 0);
  EXPECT_TRUE(dialog.IsItemShown(4) && dialog.IsItemShown(5));
  EXPECT_FALSE(dialog.IsItemShown(6));
  EXPECT_EQ(host.At(6).tab_parent, 3);
  EXPECT_EQ(host.At(7).tab_parent, 0);
  EXPECT_EQ(dialog.changes, (std::vector<TabbedDialog::Change>{{3, 0, 0}}));

  // Tabs from x = 7: "One" is 21 pixels wide + 14, "Two" follows; h + 18 = 34 high.
  dialog.tabs.LayoutTabs(0, 2, 16, [](std::string_view s) { return static_cast<int>(s.size()) * 7; });
  EXPECT_EQ(dialog.tabs.pages[0].tab, (display::ZoneRect{2, 7, 34, 42}));
  EXPECT_EQ(dialog.tabs.pages[1].tab, (display::ZoneRect{2, 42, 34, 77}));
  EXPECT_TRUE(dialog.tabs.pages[2].tab.Empty());  // a hidden page has no tab
  EXPECT_EQ(dialog.tabs.TabAt({80, 10}), -1);      // where its tab would be

  EXPECT_TRUE(dialog.tabs.Click({10, 10}));  // the current tab: nothing happens
  EXPECT_EQ(dialog.changes.size(), 1u);
  EXPECT_TRUE(dialog.tabs.Click({50, 10}));  // another tab
  EXPECT_EQ(dialog.CurrentFolderTab(3), 1);
  EXPECT_FALSE(dialog.IsItemShown(4) || dialog.IsItemShown(5));
  EXPECT_TRUE(dialog.IsItemShown(6));
  EXPECT_FALSE(host.At(4).shown);
  EXPECT_TRUE(host.At(6).shown);
  EXPECT_EQ(dialog.changes.back(), (TabbedDialog::Change{3, 0, 0}));
  EXPECT_FALSE(dialog.tabs.Click({200, 10}));  // outside every tab

  // The hidden page leaves no page shown and tells nobody.
  dialog.SelectFolderTab(3, 2);
  EXPECT_EQ(dialog.CurrentFolderTab(3), -1);
  EXPECT_FALSE(dialog.IsItemShown(6));
  EXPECT_EQ(dialog.changes.size(), 2u);
  EXPECT_EQ(dialog.CurrentFolderTab(4), -1);  // an item without tabs
}

TEST_F(DialogItems, PlainCheckBoxesWidenToTheirCaption) {
  // 16 dialog units (16 × 7 / 4 = 28) + "Checkbox" (8 × 7) + 4.
  EXPECT_EQ(FitButtonWidth("Checkbox9"), 28 + 56 + 4);
  EXPECT_EQ(FitButtonWidth(""), 32);
  TabbedDialog dialog;
  MemoryDialogHost host(TabbedTemplate());
  dialog.Initialize(&host);
  EXPECT_EQ(host.At(8).pixel_width, 88);  // at the dialog's start
  EXPECT_EQ(host.At(4).pixel_width, -1);  // an edit box stays
  dialog.SetItemText(8, "Longer caption");
  EXPECT_EQ(host.At(8).pixel_width, 28 + 13 * 7 + 4);
  dialog.MakeGroupFrame(5);
  EXPECT_TRUE(host.At(5).group_frame);
}

TEST(GroupFrame, CaptionSitsOverTheTopEdgeOneMFromTheLeft) {
  const GroupFrameGeometry g = GroupFrameLayout({10, 20, 110, 220}, 11, 16);
  EXPECT_EQ(g.edge, (display::ZoneRect{18, 20, 110, 220}));  // half an "M" down
  EXPECT_EQ(g.text_x, 31);
  EXPECT_EQ(g.text_y, 10);  // the caption's middle on the edge's top line
}

// A list or table object that records what reaches it.
struct FakeControl : display::EEventZone, DialogItemControl {
  display::EEventZone& Zone() override { return *this; }
  void Layout(const display::ZoneRect& inner) override { layouts.push_back(inner); }
  bool OnKey(int message, int key, bool) override {
    keys.push_back({message, key});
    return uses_keys;
  }
  bool OnMouse(int phase, int keys_down, display::ZonePoint point) override {
    mice.push_back({phase, keys_down, point});
    return true;
  }
  bool NotifiesMouse(int phase, bool used) const override {
    return list ? used && (phase == display::kMouseDouble || phase == display::kMouseUp) : used;
  }
  struct Key {
    int message, key;
    bool operator==(const Key&) const = default;
  };
  struct Mouse {
    int phase, keys;
    display::ZonePoint point;
    bool operator==(const Mouse&) const = default;
  };
  bool uses_keys = false;
  bool list = true;
  std::vector<Key> keys;
  std::vector<Mouse> mice;
  std::vector<display::ZoneRect> layouts;
};

// The repeat timer on a clock that the test moves.
struct VirtualClock {
  void Run(bool on) {
    running = on;
    next = now + kItemRepeatMs;
  }
  void Advance(long ms, DialogControlRouter& router) {
    const long end = now + ms;
    while (running && next <= end) {
      now = next;
      next += kItemRepeatMs;
      router.RepeatTick();
    }
    now = end;
  }
  bool running = false;
  long now = 0, next = 0;
};

struct Routed {
  Routed() : router(dialog, 1004, [this](int step) { steps.push_back(step); }, [this](bool on) { clock.Run(on); }) {
    dialog.Initialize(&host);
    router.Attach(&control);
  }
  TabbedDialog dialog;
  MemoryDialogHost host{TabbedTemplate()};
  FakeControl control;
  VirtualClock clock;
  std::vector<int> steps;
  DialogControlRouter router;
};

TEST_F(DialogItems, KeysOfListAndTableItems) {
  const struct {
    const char* what;
    bool table, uses;
    int message, key, modifiers;
    std::vector<int> steps;
    bool reaches_control;
    int result;       // -1 still open, 1 OK, 0 Cancel
    bool notified;    // ItemChanged of the item
  } cases[] = {
      {"Tab moves on", false, true, kCharMessage, kTabCharacter, 0, {1}, false, -1, false},
      {"Shift+Tab moves back", false, true, kCharMessage, kTabCharacter, selection::kShiftFlag, {-1}, false, -1, false},
      {"a used key notifies", false, true, kKeyDownMessage, display::kKeyDown, 0, {}, true, -1, true},
      {"Enter unused in a table presses OK", true, false, kKeyDownMessage, display::kKeyReturn, 0, {}, true, 1, false},
      {"Esc unused presses Cancel", true, false, kKeyDownMessage, display::kKeyEscape, 0, {}, true, 0, false},
      {"another unused key does nothing", false, false, kKeyDownMessage, display::kKeyLeft, 0, {}, true, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Routed r;
    r.control.list = !c.table;
    r.control.uses_keys = c.uses;
    const std::size_t changes = r.dialog.changes.size();
    r.router.Key(c.message, c.key, c.modifiers);
    EXPECT_EQ(r.steps, c.steps);
    EXPECT_EQ(!r.control.keys.empty(), c.reaches_control);
    EXPECT_EQ(r.host.closed ? r.dialog.Result() : -1, c.result);
    EXPECT_EQ(r.dialog.changes.size() > changes, c.notified);
    if (c.notified) {
      EXPECT_EQ(r.dialog.changes.back(), (TabbedDialog::Change{4, kItemCommand, 0}));
    }
  }
}

TEST_F(DialogItems, AHeldButtonRepeatsAtTheLastPointEvery100Ms) {
  Routed r;
  r.router.ButtonDown({10, 10}, 1);
  r.router.Move({10, 300}, 1);  // outside the list
  r.clock.Advance(350, r.router);
  ASSERT_EQ(r.control.mice.size(), 5u);
  EXPECT_EQ(r.control.mice[0], (FakeControl::Mouse{display::kMouseDown, 1, {10, 10}}));
  for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(r.control.mice[i], (FakeControl::Mouse{display::kMouseMove, 1, {10, 300}}));
  // A list tells the dialog of the release only; the repeat then stops.
  const std::size_t changes = r.dialog.changes.size();
  r.router.ButtonUp({10, 300}, 0);
  EXPECT_EQ(r.dialog.changes.size(), changes + 1);
  r.clock.Advance(500, r.router);
  EXPECT_EQ(r.control.mice.size(), 6u);
  r.router.Move({20, 20}, 0);  // not captured: not reported
  r.router.ButtonUp({20, 20}, 0);
  EXPECT_EQ(r.control.mice.size(), 6u);
  // Before an object is attached nothing reaches one.
  r.router.Attach(nullptr);
  r.router.ButtonDown({1, 1}, 1);
  r.router.Key(kKeyDownMessage, display::kKeyReturn, 0);
  EXPECT_EQ(r.control.mice.size(), 6u);
  EXPECT_FALSE(r.host.closed);
}

TEST_F(DialogItems, ResizingLaysTheObjectOutOnePixelInside) {
  Routed r;
  r.router.Resized({0, 0, 100, 200});
  ASSERT_EQ(r.control.layouts.size(), 1u);
  EXPECT_EQ(r.control.layouts[0], (display::ZoneRect{1, 1, 99, 199}));
}

}  // namespace
}  // namespace quob::framework::dialogs
