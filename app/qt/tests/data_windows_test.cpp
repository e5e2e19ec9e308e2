// The series-list windows of the desktop offscreen, on real native files: a data file opens
// by its kind in a titled list window (a file that is not one is refused), closing it with
// changes asks (Yes saves, No discards, Cancel keeps the window), the unit DATA names the
// file shown, and command 10301 opens
// the one "List of Series", which shows series made later once 1027 comes.
#include "app/qt/data_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/tests/app_test_support.h"
#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "datawindows/workspace_series_list.h"
#include "framework/qt/frame_window.h"
#include "framework/scripted_question_box.h"
#include "language/language_reset.h"
#include "language/series.h"
#include "language/symbol_table.h"
#include "language/predefined_types.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/window_device.h"

namespace quob::app::qt {
namespace {

namespace dw = datawindows;

// Quarterly series from 1990:1 named by the letters of names, each with four values.
void WriteNativeFile(const std::string& path, const char* names) {
  runtime::UNIT unit("");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary, 101));
  datafiles::QUOBCore core;
  core.InitHeader(datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  for (const char* n = names; *n != 0; ++n) {
    core.AddSeries(0);
    const char name[2] = {*n, 0};
    core.SetSeriesName(name);
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = 4;
    c.start_year = 1990;
    c.start_period = 1;
    core.SetCalendar(c);
    core.SetComments(0, nullptr);
    for (int i = 1; i <= 4; ++i) core.AppendValue(i);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

// The series a native file holds, as another window of the model reads them.
std::int64_t SeriesInFile(const std::string& path) {
  dw::QUOBDataDocument file;
  return file.LoadFile(path.c_str()) ? file.ItemCount() : -1;
}

void MakeSeries(const char* name, int n) {
  auto* s = static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, language::kTypeSeriesReal));
  language::SERIES::BeginWrite(s, {1, n});
  for (int i = 1; i <= n; ++i) *static_cast<double*>(language::SERIES::EntryAddress(s, i)) = i;
}

class DesktopDataWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageState();
    application.StartUp(folder.File("quob.conf"));
    application.SetWindowSystem(&windows);
    windows.SetAlertSink([this](const char* text) { alerts.emplace_back(text); });
    framework::SetQuestionBox(&questions);
    frame = std::make_unique<framework::qt::FrameWindow>(application, QUOB_SOURCE_DIR "/framework/");
    windows.Attach(frame.get(), frame->Mdi());
    frame->resize(800, 600);
    frame->show();
    lists = std::make_unique<DesktopListWindows>(application, windows);
    data = std::make_unique<DesktopDataWindows>(application, *lists);
  }
  void TearDown() override {
    data.reset();
    lists.reset();
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    framework::SetQuestionBox(nullptr);
    application.SetWindowSystem(nullptr);
    language::ResetLanguageState();
  }
  // Runs the posted work and deletes, as the event loop would.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      windows.DispatchPending();
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  QList<QMdiSubWindow*> SubWindows() const { return frame->Mdi()->subWindowList(); }
  dw::qt::ListLinesView* ViewOf(QMdiSubWindow* sub) const { return dynamic_cast<dw::qt::ListLinesView*>(sub->widget()); }

  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  framework::qt::QtWindowSystem windows;
  framework::ScriptedQuestionBox questions;
  std::unique_ptr<framework::qt::FrameWindow> frame;
  std::unique_ptr<DesktopListWindows> lists;
  std::unique_ptr<DesktopDataWindows> data;
  std::vector<std::string> alerts;
};

TEST_F(DesktopDataWindowsTest, ANativeFileOpensByItsKindInATitledListWindowAndAnotherFileIsRefused) {
  const std::string path = folder.File("three.quo");
  WriteNativeFile(path, "XYZ");
  ASSERT_TRUE(application.OpenFileShown(path, 0, true));  // the kind from ".quo"
  ASSERT_EQ(SubWindows().size(), 1);
  QMdiSubWindow* sub = SubWindows().front();
  EXPECT_NE(sub->windowTitle().toStdString().find("three.quo"), std::string::npos);
  dw::qt::ListLinesView* view = ViewOf(sub);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Lines().Count(), 3);
  EXPECT_EQ(view->Lines().Line(1).substr(0, 2), "Y\t");
  auto* document = dynamic_cast<DataWindowDocument*>(application.Active());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->DocumentKind(), 101);
  EXPECT_EQ(dw::QUOBDataDocument::Current(), document->NativeFile());
  // A program's unit DATA reads the file the window shows.
  runtime::UNIT* data_unit = runtime::FindUnit(runtime::GetUnitTable(), "DATA", runtime::kFindWithFile);
  ASSERT_NE(data_unit, nullptr);
  EXPECT_NE(std::string(data_unit->file_name).find("three.quo"), std::string::npos);

  const std::string other = folder.File("other.quo");
  std::ofstream(other) << "not really data";
  EXPECT_FALSE(application.OpenFileShown(other, 101, true));
  EXPECT_EQ(SubWindows().size(), 1);
  EXPECT_FALSE(alerts.empty());
  EXPECT_EQ(application.Active(), document);
}

// Each answer to the close question with one series deleted: whether the window closes and
// how many series the file then holds.
TEST_F(DesktopDataWindowsTest, ClosingAChangedFileAsksYesSavesNoDiscardsCancelKeepsTheWindow) {
  struct Case {
    framework::Answer answer;
    bool closes;
    std::int64_t series_after;
  };
  const Case cases[] = {{framework::Answer::kCancel, false, 3},
                        {framework::Answer::kNo, true, 3},
                        {framework::Answer::kYes, true, 2}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(round);
    const std::string path = folder.File(("close" + std::to_string(round++) + ".quo").c_str());
    WriteNativeFile(path, "ABC");
    ASSERT_TRUE(data->OpenDataFile(path, true));
    auto* document = dynamic_cast<DataWindowDocument*>(application.Active());
    ASSERT_NE(document, nullptr);
    document->List()->SelectOnly(1);
    application.HandleCommand(10027);  // Delete
    EXPECT_EQ(document->View()->Lines().Count(), 2);
    questions.asked.clear();
    questions.answers = {c.answer};
    QMdiSubWindow* sub = windows.WindowOf(document);
    ASSERT_NE(sub, nullptr);
    sub->close();  // as the user closes it
    Settle();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_NE(questions.asked.front().find("Save Changes Before Close?"), std::string::npos);
    EXPECT_EQ(SubWindows().isEmpty(), c.closes);
    EXPECT_EQ(SeriesInFile(path), c.series_after);
    if (!c.closes) {
      // Kept with its change; No then lets it go without writing.
      EXPECT_EQ(document->View()->Lines().Count(), 2);
      questions.answers = {framework::Answer::kNo};
      sub->close();
      Settle();
      EXPECT_TRUE(SubWindows().isEmpty());
    }
  }
  // A window without changes closes without asking.
  const std::string path = folder.File("quiet.quo");
  WriteNativeFile(path, "Q");
  ASSERT_TRUE(data->OpenDataFile(path, true));
  questions.asked.clear();
  SubWindows().front()->close();
  Settle();
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_TRUE(SubWindows().isEmpty());
}

TEST_F(DesktopDataWindowsTest, TheSeriesWindowIsOneListOfTheWorkspaceRedrawnWhenSeriesChanged) {
  MakeSeries("GDP", 4);
  MakeSeries("CPI", 6);
  application.HandleCommand(10301);
  ASSERT_EQ(SubWindows().size(), 1);
  QMdiSubWindow* sub = SubWindows().front();
  EXPECT_EQ(sub->windowTitle().toStdString().find("List of Series"), 0u);
  dw::qt::ListLinesView* view = ViewOf(sub);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Lines().Count(), 2);
  ASSERT_NE(data->SeriesListWindow(), nullptr);
  EXPECT_EQ(data->SeriesListWindow()->DocumentKind(), 2);

  // A run made a series: the global names' notice marks the list, and the refresh it asks
  // for (1027) redraws it.
  MakeSeries("M1", 3);
  application.NotifyAll(517, 0);
  EXPECT_EQ(view->Lines().Count(), 2);
  Settle();
  EXPECT_EQ(view->Lines().Count(), 3);

  // While a program runs the list leaves the workspace alone: it takes no drop.
  runtime::GetRunState().running = true;
  EXPECT_TRUE(data->SeriesListWindow()->List()->IsReadOnly());
  EXPECT_FALSE(data->SeriesListWindow()->List()->CanAcceptDrop());
  runtime::GetRunState().running = false;
  EXPECT_TRUE(data->SeriesListWindow()->List()->CanAcceptDrop());

  application.HandleCommand(10301);  // the same window again
  EXPECT_EQ(SubWindows().size(), 1);
  EXPECT_EQ(application.Active(), data->SeriesListWindow());
  sub->close();
  Settle();
  EXPECT_EQ(data->SeriesListWindow(), nullptr);
  EXPECT_EQ(dw::QUOBSeriesList::Instance(), nullptr);
  application.HandleCommand(10301);  // a new one
  EXPECT_EQ(SubWindows().size(), 1);
  EXPECT_NE(data->SeriesListWindow(), nullptr);
}

}  // namespace
}  // namespace quob::app::qt
