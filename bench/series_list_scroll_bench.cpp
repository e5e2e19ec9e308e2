// The list window of a native file of 70,000 series offscreen at 1280 x 800, paged with
// PageDown from the first line to the last, each step timed from the key to the end of its
// repaint against a 16 ms frame budget; beside a QListView over a QStringListModel of the
// same lines, paged the same way in the same run. Ratio: the mean step / the fastest mean.
#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "datawindows/qt/list_lines_view.h"
#include "framework/painter/qt/font_setup.h"
#include "runtime/tests/temp_folder.h"
#include "runtime/units/unit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 16.0;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void Settle() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
}

// The series of the Save As bench with 12 values each: scrolling reads no values.
bool MakeFile(const std::string& path, int series) {
  quob::runtime::UNIT unit("");
  if (!unit.OpenDevice(nullptr, path.c_str(), quob::runtime::kModeWrite | quob::runtime::kModeCreate | quob::runtime::kModeBinary, 101))
    return false;
  quob::datafiles::QUOBCore core;
  core.InitHeader(quob::datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  char name[17];
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const double values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int k = 0; k < series; ++k) {
    std::snprintf(name, sizeof name, "%c%07d", letters[(k * 7) % 26], (k * 7919) % 1000003);
    core.AddSeries(0);
    core.SetSeriesName(name);
    quob::runtime::ECalendar c;
    c.calendar_class = quob::runtime::kPerYear;
    c.frequency = 12;
    c.start_year = 1960;
    core.SetCalendar(c);
    core.AppendValues(12, values);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
  return true;
}

struct Paging {
  double slowest = 0, mean = 0;
  int steps = 0, over_budget = 0;
};

// PageDown until the last line has the focus.
template <class AtEnd>
Paging PageToEnd(QWidget* target, AtEnd at_end) {
  Paging paging;
  double total = 0;
  while (!at_end() && paging.steps < 100'000) {
    Settle();
    const Clock::time_point start = Clock::now();
    QTest::keyClick(target, Qt::Key_PageDown);
    Settle();
    const double ms = Ms(start);
    paging.slowest = std::max(paging.slowest, ms);
    paging.over_budget += ms > kFrameBudgetMs ? 1 : 0;
    total += ms;
    ++paging.steps;
  }
  paging.mean = paging.steps > 0 ? total / paging.steps : 0;
  return paging;
}

}  // namespace

int main(int argc, char** argv) {
  const int series = argc > 1 ? std::atoi(argv[1]) : 70000;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  quob::painter::EnsurePainting();
  // A folder of the run's own, so that runs at the same time do not share the file.
  const quob::test_files::TempFolder folder("series_list_scroll_bench_");
  const std::string path = folder.File("series_list_scroll_bench.quo");
  if (!MakeFile(path, series)) return 1;

  quob::datawindows::QUOBDataDocument document;
  if (!document.LoadFile(path.c_str())) return 1;
  quob::datawindows::qt::ListLinesView ours(std::make_unique<quob::datawindows::qt::DataDocumentLines>(document));
  ours.resize(1280, 800);
  ours.show();
  Settle();
  ours.setFocus();
  const std::int64_t count = ours.Lines().Count();
  const Paging mine = PageToEnd(&ours, [&] { return ours.FocusLine() >= count - 1; });

  QStringList texts;
  texts.reserve(static_cast<int>(count));
  for (std::int64_t line = 0; line < count; ++line) texts.append(QString::fromStdString(ours.Lines().Line(line)));
  QStringListModel model(texts);
  QListView peer;
  peer.setModel(&model);
  peer.setUniformItemSizes(true);
  peer.resize(1280, 800);
  peer.show();
  Settle();
  peer.setCurrentIndex(model.index(0, 0));
  peer.setFocus();
  const Paging theirs = PageToEnd(&peer, [&] { return peer.currentIndex().row() >= count - 1; });

  const double fastest = std::min(mine.mean, theirs.mean);
  std::printf("%-14s %7s %11s %9s %12s %6s\n", "view", "steps", "slowest ms", "mean ms", "over 16 ms", "ratio");
  std::printf("%-14s %7d %11.2f %9.3f %12d %6.2f\n", "series list", mine.steps, mine.slowest, mine.mean, mine.over_budget,
              fastest > 0 ? mine.mean / fastest : 1.0);
  std::printf("%-14s %7d %11.2f %9.3f %12d %6.2f\n", "QListView", theirs.steps, theirs.slowest, theirs.mean,
              theirs.over_budget, fastest > 0 ? theirs.mean / fastest : 1.0);
  return mine.slowest <= kFrameBudgetMs ? 0 : 1;
}
