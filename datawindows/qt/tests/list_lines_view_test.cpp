// A native data file of three series as a list window offscreen: the window lists the
// three names under the header band, a typed first letter moves the focus to the series
// (through the list's type-ahead when sorted by name, else the view's own search), the
// view's selection is the list's, Enter opens the focus line's series, clicks with Ctrl and
// Shift select several lines, a button drawn from a selected line drags the selected series
// as "application/x-series-list", and series dropped on another list's view are copied into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "datawindows/qt/list_lines_view.h"
#include "datawindows/qt/series_mime.h"
#include "datawindows/series_drag_records.h"
#include "datawindows/series_editor_glue.h"
#include "runtime/units/unit.h"

namespace quob::datawindows::qt {
namespace {

namespace fs = std::filesystem;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[24] = "datawindows_qt_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Three annual series from 2000 with four values each, in the file's order GDP, CPI, UNEMP.
void WriteThreeSeries(const std::string& path) {
  runtime::UNIT unit("");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary, 101));
  datafiles::QUOBCore core;
  core.InitHeader(datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  for (const char* name : {"GDP", "CPI", "UNEMP"}) {
    core.AddSeries(0);
    core.SetSeriesName(name);
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = 1;
    c.start_year = 2000;
    c.start_period = 1;
    c.start_number = 0;
    core.SetCalendar(c);
    core.SetComments(1, nullptr);
    core.SetComment(0, "a comment");
    for (int i = 1; i <= 4; ++i) core.AppendValue(i);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

std::int64_t g_opened_key = 0;

class ListLinesViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("list_view_" + std::to_string(std::random_device{}()) + ".quo");
    WriteThreeSeries(path_.string());
    ASSERT_TRUE(document_.LoadFile(path_.string().c_str()));
    g_opened_key = 0;
    SetSeriesEditorOpener([](EDataDocument&, std::int64_t key, bool, std::int64_t) {
      g_opened_key = key;
      return true;
    });
  }
  void TearDown() override {
    SetSeriesEditorOpener(nullptr);
    document_.Close();
    std::error_code ec;
    fs::remove(path_, ec);
  }
  //! The shown window over the document.
  std::unique_ptr<ListLinesView> Show() {
    auto view = std::make_unique<ListLinesView>(std::make_unique<DataDocumentLines>(document_));
    view->resize(400, 200);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setFocus();
    return view;
  }
  QString NameAt(const ListLinesView& view, std::int64_t row) const { return QString::fromStdString(view.Field(row, 0)); }

  fs::path path_;
  QUOBDataDocument document_;
};

TEST_F(ListLinesViewTest, TheFileOpensAsAWindowListingItsThreeSeries) {
  auto view = Show();
  ASSERT_EQ(view->Lines().Count(), 3);
  EXPECT_EQ(NameAt(*view, 0), "GDP");
  EXPECT_EQ(NameAt(*view, 1), "CPI");
  EXPECT_EQ(NameAt(*view, 2), "UNEMP");
  EXPECT_TRUE(view->HasHeader());
  EXPECT_EQ(view->Lines().Header(), "Name\tObs\tF\tDates\tComments");
  EXPECT_GT(view->Zone().HeaderHeight(), 0);
  EXPECT_EQ(view->Field(2, 1), "4");
  EXPECT_EQ(view->Field(2, 4), "a comment");
}

TEST_F(ListLinesViewTest, TypingTheFirstLetterOfTheThirdMovesTheFocusToIt) {
  struct Case {
    bool sort_by_name;
    int expected_row;  // UNEMP's line
  };
  for (const Case c : {Case{false, 2}, Case{true, 2}}) {
    document_.Contents().sort_key = c.sort_by_name ? kSortName : kSortNone;
    document_.ReloadList(false);
    auto view = Show();
    if (c.sort_by_name) {
      EXPECT_EQ(NameAt(*view, 0), "CPI");
    }
    QTest::keyClick(view.get(), Qt::Key_U);
    EXPECT_EQ(view->FocusLine(), c.expected_row) << c.sort_by_name;
    EXPECT_EQ(NameAt(*view, view->FocusLine()), "UNEMP");
    EXPECT_TRUE(document_.IsSelected(c.expected_row));
    EXPECT_FALSE(document_.IsSelected(0));
  }
}

TEST_F(ListLinesViewTest, EnterOpensTheFocusLineAndTheSelectionIsTheLists) {
  document_.Select(1, true);
  auto view = Show();
  EXPECT_TRUE(document_.IsSelected(1));
  QTest::keyClick(view.get(), Qt::Key_End);
  EXPECT_EQ(view->FocusLine(), 2);
  EXPECT_TRUE(document_.IsSelected(2));
  EXPECT_FALSE(document_.IsSelected(1));
  QTest::keyClick(view.get(), Qt::Key_Return);
  EXPECT_EQ(g_opened_key, document_.KeyAt(2));
}

TEST_F(ListLinesViewTest, ClicksWithCtrlAndShiftSelectSeveralLines) {
  auto view = Show();
  QWidget* area = view->viewport();
  struct Step {
    int line;
    Qt::KeyboardModifiers keys;
    bool selected[3];
  };
  const Step steps[] = {{0, {}, {true, false, false}},
                        {2, Qt::ControlModifier, {true, false, true}},
                        {0, Qt::ControlModifier, {false, false, true}},
                        {1, {}, {false, true, false}},
                        {2, Qt::ShiftModifier, {false, true, true}}};
  for (const Step& step : steps) {
    QTest::mouseClick(area, Qt::LeftButton, step.keys, view->LineRect(step.line).center());
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(document_.IsSelected(line), step.selected[line]) << step.line << " " << line;
  }
  // A double-click opens the line clicked.
  QTest::mouseClick(area, Qt::LeftButton, {}, view->LineRect(2).center());
  QTest::mouseDClick(area, Qt::LeftButton, {}, view->LineRect(2).center());
  EXPECT_EQ(g_opened_key, document_.KeyAt(2));
}

TEST_F(ListLinesViewTest, SeriesDroppedOnAnotherListsViewAreCopiedIntoIt) {
  QUOBDataDocument target;
  target.NewUntitled();
  auto view = std::make_unique<ListLinesView>(std::make_unique<DataDocumentLines>(target));
  EXPECT_TRUE(view->acceptDrops());
  document_.Select(0, true);
  document_.Select(2, true);
  std::unique_ptr<QMimeData> data = MakeSeriesMimeData(document_);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("application/x-series-list"));
  const QPointF at(20, 40);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_EQ(view->Lines().Count(), 2);
  EXPECT_EQ(view->Field(0, 0), "GDP");
  EXPECT_EQ(view->Field(1, 0), "UNEMP");
  // Plain text is not a series list.
  QMimeData text;
  text.setText("GDP");
  QDragEnterEvent other(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(ListLinesViewTest, AButtonDrawnFromASelectedLineDragsTheSelectionAndKeepsIt) {
  document_.Select(0, true);
  document_.Select(2, true);
  auto view = Show();
  QWidget* area = view->viewport();
  const QPoint from = view->LineRect(0).center();
  QTest::mousePress(area, Qt::LeftButton, {}, from);
  // The drag's own loop ends at the release that follows.
  QTimer::singleShot(50, [area, from] {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from + QPoint(0, 40)), QPointF(area->mapToGlobal(from)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
  });
  QTest::mouseMove(area, from + QPoint(0, 40));
  QApplication::processEvents();
  // The drag carried the two selected series under the list's MIME type.
  const QList<QDrag*> drags = view->findChildren<QDrag*>();
  ASSERT_EQ(drags.size(), 1);
  ASSERT_NE(drags.front()->mimeData(), nullptr);
  const QByteArray bytes = drags.front()->mimeData()->data("application/x-series-list");
  std::vector<DraggedSeries> carried;
  ASSERT_TRUE(DecodeSeries(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), carried));
  ASSERT_EQ(carried.size(), 2u);
  EXPECT_STREQ(carried[0].item.name, "GDP");
  EXPECT_STREQ(carried[1].item.name, "UNEMP");
  EXPECT_EQ(carried[1].values.size(), 4u);
  // A drag is no click: both lines stay selected.
  EXPECT_TRUE(document_.IsSelected(0));
  EXPECT_TRUE(document_.IsSelected(2));
  EXPECT_FALSE(document_.IsSelected(1));
  // A press released on the spot is a click on the line.
  QTest::mouseClick(area, Qt::LeftButton, {}, view->LineRect(2).center());
  EXPECT_FALSE(document_.IsSelected(0));
  EXPECT_TRUE(document_.IsSelected(2));
}

}  // namespace
}  // namespace quob::datawindows::qt
