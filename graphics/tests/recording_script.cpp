// The fixed recording script of the format tests.
#include "graphics/tests/recording_script.h"

namespace quob::graphics::testing {

// Records one fixed graph call by call: headers, axes, one family given series by series, one
// given entry by entry, a key, highlights and some free drawing. Each group has its own closing
// call, which must come before the next group begins. The script also sets the shared graph range
// to 1 to 8 and leaves it that way for whatever runs next.
void RecordScript(GraphRecorder& r) {
  GraphRange() = {1, 8};
  r.StartItem();
  r.Header("Quarterly output");
  r.Subheader("two families");
  r.HeadersDone();
  runtime::CategoryBins bins;
  bins.unit = 1, bins.start = -5, bins.units_per_bin = 5, bins.count = 2;
  AxisMapping m;
  // The mapping covers the same -5 to 5 as the bins, so zero falls at 0.5, midway between 0.1 and
  // 0.9.
  m.Init(0.1, 0.9, -5, 5, 0);
  r.AxisDraw(bins, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 1, &m, nullptr);
  runtime::ECalendar cal;
  cal.calendar_class = 4;
  cal.frequency = 4;
  cal.start_year = 1990, cal.start_period = 1;
  r.TSAxis(cal, 1);
  r.AxesDone();
  r.FamilyBegin(2, 1, 3, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), 0.5);
  const double ys[2][3] = {{0.1, 0.25, 0.75}, {0.3, 0.6, 1.0}};
  for (int s = 0; s < 2; ++s) {
    r.FamilyMapping(s + 1);
    for (int e = 1; e <= 3; ++e) r.FamilyEntry(e, ys[s][e - 1]);
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.Family2Begin(2, 1, 3, LINESTYLE(3), GENERALMODE(1), BARTYPE(0), -1);
  r.Family2Mappings(0, 3);
  r.Family2Mappings(1, 4);
  r.Family2EntryBegin();
  for (int e = 1; e <= 3; ++e) {
    r.Family2ValueBegin();
    // Entry 2 gets no value for the first series, so the recording holds a gap as well as full
    // entries.
    if (e != 2) r.Family2Mapping(0, 0.2 * e);
    r.Family2Mapping(1, 0.125 * e);
    r.Family2EntryEnd();
  }
  r.Family2End();
  // The blank middle text makes no key, and the height of 2 below exceeds the limit of 1.
  const char* texts[] = {"Output", "  ", "Prices"};
  const int symbols[] = {1, 2, 3};
  const double height = 2, width = 0.25;
  r.LegendDraw(texts, symbols, GENERALMODE(1), KEYPOSITION(3), 3, 1, KEYREP(2), KEYREP(1), &height,
               &width, 1);
  r.HighlightsBegin();
  r.Shading(2, 4);
  r.ShadingDone();
  r.Grid(1);
  r.Grid(5);
  r.GridDone();
  r.Highlights();
  r.MoveTo(1, 0.5);
  r.LineTo(0.25, 0.75);
  r.LineDone();
  r.TextPlace("above", SettingsFont(kKeyFont), 11, 0.5, 1.01625);
  r.RestoreStandard();
  r.EndItem();
}

}  // namespace quob::graphics::testing
