// A native data file of ten series in its list window on a real X server
// (testing/run_screenshot_test.sh starts one): two lines selected by a click and a
// Ctrl+click, kept for a person and probed by probe_series_list.py with each line's band
// and the colours written beside it; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "datawindows/qt/list_lines_view.h"
#include "runtime/units/unit.h"

namespace quob::datawindows::qt {
namespace {

// Ten monthly series S0 ... S9 from 1990:1, series k with 12 + k values.
void WriteTenSeries(const std::string& path) {
  runtime::UNIT unit("");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary, 101));
  datafiles::QUOBCore core;
  core.InitHeader(datafiles::kNativeVersion);
  // The unit is attached before the first series is added and stays attached through the final
  // Flush.
  core.AttachUnit(&unit, false);
  for (int k = 0; k < 10; ++k) {
    core.AddSeries(0);
    char name[8];
    std::snprintf(name, sizeof name, "S%d", k);
    core.SetSeriesName(name);
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = 12;
    c.start_year = 1990;
    c.start_period = 1;
    c.start_number = 0;
    core.SetCalendar(c);
    core.SetComments(1, nullptr);
    core.SetComment(0, "monthly figures");
    // Series k holds the values 1 to 12 + k: S0 ends at 1990:12, and S9, with 21 values, at
    // 1991:9.
    for (int i = 1; i <= 12 + k; ++i) core.AppendValue(i);
    // A series' values and its directory record are written before the next AddSeries makes
    // another series the current one.
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  // The order matters: the core flushes while it still has its unit, then lets go of it, and only
  // then is the unit closed.
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

// A rectangle as a JSON array of x, y, width and height.
std::string Rect(const QRect& r) {
  return "[" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
         std::to_string(r.height()) + "]";
}

// The lowest byte comes first, so 0xFF8000 is written as [0, 128, 255].
std::string Colour(framework::Colour c) {
  return "[" + std::to_string(c & 0xff) + ", " + std::to_string((c >> 8) & 0xff) + ", " + std::to_string((c >> 16) & 0xff) + "]";
}

TEST(SeriesListScreenshot, TenSeriesWithTwoSelected) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "runs under testing/run_screenshot_test.sh";
  const std::string out = folder;
  const std::string path = out + "/series_list_ten.quo";
  WriteTenSeries(path);
  QUOBDataDocument document;
  ASSERT_TRUE(document.LoadFile(path.c_str()));
  // The view is declared after the document and so is destroyed before it; its lines never outlive
  // the document they were built on.
  ListLinesView view(std::make_unique<DataDocumentLines>(document));
  view.resize(520, 320);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  QTest::qWait(100);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.LineRect(3).center());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, view.LineRect(6).center());
  ASSERT_TRUE(document.IsSelected(3));
  ASSERT_TRUE(document.IsSelected(6));
  QTest::qWait(200);
  QApplication::processEvents();
  view.grab().save(QString::fromStdString(out + "/series_list.png"));

  std::ofstream meta(out + "/series_list.json");
  meta << "{\"lines\": [";
  for (std::int64_t line = 0; line < 10; ++line) {
    const QRect band = view.LineRect(line);
    // LineRect is in viewport coordinates, but the picture is of the whole view with its frame, so
    // the corner is mapped from one to the other; the size stays the same.
    meta << (line > 0 ? ", " : "") << Rect(QRect(view.viewport()->mapTo(&view, band.topLeft()), band.size()));
  }
  // The selected lines are written as literals and must be changed together with the two clicks
  // above.
  meta << "], \"selected\": [3, 6], \"highlight\": " << Colour(view.Zone().display.Highlight())
       << ", \"background\": " << Colour(view.Zone().display.WindowBackground()) << "}\n";
  meta.close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quob::datawindows::qt
