// The table control offscreen at 1920 x 1080 over 1,000,000 x 10 cells: PageDown, End,
// Home and a one-row move, each timed from the key to the end of its repaint with the
// cells asked counted, beside a QTableView over a QAbstractTableModel of the same size in
// the same run; then a 100,000 x 10 table copied as tab-delimited text beside Python's csv
// writer writing the same cells.
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/documents/report_table_adapter.h"
#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/export/export_services.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/table/qt/table_widget.h"
#include "framework/table/table.h"
#include "platform/process_start.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quob::framework;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

class BigTable : public table::ETable {
 public:
  BigTable(std::int64_t row_count, std::int64_t column_count) : rows_(row_count), columns_(column_count) {}
  void TableSize(std::int64_t& r, std::int64_t& c) const override {
    r = rows_;
    c = columns_;
  }
  int ColumnWidth(std::int64_t) const override { return 110; }
  int RowHeaderWidth() const override { return 80; }
  void RowHeader(std::int64_t r, char* text, int& alignment) override {
    std::snprintf(text, table::kCellTextSize, "%lld", static_cast<long long>(r + 1));
    alignment = 1;
  }
  void ColumnHeader(std::int64_t c, char* text, int& alignment) override {
    std::snprintf(text, table::kCellTextSize, "C%lld", static_cast<long long>(c + 1));
    alignment = 2;
  }
  int GetCell(std::int64_t r, std::int64_t c, char* text, table::TableCellFormat& format) override {
    ++asked;
    low_row = std::min(low_row, r);
    high_row = std::max(high_row, r);
    std::snprintf(text, table::kCellTextSize, "%.2f", static_cast<double>(r) + static_cast<double>(c) / 100);
    format.alignment = 1;
    return table::kCellText;
  }
  //! The rows asked for since the last reset lie in the visible rows.
  bool AskedOnlyVisible() const { return high_row < 0 || (low_row >= rows.current && high_row <= rows.current + rows.page); }
  void ResetRows() {
    low_row = INT64_MAX;
    high_row = -1;
  }
  long long asked = 0;
  std::int64_t low_row = INT64_MAX, high_row = -1;

 private:
  std::int64_t rows_, columns_;
};

class BigModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return 1'000'000; }
  int columnCount(const QModelIndex& = {}) const override { return 10; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    ++asked;
    return QString::number(index.row() + index.column() / 100.0, 'f', 2);
  }
  mutable long long asked = 0;
};

struct Timing {
  double ms = 0;
  long long cells = 0;
};

// Events, posted events and due timers until nothing is left, so that a view's delayed
// layout and paint are inside the time.
void Settle() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
}

template <class Asked>
Timing Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, Asked asked) {
  Settle();
  const long long before = asked();
  const Clock::time_point start = Clock::now();
  QTest::keyClick(target, key, modifiers);
  Settle();
  return {Ms(start), asked() - before};
}

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  EApplication application;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  quob::painter::EnsurePainting();

  BigTable big(1'000'000, 10);
  table::qt::TableWidget ours(nullptr, big);
  ours.resize(1920, 1080);
  ours.show();
  QApplication::processEvents();
  BigModel model;
  QTableView peer;
  peer.setModel(&model);
  peer.verticalHeader()->setDefaultSectionSize(big.RowUnit());
  peer.horizontalHeader()->setDefaultSectionSize(110);
  peer.resize(1920, 1080);
  peer.show();
  QApplication::processEvents();
  peer.setCurrentIndex(model.index(0, 0));
  peer.setFocus();

  const long long visible = (big.rows.page + 1) * 10;
  std::printf("table 1,000,000 x 10 at 1920 x 1080 (rows of %d px, about %lld cells visible); budget 16 ms a repaint\n",
              big.RowUnit(), visible);
  std::printf("%-10s %12s %12s %14s %14s %8s\n", "key", "ours ms", "QTableView", "ours cells", "peer cells", "ratio");
  // The view's own keys for the same moves: Ctrl+End and Ctrl+Home reach its last and first rows.
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers peer_modifiers;
  } keys[] = {{"PageDown", Qt::Key_PageDown, Qt::NoModifier},
              {"End", Qt::Key_End, Qt::ControlModifier},
              {"Home", Qt::Key_Home, Qt::ControlModifier},
              {"Down", Qt::Key_Down, Qt::NoModifier}};
  bool within_budget = true;
  for (const Key& k : keys) {
    Timing best_ours{1e9, 0}, best_peer{1e9, 0};
    for (int pass = 0; pass < 5; ++pass) {
      // Each pass starts from the top, or from the bottom for Home.
      QTest::keyClick(&ours, k.key == Qt::Key_Home ? Qt::Key_End : Qt::Key_Home);
      QTest::keyClick(&peer, k.key == Qt::Key_Home ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
      if (k.key == Qt::Key_PageDown) {
        // The view's first PageDown only takes its cursor to the bottom of the page: from
        // there both scroll a whole page.
        QTest::keyClick(&ours, Qt::Key_PageDown);
        QTest::keyClick(&peer, Qt::Key_PageDown);
      }
      Settle();
      big.ResetRows();
      const Timing a = Press(&ours, k.key, Qt::NoModifier, [&] { return big.asked; });
      within_budget = within_budget && big.AskedOnlyVisible();
      const Timing b = Press(&peer, k.key, k.peer_modifiers, [&] { return model.asked; });
      if (a.ms < best_ours.ms) best_ours = a;
      if (b.ms < best_peer.ms) best_peer = b;
    }
    within_budget = within_budget && best_ours.ms <= 16.0;
    std::printf("%-10s %12.2f %12.2f %14lld %14lld %8.2f\n", k.name, best_ours.ms, best_peer.ms, best_ours.cells,
                best_peer.cells, best_peer.ms / best_ours.ms);
  }

  clipboard::MemoryClipboard memory;
  clipboard::SetClipboard(&memory);
  exporting::InstalledExportServices().make_writer = &quob::datafiles::MakeReportTableWriter;
  BigTable copied(100'000, 10);
  double best_copy = 1e9;
  std::size_t bytes = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const Clock::time_point start = Clock::now();
    if (!copied.CopyToClipboardAsText(99'999)) return 1;
    best_copy = std::min(best_copy, Ms(start));
    bytes = memory.Get("text/plain")->size();
  }
  // Python's csv writer making the same text in memory (best of 3, timed inside Python).
  const char* script =
      "import csv,io,time\n"
      "best=1e9\n"
      "for _ in range(3):\n"
      " t=time.perf_counter(); f=io.StringIO(); w=csv.writer(f,dialect='excel-tab',lineterminator='\\n')\n"
      " w.writerows(['%.2f'%(r+c/100) for c in range(10)] for r in range(100000)); s=f.getvalue()\n"
      " best=min(best,time.perf_counter()-t)\n"
      "print('%.1f'%(best*1000))\n";
  double python_ms = 0;
  if (std::FILE* pipe = popen(("/usr/bin/python3 - <<'EOF'\n" + std::string(script) + "EOF\n").c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, pipe)) python_ms = std::atof(line);
    pclose(pipe);
  }
  std::printf("copy 100,000 x 10 as text: ours %.1f ms (%zu bytes), Python csv %.1f ms, ratio %.2f (goal: under 1000 ms)\n",
              best_copy, bytes, python_ms, python_ms / best_copy);
  clipboard::SetClipboard(nullptr);
  std::printf("%s\n", within_budget && best_copy < 1000 ? "within the budgets" : "over a budget");
  return 0;
}
