// A drag from one window's list to another's, with the document under the mouse scripted:
// the deferred click, the 1-pixel threshold, the target's feedback and cursors, a document
// that takes the kind but not at that point, the drop handing every item over, and the
// double-click check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/document.h"
#include "framework/menus/drag_tracking.h"
#include "framework/selection/drag_drop.h"

namespace quob::framework::selection {
namespace {

using display::ZonePoint;
using menus::DragCursor;

std::string P(const ZonePoint* p) { return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "-"; }

// A window that takes drags of kind 7 left of x = 100.
struct TargetDocument : EDocument {
  explicit TargetDocument(std::vector<std::string>* l) : log(l) {}
  bool AcceptsDragKind(int, int kind, const void*) override { return kind == 7; }
  bool CanDropAt(int, const void*, ZonePoint p) override { return p.x < 100; }
  void SelectBetween(const ZonePoint* now, const ZonePoint* old) override {
    log->push_back("feedback " + P(now) + " " + P(old));
  }
  void AutoScroll(ZonePoint p) override { log->push_back("scroll " + P(&p)); }
  bool TakeDropItem(long item, int, ZonePoint p) override {
    log->push_back("item " + std::to_string(item) + " at " + P(&p));
    return true;
  }
  bool PerformDrop(const void* data, int) override {
    log->push_back(std::string("drop ") + static_cast<const char*>(data));
    return true;
  }
  std::vector<std::string>* log;
};

// A list view dragging its selected items 4 and 9.
struct SourceList : EDragDrop {
  explicit SourceList(std::vector<std::string>* l) : log(l) { drag_kind = 7; }
  void SelectAt(ZonePoint p, int) override { log->push_back("select " + P(&p)); }
  void DeferredSelect(ZonePoint p, int) override { log->push_back("deferred " + P(&p)); }
  void BeginDrag(ZonePoint p) override { log->push_back("begin " + P(&p)); }
  bool GetDragData(const void*& data) override {
    data = "series";
    return true;
  }
  bool NextDragItem(long& item) override {
    if (next >= items.size()) return false;
    item = items[next++];
    return true;
  }
  void EndDrag() override { log->push_back("end"); }
  std::vector<std::string>* log;
  std::vector<long> items{4, 9};
  std::size_t next = 0;
};

class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    menus::SetDragCursorHook([this](DragCursor c) { cursors_.push_back(c); });
    menus::SetDocumentUnderCursorHook([this](ZonePoint& p) {
      p = mouse_;
      return under_;
    });
  }
  void TearDown() override {
    menus::SetDragCursorHook({});
    menus::SetDocumentUnderCursorHook({});
  }
  std::vector<std::string> log_;
  std::vector<DragCursor> cursors_;
  TargetDocument target_{&log_}, other_{&log_};
  SourceList list_{&log_};
  EDocument* under_ = nullptr;
  ZonePoint mouse_;
};

TEST_F(DragDrop, ItemsGoToTheTargetUnderTheMouse) {
  list_.SetOptions(kSelectOnDown | kDragAllowed);
  list_.TrackMouse(display::kMouseDown, {5, 5});
  EXPECT_TRUE(list_.OnButtonDown({5, 5}, 0, true));  // a selected cell: decided at release
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(list_.TrackMouse(display::kMouseMove, {5, 5}));  // still at the point
  EXPECT_FALSE(list_.Dragging());
  under_ = nullptr;
  EXPECT_TRUE(list_.TrackMouse(display::kMouseMove, {6, 5}));  // no target, yet handled
  under_ = &target_;
  mouse_ = {40, 10};
  EXPECT_TRUE(list_.TrackMouse(display::kMouseMove, {7, 5}));
  mouse_ = {50, 12};
  list_.TrackMouse(display::kMouseMove, {8, 5});
  mouse_ = {150, 12};  // takes the kind, but not at this point
  list_.TrackMouse(display::kMouseMove, {9, 5});
  mouse_ = {60, 20};
  list_.TrackMouse(display::kMouseMove, {9, 6});
  EXPECT_TRUE(list_.OnButtonUp({9, 6}, 0));
  EXPECT_EQ(menus::DropTarget(), nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 5,5", "feedback 40,10 -", "feedback 50,12 40,10",
                                            "feedback - 50,12", "scroll 150,12", "feedback 60,20 -",
                                            "item 4 at 60,20", "item 9 at 60,20", "feedback - 60,20",
                                            "drop series", "end"}));
  EXPECT_EQ(cursors_, (std::vector<DragCursor>{DragCursor::kNoDrops, DragCursor::kDropFiles, DragCursor::kDropFiles,
                                               DragCursor::kNoDrops, DragCursor::kDropFiles, DragCursor::kArrow}));
  EXPECT_FALSE(EApplication::Current()->running.load());  // busy only during the drop
}

TEST_F(DragDrop, MovingToAnotherWindowTakesTheFeedbackAlong) {
  list_.SetOptions(kDragAllowed | kNoTargetUnhandled);
  list_.TrackMouse(display::kMouseDown, {0, 0});
  under_ = &target_;
  mouse_ = {10, 10};
  list_.TrackMouse(display::kMouseMove, {1, 0});
  under_ = &other_;
  mouse_ = {20, 20};
  list_.TrackMouse(display::kMouseMove, {2, 0});
  EXPECT_EQ(menus::DropTarget(), &other_);
  under_ = nullptr;
  EXPECT_FALSE(list_.TrackMouse(display::kMouseMove, {3, 0}));  // no target: not handled
  EXPECT_EQ(menus::DropTarget(), nullptr);
  list_.Drop({3, 0});  // nowhere to drop: nothing handed over
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 0,0", "feedback 10,10 -", "feedback - 10,10", "feedback 20,20 -",
                                            "feedback - 20,20"}));
  EXPECT_EQ(cursors_.back(), DragCursor::kArrow);
}

TEST_F(DragDrop, ClicksWithoutADrag) {
  const struct {
    int options;
    bool selected;
    std::vector<std::string> log;
  } cases[] = {
      {kSelectOnDown | kDragAllowed, true, {"deferred 3,3"}},  // decided at release
      {kSelectOnDown | kDragAllowed, false, {"select 3,3"}},
      {kSelectOnDown, true, {"select 3,3"}},  // no dragging: clicks select at once
      {kDragAllowed, false, {}},
  };
  for (const auto& c : cases) {
    log_.clear();
    list_.SetOptions(c.options);
    list_.TrackMouse(display::kMouseDown, {3, 3});  // a press starts here, then the cell decides
    list_.OnButtonDown({3, 3}, 0, c.selected);
    list_.OnButtonUp({3, 3}, 0);
    EXPECT_EQ(log_, c.log) << c.options << c.selected;
  }
  EXPECT_TRUE(cursors_.size() == 0);
  EXPECT_TRUE(list_.DoubleClickCheck(display::kMouseDouble, 4, 4));
  EXPECT_TRUE(list_.DoubleClickCheck(display::kMouseDouble, 4, 5));  // the state stays 2
  EXPECT_FALSE(list_.TrackMouse(display::kMouseUp, {0, 0}));         // any other event resets it
  EXPECT_FALSE(list_.DoubleClickCheck(display::kMouseDouble, 4, 5));
  EXPECT_TRUE(list_.DoubleClickCheck(display::kMouseMove, 2, 2));
  EXPECT_FALSE(list_.DoubleClickCheck(display::kMouseUp, 2, 2));
}

TEST_F(DragDrop, AClosedTargetIsForgotten) {
  list_.SetOptions(kDragAllowed);
  list_.TrackMouse(display::kMouseDown, {0, 0});
  {
    TargetDocument brief(&log_);
    under_ = &brief;
    mouse_ = {10, 10};
    list_.TrackMouse(display::kMouseMove, {1, 0});
    EXPECT_EQ(menus::DropTarget(), &brief);
    under_ = nullptr;
  }
  EXPECT_EQ(menus::DropTarget(), nullptr);
  list_.Drop({1, 0});
}

}  // namespace
}  // namespace quob::framework::selection
