// Paste into a report window without a screen: one block of cells as DIF (written by the
// spreadsheet program), as a WK1 worksheet built from the record layout and as CSV text
// (fixtures/make_paste_fixtures.sh) gives the same cells at the current cell; the formats
// are tried DIF, WK1, text; a damaged DIF is its numbered error and a held clipboard its
// alert, the grid unchanged both times; the temporary file of the bytes never stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/reports/report_document.h"
#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/table/spreadsheet_paste.h"
#include "framework/ui_request.h"
#include "language/spreadreport.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::reports {
namespace {

using language::SPREADREPORT;

std::string Fixture(const char* name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/app/reports/tests/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A cell as kind and contents: "n:" and the number, "t:" and the text, "" when it shows
// nothing (absent, blank, empty text).
std::string Described(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  language::CellRecord cell;
  if (!r.GetCell(row, column, cell)) return "";
  std::ostringstream s;
  switch (cell.Type()) {
    case language::kCellInteger: s << "n:" << cell.value.integer; break;
    case language::kCellReal: s << "n:" << cell.value.real; break;
    case language::kCellText:
      if (cell.text[0] != '\0') s << "t:" << cell.text;
      break;
    default: break;
  }
  return s.str();
}

// The rows r1..r2 of columns c1..c2, a row a line.
std::string Block(const SPREADREPORT& r, std::int64_t r1, std::int64_t r2, std::int64_t c1, std::int64_t c2) {
  std::string text;
  for (std::int64_t row = r1; row <= r2; ++row) {
    for (std::int64_t c = c1; c <= c2; ++c) text += (c > c1 ? "|" : "") + Described(r, row, c);
    text += "\n";
  }
  return text;
}

const char* const kPastedBlock =
    "t:Item|t:Q1|t:Q2\n"
    "t:alpha|n:1.5|n:2\n"
    "t:beta|n:-4|\n"
    "t:gamma|n:0.006|n:9\n";

class ReportPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_ = runtime::GetApplicationHooks();
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts_.push_back(text); };
    alerts_.clear();
    framework::clipboard::SetClipboard(&clipboard_);
  }
  void TearDown() override {
    framework::clipboard::SetClipboard(nullptr);
    runtime::GetApplicationHooks() = hooks_;
  }
  void Offer(const std::vector<std::pair<const char*, std::string>>& formats) {
    clipboard_.Open(true);
    for (const auto& [mime, bytes] : formats) clipboard_.Put(mime, bytes);
    clipboard_.Close();
  }
  // A window over a 2 x 2 report, its cursor at row 1, column 1.
  static std::unique_ptr<EReport> Window() {
    SPREADREPORT* r = SPREADREPORT::Create(runtime::kPermanentKind, false);
    r->PutText(0, 0, 0, "top");
    r->PutInteger(0, 1, 0, 10);
    r->PutText(1, 0, 0, "below");
    r->PutInteger(1, 1, 0, 11);
    auto window = std::make_unique<EReport>(*r);
    language::DeleteObject(r);
    window->rows.focus = 1;
    window->columns.focus = 1;
    return window;
  }
  // Paste as the command runs it, inside the error trap; false when an error ended it.
  static bool PasteCommand(EReport& window) {
    return framework::RunTrapped([&] { window.Paste(); });
  }

  // The application whose alert the clipboard's failure shows.
  struct Application : framework::EApplication {
    void Alert(const char* text) override { alerts_.push_back(text); }
  } application_;
  runtime::ApplicationHooks hooks_;
  framework::clipboard::MemoryClipboard clipboard_;
  static inline std::vector<std::string> alerts_;
};

TEST_F(ReportPaste, EachFormatGivesTheSourceCellsAtTheCurrentCell) {
  for (const auto& [mime, file] : {std::pair<const char*, const char*>{"application/x-dif", "paste_block.dif"},
                                   {"application/vnd.lotus-1-2-3", "paste_block.wk1"},
                                   {"text/plain", "paste_block.csv"}}) {
    SCOPED_TRACE(mime);
    Offer({{mime, Fixture(file)}});
    std::unique_ptr<EReport> window = Window();
    EXPECT_TRUE(window->CanPaste());
    ASSERT_TRUE(PasteCommand(*window)) << (alerts_.empty() ? "" : alerts_.front());
    const SPREADREPORT& r = window->Report();
    EXPECT_EQ(Block(r, 1, 4, 1, 3), kPastedBlock);
    // Four rows went in at row 1: the row that stood there moved below them, whole.
    EXPECT_EQ(Block(r, 0, 0, 0, 1), "t:top|n:10\n");
    EXPECT_EQ(Block(r, 5, 5, 0, 1), "t:below|n:11\n");
    EXPECT_EQ(Block(r, 1, 4, 0, 0), "\n\n\n\n");
    EXPECT_EQ(r.RowCount(), 6);
    EXPECT_TRUE(alerts_.empty()) << alerts_.front();
  }
}

TEST_F(ReportPaste, TheFirstOfDifWorksheetAndTextIsRead) {
  const std::string dif = Fixture("paste_block.dif"), wk1 = Fixture("paste_block.wk1");
  struct Case {
    std::vector<std::pair<const char*, std::string>> offered;
    const char* first_cell;  // of the pasted block, at row 1, column 1
  };
  for (const Case& c : {Case{{{"text/plain", "x,y\n"}, {"application/x-dif", dif}}, "t:Item"},
                        Case{{{"text/plain", "x,y\n"}, {"application/vnd.lotus-1-2-3", wk1}}, "t:Item"},
                        Case{{{"application/vnd.lotus-1-2-3", wk1}, {"application/x-dif", dif}}, "t:Item"},
                        Case{{{"text/html", "<p>1</p>"}, {"text/plain", "x,y\n"}}, "t:x"}}) {
    Offer(c.offered);
    std::unique_ptr<EReport> window = Window();
    ASSERT_TRUE(PasteCommand(*window));
    EXPECT_EQ(Described(window->Report(), 1, 1), c.first_cell) << c.offered.front().first;
  }
  // The worksheet wins over text even when the text is a block of its own shape.
  Offer({{"text/plain", "Item,Q1,Q2\nomega,7,8\n"}, {"application/vnd.lotus-1-2-3", wk1}});
  std::unique_ptr<EReport> window = Window();
  ASSERT_TRUE(PasteCommand(*window));
  EXPECT_EQ(Block(window->Report(), 1, 4, 1, 3), kPastedBlock);
}

TEST_F(ReportPaste, NoTableFormatADamagedDifAndAHeldClipboardLeaveTheGrid) {
  const std::string before = Block(Window()->Report(), 0, 1, 0, 1);
  // No table format on the clipboard: nothing happens, silently.
  Offer({{"text/html", "<p>1</p>"}, {"image/png", "png"}});
  std::unique_ptr<EReport> window = Window();
  EXPECT_FALSE(window->CanPaste());
  EXPECT_TRUE(PasteCommand(*window));
  EXPECT_EQ(Block(window->Report(), 0, 1, 0, 1), before);
  EXPECT_TRUE(alerts_.empty());
  // A DIF whose header never reaches DATA, or that does not start with TABLE: error 1840,
  // shown in the alert box, the grid as it was.
  std::string cut = Fixture("paste_block.dif");
  cut.resize(cut.find("DATA"));
  for (const std::string& dif : {cut, std::string("VECTORS\n0,3\n\"\"\n")}) {
    Offer({{"application/x-dif", dif}, {"text/plain", "1,2\n"}});
    window = Window();
    runtime::LastErrorNumber = 0;
    EXPECT_FALSE(PasteCommand(*window));
    EXPECT_EQ(runtime::LastErrorNumber, 1840);
    EXPECT_EQ(Block(window->Report(), 0, 1, 0, 1), before);
    EXPECT_EQ(window->Report().RowCount(), 2);
  }
  EXPECT_EQ(alerts_.size(), 2u);
  // The clipboard held by another program: its alert, the grid as it was.
  alerts_.clear();
  Offer({{"text/plain", "1,2\n"}});
  clipboard_.held_elsewhere = true;
  window = Window();
  EXPECT_TRUE(PasteCommand(*window));
  EXPECT_EQ(alerts_, (std::vector<std::string>{"ClipBoard is opened by the other application!"}));
  EXPECT_EQ(Block(window->Report(), 0, 1, 0, 1), before);
}

// The bytes go through a temporary file that is deleted after the read, a failed one
// included; a temporary folder that cannot take the file is error 5430.
TEST_F(ReportPaste, TheTemporaryFileGoesAndAFolderWithoutRoomIsItsError) {
  const char* kept = std::getenv("TMPDIR");
  const std::string kept_folder = kept != nullptr ? kept : "";
  const testing_support::TempFolder temporary;  // made before TMPDIR points into it
  const std::filesystem::path folder = temporary.File("tmp");
  std::filesystem::create_directories(folder);
  ::setenv("TMPDIR", folder.c_str(), 1);
  std::string cut = Fixture("paste_block.dif");
  cut.resize(cut.find("DATA"));
  for (const std::string& dif : {Fixture("paste_block.dif"), cut}) {
    Offer({{"application/x-dif", dif}});
    std::unique_ptr<EReport> window = Window();
    PasteCommand(*window);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
  ::setenv("TMPDIR", (folder / "missing").c_str(), 1);
  Offer({{"text/plain", "1,2\n"}});
  std::unique_ptr<EReport> window = Window();
  runtime::LastErrorNumber = 0;
  EXPECT_FALSE(PasteCommand(*window));
  EXPECT_EQ(runtime::LastErrorNumber, 5430);
  EXPECT_EQ(window->Report().RowCount(), 2);
  if (kept != nullptr)
    ::setenv("TMPDIR", kept_folder.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(ReportPasteCells, PastedCellsKeepTheirTypesAndSpans) {
  SPREADREPORT* r = SPREADREPORT::Create(runtime::kPermanentKind, false);
  r->PutText(0, 0, 0, "top");
  r->PutText(1, 0, 0, "below");
  SPREADREPORT* pasted = SPREADREPORT::Create(runtime::kPermanentKind, false);
  pasted->PutInteger(0, 0, 0, 1);
  pasted->PutReal(0, 1, 0, 2.5);
  pasted->PutText(1, 0, language::kFlagSpan, "spans to the last column");
  pasted->PutCellFromBuffer(2, 0, 0, language::kCellNone, nullptr);
  framework::table::InsertPastedCells(*r, *pasted, 1, 1);
  language::CellDisplay d;
  r->CellText(1, 2, d);
  EXPECT_STREQ(d.text, "2.500000");  // the default picture
  EXPECT_EQ(Block(*r, 0, 4, 0, 2), "t:top||\n|n:1|n:2.5\n|t:spans to the last column|\n||\nt:below||\n");
  language::CellRecord cell;
  ASSERT_TRUE(r->GetCell(2, 1, cell));
  EXPECT_NE(cell.flags & language::kFlagSpan, 0u);
  EXPECT_EQ(cell.span_end, language::kReportLast);
  ASSERT_TRUE(r->GetCell(3, 1, cell));
  EXPECT_EQ(cell.Type(), language::kCellNone);
  language::DeleteObject(pasted);
  language::DeleteObject(r);
}

}  // namespace
}  // namespace quob::reports
