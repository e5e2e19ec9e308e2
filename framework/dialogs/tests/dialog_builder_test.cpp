// Template geometry with fixed metrics: message boxes, wide buttons, identifiers, rows.
#include <gtest/gtest.h>

#include "framework/dialogs/current_dialog_builder.h"
#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::framework::dialogs {
namespace {

using testing::DialogFixture;

// Checks the numbers the dialog builders produce, in dialog units, under the fixture's fixed font
// where "w40" is 40 pixels wide. The cases go from single text widths to whole message boxes, then
// to rows, identifiers and binding records. The last test covers the builder that is current for
// the whole process, which has to be begun and ended explicitly.
TEST(DialogBuilder, MeasuresTextByTheConversionRule) {
  DialogFixture fixture;
  // pixels × 17 / (4 × 7) + 1, plus 8 for check boxes and radio buttons, 12 for up-downs
  EXPECT_EQ(MeasureDialogText("w40", kStaticText), 25);
  // 114 × 17 / 28 is 69 in whole numbers, and 1 more makes 70.
  EXPECT_EQ(MeasureDialogText("w114", kPushButton), 70);
  EXPECT_EQ(MeasureDialogText("w40", kCheckBox), 33);
  EXPECT_EQ(MeasureDialogText("w40", kUpDown), 37);
  // An empty text measures 0, without the 8 units a check box otherwise adds.
  EXPECT_EQ(MeasureDialogText("", kCheckBox), 0);
}

TEST(DialogBuilder, LaysOutMessageBoxesAndRows) {
  DialogFixture fixture;
  {
    SCOPED_TRACE("alert with a 25-unit line");
    MessageBoxDialogClass box;
    box.AddButton("OK");
    box.AddMessage("w40");
    const DialogTemplate layout = box.Build(1);
    ASSERT_EQ(layout.items.size(), 2u);
    // Rectangles read top, left, bottom, right. The message is 25 wide and 8 high, so it ends at
    // 18 and the button row starts 10 lower, at 28.
    EXPECT_EQ(layout.items[1].rect, (DialogRect{10, 10, 18, 35}));
    // "OK" measures only 9 units (14 × 17 / 28 + 1), yet its button is 50 wide, from 20 to 70. The
    // 10-unit margins then give the width of 80 and the height of 52.
    EXPECT_EQ(layout.items[0].rect, (DialogRect{28, 20, 42, 70}));
    EXPECT_EQ(layout.width, 80);
    EXPECT_EQ(layout.height, 52);
    EXPECT_EQ(layout.title, "Alert");
    EXPECT_EQ(layout.items[0].id, 1);
  }
  {
    SCOPED_TRACE("a 70-unit button widens every button");
    MessageBoxDialogClass box;
    box.AddButton("Yes");
    box.AddButton("w114");
    box.AddMessage("w40");
    const DialogTemplate layout = box.Build(2);
    // Although "Yes" is short, it takes the width of its neighbour. Each button uses 70 + 10
    // units, so the second spans 100 to 170 and the first 20 to 90.
    EXPECT_EQ(layout.items[0].rect.Width(), 70);
    EXPECT_EQ(layout.items[1].rect.Width(), 70);
    // The last button ends at the right edge, the first 10 units left of the second.
    EXPECT_EQ(layout.items[1].rect.right, 2 * 80 + 10);
    EXPECT_EQ(layout.items[0].rect.right, layout.items[1].rect.left - 10);
  }
  {
    SCOPED_TRACE("four buttons with button count 2");
    DialogBuilder builder;
    for (const char* text : {"Replace", "Replace All", "Skip", "Cancel"}) builder.AddItem(kPushButton, kPlaceButton, 0, text);
    builder.AddItem(kStaticText, 0, 0, "Replace this?");
    builder.ArrangeButtons();
    DialogRect size;
    const DialogTemplate layout = builder.BuildTemplate(size, "Replace", 2);
    // With a button count of 2 the first two items get 1 and 2. Later items, buttons included, get
    // their position plus 1000.
    const int ids[] = {1, 2, 1003, 1004, 1005};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layout.items[i].id, ids[i]) << i;
  }
  {
    SCOPED_TRACE("three buttons: the middle one is item 3");
    DialogBuilder builder;
    for (const char* text : {"Yes", "No", "Cancel"}) builder.AddItem(kPushButton, kPlaceButton, 0, text);
    DialogRect size;
    const DialogTemplate layout = builder.BuildTemplate(size, "", 3);
    EXPECT_EQ(layout.items[0].id, 1);
    // With a count of 3 the last button takes identifier 2, so Cancel keeps it although it was
    // added third.
    EXPECT_EQ(layout.items[1].id, 1003);
    EXPECT_EQ(layout.items[2].id, 2);
  }
  {
    SCOPED_TRACE("heights 8 and 12 centred on a 12-unit row");
    DialogBuilder builder;
    builder.AddItem(kStaticText, 0, 0, "Name");
    builder.AddItem(kStaticText, 0, 0, "Label");  // a second row
    const int edit = builder.AddItem(kEditBox, kPlaceSameRow, 5, "");
    // Read the rows only after the edit box is added: its 12 units make the row taller and push
    // the 8-unit label down by (12 - 8) / 2 = 2.
    const auto& items = builder.Items();
    EXPECT_EQ(items[1].placed.top, 20 + 2);
    EXPECT_EQ(items[1].placed.Height(), 8);
    EXPECT_EQ(items[edit].placed.top, 20);
    EXPECT_EQ(items[edit].placed.Height(), 12);
    EXPECT_EQ(items[edit].placed.left, items[1].placed.right + 2);
    EXPECT_EQ(builder.Cursor().bottom, 32);
    // A gap row starts 10 units below.
    const int next = builder.AddItem(kStaticText, kPlaceGap, 0, "x");
    EXPECT_EQ(builder.Items()[next].placed.top, 42);
  }
}

TEST(DialogBuilder, KeepsBindingsAndCutsLongTexts) {
  DialogFixture fixture;
  DialogBuilder builder;
  // The record starts with its own length, 3, counting that value too.
  const std::int64_t binding[] = {3, 77, 88};
  builder.AddItem(kEditBox, 0, 4, std::string(300, 'a'), binding);
  builder.AddItem(kStaticText, 0, 0, "plain");
  EXPECT_EQ(builder.Items()[0].text.size(), 255u);
  // The width comes from the 4 characters asked for, not from the long text: "0" measures 7 × 17 /
  // 28 + 1 = 5, so 20 units.
  EXPECT_EQ(builder.Items()[0].width, 4 * MeasureDialogText("0", kStaticText));
  // ItemBinding counts items from 1, while Items() is indexed from 0.
  const auto record = builder.ItemBinding(1);
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[2], 88);
  EXPECT_TRUE(builder.ItemBinding(2).empty());
}

// The user dialog being defined: OK and Cancel first, items from 1, and a new dialog
// replaces the old builder; outside any dialog, or past its items, there is no record.
TEST(CurrentDialogBuilder, ItemsAndBindingsOfTheDialogBeingDefined) {
  DialogFixture fixture;
  EXPECT_EQ(CurrentItem(1), nullptr);
  DialogBuilder& first = BeginUserDialog();
  EXPECT_EQ(CurrentDialogBuilder(), &first);
  const std::int64_t binding[] = {2, 41};
  first.AddItem(kEditBox, 0, 6, "", binding);
  ASSERT_NE(CurrentItem(1), nullptr);
  EXPECT_EQ(CurrentItem(1)->text, "OK");
  EXPECT_EQ(CurrentItem(2)->text, "Cancel");
  EXPECT_EQ(CurrentItem(3)->kind, kEditBox);
  EXPECT_TRUE(CurrentItemBinding(2).empty());
  ASSERT_EQ(CurrentItemBinding(3).size(), 2u);
  EXPECT_EQ(CurrentItemBinding(3)[1], 41);
  EXPECT_EQ(CurrentItem(4), nullptr);
  EXPECT_EQ(CurrentItem(0), nullptr);
  BeginUserDialog();
  EXPECT_EQ(CurrentItem(3), nullptr);  // the new dialog has only its buttons
  // The fixture does not end the dialog being defined, and this test's first check expects that
  // there is none.
  EndUserDialogs();
  EXPECT_EQ(CurrentDialogBuilder(), nullptr);
  EXPECT_TRUE(CurrentItemBinding(1).empty());
}

}  // namespace
}  // namespace quob::framework::dialogs
