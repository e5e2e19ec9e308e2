// A report window offscreen at 1280 x 800 over a report of 10,000 x 20 cells: the window
// opened (the report copied, laid out and painted once), then paged with PageDown from the
// first row to the last, each step timed from the key to the end of its repaint against a
// 16 ms frame budget; beside a QTableView over a model answering the same texts, opened and
// paged the same way in the same run. Ratio: the peer's time / ours.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/reports/report_document.h"
#include "framework/application.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/table/qt/table_widget.h"
#include "language/spreadreport.h"
#include "platform/process_start.h"
#include "runtime/memory/memory_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 10'000, kColumns = 20;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void Settle() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
}

double Value(int r, int c) { return r * 0.5 + c * 0.001; }

class SameTexts : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return kRows; }
  int columnCount(const QModelIndex& = {}) const override { return kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::number(Value(index.row(), index.column()), 'f', 6);
  }
};

struct Paging {
  double open_ms = 0, slowest = 0, mean = 0;
  int steps = 0;
};

// PageDown from the top until the last row is in view.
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
    total += ms;
    ++paging.steps;
  }
  paging.mean = paging.steps > 0 ? total / paging.steps : 0;
  return paging;
}

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  quob::framework::EApplication application;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  quob::painter::EnsurePainting();

  quob::language::SPREADREPORT* report = quob::language::SPREADREPORT::Create(quob::runtime::kPermanentKind, false);
  report->SetTitle("Bench");
  for (int c = 0; c < kColumns; ++c) report->SetColumnHeader(c, 12, '0', ("C" + std::to_string(c + 1)).c_str(), 0);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) report->PutReal(r, c, 0, Value(r, c));

  Clock::time_point start = Clock::now();
  quob::reports::QUOBReport window(*report);
  quob::framework::table::qt::TableWidget ours(nullptr, window);
  ours.resize(1280, 800);
  ours.show();
  Settle();
  Paging mine;
  mine.open_ms = Ms(start);
  ours.setFocus();
  const Paging ours_paging = PageToEnd(&ours, [&] { return window.rows.current + window.rows.page >= kRows - 1; });
  mine.slowest = ours_paging.slowest;
  mine.mean = ours_paging.mean;
  mine.steps = ours_paging.steps;

  start = Clock::now();
  SameTexts model;
  QTableView peer;
  peer.setModel(&model);
  peer.verticalHeader()->setDefaultSectionSize(window.RowUnit());
  peer.resize(1280, 800);
  peer.show();
  Settle();
  Paging theirs;
  theirs.open_ms = Ms(start);
  peer.setCurrentIndex(model.index(0, 0));
  peer.setFocus();
  const Paging peer_paging =
      PageToEnd(&peer, [&] { return peer.rowAt(peer.viewport()->height() - 1) < 0 || peer.currentIndex().row() >= kRows - 1; });
  theirs.slowest = peer_paging.slowest;
  theirs.mean = peer_paging.mean;
  theirs.steps = peer_paging.steps;

  std::printf("report window over %d x %d cells at 1280 x 800; frame budget 16 ms a step\n", kRows, kColumns);
  std::printf("%-12s %10s %8s %12s %10s %8s\n", "view", "open ms", "steps", "slowest ms", "mean ms", "ratio");
  const double fastest = std::min(mine.mean, theirs.mean);
  for (const auto& [name, p] : {std::pair<const char*, Paging>{"report", mine}, {"QTableView", theirs}})
    std::printf("%-12s %10.1f %8d %12.2f %10.3f %8.2f\n", name, p.open_ms, p.steps, p.slowest, p.mean,
                fastest > 0 ? p.mean / fastest : 0.0);
  std::printf("%s\n", mine.slowest <= 16.0 ? "within the frame budget" : "over the frame budget");
  quob::language::DeleteObject(report);
  return 0;
}
