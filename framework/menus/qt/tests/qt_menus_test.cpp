// The menu and tool bar views offscreen: the Edit menu's Undo item after one step and with
// none, the tool bar's actions of the active document only, a popup's items together, the
// drag cursors and the document under the mouse, and the hooks living with the frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <map>
#include <memory>
#include <vector>

#include "framework/application.h"
#include "framework/menus/drag_tracking.h"
#include "framework/menus/qt/frame_menus.h"
#include "framework/menus/qt/qt_drag_hooks.h"
#include "framework/menus/qt/qt_menu_bar.h"
#include "framework/menus/qt/qt_tool_bar_view.h"
#include "framework/menus/status_text.h"
#include "framework/undo/undo_document.h"

namespace quob::framework::menus::qt {
namespace {

// One QApplication for the program, offscreen.
class QtEnvironment : public ::testing::Environment {
 public:
  // The platform variable has to be set before the QApplication is constructed, because Qt picks
  // its platform plugin in that constructor; setting it later would have no effect.
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps references to the argument count and array it is given, so they are members
  // that live as long as the application rather than locals of SetUp.
  int argc_ = 1;
  char name_[16] = "menus_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
// GoogleTest takes ownership of the environment and runs its SetUp before the first test, so the
// widgets that fixtures hold as members find an application when they are constructed.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Accepts undo records without looking at them. It offers a tool bar only when it was given a
// table, which must close with a negative command; the pointer handed out leads into the vector,
// so the table must not grow while it is shown.
struct TypingDocument : undo::EUndoDocument {
  explicit TypingDocument(std::vector<ToolButton> t = {}) : table(std::move(t)) {}
  bool UndoRecord(std::uint32_t, const void*, std::uint32_t) override { return true; }
  bool ToolBarSpec(ToolButton*& buttons, std::string&) override {
    if (table.empty()) return false;
    buttons = table.data();
    return true;
  }
  std::vector<ToolButton> table;
};

ToolButton Button(std::uint16_t image, int command) {
  ToolButton b;
  b.image = image;
  b.command = command;
  return b;
}

class QtMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    QMenu* edit = bar_.addMenu("&Edit");
    // Commands 10021 and 10022 start with the same text, and only that of 10021 is checked here.
    for (int command : {10021, 10022, 10023})
      actions_[command] = edit->addAction(command == 10023 ? "Cu&t\tCtrl+X" : "&Undo\tCtrl+Z");
    QMenu* window = bar_.addMenu("&Window");
    actions_[10078] = window->addAction("&Keep Open on Close All");
    SetMenuBar(&menus_);
    SetToolBar(&tool_bar_);
  }
  void TearDown() override {
    // The loop runs over a copy of the list, since RemoveDocument changes the list itself.
    for (EDocument* d : std::vector<EDocument*>(app_.Documents())) app_.RemoveDocument(d);
    // The menu and tool bar are members of the fixture, so the global pointers to them must be
    // cleared before it is destroyed.
    SetMenuBar(nullptr);
    SetToolBar(nullptr);
  }
  EApplication& app_ = *EApplication::Current();
  QMenuBar bar_;
  std::map<int, QAction*> actions_;
  // The count check makes an unknown command answer null without operator[] adding an empty entry
  // to the map.
  QtMenuBar menus_{&bar_, [this](int command) { return actions_.count(command) ? actions_[command] : nullptr; }};
  QToolBar tools_;
  std::vector<int> pressed_;
  // Text 301 is 60 characters long to exercise the tool tip's limit; other ids give "Print".
  QtToolBarView view_{&tools_, "/nonexistent", [](int id) { return id == 301 ? std::string(60, 's') : "Print"; },
                      [this](int command) { pressed_.push_back(command); }};
  EToolBar tool_bar_{&view_};
};

TEST_F(QtMenus, EditMenuFollowsTheUndoSteps) {
  TypingDocument doc;
  app_.AddDocument(&doc);
  app_.ActivateDocument(&doc);
  app_.UpdateMenus();
  // With nothing to undo the item keeps the bare word and its space, has no shortcut and is
  // disabled.
  EXPECT_EQ(actions_[10021]->text(), "Undo ");
  EXPECT_FALSE(actions_[10021]->isEnabled());
  const char record[] = "t";
  doc.BeginStep("Typing");
  doc.AddRecord(1, record, 1);
  doc.EndStep();
  app_.UpdateMenus();
  EXPECT_EQ(actions_[10021]->text(), "Undo Typing\tCtrl+Z");
  EXPECT_TRUE(actions_[10021]->isEnabled());
  EXPECT_TRUE(actions_[10078]->isEnabled());
  EXPECT_FALSE(actions_[10078]->isChecked());
}

TEST_F(QtMenus, ToolBarShowsTheActiveDocumentsActions) {
  // The entry with command 0 becomes a separator and the one with -1 ends the table, so three
  // actions are expected from four entries.
  TypingDocument a({Button(301, 10006), Button(0, 0), Button(302, 10010), {0, 0, -1}});
  TypingDocument b;
  app_.AddDocument(&a);
  app_.AddDocument(&b);
  a.OnActivate();
  const QList<QAction*> shown = tools_.actions();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_TRUE(shown[1]->isSeparator());
  EXPECT_EQ(shown[0]->toolTip().size(), 50);  // cut to 50 characters
  EXPECT_EQ(shown[2]->toolTip(), "Print");
  // Triggering the action has to reach the view's callback with the command 10010, not with the
  // image id 302.
  shown[2]->trigger();
  EXPECT_EQ(pressed_, std::vector<int>{10010});
  EXPECT_TRUE(tool_bar_.SetButtonEnabled(10010, false));
  // SetButtonEnabled changes only the model and marks the button as unsent; mode 2 then sends the
  // buttons so marked, and the Qt action follows.
  tool_bar_.ApplyButtonStates(2);
  EXPECT_FALSE(view_.ActionOf(10010)->isEnabled());
  b.OnActivate();  // a document without a table: an empty tool bar
  EXPECT_TRUE(tools_.actions().isEmpty());
}

TEST_F(QtMenus, SubMenuItemsTogether) {
  menus_.EnableSubMenuItems(10023, false);  // the popup holding Cut
  for (int command : {10021, 10022, 10023}) EXPECT_FALSE(actions_[command]->isEnabled());
  EXPECT_TRUE(actions_[10078]->isEnabled());
  // Positions count from 0, so &Edit is 0 and &Window is 1, and the item that goes grey is 10078.
  menus_.EnableSubMenuItems(1, 99999, false);  // no popup holds it: the one at position 1
  EXPECT_FALSE(actions_[10078]->isEnabled());
}

}  // namespace
}  // namespace quob::framework::menus::qt

namespace quob::framework::menus::qt {
namespace {

// A window that takes drags of kind 7 anywhere.
struct Accepting : EDocument {
  bool AcceptsDragKind(int, int kind, const void*) override { return kind == 7; }
};

// The cases run in order and share the cursor left by the one before: forbidden, copy, back to
// forbidden, then none. The second end in a row shows that ending a drag with no cursor set
// changes nothing.
TEST(QtDrag, CursorsAndTheDocumentUnderTheMouse) {
  InstallDragHooks();
  Accepting document;
  const struct {
    EDocument* under;  // the document the tracking finds under the mouse
    bool ends;         // the drag ends instead
    bool overridden;
    Qt::CursorShape shape;
  } cases[] = {{nullptr, false, true, Qt::ForbiddenCursor},
               {&document, false, true, Qt::DragCopyCursor},
               {nullptr, false, true, Qt::ForbiddenCursor},
               {nullptr, true, false, Qt::ArrowCursor},
               {nullptr, true, false, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    // The hook refers to the loop's current case, so it is installed again in each round.
    SetDocumentUnderCursorHook([&](display::ZonePoint&) { return c.under; });
    if (c.ends)
      EndDragCursor();
    else
      DragOverDocuments(1, 7, nullptr);
    // overrideCursor() is null when no override is set; the ASSERT stops the test before the shape
    // would be read through a null pointer.
    ASSERT_EQ(QGuiApplication::overrideCursor() != nullptr, c.overridden);
    if (c.overridden) {
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), c.shape);
    }
  }
  QMdiArea area;
  area.resize(400, 300);
  auto* sub = new QMdiSubWindow;
  sub->setWidget(new QWidget);
  // The sub-window carries its document as a void pointer in this property, which is how the
  // lookup below gets from a widget to a document.
  sub->setProperty("quob_document", QVariant::fromValue(static_cast<void*>(&document)));
  area.addSubWindow(sub);
  sub->setGeometry(0, 0, 200, 150);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  display::ZonePoint client;
  // The point is given in the inner widget's coordinates and mapped to the screen. Getting (12, 7)
  // back shows that the position is relative to that widget, not to the sub-window with its title
  // bar.
  const QPoint inside = sub->widget()->mapToGlobal(QPoint(12, 7));
  EXPECT_EQ(DocumentAt(inside, client), &document);
  EXPECT_EQ(client, (display::ZonePoint{12, 7}));
  // The sub-window covers 200 by 150 of the 400 by 300 area, so (350, 250) lies outside it.
  EXPECT_EQ(DocumentAt(area.mapToGlobal(QPoint(350, 250)), client), nullptr);  // the empty area
  // The hooks are global and would outlast the test; the one for the document may refer to a case
  // of the finished loop.
  SetDragCursorHook({});
  SetDocumentUnderCursorHook({});
}

}  // namespace
}  // namespace quob::framework::menus::qt

namespace quob::framework::menus::qt {
namespace {

TEST(FrameMenusInstall, HooksLiveAsLongAsTheFrame) {
  // Declared outside the inner block because the status callback writes to it and it is read again
  // after the frame is gone.
  std::string status;
  {
    QMainWindow frame;
    auto* tools = new QToolBar;
    // The frame takes ownership of the tool bar here and deletes it at the end of the block.
    frame.addToolBar(tools);
    QAction* undo = frame.menuBar()->addMenu("&Edit")->addAction("&Undo\tCtrl+Z");
    InstallFrameMenus(&frame, {frame.menuBar(), tools, [&](int c) { return c == 10021 ? undo : nullptr; }, "", {}, {},
                               [&](const std::string& text) { status = text; }});
    ASSERT_NE(CurrentMenuBar(), nullptr);
    ASSERT_NE(CurrentToolBar(), nullptr);
    // Item texts separate the shortcut with \b, which the Qt menu bar turns into the tab that
    // QAction expects.
    CurrentMenuBar()->SetItemText(10021, "Undo Typing\bCtrl+Z");
    EXPECT_EQ(undo->text(), "Undo Typing\tCtrl+Z");
    ShowStatusText("Ready");
    EXPECT_EQ(status, "Ready");
  }
  EXPECT_EQ(CurrentMenuBar(), nullptr);
  EXPECT_EQ(CurrentToolBar(), nullptr);
  // With the frame destroyed the text must go nowhere, so the status keeps its last value.
  ShowStatusText("gone");
  EXPECT_EQ(status, "Ready");
}

}  // namespace
}  // namespace quob::framework::menus::qt
