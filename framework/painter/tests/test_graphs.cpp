// The recordings of the test graphs.
#include "framework/painter/tests/test_graphs.h"

#include <cmath>

namespace quob::painter::testing {

using namespace graphics;

// A wave between 0.1 and 0.9, so no point leaves the plot; series 0 advances by 1/10 radian an
// entry, series 1 by 1/15.
double MonthlyValue(int s, int e) { return 0.5 + 0.4 * std::sin(e / (10.0 + 5 * s)); }

void MonthlyWithKey(GraphRecorder& r) {
  r.StartItem();
  r.Header("Monthly (output) \\ prices");
  r.HeadersDone();
  const char* texts[] = {"Output", "Prices"};
  const int symbols[] = {1, 2};
  r.LegendDraw(texts, symbols, GENERALMODE(1), KEYPOSITION(7), 2, 2, KEYREP(2), KEYREP(2), nullptr,
               nullptr, 1);
  r.VAxisInit(SCALEPOSITION(1), TICKSTYLE(1), 0, "-1.0", "1.0");
  // GraphRange() is shared state, set here before the time axis is recorded. At 12 entries a year
  // from period 1 of 1990, entry 120 is period 12 of 1999.
  GraphRange() = {1, 120};
  runtime::ECalendar cal;
  cal.calendar_class = runtime::kPerYear, cal.frequency = 12;
  cal.start_year = 1990, cal.start_period = 1;
  r.TSAxis(cal, 1);
  runtime::CategoryBins bins;
  // Four bins of 0.5 starting at -2 · 0.5 = -1 end at 1, matching the labels given to VAxisInit.
  bins.unit = 0.5, bins.start = -2, bins.units_per_bin = 1, bins.count = 4;
  AxisMapping m;
  m.Init(0, 1, -1, 1, 0);
  r.AxisDraw(bins, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 1, &m, nullptr);
  r.AxesDone();
  r.GraphFrame(1);
  r.FamilyBegin(2, 1, 120, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), 0);
  for (int s = 0; s < 2; ++s) {
    r.FamilyMapping(s + 1);
    for (int e = 1; e <= 120; ++e) r.FamilyEntry(e, MonthlyValue(s, e));
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

void Bars(GraphRecorder& r) {
  r.StartItem();
  r.FamilyBegin(2, 1, 12, LINESTYLE(3), GENERALMODE(0), BARTYPE(2), 0.1);
  for (int s = 0; s < 2; ++s) {
    r.FamilyMapping(s + 1);
    // The lowest bar is 0.25 and the highest 0.9, at e = 12 and s = 1.
    for (int e = 1; e <= 12; ++e) r.FamilyEntry(e, 0.2 + 0.05 * e + 0.1 * s);
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

void Fan(GraphRecorder& r) {
  r.StartItem();
  r.Family2Begin(5, 1, 20, LINESTYLE(10), GENERALMODE(1), BARTYPE(0), 0);
  for (int i = 0; i < 5; ++i) r.Family2Mappings(i, 3);
  r.Family2EntryBegin();
  for (int e = 1; e <= 20; ++e) {
    r.Family2ValueBegin();
    // Values go in entry by entry across the five series, not series by series. Series 2 stays at
    // 0.5 while the outer ones reach 0.1 and 0.9 at entry 20.
    for (int i = 0; i < 5; ++i) r.Family2Mapping(i, 0.5 + (i - 2) * 0.01 * e);
    r.Family2EntryEnd();
  }
  r.Family2End();
  r.EndItem();
}

void Scatter(GraphRecorder& r) {
  r.StartItem();
  r.ScatterBegin(SCATTERSTYLE(2), GENERALMODE(1), 50, 1);
  r.ScatterMapping(1);
  for (int i = 0; i < 50; ++i) r.ScatterMap(0.1 + 0.016 * i, 0.5 + 0.4 * std::cos(i / 5.0));
  r.ScatterData();
  r.ScatterEnd();
  r.EndItem();
}

// The script must run between BeginGraph and MakeSource; the caller owns the source returned.
std::unique_ptr<GraphSource> Source(JSONGraph& g, void (*script)(GraphRecorder&)) {
  g.BeginGraph(6.5, 4);
  script(g);
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

}  // namespace quob::painter::testing
