// The line document: Enter and a double-click on a line open its item once, other keys
// are kept by the document, ResetLines clamps the focus into fewer lines, and activation
// shows and hides the focus box.
#include <gtest/gtest.h>

#include <vector>

#include "framework/display/headless_view_surface.h"
#include "framework/lists/line_document.h"

namespace quob::framework::lists {
namespace {

struct LineDoc : ELineDocument {
  LineDoc() : ELineDocument(kAcceptOnEnter) {}
  std::int64_t LineCount() const override { return lines; }
  bool OpenItem(long line) override {
    opened.push_back(line);
    return true;
  }
  std::int64_t lines = 20;
  std::vector<long> opened;
};

struct Placed {
  Placed() {
    doc.surface = &window;
    doc.Layout({0, 0, 160, 200});
    doc.line_height = 16;  // no surface measures headless: the list's lines are 16 high
    doc.Layout({0, 0, 160, 200});
    doc.Show();
    doc.MarkSized();
  }
  LineDoc doc;
  display::HeadlessViewSurface window{{0, 0, 160, 200}};
};

TEST(LineDocument, EnterAndADoubleClickOpenTheFocusLine) {
  Placed p;
  EXPECT_TRUE(p.doc.OnKey(0x100, display::kKeyDown, true));
  EXPECT_TRUE(p.doc.OnKey(0x100, display::kKeyLeft, true));  // kept, though it moves nothing
  EXPECT_TRUE(p.doc.opened.empty());
  EXPECT_TRUE(p.doc.OnKey(0x100, display::kKeyReturn, true));
  EXPECT_EQ(p.doc.opened, (std::vector<long>{1}));
  p.doc.OnMouse(display::kMouseDown, 1, {5, 16 * 4 + 2});
  p.doc.OnMouse(display::kMouseUp, 0, {5, 16 * 4 + 2});
  EXPECT_EQ(p.doc.opened.size(), 1u);  // a single click opens nothing
  p.doc.OnMouse(display::kMouseDown, 1, {5, 16 * 4 + 2});
  p.doc.OnMouse(display::kMouseUp, 0, {5, 16 * 4 + 2});
  EXPECT_TRUE(p.doc.OnMouse(display::kMouseDouble, 1, {5, 16 * 4 + 2}));
  EXPECT_EQ(p.doc.opened, (std::vector<long>{1, 4}));
  p.doc.OnMouse(display::kMouseUp, 0, {5, 16 * 4 + 2});
  p.doc.OnMouse(display::kMouseDown, 1, {5, 16 * 4 + 2});
  EXPECT_EQ(p.doc.opened.size(), 2u);  // the next click does not open it again
}

TEST(LineDocument, ResetLinesClampsTheFocusAndRepaints) {
  Placed p;
  p.doc.vertical.MoveFocus(15, 1);
  p.doc.lines = 5;
  p.window.ClearLog();
  p.doc.ResetLines(4, 0);
  EXPECT_EQ(p.doc.CurrentLine(), 4);
  EXPECT_EQ(p.doc.vertical.current, 0);
  EXPECT_FALSE(p.window.invalidated.empty());
}

TEST(LineDocument, ActivationShowsAndHidesTheFocusBox) {
  Placed p;
  p.doc.OnDeactivated(nullptr);
  EXPECT_EQ(p.doc.shown, 0);
  p.doc.OnActivated();
  EXPECT_EQ(p.doc.shown, 1);
  p.doc.OnDeactivated(nullptr);
  EXPECT_EQ(p.doc.shown, 0);
}

}  // namespace
}  // namespace quob::framework::lists
