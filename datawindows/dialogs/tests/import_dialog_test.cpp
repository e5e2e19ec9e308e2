// The spreadsheet import dialog on a 100 x 5 sheet: the limits it shows, what OK gives the
// reader (-999 for the grid's last row and column, else one less), the proposed format of
// the date column, and a bottom row out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/import_dialog.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "runtime/units/unit.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;

TEST(ImportDialogTest, AHundredByFiveSheet) {
  framework::dialogs::testing::DialogFixture dialogs;
  RegisterImportDescription();
  const std::string path = ::testing::TempDir() + "sheet_100x5.csv";
  {
    std::ofstream out(path);
    out << "DATE,A,B,C,D\n";
    for (int i = 0; i < 99; ++i)
      out << 1950 + i / 4 << ":" << i % 4 + 1 << "," << i << "," << 2 * i << "," << 3 * i << "," << 4 * i << "\n";
  }
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(122));
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  ASSERT_NE(reader, nullptr);
  runtime::UNIT unit("Data Import");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), 0, 122));
  reader->SetUnit(&unit);
  ASSERT_TRUE(reader->Reload());
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(14), "100");
    EXPECT_EQ(host.ItemText(17), "5");
    EXPECT_EQ(host.ItemText(8), "0");
    EXPECT_EQ(host.Check(4), 1);
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunImportDialog(*reader));
  EXPECT_EQ(reader->options.last_row, -999);
  EXPECT_EQ(reader->options.last_column, -999);
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(14, "101");
    PressItem(dialog, 1);
    EXPECT_TRUE(dialog.IsOpen());  // "Value is too Large"
    host.SetItemText(14, "60");
    host.SetItemText(8, "1");
    dialog.UpDownStep(1018, -1);  // right column 4
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunImportDialog(*reader));
  EXPECT_EQ(reader->options.last_row, 59);
  EXPECT_EQ(reader->options.last_column, 3);
  EXPECT_EQ(reader->options.first_row, 1);
  EXPECT_FALSE(framework::dialogs::testing::Alerts().empty());
  unit.Close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quob::datawindows
