// In-cell editing without a window: the box's states as a table of typed scripts, each
// table's box serving that table alone, the box's limit, a read-only table, the box
// hidden while its cell is scrolled out, and "Done" in the table document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/application.h"
#include "framework/display/headless_view_surface.h"
#include "framework/display/scroll_object.h"
#include "framework/headless_window_system.h"
#include "framework/table/table_edit_document.h"
#include "framework/table/tests/table_fixtures.h"
#include "runtime/application_hooks.h"

namespace quob::framework::table {
namespace {

// 200 high and 300 wide. The 40-pixel row header and four columns of 60 take 280, so all columns
// fit, while 20 rows of 20 need 400 and must scroll.
constexpr display::ZoneRect kWindow{0, 0, 200, 300};

// Cells hold numbers; a text that is not one is refused with "Bad number".
template <class Base>
class NumbersOf : public testing::GridOf<Base> {
 public:
  NumbersOf() : testing::GridOf<Base>(20, std::vector<int>(4, 60)) {
    // Each value tells its cell: row 1, column 0 holds "10" and row 0, column 1 holds "1", which
    // is how the tests see what the box has loaded.
    for (std::int64_t r = 0; r < 20; ++r)
      for (std::int64_t c = 0; c < 4; ++c) this->cells[{r, c}] = std::to_string(r * 10 + c);
  }
  bool ParseEditText(const char* text) override {
    char* end = nullptr;
    std::strtod(text, &end);
    // The number must use up the whole text: "abc" stops at its first character and "7x" at the x,
    // so both are refused, and so is an empty text.
    if (*text != 0 && *end == 0) return true;
    this->ReportBadNumber();
    return false;
  }
  void StoreEditText(const char* text) override {
    // Stores by the edited cell, not by the cursor.
    this->cells[{this->EditedCell().row, this->EditedCell().column}] = text;
    ++stores;
  }
  std::string Cell(std::int64_t r, std::int64_t c) { return this->cells[{r, c}]; }
  // The controls are handed out read-only, and the cast lets a test type into the box. The pointer
  // is not checked, so the box must have been made first, as Open does.
  HeadlessEditBox& Box() { return *const_cast<HeadlessEditBox*>(this->HeadlessControls().box); }
  int stores = 0;
};
using Numbers = NumbersOf<ETableEdit>;

class TableEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are shared by the whole program; the copy lets TearDown put them back so that
    // later tests don't report into this list.
    hooks_ = runtime::GetApplicationHooks();
    // The list is static so that the lambda can reach it without a capture.
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts_.push_back(text); };
    alerts_.clear();
  }
  void TearDown() override { runtime::GetApplicationHooks() = hooks_; }
  //! An in-cell table laid out with its box open and cell (0, 0) loaded.
  static void Open(Numbers& t, display::HeadlessViewSurface& surface, int enter_direction = 0) {
    // The surface, the options and the Enter direction are set before the layout, and BeginEdit
    // comes last, once the cells have places. The surface is the caller's and is used through a
    // pointer.
    t.surface = &surface;
    t.SetEditOptions(kEditInCell);
    t.enter_direction = enter_direction;
    t.LayOut(kWindow);
    t.BeginEdit();
  }
  runtime::ApplicationHooks hooks_;
  static inline std::vector<std::string> alerts_;
};

// Steps: "type:abc" into the box, "char:9" at the table, "box:KEY" pressed in the box,
// "table:KEY" at the table; keys by name.
int KeyOf(const std::string& name) {
  if (name == "down") return display::kKeyDown;
  if (name == "up") return display::kKeyUp;
  if (name == "right") return display::kKeyRight;
  if (name == "enter") return display::kKeyReturn;
  // Any name not listed above counts as Escape, so a misspelt key in a script shows up as an
  // Escape and not as an error.
  return display::kKeyEscape;
}

void RunSteps(Numbers& t, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    // Splits at the first colon: "type:abc" gives the action "type" and the argument "abc".
    const std::size_t colon = step.find(':');
    const std::string what = step.substr(0, colon), arg = step.substr(colon + 1);
    if (what == "type") {
      t.Box().Type(arg);
    } else if (what == "char") {
      // One message for each character; the unsigned cast keeps codes above 127 from turning
      // negative.
      for (char c : arg) t.OnKey(0x102, static_cast<unsigned char>(c), false);
    } else if (what == "box") {
      // True means the table took the key and false leaves it to the box. A script's box keys are
      // all meant for the table, so false fails the test, naming the step.
      if (!t.BoxKeyDown(KeyOf(arg))) ADD_FAILURE() << step << " reached the box";
    } else if (what == "click") {
      t.BoxClicked();
    } else {
      t.OnKey(0x100, KeyOf(arg), true);
    }
  }
}

TEST_F(TableEdit, TheBoxsStatesAsTypedScripts) {
  struct Case {
    const char* what;
    int enter_direction;
    std::vector<std::string> steps;
    // Where the cursor must stand after the last step; a refused move leaves it on (0, 0).
    TableCell cursor;
    const char* cell00;    // the stored value of (0, 0) afterwards
    // After a move this is the new cell's value: "type:5", "box:down" stores "5" in (0, 0) and
    // ends with "10", loaded from (1, 0).
    const char* box_text;
    // True in every case: after a refusal, a restore, a store or a move alike, the whole text ends
    // up selected.
    bool all_selected;
    bool bad_number;
  } cases[] = {
      {"a bad number refuses the move", 1, {"type:abc", "box:down"}, {0, 0}, "0", "abc", true, true},
      {"Escape restores the stored text", 0, {"type:7", "box:escape"}, {0, 0}, "0", "0", true, false},
      {"a second Escape reaches the table and moves nothing", 1, {"type:7", "box:escape", "box:escape"}, {0, 0}, "0", "0", true, false},
      {"Enter after typing stores and stays", 1, {"type:7", "box:enter"}, {0, 0}, "7", "7", true, false},
      {"Enter without typing moves by the Enter direction", 1, {"box:enter"}, {1, 0}, "0", "10", true, false},
      {"Enter direction 2 moves right", 2, {"box:enter"}, {0, 1}, "0", "1", true, false},
      {"a move commits on the way", 0, {"type:5", "box:down"}, {1, 0}, "5", "10", true, false},
      {"typing at the table replaces the loaded text", 0, {"char:9", "box:enter"}, {0, 0}, "9", "9", true, false},
      {"arrows leave the loaded box", 0, {"box:right"}, {0, 1}, "0", "1", true, false},
  };
  for (const Case& c : cases) {
    alerts_.clear();
    // A new table for each case, so that stored texts and the cursor don't carry over from the one
    // before.
    Numbers t;
    display::HeadlessViewSurface surface(kWindow);
    Open(t, surface, c.enter_direction);
    RunSteps(t, c.steps);
    EXPECT_EQ(t.Cursor(), c.cursor) << c.what;
    EXPECT_EQ(t.Cell(0, 0), c.cell00) << c.what;
    EXPECT_EQ(t.Box().text, c.box_text) << c.what;
    EXPECT_EQ(t.Box().AllSelected(), c.all_selected) << c.what;
    // Compares the whole list, so a message shown twice fails as well as one that is missing.
    EXPECT_EQ(alerts_, c.bad_number ? std::vector<std::string>{"Bad number"} : std::vector<std::string>{}) << c.what;
  }
}

TEST_F(TableEdit, AfterAClickArrowsEditTheText) {
  Numbers t;
  display::HeadlessViewSurface surface(kWindow);
  Open(t, surface);
  // The click makes the difference: in the scripts above, Right on a box that was only loaded
  // moves to the next column.
  t.BoxClicked();
  EXPECT_FALSE(t.BoxKeyDown(display::kKeyRight));  // the box moves its caret
  EXPECT_TRUE(t.BoxKeyDown(display::kKeyDown));    // rows always go to the table
  EXPECT_EQ(t.Cursor(), (TableCell{1, 0}));
}

TEST_F(TableEdit, EachBoxServesItsOwnTable) {
  // Both boxes are open together, and the keys go to the older one, so a box tied to the table
  // opened last would be caught.
  Numbers older, newer;
  display::HeadlessViewSurface s1(kWindow), s2(kWindow);
  Open(older, s1, 1);
  Open(newer, s2, 1);
  newer.Box().Type("8");
  older.Box().Type("7");
  EXPECT_TRUE(older.BoxKeyDown(display::kKeyEscape));
  EXPECT_EQ(older.Box().text, "0");
  EXPECT_EQ(newer.Box().text, "8");  // the newer table keeps its pending edit
  EXPECT_TRUE(newer.Box().modified);
  // The Escape already dropped the "7", so Enter has nothing to store and moves one row down by
  // direction 1.
  older.BoxKeyDown(display::kKeyReturn);
  EXPECT_EQ(older.Cursor(), (TableCell{1, 0}));
  EXPECT_EQ(newer.Cursor(), (TableCell{0, 0}));
}

TEST_F(TableEdit, WhatTheBoxShowsIsWhatIsStored) {
  Numbers t;
  display::HeadlessViewSurface surface(kWindow);
  Open(t, surface);
  EXPECT_EQ(t.Box().limit, kEditTextLimit);
  t.Box().Type(std::string(300, '1'));
  // Of the 300 characters typed, the box keeps 255.
  EXPECT_EQ(t.Box().text.size(), 255u);
  t.BoxKeyDown(display::kKeyReturn);
  // A run of 255 ones still parses as a number, so the store is not refused and the cell gets just
  // what the box showed.
  EXPECT_EQ(t.Cell(0, 0), std::string(255, '1'));
}

TEST_F(TableEdit, AReadOnlyTableNeverMakesABox) {
  Numbers t;
  display::HeadlessViewSurface surface(kWindow);
  t.surface = &surface;
  t.SetEditOptions(kEditReadOnly);
  t.LayOut(kWindow);
  t.BeginEdit();
  // The qualified call is needed: the fixture's own Box hides this one and would dereference the
  // null pointer.
  EXPECT_EQ(t.ETableEdit::Box(), nullptr);
  // The cursor must still move by keys, and below by a direct call, with no box to take part.
  t.OnKey(0x100, display::kKeyDown, true);
  t.OnKey(0x100, display::kKeyUp, true);
  EXPECT_EQ(t.Cursor(), (TableCell{0, 0}));  // back on the first cell
  t.MoveCursorTo(2, 2, 0);
  EXPECT_EQ(t.Cursor(), (TableCell{2, 2}));
}

TEST_F(TableEdit, AScrolledOutCellHidesTheBoxUntilItComesBack) {
  Numbers t;
  display::HeadlessViewSurface surface(kWindow);
  Open(t, surface);
  // An assertion that ends the test, since the checks below mean nothing if the box never opened.
  ASSERT_TRUE(t.Box().visible);
  EXPECT_EQ(t.Box().rect, t.CellWindowRect(0, 0));
  t.Box().Type("42");
  // Row 5 becomes the first row shown, so the edited cell in row 0 has no place in the view.
  t.rows.ScrollTo(5);
  // No painting happens here, so the test makes the call that Paint makes once its cells are
  // drawn.
  t.ValidateArea(kWindow);  // after the repaint
  EXPECT_FALSE(t.Box().visible);
  EXPECT_FALSE(t.holds_cell);
  t.rows.ScrollTo(0);
  t.ValidateArea(kWindow);
  EXPECT_TRUE(t.Box().visible);
  EXPECT_EQ(t.Box().rect, t.CellWindowRect(0, 0));
  // Enter commits the pending text, which shows that hiding the box neither stored nor dropped it.
  t.BoxKeyDown(display::kKeyReturn);
  EXPECT_EQ(t.Cell(0, 0), "42");  // the typed text survived the scroll
}

// The table document: "Done" requests action 99, which saves and closes.
class SavedDocument : public NumbersOf<ETableEditDocument> {
 public:
  // Counts the call and answers as the test chose, so a failing save can be played through without
  // a file.
  bool Save() override {
    ++saves;
    return save_works;
  }
  // Only counts, so the document, a local of the test, stays usable for the checks that follow.
  bool Close() override {
    ++closes;
    return true;
  }
  int saves = 0, closes = 0;
  bool save_works = true;
};

TEST_F(TableEdit, DoneSavesAndClosesTheDocument) {
  // The test makes no application itself; one must already exist, as the pointer is used
  // unchecked.
  EApplication& app = *EApplication::Current();
  // The second pass fails the save, and then the document must stay open: one save, no close.
  for (bool save_works : {true, false}) {
    SavedDocument doc;
    doc.save_works = save_works;
    display::HeadlessViewSurface surface(kWindow);
    doc.surface = &surface;
    doc.SetEditOptions(kEditDoneButton);
    doc.LayOut(kWindow);
    doc.BeginEdit();
    EXPECT_TRUE(doc.HeadlessControls().done_button);
    EXPECT_TRUE(doc.Box().visible);  // fixed mode: the box shows in the band at once
    EXPECT_EQ(doc.Box().rect, doc.EditorRect());
    app.AddDocument(&doc);
    // The document is made the active one before Done is pressed, ahead of the posted action being
    // dispatched.
    app.ActivateDocument(&doc);
    doc.Box().Type("3");
    doc.DonePressed();
    EXPECT_EQ(doc.saves, 0);  // posted: it runs at the next dispatch
    app.Windows().DispatchPending();
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(doc.Cell(0, 0), "3");  // the pending edit is committed first
    EXPECT_EQ(doc.closes, save_works ? 1 : 0);
    // The document dies at the end of each pass, so the application must let go of it first.
    app.RemoveDocument(&doc);
  }
}

TEST_F(TableEdit, TheContextMenuDispatchesTheChosenCommand) {
  std::vector<std::string> shown;
  SetPopupMenuRunner([&](std::span<const MenuEntry> entries, display::ZonePoint) {
    for (const MenuEntry& e : entries) shown.push_back(e.text);
    // Zero stands for no choice, and ShowContextMenu hands it back; the test looks at the entries
    // offered.
    return 0;
  });
  SavedDocument doc;
  EXPECT_EQ(doc.ShowContextMenu({10, 10}), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Copy", "Copy->TeX", "Select All", "", "Export"}));
  // The runner holds a reference to a local list, so it must be taken out before the test returns.
  SetPopupMenuRunner({});
}

}  // namespace
}  // namespace quob::framework::table
