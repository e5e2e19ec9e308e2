// A graph window of 4 daily series x 100,000 entries offscreen in the desktop's frame,
// resized to a row of sizes (twice over), each repaint timed from the resize to the end of
// its paint against a 100 ms budget (median and worst); beside a plain widget whose paint
// strokes the same four walks as antialiased QPainter polylines, resized the same way in
// the same run. Ratio: the median / the fastest median.
// Usage: graph_window_bench [FOLDER] (the program folder is the executable's own, as quob's);
// with a folder the window's picture and the exported picture at each size are also saved
// there as PNG, to compare them and the pictures of two builds.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPolygonF>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/graphwindows/qt/graph_copy.h"
#include "app/graphwindows/qt/qt_graph_window_views.h"
#include "framework/application.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/qt/frame_window.h"
#include "framework/qt/qt_window_system.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"
#include "graphics/qgf_graph.h"
#include "platform/process_start.h"

namespace {

using namespace quob;
using Clock = std::chrono::steady_clock;

constexpr int kSeries = 4;
constexpr int kEntries = 100000;
constexpr double kBudgetMs = 100;
// The client sizes of the resizes, in turn; the row is gone through twice.
constexpr QSize kSizes[] = {{640, 400}, {800, 500}, {1000, 620}, {1200, 760}, {900, 560}, {700, 440}, {1100, 700}, {760, 480}};

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Uniform(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return (state >> 11) * 0x1.0p-53;
}

// The four random walks as fractions of the plot, the same for both views.
std::vector<std::vector<double>> Walks() {
  std::vector<std::vector<double>> walks(kSeries, std::vector<double>(kEntries));
  std::uint64_t state = 12345;
  for (auto& walk : walks) {
    double y = 0.5;
    for (double& v : walk) {
      y += (Uniform(state) - 0.5) * 0.01;
      y = y < 0 ? 0 : (y > 1 ? 1 : y);
      v = y;
    }
  }
  return walks;
}

// Lines of the walks over a daily time axis from 1 January 1990, as GRAPH records them.
void RecordLines(graphics::GraphRecorder& r, const std::vector<std::vector<double>>& walks) {
  using namespace graphics;
  r.BeginGraph(6.5, 4);
  runtime::ECalendar daily;
  daily.calendar_class = runtime::kDaysPer;
  daily.frequency = 1;
  daily.SetStartDate({1990, 1, 1, 0});
  GraphRange() = {1, kEntries};
  r.StartItem();
  r.Header("Four daily series");
  r.HeadersDone();
  r.TSAxis(daily, 1);
  r.AxesDone();
  r.GraphFrame(1);
  r.FamilyBegin(kSeries, 1, kEntries, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), -1);
  for (int s = 0; s < kSeries; ++s) {
    r.FamilyMapping(s + 1);
    for (int e = 1; e <= kEntries; ++e) r.FamilyEntry(e, walks[s][e - 1]);
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

// The peer: the walks stroked as one antialiased polyline each over the whole widget.
class Polylines : public QWidget {
 public:
  explicit Polylines(const std::vector<std::vector<double>>& walks) : walks_(walks) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[kSeries] = {Qt::black, Qt::blue, Qt::red, Qt::darkGreen};
    QPolygonF line(kEntries);
    for (int s = 0; s < kSeries; ++s) {
      for (int e = 0; e < kEntries; ++e)
        line[e] = QPointF(width() * e / double(kEntries - 1), height() * (1 - walks_[s][e]));
      painter.setPen(QPen(colours[s], 1));
      painter.drawPolyline(line);
    }
  }

 private:
  const std::vector<std::vector<double>>& walks_;
};

void Settle() {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
}

struct Repaints {
  std::vector<double> ms;
  double Median() const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
  }
  double Worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Resizes the window so that its client widget takes each size, the repaint forced at once.
Repaints ResizeAndRepaint(QWidget* window, QWidget* client) {
  Repaints repaints;
  const QSize frame = window->size() - client->size();
  for (int round = 0; round < 2; ++round)
    for (const QSize& size : kSizes) {
      Settle();
      const Clock::time_point start = Clock::now();
      window->resize(size + frame);
      Settle();
      client->repaint();
      repaints.ms.push_back(Ms(start));
      if (client->size() != size) std::fprintf(stderr, "client is %dx%d, not %dx%d\n", client->width(), client->height(),
                                               size.width(), size.height());
    }
  return repaints;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProcess();
  framework::EApplication application;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  painter::EnsurePainting();
  const std::string program_folder = std::filesystem::absolute(argv[0]).parent_path().string() + "/";

  framework::qt::QtWindowSystem windows;
  application.SetWindowSystem(&windows);
  auto frame = std::make_unique<framework::qt::FrameWindow>(application, program_folder);
  windows.Attach(frame.get(), frame->Mdi());
  frame->resize(1500, 1000);
  frame->show();
  Settle();
  auto graphs = std::make_unique<graphwindows::DesktopGraphWindows>(application, windows);

  const std::vector<std::vector<double>> walks = Walks();
  graphics::QGFGraph recorder;
  RecordLines(recorder, walks);
  graphwindows::GraphWindowDocuments& documents = graphs->Documents();
  graphwindows::GraphWindowDocument* window = documents.NewWindow();
  window->title = "Graph.01";
  documents.SetSource(*window, std::unique_ptr<graphics::GraphSource>(recorder.MakeSource()));
  Clock::time_point start = Clock::now();
  documents.Show(*window);
  Settle();
  const double open_ms = Ms(start);
  if (frame->Mdi()->subWindowList().size() != 1) {
    std::fprintf(stderr, "the graph window did not open\n");
    return 1;
  }
  QMdiSubWindow* sub = frame->Mdi()->subWindowList().front();
  if (argc > 1)
    documents.PlayIfComplete(*window, [&](graphics::GraphSource& source) {
      for (const QSize& size : kSizes)
        for (const bool screen : {true, false})
          (screen ? graphwindows::GraphScreenPicture(source, size.width(), size.height())
                  : graphwindows::GraphBitmap(source, size.width(), size.height()))
              .save(QString::asprintf("%s/%s_%dx%d.png", argv[1], screen ? "window" : "export", size.width(),
                                      size.height()));
    });
  const Repaints ours = ResizeAndRepaint(sub, sub->widget());

  Polylines peer(walks);
  peer.resize(kSizes[0]);
  peer.show();
  Settle();
  const Repaints theirs = ResizeAndRepaint(&peer, &peer);

  std::printf("graph window of %d daily series x %d entries, %zu resizes; budget %.0f ms a repaint\n", kSeries, kEntries,
              ours.ms.size(), kBudgetMs);
  std::printf("graph window opened in %.1f ms\n", open_ms);
  std::printf("%-22s %10s %10s %8s\n", "view", "median ms", "worst ms", "ratio");
  const double fastest = std::min(ours.Median(), theirs.Median());
  for (const auto& [name, r] : {std::pair<const char*, const Repaints&>{"graph window", ours}, {"QPainter polylines", theirs}})
    std::printf("%-22s %10.1f %10.1f %8.2f\n", name, r.Median(), r.Worst(), fastest > 0 ? r.Median() / fastest : 0.0);
  std::printf("%s\n", ours.Worst() <= kBudgetMs ? "within the budget" : "over the budget");
  graphs.reset();
  Settle();
  frame.reset();
  application.SetWindowSystem(nullptr);
  return 0;
}
