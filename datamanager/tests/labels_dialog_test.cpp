// Set Labels: the dialog shows the process-wide labels and fonts, a Font button changes one
// label's font through the graph font chooser, OK stores, Cancel leaves everything.
#include <gtest/gtest.h>

#include "datamanager/labels_dialog.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/lists/graph_font_select_list.h"
#include "graphics/builders/graph_headers.h"
#include "graphics/label_fonts.h"

namespace quob::datamanager {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;

int g_chooser_runs = 0;
int g_offered = 0;

// Picks 18-point bold of the same face for whatever it is offered.
bool BoldEighteen(const std::function<void(int)>& chosen, int code) {
  ++g_chooser_runs;
  g_offered = code;
  chosen(graphics::MakeFontCode(18, true, false, graphics::FontFaceOf(code)));
  return true;
}

TEST(DataManagerLabelsDialog, ShowsChangesAndStoresTheLabelsAndTheirFonts) {
  framework::dialogs::testing::DialogFixture dialogs;
  framework::lists::SetGraphFontChooser(&BoldEighteen);
  graphics::GraphLabelTexts& labels = graphics::GraphLabelStrings();
  labels = {"Old header", "", "Time", "Level"};
  const graphics::FontCode header_before = graphics::LabelFont(graphics::kHeaderFont);
  const graphics::FontCode vlabel_before = graphics::LabelFont(graphics::kVLabelFont);
  // Cancel after typing and a font change leaves labels and fonts as they were.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(4), "Old header");
    EXPECT_EQ(host.ItemText(13), "Level");
    host.SetItemText(4, "Typed");
    framework::dialogs::PressItem(dialog, 5);
    framework::dialogs::PressItem(dialog, 2);
  });
  RunLabelsDialog();
  EXPECT_EQ(labels.header, "Old header");
  EXPECT_EQ(graphics::LabelFont(graphics::kHeaderFont), header_before);
  EXPECT_EQ(g_chooser_runs, 1);
  EXPECT_EQ(g_offered, header_before);
  // OK stores the texts and the font chosen for the left label only.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "GDP and prices");
    host.SetItemText(7, "quarterly");
    framework::dialogs::PressItem(dialog, 14);
    EXPECT_TRUE(dialog.IsOpen());
    framework::dialogs::PressItem(dialog, 1);
  });
  RunLabelsDialog();
  EXPECT_EQ(dialogs.runner.titles.back(), "Labels");
  EXPECT_EQ(labels.header, "GDP and prices");
  EXPECT_EQ(labels.subheader, "quarterly");
  EXPECT_EQ(labels.hlabel, "Time");
  EXPECT_EQ(graphics::LabelFont(graphics::kHeaderFont), header_before);
  const graphics::FontCode vlabel = graphics::LabelFont(graphics::kVLabelFont);
  EXPECT_EQ(graphics::FontSizeOf(vlabel), 18);
  EXPECT_EQ(graphics::FontBoldOf(vlabel), 1);
  EXPECT_EQ(graphics::FontFaceOf(vlabel), graphics::FontFaceOf(vlabel_before));
  graphics::SetLabelFont(graphics::kVLabelFont, vlabel_before);
  framework::lists::SetGraphFontChooser(nullptr);
  labels = {};
}

}  // namespace
}  // namespace quob::datamanager
