// Scrolling lists headless on a recording surface whose characters are 7 pixels wide and
// whose lines are 16 high: fields in tab-stop columns, items of two lines, the keys by
// option bits, clicks, painting only what was invalidated, and an empty list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/display/headless_view_surface.h"
#include "framework/lists/select_list.h"

namespace quob::framework::lists {
namespace {

using display::ZoneRect;

// Drives ESelectList without a display and checks what reaches a recording surface, a headless
// window and the shared selection. The fixture's Make puts a fresh list over the same twenty
// lines, connects it to surface and window and lays it out; a test then calls keys, mouse, drawing
// or painting directly and compares the records. Selection lives in the items, not in the list, so
// it outlasts a second Make within one test, and so do the recorded texts and fills. Rectangles
// are written top, left, bottom, right throughout.
struct RecordingSurface : painter::PaintSurface {
  void SetPen(const painter::PenSpec&) override {}
  void SetBrush(const painter::BrushSpec& b) override { brush_colour = b.colour; }
  void SetFont(const painter::FontChoice&) override {}
  void StrokePolyline(const painter::DevicePoint*, std::size_t) override {}
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    // Turns position and size into edges in ZoneRect's order: x 84, y 0, w 116, h 16 is kept as
    // {0, 84, 16, 200}. The brush colour is stored with it because a later SetBrush would
    // otherwise lose which colour this fill had.
    fills.push_back({{y, x, y + h, x + w}, brush_colour});
  }
  void OutlineRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void FillPolygon(const painter::DevicePoint*, int, bool) override {}
  void FillEllipse(double, double, double, double) override {}
  void Line(painter::DevicePoint, painter::DevicePoint) override {}
  void SetPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
  painter::TextExtent Measure(const char* text) override {
    // A fixed 7 pixels a byte makes expected positions plain arithmetic: "cd" is 14 wide.
    return {static_cast<double>(std::string(text).size()) * 7, 16, 12, 4, 16};
  }
  void Text(const char* text, double tx, double ty, double, double, double, double, int, bool) override {
    // Positions are cut to whole pixels so that a Drawn can be compared exactly.
    texts.push_back({text, static_cast<int>(tx), static_cast<int>(ty)});
  }
  void SetTextColour(std::uint32_t) override {}
  void SetClip(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void ClearClip() override {}
  void InvertRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  struct Fill {
    ZoneRect rect;
    std::uint32_t colour;
  };
  struct Drawn {
    std::string text;
    int x, y;
    bool operator==(const Drawn&) const = default;
  };
  std::uint32_t brush_colour = 0;
  std::vector<Fill> fills;
  std::vector<Drawn> texts;
};

// Twenty lines "line 0" ... "line 19", keys pointing at their texts.
struct Lines {
  Lines() : items(20) {
    for (int i = 0; i < 20; ++i) texts.push_back("line " + std::to_string(i));
    // The keys are borrowed pointers into texts, so this waits until the vector has stopped
    // growing; a reallocation during push_back could move the strings and leave earlier keys
    // dangling.
    for (int i = 0; i < 20; ++i) items.SetItem(i, reinterpret_cast<std::uintptr_t>(texts[i].c_str()));
  }
  std::vector<std::string> texts;
  selection::EList items;
};

// Notes which lines the list asks for before passing the request on. A set is enough to show which
// lines were read, but not how often. With header left at 0 the list has no header band.
struct CountingList : ESelectList {
  CountingList(int options, selection::EList& items) : ESelectList(options, items) {}
  bool GetLine(std::int64_t line, char* text, bool& selected) override {
    asked.insert(line);
    return ESelectList::GetLine(line, text, selected);
  }
  int HeaderHeight() const override { return header; }
  // The tab splits the header into two fields, just as in a line's text, which is why the header
  // test expects two drawn texts.
  void GetHeaderText(char* buffer) const override { std::snprintf(buffer, kLineBufferSize, "Name\tValue"); }
  std::set<std::int64_t> asked;
  int header = 0;
};

class ScrollList : public ::testing::Test {
 protected:
  // A list of the options laid out 200 wide and 160 high (ten lines).
  CountingList& Make(int options) {
    // Replaces the fixture's list, so a reference from an earlier Make in the same test must not
    // be used afterwards.
    list_ = std::make_unique<CountingList>(options, lines_.items);
    list_->surface = &window_;
    list_->display.SetSurface(&surface_);
    list_->Layout({0, 0, 160, 200});
    list_->Show();
    list_->MarkSized();
    return *list_;
  }
  // Reads the items directly, so the result doesn't depend on the list under test or on which Make
  // built it.
  std::set<std::int64_t> Selected() const {
    std::set<std::int64_t> s;
    for (std::int64_t i = 0; i < lines_.items.Count(); ++i)
      if (lines_.items.IsSelected(i)) s.insert(i);
    return s;
  }
  Lines lines_;
  RecordingSurface surface_;
  display::HeadlessViewSurface window_{{0, 0, 160, 200}};
  // Declared last and so destroyed first, while the items, surface and window it refers to still
  // exist.
  std::unique_ptr<CountingList> list_;
};

TEST_F(ScrollList, FieldsStandInTheirStopsAndTheRestTakesTheLine) {
  CountingList& list = Make(0);
  EXPECT_EQ(list.line_height, 16);
  EXPECT_EQ(list.margin, 7);
  list.tab_stops.AddTabStop('0', 4, 0);  // margin + 4 × 7 = 35 wide
  list.tab_stops.AddTabStop('0', 6, 1);  // 49 wide, right-aligned
  // Runs after the stops are added and before their pixel positions are read. The first stop
  // covers 0 to 35, the second 35 to 84.
  list.MeasureFont();
  EXPECT_EQ(list.tab_stops.At(1).left, 35);
  EXPECT_EQ(list.tab_stops.At(1).width, 49);
  // The right-aligned "cd" ends 4 pixels before 84, so it starts at 80 - 14 = 66; "third field"
  // has no stop of its own and starts 3 pixels after 84.
  list.DrawLineText("ab\tcd\tthird field", {0, 0, 16, 200}, kStyleNormal);
  ASSERT_EQ(surface_.texts.size(), 3u);
  EXPECT_EQ(surface_.texts[0], (RecordingSurface::Drawn{"ab", 3, 0}));   // margin / 2 in
  EXPECT_EQ(surface_.texts[1], (RecordingSurface::Drawn{"cd", 80 - 14, 0}));  // right end 84 - 4
  EXPECT_EQ(surface_.texts[2], (RecordingSurface::Drawn{"third field", 84 + 3, 0}));
  // The third field's background runs from the second stop's end to the line's end.
  EXPECT_EQ(surface_.fills.back().rect, (ZoneRect{0, 84, 16, 200}));
}

TEST_F(ScrollList, AnItemOfTwoLinesFillsBoth) {
  CountingList& list = Make(0);
  list.lines_per_item = 2;
  // Laid out again because Make had already counted pages with one line an item; now 160 / (2 ×
  // 16) gives 5.
  list.Layout({0, 0, 160, 200});
  EXPECT_EQ(list.vertical.page, 5);
  list.DrawLineText("upper\nlower", {0, 0, 32, 200}, kStyleSelected);
  EXPECT_EQ(surface_.texts, (std::vector<RecordingSurface::Drawn>{{"upper", 3, 0}, {"lower", 3, 16}}));
  // Forgets the first drawing's fills, so that back() below can come from the second drawing
  // alone.
  surface_.fills.clear();
  // The text has no second line, yet that half must still get the highlight, or a selected item
  // would show a gap.
  list.DrawLineText("one line", {0, 0, 32, 200}, kStyleSelected);
  ASSERT_FALSE(surface_.fills.empty());
  EXPECT_EQ(surface_.fills.back().rect, (ZoneRect{16, 0, 32, 200}));  // the empty second line
  EXPECT_EQ(surface_.fills.back().colour, list.display.Highlight());
}

TEST_F(ScrollList, KeysByOptionBits) {
  const struct {
    const char* what;
    int options;
    int key;
    bool handled;
    std::int64_t focus;
    // The value expected after the key: 2 when Enter is accepted, 1 when Enter is left to the
    // owner, 0 for the other keys.
    int mouse_state;
    std::set<std::int64_t> selected;
  } cases[] = {
      // Focus starts on line 5 with line 7 selected.
      {"Enter accepts with bit 1", 2, display::kKeyReturn, true, 5, 2, {7}},
      {"Enter is the owner's without bit 1", 0, display::kKeyReturn, false, 5, 1, {7}},
      {"Escape is the owner's with bit 5", 33, display::kKeyEscape, false, 5, 0, {7}},
      {"Escape clears with bit 0", 1, display::kKeyEscape, true, 5, 0, {}},
      {"Space toggles with bit 0", 1, display::kKeySpace, true, 5, 0, {5, 7}},
      {"Home reaches the first line", 1, display::kKeyHome, true, 0, 0, {7}},
      {"End reaches the last line", 1, display::kKeyEnd, true, 19, 0, {7}},
      {"Left moves nothing", 1, display::kKeyLeft, false, 5, 0, {7}},
      {"Right moves nothing", 1, display::kKeyRight, false, 5, 0, {7}},
      {"Down without bit 0 selects the new line alone", 0, display::kKeyDown, true, 6, 0, {6}},
      {"Down with bit 0 leaves the selection", 1, display::kKeyDown, true, 6, 0, {7}},
      {"Page Down moves a page", 1, display::kKeyNext, true, 15, 0, {7}},
  };
  for (const auto& c : cases) {
    // Names the failing row, since the rows share the same expectations below.
    SCOPED_TRACE(c.what);
    // The rows share one set of items, so the previous row's selection has to go first.
    lines_.items.SelectAll(0);
    CountingList& list = Make(c.options);
    list.vertical.MoveFocus(5, 0);
    lines_.items.SelectRange(7, 7, 1);
    EXPECT_EQ(list.OnKey(0x100, c.key, true), c.handled);
    EXPECT_EQ(list.CurrentLine(), c.focus);
    EXPECT_EQ(list.mouse_state, c.mouse_state);
    EXPECT_EQ(Selected(), c.selected);
  }
}

TEST_F(ScrollList, ShiftDownExtendsFromTheAnchor) {
  CountingList& list = Make(1);
  list.vertical.MoveFocus(2, 0);
  list.OnKey(0x100, display::kKeySpace, true);  // selects line 2, the anchor
  // Modifiers are a field of the list, not an argument of OnKey, so Shift stays held for both
  // Downs, and is set after Space so that Space arrives without it.
  list.key_modifiers = selection::kShiftFlag;
  list.OnKey(0x100, display::kKeyDown, true);
  list.OnKey(0x100, display::kKeyDown, true);
  EXPECT_EQ(Selected(), (std::set<std::int64_t>{2, 3, 4}));
}

TEST_F(ScrollList, ClicksAndDoubleClicks) {
  CountingList& list = Make(2);
  EXPECT_TRUE(list.OnMouse(display::kMouseDown, 1, {10, 16 * 3 + 4}));
  list.OnMouse(display::kMouseUp, 0, {10, 16 * 3 + 4});
  EXPECT_EQ(list.CurrentLine(), 3);
  EXPECT_EQ(Selected(), (std::set<std::int64_t>{3}));
  // With bit 1 a double click accepts as Enter does, leaving mouse_state at 2; without the bit it
  // is reported as not handled.
  EXPECT_TRUE(list.OnMouse(display::kMouseDouble, 1, {10, 16 * 3 + 4}));
  EXPECT_EQ(list.mouse_state, 2);
  CountingList& plain = Make(0);
  EXPECT_FALSE(plain.OnMouse(display::kMouseDouble, 1, {10, 4}));
  // With click selection, Ctrl adds a line.
  lines_.items.SelectAll(0);
  CountingList& multiple = Make(1);
  multiple.OnMouse(display::kMouseDown, 1, {10, 4});
  multiple.OnMouse(display::kMouseUp, 0, {10, 4});
  multiple.OnMouse(display::kMouseDown, 1 | selection::kCtrlFlag, {10, 16 * 2 + 1});
  EXPECT_EQ(Selected(), (std::set<std::int64_t>{0, 2}));
}

TEST_F(ScrollList, PaintsOnlyTheInvalidatedLines) {
  CountingList& list = Make(0);
  list.vertical.ScrollTo(4);  // lines 4 … 13 show
  window_.ClearLog();
  list.InvalidateLine(6);
  ASSERT_EQ(window_.invalidated.size(), 1u);
  EXPECT_EQ(window_.invalidated[0], (ZoneRect{32, 0, 48, 200}));
  list.update_rect = window_.invalidated[0];
  list.Paint();
  // The record was never cleared, so this also shows that layout and scrolling read no line's
  // text.
  EXPECT_EQ(list.asked, (std::set<std::int64_t>{6}));
  EXPECT_EQ(surface_.texts, (std::vector<RecordingSurface::Drawn>{{"line 6", 3, 32}}));
  // Both counts must be back at 0 after Paint; a use taken and not given back would show here.
  EXPECT_EQ(list.display.DcUses(), 0);
  EXPECT_EQ(list.display.FontUses(), 0);
}

TEST_F(ScrollList, AHeaderBandTakesTheTopOfTheWindow) {
  lines_.items.SelectAll(0);
  // Built by hand because the header height has to be known before the first Layout, which Make
  // would already have run. The band leaves (160 - 16) / 16 = 9 lines.
  auto list = std::make_unique<CountingList>(0, lines_.items);
  list->header = 16;
  list->display.SetSurface(&surface_);
  list->surface = &window_;
  list->Layout({0, 0, 160, 200});
  EXPECT_EQ(list->view.top, 16);
  EXPECT_EQ(list->vertical.page, 9);
  // Covers the band alone, so painting must draw the header without asking for a line.
  list->update_rect = {0, 0, 16, 200};
  list->Paint();
  EXPECT_TRUE(list->asked.empty());
  ASSERT_EQ(surface_.texts.size(), 2u);
  EXPECT_EQ(surface_.texts[0].text, "Name");
  EXPECT_EQ(surface_.fills.front().colour, list->display.ButtonFace());
  EXPECT_EQ(list->LineFromPoint({5, 16 + 20}), 1);
}

TEST_F(ScrollList, AnEmptyListMovesNothingAndPaintsTheBackground) {
  // Declared before the list, which refers to it, so it outlives the list.
  selection::EList none;
  CountingList list(0, none);
  list.display.SetSurface(&surface_);
  list.surface = &window_;
  list.Layout({0, 0, 160, 200});
  // No line exists, so the last one is -1, while the focus still reads 0 below; code using
  // CurrentLine has to check for an empty list itself.
  EXPECT_EQ(list.vertical.last_content, -1);
  for (int key : {display::kKeyDown, display::kKeyEnd, display::kKeyHome, display::kKeyNext})
    EXPECT_FALSE(list.OnKey(0x100, key, true));
  EXPECT_EQ(list.CurrentLine(), 0);
  EXPECT_TRUE(list.OnMouse(display::kMouseDown, 1, {5, 40}));
  EXPECT_EQ(none.SelectedCount(), 0);
  list.update_rect = {0, 0, 160, 200};
  list.Paint();
  EXPECT_TRUE(surface_.texts.empty());
  // One background fill for each of the ten line heights in 160 pixels.
  EXPECT_EQ(surface_.fills.size(), 10u);
  ZoneRect box;
  EXPECT_FALSE(list.FocusBoxRect(box));
}

TEST_F(ScrollList, ReloadClampsTheFocusAndTheScrollPosition) {
  CountingList& list = Make(0);
  list.vertical.MoveFocus(19, 1);
  EXPECT_EQ(list.vertical.current, 10);
  // The list learns of the new count through Reload: focus 19 becomes 4, the last of five lines,
  // and the top returns to 0 because all five fit on the page.
  lines_.items.SetCount(5, true);
  list.Reload();
  EXPECT_EQ(list.CurrentLine(), 4);
  EXPECT_EQ(list.vertical.current, 0);
  EXPECT_TRUE(list.has_lines);
}

TEST_F(ScrollList, LongLinesAreCutWhenDrawn) {
  CountingList& list = Make(0);
  const std::string long_text(300, 'x');
  // The surface records what it is handed, so the size below is the length after the cut.
  list.DrawLineText(long_text.c_str(), {0, 0, 16, 2000}, kStyleNormal);
  ASSERT_EQ(surface_.texts.size(), 1u);
  EXPECT_EQ(surface_.texts[0].text.size(), static_cast<std::size_t>(kDrawnCharacters));
}

}  // namespace
}  // namespace quob::framework::lists
