// The About box's description and the two printers made through the printing layer's factory.
#include <gtest/gtest.h>

#include <vector>

#include "app/about_box.h"
#include "app/about_dialog.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "app/application_printers.h"

namespace quob::app {
namespace {

TEST(AboutBox, SizeFontAndFirstLine) {
  const AboutBoxDescription& box = AboutBox();
  EXPECT_EQ(box.width_units, 165);
  EXPECT_EQ(box.height_units, 200);
  EXPECT_STREQ(box.font, "Tahoma");
  EXPECT_EQ(box.font_size, 10);
  // Stops the test here if lines are missing, since the checks below index the first two.
  ASSERT_GE(box.lines.size(), 2u);
  EXPECT_EQ(box.lines[0].text, "WinQUOB Pro (64-bit), Version 11.10");
  EXPECT_TRUE(box.lines[0].centred);
  EXPECT_EQ(box.lines[1].text, "");
}

// The command opens the registered box: 165 by 200 units, the first line filled on
// opening, the second empty, and OK closes it.
TEST(AboutBox, TheCommandRunsTheBoxWithItsFirstLine) {
  framework::dialogs::testing::DialogFixture dialogs;
  std::string first, second;
  // The script must be queued before RunModal, which returns once a button has been pressed. It
  // copies the texts of items 3 and 4 while the box is open, then presses item 1, the number
  // RunModal gives back.
  dialogs.runner.scripts.push_back([&](framework::dialogs::EDialog& box, framework::dialogs::MemoryDialogHost& host) {
    first = host.ItemText(3);
    second = host.ItemText(4);
    framework::dialogs::PressItem(box, 1);
  });
  RegisterAboutDescription();
  AboutClass box;
  EXPECT_EQ(box.RunModal(), 1);
  EXPECT_EQ(first, "WinQUOB Pro (64-bit), Version 11.10");
  EXPECT_EQ(second, "");
  const framework::dialogs::DialogTemplate layout = AboutBoxTemplate();
  EXPECT_EQ(layout.width, 165);
  EXPECT_EQ(layout.height, 200);
  EXPECT_EQ(layout.font_face, "Tahoma");
  // The whole list is compared, so this also shows that exactly one dialog ran.
  EXPECT_EQ(dialogs.runner.titles, std::vector<std::string>{"About QUOB"});
}

TEST(ApplicationPrinters, BothComeFromTheFactoryAndNoneWithoutIt) {
  // A printer that notes its role when destroyed, so that the vector gone shows which printers
  // were released and in what order.
  struct Counted : ApplPrinter {
    explicit Counted(std::vector<PrinterRole>& gone, PrinterRole r) : gone_(gone), role(r) {}
    ~Counted() override { gone_.push_back(role); }
    // Refers to the test's own vector, which must outlive the printers; the inner block below sees
    // to that.
    std::vector<PrinterRole>& gone_;
    PrinterRole role;
  };
  std::vector<PrinterRole> made, gone;
  SetPrinterFactory([&](PrinterRole role) {
    made.push_back(role);
    return std::make_unique<Counted>(gone, role);
  });
  {
    ApplicationPrinters printers;
    // Both printers are made by the constructor, the base printer first.
    EXPECT_EQ(made, (std::vector<PrinterRole>{PrinterRole::kBase, PrinterRole::kGraph}));
    ASSERT_NE(printers.Base(), nullptr);
    // Releasing the graph printer destroys it at once and leaves the base printer alive.
    printers.ReleaseGraphPrinter();
    EXPECT_EQ(printers.Graph(), nullptr);
    EXPECT_EQ(gone, std::vector<PrinterRole>{PrinterRole::kGraph});
  }
  // Leaving the block destroys the base printer. The graph printer appears once, so it was not
  // destroyed a second time.
  EXPECT_EQ(gone, (std::vector<PrinterRole>{PrinterRole::kGraph, PrinterRole::kBase}));
  // The factory holds references to this test's local vectors, so it must be removed before they
  // go. It also sets up the second case, in which both printers are null.
  SetPrinterFactory(nullptr);
  ApplicationPrinters none;
  EXPECT_EQ(none.Base(), nullptr);
  EXPECT_EQ(none.Graph(), nullptr);
}

}  // namespace
}  // namespace quob::app
