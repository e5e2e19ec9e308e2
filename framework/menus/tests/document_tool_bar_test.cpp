// The tool bar follows the active document: its buttons only, nothing rebuilt for the same
// description, button states sent when asked; the Edit menu's Undo and Redo items follow
// the active document's steps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/document.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_text.h"
#include "framework/menus/tool_bar.h"
#include "framework/undo/undo_document.h"

namespace quob::framework::menus {
namespace {

// The tool bar's view as a record of what it was told.
struct RecordedBar : ToolBarView {
  void Clear() override {
    ++clears;
    buttons.clear();
  }
  void AddSeparator() override { buttons.push_back(0); }
  void AddButton(int command, int, int, bool) override { buttons.push_back(command); }
  void SetButtonState(int command, int image, bool enabled) override { states.push_back({command, image, enabled}); }
  struct State {
    int command, image;
    bool enabled;
  };
  int clears = 0;
  std::vector<int> buttons;
  std::vector<State> states;
};

struct ButtonDocument : EDocument {
  explicit ButtonDocument(std::vector<ToolButton> t) : table(std::move(t)) {}
  bool ToolBarSpec(ToolButton*& buttons, std::string& name) override {
    buttons = table.data();
    name = "test";
    return true;
  }
  std::vector<ToolButton> table;
};

ToolButton Button(std::uint16_t image, int command, std::uint16_t alternate = 0) {
  ToolButton b;
  b.image = image;
  b.alternate = alternate;
  b.command = command;
  return b;
}
const ToolButton kEnd = Button(0, -1);

class DocumentToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    SetToolBar(&bar_);
    SetMenuBar(nullptr);
  }
  void TearDown() override {
    for (EDocument* d : std::vector<EDocument*>(app_.Documents())) app_.RemoveDocument(d);
    SetToolBar(nullptr);
  }
  EApplication& app_ = *EApplication::Current();
  RecordedBar view_;
  EToolBar bar_{&view_};
};

TEST_F(DocumentToolBar, ShowsTheActiveDocumentsButtonsOnly) {
  ButtonDocument a({Button(301, 10006), Button(0, 0), Button(302, 10010), kEnd});
  ButtonDocument b({Button(401, 10021), kEnd});
  app_.AddDocument(&a);
  app_.AddDocument(&b);
  a.OnActivate();
  EXPECT_EQ(view_.buttons, (std::vector<int>{10006, 0, 10010}));
  EXPECT_EQ(bar_.Count(), 3);
  b.OnActivate();  // the whole set is swapped
  EXPECT_EQ(app_.Active(), &b);
  EXPECT_EQ(view_.buttons, (std::vector<int>{10021}));
  const int clears = view_.clears;
  bar_.SetDocumentButtons(b.ToolBarRecord());  // the same description: nothing rebuilt
  EXPECT_EQ(view_.clears, clears);
  // The activation's refresh sent the new set's states once; nothing is left to do then.
  ASSERT_FALSE(view_.states.empty());
  EXPECT_EQ(view_.states.back().command, 10021);
  EXPECT_EQ(b.toolbar_state, 0);
  view_.states.clear();
  b.Notify(1027, 0);
  EXPECT_TRUE(view_.states.empty());
  b.toolbar_state = 2;  // only the buttons not yet set
  b.Notify(1027, 0);
  EXPECT_TRUE(view_.states.empty());
  b.toolbar_state = 1;  // every button
  b.Notify(1027, 0);
  EXPECT_EQ(view_.states.size(), 1u);
  a.Notify(1027, 0);  // not the active document: its buttons are not shown
  EXPECT_EQ(view_.buttons, (std::vector<int>{10021}));
  app_.RemoveDocument(&b);
  a.OnActivate();
  EXPECT_EQ(view_.buttons, (std::vector<int>{10006, 0, 10010}));
}

TEST_F(DocumentToolBar, ButtonStatesChangeOnlyWhenAsked) {
  ButtonDocument a({Button(301, 10006), Button(0, 0), Button(302, 10010, 303), kEnd});
  app_.AddDocument(&a);
  a.OnActivate();
  bar_.ApplyButtonStates(1);
  view_.states.clear();
  const struct {
    bool alternate;  // SetButtonAlternate, else SetButtonEnabled
    int command;
    bool on, answer;
  } cases[] = {
      {false, 9999, false, false},   // not in the table
      {false, 0, false, false},      // a separator's command never matches
      {false, 10006, true, false},   // already enabled
      {false, 10006, false, true},
      {true, 10010, true, true},
      {true, 10010, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.alternate ? bar_.SetButtonAlternate(c.command, c.on) : bar_.SetButtonEnabled(c.command, c.on), c.answer)
        << c.command;
  EXPECT_TRUE(view_.states.empty());  // nothing sent before ApplyButtonStates
  bar_.ApplyButtonStates(2);
  ASSERT_EQ(view_.states.size(), 2u);
  EXPECT_EQ(view_.states[0].command, 10006);
  EXPECT_FALSE(view_.states[0].enabled);
  EXPECT_EQ(view_.states[1].image, 303);  // the alternate image
  view_.states.clear();
  bar_.ApplyButtonStates(2);  // mode 2 sends only what changed
  EXPECT_TRUE(view_.states.empty());
  bar_.ApplyButtonStates(1);
  EXPECT_EQ(view_.states.size(), 2u);
}

TEST_F(DocumentToolBar, DocumentWithoutTableShowsNoButtons) {
  EDocument plain;
  ButtonDocument a({Button(301, 10006), kEnd});
  app_.AddDocument(&a);
  app_.AddDocument(&plain);
  a.OnActivate();
  plain.OnActivate();
  EXPECT_TRUE(view_.buttons.empty());
  EXPECT_FALSE(bar_.SetButtonEnabled(10006, false));
}

TEST_F(DocumentToolBar, StatusTextOfTheActiveDocument) {
  std::vector<std::string> shown;
  SetStatusTextHook([&](const std::string& text) { shown.push_back(text); });
  EDocument a, b;
  app_.AddDocument(&a);
  app_.AddDocument(&b);
  a.SetStatusText("Line 1");  // not active: kept, not shown
  b.SetStatusText("Line 9");
  EXPECT_TRUE(shown.empty());
  a.OnActivate();
  b.OnActivate();  // a's text goes, b's comes
  const std::vector<EDocument*> order = app_.Documents();
  b.OnActivate();  // already current: the lists stay, the text is shown again
  EXPECT_EQ(app_.Documents(), order);
  EXPECT_EQ(app_.Active(), &b);
  b.SetStatusText("Line 10");
  EXPECT_EQ(shown, (std::vector<std::string>{"Line 1", "", "Line 9", "Line 9", "Line 10"}));
  SetStatusTextHook({});
}

// The menu bar as a record of item texts and states.
struct RecordedMenus : MenuBar {
  void SetItemText(int command, const std::string& text) override { texts[command] = text; }
  void EnableItem(int command, bool enable) override { enabled[command] = enable; }
  void CheckItem(int command, bool check) override { checked[command] = check; }
  void EnableSubMenuItems(int, int, bool) override {}
  std::map<int, std::string> texts;
  std::map<int, bool> enabled, checked;
};

struct TypingDocument : undo::EUndoDocument {
  bool UndoRecord(std::uint32_t, const void*, std::uint32_t) override { return true; }
  bool RedoRecord(std::uint32_t, const void*, std::uint32_t) override { return true; }
};

TEST_F(DocumentToolBar, UndoItemsFollowTheSteps) {
  RecordedMenus menus;
  SetMenuBar(&menus);
  TypingDocument doc;
  app_.AddDocument(&doc);
  app_.ActivateDocument(&doc);
  app_.UpdateMenus();
  EXPECT_EQ(menus.texts[10021], "Undo ");
  EXPECT_FALSE(menus.enabled[10021]);
  EXPECT_EQ(menus.texts[10022], "Redo ");
  const char record[] = "x";
  doc.BeginStep("Typing");
  doc.AddRecord(1, record, 1);
  doc.EndStep();
  app_.UpdateMenus();
  EXPECT_EQ(menus.texts[10021], "Undo Typing\bCtrl+Z");
  EXPECT_TRUE(menus.enabled[10021]);
  doc.Undo();
  doc.ToggleKeepOpen();
  app_.UpdateMenus();
  EXPECT_EQ(menus.texts[10022], "Redo Typing\bShift+Ctrl+Z");
  EXPECT_EQ(menus.texts[10021], "Undo ");
  EXPECT_TRUE(menus.checked[10078]);
  EXPECT_FALSE(doc.menus_dirty);
  SetMenuBar(nullptr);
}

}  // namespace
}  // namespace quob::framework::menus
