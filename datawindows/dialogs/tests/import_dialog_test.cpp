// The spreadsheet import dialog on fixture sheets: the limits it shows and what OK gives the
// reader (-999 for the grid's last row and column, else one less), a bottom row out of range,
// the question for an undated target; Scan of dates with a gap and the "Date Scheme Choice"
// it asks, Set... of the target dates with the compaction it then offers, and the preview
// table over the reader's grid with Copy Headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "datafiles/documents/report_table_adapter.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/export/export_services.h"
#include "runtime/units/unit.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::ScriptedDialogRunner;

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
  dialogs.runner.scripts.push_back([&dialogs](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(14), "100");
    EXPECT_EQ(host.ItemText(17), "5");
    EXPECT_EQ(host.ItemText(8), "0");
    EXPECT_EQ(host.Check(4), 1);
    EXPECT_EQ(host.ItemText(26), "Undated Data");  // no dates scanned yet
    // The target has no dates: OK asks, and Yes lets it go.
    dialogs.runner.scripts.push_back(ScriptedDialogRunner::Press(1));
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunImportDialog(*reader));
  EXPECT_EQ(reader->options.last_row, -999);
  EXPECT_EQ(reader->options.last_column, -999);
  dialogs.runner.scripts.push_back([&dialogs](EDialog& dialog, MemoryDialogHost& host) {
    // No to the question keeps the dialog open.
    dialogs.runner.scripts.push_back(ScriptedDialogRunner::Press(2));
    PressItem(dialog, 1);
    EXPECT_TRUE(dialog.IsOpen());
    dialogs.runner.scripts.push_back(ScriptedDialogRunner::Press(1));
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

// A CSV fixture read by the CSV reader through a unit that lives with it.
class Sheet {
 public:
  explicit Sheet(const std::string& name, const std::string& text) : path_(::testing::TempDir() + name) {
    std::ofstream(path_) << text;
    base_.reset(datafiles::CreateDataReader(122));
    reader = dynamic_cast<datafiles::ETableRead*>(base_.get());
    EXPECT_TRUE(unit_.OpenDevice(nullptr, path_.c_str(), 0, 122));
    reader->SetUnit(&unit_);
    EXPECT_TRUE(reader->Reload());
  }
  ~Sheet() {
    unit_.Close();
    std::filesystem::remove(path_);
  }
  datafiles::ETableRead* reader = nullptr;

 private:
  std::string path_;
  std::unique_ptr<datafiles::EBaseRead> base_;
  runtime::UNIT unit_{"Data Import"};
};

// Quarterly dates 2000:1 to 2001:4 without 2000:3: one missing observation.
const char kQuarterlyWithGap[] = "DATE,X\n2000:1,1\n2000:2,2\n2000:4,4\n2001:1,5\n2001:2,6\n2001:3,7\n2001:4,8\n";

TEST(ImportDialogTest, ScanAsksTheDateSchemeWhenTheDatesLeaveAGap) {
  framework::dialogs::testing::DialogFixture dialogs;
  RegisterImportDescription();
  RegisterImportYesNoDescription();
  struct Case {
    int press;              // the choice's radio item (0: Cancel the question)
    bool can_map;
    const char* file_dates; // what "File Dates" then shows
  };
  const Case cases[] = {{4, false, "Quarterly Data From 2000:01"},
                        {5, false, "Undated Data"},
                        {6, true, "Mapped Dates"},
                        {0, false, "Quarterly Data From 2000:01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    Sheet sheet("gap.csv", kQuarterlyWithGap);
    ImportTargetDates target;
    std::string mapping_asked;
    if (c.can_map)
      target.mapping = [&mapping_asked](const std::string& name, std::string& error) {
        mapping_asked = name;
        error = "Not a Series";
        return name == "DAYS";
      };
    std::string question;
    bool third_enabled = true;
    dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
      EXPECT_TRUE(host.At(27).enabled);  // a date format was proposed
      dialogs.runner.scripts.push_back([&](EDialog& choice, MemoryDialogHost& box) {
        question = box.ItemText(3);
        third_enabled = box.At(6).enabled;
        EXPECT_EQ(box.Check(4), 1);
        EXPECT_FALSE(box.At(8).enabled);
        if (c.press == 0) {
          PressItem(choice, 2);
          return;
        }
        PressItem(choice, c.press);
        if (c.press == 6) {
          EXPECT_TRUE(box.At(8).enabled);
          box.SetItemText(8, "OTHER");  // refused by the target: its text, the box stays
          PressItem(choice, 1);
          EXPECT_TRUE(choice.IsOpen());
          box.SetItemText(8, "days");
        }
        PressItem(choice, 1);
      });
      host.SetItemText(8, "1");  // the header row
      PressItem(dialog, 27);     // Scan
      EXPECT_EQ(host.ItemText(26), c.file_dates);
      EXPECT_EQ(host.ItemText(29), c.file_dates);  // the undated target takes the file's dates
      PressItem(dialog, 2);
    });
    EXPECT_FALSE(RunImportDialog(*sheet.reader, target));
    EXPECT_NE(question.find("File date scheme Quarterly Data From 2000:01 leaves 1 missing observations."),
              std::string::npos)
        << question;
    EXPECT_EQ(third_enabled, c.can_map);
    if (c.press == 6) {
      EXPECT_EQ(mapping_asked, "DAYS");
    }
  }
}

TEST(ImportDialogTest, SetChoosesTheTargetDatesAndAFinerFileOffersCompaction) {
  framework::dialogs::testing::DialogFixture dialogs;
  RegisterImportDescription();
  RegisterStartDateDescription();
  std::string monthly = "DATE,X\n";
  for (int m = 1; m <= 24; ++m) monthly += std::to_string(2000 + (m - 1) / 12) + ":" + std::to_string((m - 1) % 12 + 1) + "," + std::to_string(m) + "\n";
  Sheet sheet("monthly.csv", monthly);
  ImportTargetDates target;
  target.calendar.calendar_class = runtime::kPerYear;
  target.calendar.frequency = 4;
  target.calendar.start_year = 1999;
  target.calendar.start_period = 1;
  target.calendar.start_number = 0;
  LastCompactionChoice() = 0;
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_TRUE(host.At(30).enabled);
    EXPECT_FALSE(host.At(33).enabled);  // nothing to compact before the dates are scanned
    host.SetItemText(8, "1");
    PressItem(dialog, 27);
    EXPECT_EQ(host.ItemText(26), "Monthly Data From 2000:01");
    EXPECT_EQ(host.ItemText(29), "Quarterly Data From 1999:01");
    EXPECT_TRUE(host.At(33).enabled);  // monthly into quarterly
    // Set...: the start date dialog titled "Target" on the target's dates, accepted as given.
    dialogs.runner.scripts.push_back(ScriptedDialogRunner::Press(1));
    PressItem(dialog, 30);
    dynamic_cast<framework::dialogs::EDialog&>(dialog).SetComboSelection(33, 2);  // "Sum"
    PressItem(dialog, 1);  // dated target: no question
  });
  ASSERT_TRUE(RunImportDialog(*sheet.reader, target));
  EXPECT_EQ(sheet.reader->options.compaction, 3);
  EXPECT_EQ(LastCompactionChoice(), 2);
  EXPECT_EQ(sheet.reader->options.target_calendar.frequency, 4);
  EXPECT_EQ(sheet.reader->options.first_row, 1);
}

TEST(ImportDialogTest, ThePreviewShowsTheGridAndCopyHeadersCopiesTheHeaderRows) {
  framework::dialogs::testing::DialogFixture dialogs;
  RegisterImportDescription();
  framework::clipboard::MemoryClipboard clipboard;
  framework::clipboard::SetClipboard(&clipboard);
  framework::exporting::InstalledExportServices().make_writer = &datafiles::MakeReportTableWriter;
  Sheet sheet("preview.csv", "DATE,GDP,CPI\n2000:1,1.5,100\n2000:2,2.5,101\n");
  dialogs.runner.scripts.push_back([&](EDialog& dialog, MemoryDialogHost& host) {
    auto& import = dynamic_cast<ImportDialogClass&>(dialog);
    EXPECT_EQ(host.height, 200);
    EXPECT_FALSE(host.At(36).shown);
    EXPECT_EQ(import.Preview(), nullptr);
    PressItem(dialog, 34);
    EXPECT_EQ(host.height, 330);
    EXPECT_EQ(host.width, 425);
    EXPECT_TRUE(host.At(36).shown);
    EXPECT_EQ(host.ItemText(34), "Hide Preview");
    DataPreviewTable* table = import.Preview();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(host.At(36).control, table);
    std::int64_t rows = 0, columns = 0;
    table->TableSize(rows, columns);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    char text[framework::table::kCellTextSize];
    framework::table::TableCellFormat format;
    int alignment = 0;
    table->GetCell(0, 1, text, format);
    EXPECT_STREQ(text, "GDP");
    table->GetCell(2, 2, text, format);
    EXPECT_STREQ(text, "101");
    table->GetCell(5, 5, text, format);  // outside the grid
    EXPECT_STREQ(text, "");
    table->RowHeader(0, text, alignment);
    EXPECT_STREQ(text, "Row 1");
    table->ColumnHeader(2, text, alignment);
    EXPECT_STREQ(text, "Col 3");
    host.SetItemText(8, "1");
    PressItem(dialog, 35);  // Copy Headers: the one header row
    // Typing a bottom row that does not read while the preview shows takes the preview away.
    host.SetItemText(14, "4x");
    dialog.Command(1014, 0x0300);
    EXPECT_EQ(host.ItemText(34), "Show Preview");
    EXPECT_FALSE(host.At(36).shown);
    host.SetItemText(14, "3");
    PressItem(dialog, 34);
    EXPECT_EQ(host.height, 330);
    PressItem(dialog, 34);
    EXPECT_EQ(host.height, 200);
    EXPECT_EQ(host.ItemText(34), "Show Preview");
    PressItem(dialog, 2);
  });
  EXPECT_FALSE(RunImportDialog(*sheet.reader));
  const auto copied = clipboard.Get("text/plain");
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(copied->substr(0, 12), "DATE\tGDP\tCPI");
  EXPECT_EQ(copied->find("2000"), std::string::npos);
  framework::exporting::InstalledExportServices().make_writer = nullptr;
  framework::clipboard::SetClipboard(nullptr);
}

}  // namespace
}  // namespace quob::datawindows
