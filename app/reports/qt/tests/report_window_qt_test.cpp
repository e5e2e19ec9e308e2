// Report windows on the desktop offscreen: a report sent to a window by a program's thread
// opens a document window whose table reads back the report's texts from its own copy,
// and the frame's close ends the window; the window's tool bar and context menu, "Close
// All &Reports", report files opened in windows, the "Report Windows" popup, and paste from
// the system clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/reports/qt/desktop_report_commands.h"
#include "app/reports/qt/report_window.h"
#include "app/reports/qt/report_windows_menu.h"
#include "app/reports/remembered_reports.h"
#include "app/reports/report_commands.h"
#include "app/reports/report_file.h"
#include "datafiles/documents/report_table_adapter.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/qt/qt_clipboard.h"
#include "framework/export/export_services.h"
#include "framework/menus/qt/frame_menus.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/qt/frame_window.h"
#include "framework/table/qt/table_widget.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"
#include "testing/qt/offscreen_application.h"

namespace quob::reports {
namespace {

const auto* const g_environment = test_support::RegisterOffscreenApplication();

class ReportWindowQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    painter::EnsurePainting();  // the desktop does it when it measures its fonts
    app.SetWindowSystem(&windows);
    // A Window menu holding "Close All &Reports" and "Restore Report".
    using Row = framework::qt::FrameMenuRow;
    tables.menu = {Row{Row::kPopup, 0, "&Window", ""}, Row{Row::kItem, kCloseAllReportsCommand, "Close All &Reports", ""},
                   Row{Row::kItem, 10707, "Restore Report", ""}, Row{Row::kEnd, 0, "", ""}};
    frame = std::make_unique<framework::qt::FrameWindow>(app, QUOB_BIN_DIR "/", &tables);
    windows.Attach(frame.get(), frame->Mdi());
    // The documents' tool bar in the frame's band, a button's code sent as the frame sends it.
    framework::menus::qt::FrameMenuSetup setup;
    setup.menu_bar = frame->menuBar();
    setup.tool_bar = frame->Tools();
    setup.action_of = [this](int command) { return frame->ActionOf(command); };
    setup.icon_folder = QUOB_BIN_DIR "/resources/icons";
    setup.command = [this](int command) { app.HandleCommand(command); };
    framework::menus::qt::InstallFrameMenus(frame.get(), std::move(setup));
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    reports = std::make_unique<DesktopReportWindows>(app, windows);
  }
  void TearDown() override {
    TheRememberedReports().Clear();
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
  static language::SPREADREPORT* Report(const char* title) {
    language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
    report->SetTitle(title);
    report->SetColumnHeader(0, 10, 'm', "Series", 0);
    report->PutText(0, 0, 0, "GDP");
    report->PutReal(0, 1, 0, 2.5);
    return report;
  }
  framework::EApplication& app = *framework::EApplication::Current();
  framework::qt::FrameTables tables;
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

TEST_F(ReportWindowQtTest, TheWindowShowsItsToolBarAndContextMenu) {
  language::SPREADREPORT* report = Report("Estimates");
  ASSERT_TRUE(reports->Open(*report, nullptr));
  language::DeleteObject(report);
  ReportDocument& document = *reports->Documents().front();
  EXPECT_EQ(frame->Mdi()->subWindowList().front()->windowTitle(), QStringLiteral("Estimates"));
  ASSERT_NE(document.ToolBarRecord(), nullptr);
  EXPECT_EQ(document.ToolBarRecord()->name, "StdReport");
  // A right click opens the report popup at the click; Escape dismisses it.
  QStringList seen;
  QTimer::singleShot(100, [&seen] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
      menu->close();
    }
  });
  QTest::mouseClick(document.widget->viewport(), Qt::RightButton, {}, QPoint(30, 30));
  EXPECT_EQ(seen, (QStringList{"Copy", "Copy->TeX", "Select All", "-", "Print", "Export", "Reformat"}));
  // The frame's band shows the seven buttons, each with its picture; "Select All" selects.
  const QList<QAction*> buttons = frame->Tools()->actions();
  ASSERT_EQ(buttons.size(), 7);
  for (QAction* button : buttons) EXPECT_FALSE(button->icon().isNull());
  EXPECT_FALSE(document.HasSelection());
  buttons[2]->trigger();
  EXPECT_TRUE(document.HasSelection());
  EXPECT_EQ(document.SelectedItems(), document.TotalItems());
}

TEST_F(ReportWindowQtTest, CloseAllReportsClosesEveryReportWindow) {
  language::SPREADREPORT* report = Report("Estimates");
  ASSERT_TRUE(reports->Open(*report, "one"));
  ASSERT_TRUE(reports->Open(*report, "two"));
  language::DeleteObject(report);
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 2);
  ASSERT_NE(frame->ActionOf(kCloseAllReportsCommand), nullptr);
  EXPECT_TRUE(DoReportCommand(app, kCloseAllReportsCommand));
  EXPECT_TRUE(reports->Documents().empty());
  EXPECT_TRUE(app.Documents().empty());
  QTest::qWait(20);  // the windows go at the next deferred deletion
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
}

TEST_F(ReportWindowQtTest, AReportFileOpensInAWindowAndABadOneOpensNone) {
  testing_support::TempFolder folder;
  language::SPREADREPORT* report = Report("Saved estimates");
  ASSERT_TRUE(SaveReportFile(folder.File("r.qrfz").c_str(), *report));
  language::DeleteObject(report);
  WindowOpener open_window;
  WindowCommand window_command;
  const DesktopReportCommands commands(*frame, app, *reports, open_window, window_command);
  folder.Write("bad.qrfz", "no zip");
  EXPECT_FALSE(open_window(folder.File("bad.qrfz"), kReportFileCode, true));
  EXPECT_TRUE(frame->Mdi()->subWindowList().empty());
  ASSERT_TRUE(open_window(folder.File("r.qrfz"), kReportFileCode, true));
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 1);
  EXPECT_EQ(frame->Mdi()->subWindowList().front()->windowTitle(), QStringLiteral("Saved estimates"));
  EXPECT_EQ(Cell(*reports->Documents().front(), 0, 0), "GDP");
  EXPECT_FALSE(open_window(folder.File("r.qrfz"), 214, true));  // other kinds go on, here to none
}

// The reports a program shows are remembered on the user-interface thread; the popup lists
// them newest first and reopens one.
TEST_F(ReportWindowQtTest, TheReportWindowsPopupReopensARememberedReport) {
  std::vector<int> chosen;
  const ReportWindowsMenu menu(*frame, [&](int command) {
    chosen.push_back(command);
    DoReportCommand(app, command);
  });
  QAction* item = frame->ActionOf(10707);
  ASSERT_NE(item, nullptr);
  QMenu* window_menu = frame->menuBar()->findChildren<QMenu*>().front();
  emit window_menu->aboutToShow();
  EXPECT_EQ(item->text(), QStringLiteral("Restore Report"));  // nothing remembered yet
  EXPECT_EQ(item->menu(), nullptr);
  int count = 0;
  for (const char* title : {"First", "Second"}) {
    language::SPREADREPORT* report = Report(title);
    std::atomic<bool> done{false};
    std::thread program([&] {
      transform::OutputReport(report, title);
      done = true;
    });
    ++count;
    while (!done || TheRememberedReports().Count() < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    program.join();
    language::DeleteObject(report);
  }
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 2);
  emit window_menu->aboutToShow();
  EXPECT_EQ(item->text(), QStringLiteral("Report Windows"));
  ASSERT_NE(item->menu(), nullptr);
  emit item->menu()->aboutToShow();
  const QList<QAction*> entries = item->menu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 Second"));
  EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 First"));
  entries[1]->trigger();
  EXPECT_EQ(chosen, std::vector<int>{27000});
  ASSERT_EQ(frame->Mdi()->subWindowList().size(), 3);
  EXPECT_EQ(app.Active()->Title(), "First");
}

// The frame's Copy and Copy Special reach the active report window: eight types on the
// clipboard, then the TeX table as text alone.
TEST_F(ReportWindowQtTest, CopyAndCopyAsTeXReachTheClipboard) {
  framework::clipboard::qt::QtClipboard clipboard;
  framework::clipboard::SetClipboard(&clipboard);
  framework::exporting::InstalledExportServices().make_writer = &datafiles::MakeReportTableWriter;
  language::SPREADREPORT* report = Report("Estimates");
  ASSERT_TRUE(reports->Open(*report, nullptr));
  language::DeleteObject(report);
  ASSERT_TRUE(app.HandleCommand(10024));
  const QStringList formats = QApplication::clipboard()->mimeData()->formats();
  for (const char* type : {"application/x-dif", "text/plain", "text/csv", "application/vnd.lotus-1-2-3",
                           "application/x-xml-spreadsheet", "text/rtf", "application/vnd.ms-excel", "text/html"})
    EXPECT_TRUE(formats.contains(QString::fromLatin1(type))) << type;
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("GDP")));
  ASSERT_TRUE(app.HandleCommand(10025));
  EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\\begin{tabular}")));
  EXPECT_FALSE(app.running.load());
  framework::exporting::InstalledExportServices() = {};
  framework::clipboard::SetClipboard(nullptr);
}

// The spreadsheet document's paste over the system clipboard (a report window greys Paste in
// its menu, so the document is asked directly): the DIF a spreadsheet program put on the
// clipboard beside its text is read, its rows go in at the cursor's row and its cells from
// the cursor's cell, and the table shows them.
TEST_F(ReportWindowQtTest, PasteReadsTheSystemClipboardIntoTheGrid) {
  framework::clipboard::qt::QtClipboard clipboard;
  framework::clipboard::SetClipboard(&clipboard);
  std::ifstream in(QUOB_SOURCE_DIR "/app/reports/tests/fixtures/paste_block.dif", std::ios::binary);
  const std::string dif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(dif.empty());
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain"), QByteArray("not,the,dif\n"));
  data->setData(QStringLiteral("application/x-dif"), QByteArray(dif.data(), static_cast<qsizetype>(dif.size())));
  QApplication::clipboard()->setMimeData(data);

  language::SPREADREPORT* report = Report("Estimates");
  ASSERT_TRUE(reports->Open(*report, nullptr));
  language::DeleteObject(report);
  ReportDocument& document = *reports->Documents().front();
  document.MoveToCell(0, 1);
  document.Paste();
  QTest::qWait(20);
  auto* widget = dynamic_cast<framework::table::qt::TableWidget*>(frame->Mdi()->subWindowList().front()->widget());
  ASSERT_NE(widget, nullptr);
  framework::table::ETable& table = widget->Table();
  ASSERT_EQ(table.RowCount(), 5);
  const char* expected[4][3] = {{"Item", "Q1", "Q2"}, {"alpha", "1.500000", "2.000000"}, {"beta", "-4.000000", ""},
                                {"gamma", "0.006000", "9.000000"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Cell(table, r, c + 1), expected[r][c]) << r << "," << c;
  EXPECT_EQ(Cell(table, 0, 0), "");
  EXPECT_EQ(Cell(table, 4, 0), "GDP");  // the row that stood at the cursor, moved below
  EXPECT_EQ(Cell(table, 4, 1), "2.500000");
  EXPECT_FALSE(app.running.load());
  framework::clipboard::SetClipboard(nullptr);
}

// A report window in the frame under a real X server: its picture and the boxes of a
// selected cell, a text cell and a number cell for the probes.
TEST_F(ReportWindowQtTest, ScreenshotOfAReportWindow) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  language::SPREADREPORT* report = language::SPREADREPORT::Create(runtime::kPermanentKind, false);
  report->SetTitle("Linear Regression - Estimation by Least Squares");
  report->SetColumnHeader(0, 12, 'm', "Variable", language::kFlagLeft);
  report->SetColumnHeader(1, 12, '0', "Coeff", language::kFlagRight);
  report->SetColumnHeader(2, 12, '0', "Std Error", language::kFlagRight);
  const char* names[] = {"Constant", "GDP{1}", "CPI", "M2", "Trend"};
  for (int r = 0; r < 5; ++r) {
    report->PutText(r, 0, language::kFlagLeft, names[r]);
    report->PutReal(r, 1, 0, 0.25 * (r + 1) - 0.6);
    report->PutReal(r, 2, 0, 0.0125 * (r + 3));
  }
  ASSERT_TRUE(reports->Open(*report, nullptr));
  language::DeleteObject(report);
  ReportDocument& document = *reports->Documents().front();
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  sub->setGeometry(10, 10, 560, 300);
  document.CellSelection().SelectCellRange({1, 1}, {2, 2}, 1);
  document.InvalidateDataArea();
  QTest::qWait(300);
  QApplication::processEvents();
  const auto box = [&](std::int64_t row, std::int64_t column) {
    const framework::display::ZoneRect r = document.CellWindowRect(row, column);
    const QPoint a = document.widget->viewport()->mapTo(frame.get(), QPoint(r.left, r.top));
    const QPoint b = document.widget->viewport()->mapTo(frame.get(), QPoint(r.right, r.bottom));
    return "[" + std::to_string(a.x() + 1) + ", " + std::to_string(a.y() + 1) + ", " + std::to_string(b.x() - 1) + ", " +
           std::to_string(b.y() - 1) + "]";
  };
  const QImage picture = frame->grab().toImage();
  ASSERT_TRUE(picture.save(QString(folder) + "/report_window.png"));
  // The boxes of the tool bar's seven buttons in the frame.
  std::string buttons;
  for (QAction* action : frame->Tools()->actions()) {
    const QRect r = frame->Tools()->actionGeometry(action).translated(frame->Tools()->mapTo(frame.get(), QPoint(0, 0)));
    buttons += (buttons.empty() ? "" : ", ") + ("[" + std::to_string(r.left() + 2) + ", " + std::to_string(r.top() + 2) +
                                                ", " + std::to_string(r.right() - 2) + ", " + std::to_string(r.bottom() - 2) + "]");
  }
  std::ofstream facts(std::string(folder) + "/report_window.json");
  facts << "{\"selected\": " << box(1, 1) << ", \"text\": " << box(0, 0) << ", \"number\": " << box(3, 1)
        << ", \"empty\": " << box(6, 1) << ", \"buttons\": [" << buttons << "]}\n";
}

}  // namespace
}  // namespace quob::reports
