// The series editor and the quick views on 10^6 daily values: opening the editor, paging
// from end to end with each page's cell texts made as a repaint makes them (the slowest
// step and the mean), pasting 10^6 values from the clipboard's text, and the quick
// statistics, autocorrelations to 30 lags and the histogram's counts. One JSON line of
// milliseconds. Usage: grid_editors_bench VALUES_FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/editors/ts_edit_document.h"
#include "datawindows/editors/ts_edit_paste.h"
#include "datawindows/quickviews/quick_graphs.h"
#include "datawindows/quickviews/quick_statistics.h"
#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "runtime/calendar/day_number.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

class Editor : public quob::datawindows::TSEditDocument {
 public:
  Editor(const quob::runtime::ECalendar& c, const std::vector<double>& v) : values_(v) {
    SetSeriesInfo("DAILY", c, static_cast<std::int64_t>(v.size()));
  }
  void FetchValues(double* out, std::int64_t n) override { std::copy(values_.begin(), values_.begin() + n, out); }

 private:
  const std::vector<double>& values_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  quob::framework::EApplication application;
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<double> values;
  values.reserve(1000000);
  {
    std::istringstream lines(text.str());
    for (double x; lines >> x;) values.push_back(x);
  }
  quob::runtime::ECalendar daily;
  daily.calendar_class = quob::runtime::kPerWeek;
  daily.frequency = 7;
  daily.start_year = 1990;
  daily.start_period = 1;
  daily.start_day = 1;
  daily.start_number = static_cast<std::int32_t>(quob::runtime::DayNumber(1990, 1, 1));

  auto t = Clock::now();
  Editor editor(daily, values);
  editor.InitValues();
  editor.LayOut(7, 40);
  const double open = Ms(t);

  // Paging: 40 rows of 7 cells and their row labels per step, from the first row to the last.
  const std::int64_t rows = editor.GridRows();
  double slowest = 0, total = 0;
  std::int64_t steps = 0;
  std::size_t characters = 0;
  for (std::int64_t top = 0; top < rows; top += 40, ++steps) {
    const auto s = Clock::now();
    for (std::int64_t r = top; r < std::min(top + 40, rows); ++r) {
      characters += editor.RowLabel(r).size();
      for (std::int64_t c = 0; c < 7; ++c) characters += editor.CellText({r, c}).size();
    }
    const double ms = Ms(s);
    slowest = std::max(slowest, ms);
    total += ms;
  }

  quob::framework::clipboard::MemoryClipboard clipboard;
  quob::framework::clipboard::SetClipboard(&clipboard);
  clipboard.Open(true);
  clipboard.Put("text/plain", text.str());
  clipboard.Close();
  editor.HandleKey(quob::datawindows::TSEditKey::kHome);
  t = Clock::now();
  quob::datawindows::PasteFromClipboard(editor);
  const double paste = Ms(t);

  quob::datawindows::QuickSeries series;
  series.name = "DAILY";
  series.values = values.data();
  series.count = static_cast<std::int64_t>(values.size());
  t = Clock::now();
  const auto stats = quob::datawindows::ComputeSeriesStatistics(series);
  const double statistics = Ms(t);
  t = Clock::now();
  const auto acf = quob::datawindows::ComputeAutocorrelationFigures(series);
  const double autocorrelations = Ms(t);
  t = Clock::now();
  quob::datawindows::HistogramFigures histogram;
  quob::datawindows::ComputeHistogram(series, histogram);
  const double counts = Ms(t);
  std::printf(
      "{\"open_ms\": %.3f, \"page_steps\": %lld, \"slowest_page_ms\": %.4f, \"mean_page_ms\": %.4f, "
      "\"paste_ms\": %.3f, \"statistics_ms\": %.3f, \"acf_ms\": %.3f, \"histogram_ms\": %.3f, "
      "\"check\": [%.6f, %.6f, %lld, %zu]}\n",
      open, static_cast<long long>(steps), slowest, total / static_cast<double>(std::max<std::int64_t>(steps, 1)),
      paste, statistics, autocorrelations, counts, stats.mean, acf.acf[1],
      static_cast<long long>(histogram.largest), characters);
  return 0;
}
