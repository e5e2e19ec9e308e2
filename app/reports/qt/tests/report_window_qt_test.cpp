// Report windows on the desktop offscreen: a report sent to a window by a program's thread
// opens a document window whose table reads back the report's texts from its own copy,
// and the frame's close ends the window.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/reports/qt/report_window.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/qt/frame_window.h"
#include "framework/table/qt/table_widget.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"
#include "testing/qt/offscreen_application.h"

namespace quob::reports {
namespace {

const auto* const g_environment = test_support::RegisterOffscreenApplication();

class ReportWindowQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    painter::EnsurePainting();  // the desktop does it when it measures its fonts
    app.SetWindowSystem(&windows);
    frame = std::make_unique<framework::qt::FrameWindow>(app, QUOB_BIN_DIR "/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    reports = std::make_unique<DesktopReportWindows>(app, windows);
  }
  void TearDown() override {
    reports.reset();
    QCoreApplication::processEvents();
    frame.reset();
    app.SetWindowSystem(nullptr);
  }
  static std::string Cell(framework::table::ETable& table, std::int64_t row, std::int64_t column) {
    char text[framework::table::kCellTextSize];
    framework::table::TableCellFormat format;
    table.GetCell(row, column, text, format);
    return text;
  }
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::QtWindowSystem windows;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopReportWindows> reports;
};

TEST_F(ReportWindowQtTest, AProgramsReportOpensAWindowOverItsCopy) {
  language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
  report->SetTitle("Descriptive statistics");
  report->SetColumnHeader(1, 10, 'm', "Mean", 0);
  const char* texts[3][2] = {{"Series", "Mean"}, {"GDP", "2.50"}, {"CPI", "1.75"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) report->PutText(r, c, 0, texts[r][c]);
  // The program's thread sends the report to a window and waits for it.
  std::atomic<bool> done{false};
  std::thread program([&] {
    transform::OutputReport(report, "Statistics of the sample");
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  program.join();
  language::DeleteObject(report);  // the window keeps its own copy

  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Statistics of the sample"));
  auto* widget = dynamic_cast<framework::table::qt::TableWidget*>(sub->widget());
  ASSERT_NE(widget, nullptr);
  framework::table::ETable& table = widget->Table();
  ASSERT_EQ(table.RowCount(), 3);
  ASSERT_EQ(table.ColumnCount(), 2);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Cell(table, r, c), texts[r][c]) << r << "," << c;
  char header[framework::table::kCellTextSize];
  int alignment = 0;
  table.ColumnHeader(1, header, alignment);
  EXPECT_STREQ(header, "Mean");
  EXPECT_GT(table.ColumnWidth(0), 0);
  ASSERT_EQ(reports->Documents().size(), 1u);
  EXPECT_EQ(app.Active(), reports->Documents().front().get());
  EXPECT_EQ(app.Active()->DocumentKind(), 7);

  sub->close();  // as the user closes it
  QTest::qWait(20);
  EXPECT_TRUE(reports->Documents().empty());
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  EXPECT_TRUE(app.Documents().empty());
}

}  // namespace
}  // namespace quob::reports
