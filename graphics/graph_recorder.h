// The one interface through which every graph is described: a recorder turns the calls
// into a recording (binary or JSON) and makes the source that plays it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/font_code.h"
#include "graphics/graph_enums.h"
#include "graphics/graph_geometry.h"
#include "runtime/calendar/calendar.h"
#include "runtime/category_bins.h"

namespace quob::graphics {

// Defines the calls by which builders describe a graph, and keeps the pane layout and page size
// they share. A derived recorder turns each call into a record; MakeSource then hands out a source
// that plays the records back on a player. Drawing calls depend on the viewport in force, so their
// order is part of the graph. Axes, legends, scatters and families are recorded as data and laid
// out only at play time.
class GraphSource;

//! Label texts handed to a recorder, which owns them (each at most 255 characters).
using LabelTexts = std::vector<std::string>;

//! One level of a page of panes (SPGRAPH); the builders own and use it.
struct PaneLevel {
  int columns = 0, rows = 0;
  int column = 0, row = 0;
  bool equal_scales = false;
  int fill_order = 0;
};

//! The first and last entry of the graph instructions' range, which the time axis records.
struct GraphEntryRange {
  // The range starts as the single entry 1, so a graph that never sets it covers one entry.
  std::int64_t first = 1, last = 1;
};
// Returns a mutable reference to one shared object: a range set for one graph stays in force for
// the next until it is set again.
GraphEntryRange& GraphRange();

class GraphRecorder {
 public:
  GraphRecorder() = default;
  virtual ~GraphRecorder() = default;
  // Callers hold references to the pane levels and the current level, so a copy would split state
  // that the builders expect to share.
  GraphRecorder(const GraphRecorder&) = delete;
  GraphRecorder& operator=(const GraphRecorder&) = delete;

  //! A new source (the caller owns it) over everything recorded so far.
  virtual GraphSource* MakeSource() = 0;
  // The pane levels, current level and page size live in this class, but nothing here resets them;
  // that is left to the implementation.
  virtual void Clear() = 0;
  //! The page size in inches (0 = not given).
  virtual void BeginGraph(double width, double height) = 0;
  virtual void StartItem() = 0;
  virtual void EndItem() = 0;
  //! Null for the identity.
  virtual void ViewportShrink(const double* abcdef) = 0;
  // Pushes and pops should balance. On play, MAPINFO answers a pop with nothing pushed by going
  // back to the full page, not by failing.
  virtual void ViewportPush() = 0;
  virtual void ViewportPop() = 0;
  // Coordinates are local to the current viewport, so the same numbers land elsewhere on the page
  // after a shrink or a pop.
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void LineDone() = 0;
  virtual void DotAt(double x, double y) = 0;
  virtual void HairLine(double x1, double y1, double x2, double y2) = 0;
  virtual void PaintBox(double x1, double y1, double x2, double y2) = 0;
  // No shade level is passed: GraphSource::DeliverShadeBox takes it from the graph settings at
  // play time.
  virtual void ShadeBox(double x1, double y1, double x2, double y2) = 0;
  virtual void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3) = 0;
  virtual void FontSize(int size) = 0;
  virtual void FontStyle(int bold, int italic) = 0;
  virtual void FontOrientation(int orientation) = 0;
  virtual void DrawString(const char* text, int hjust, int vjust, double x, double y) = 0;
  virtual void ViewMode(int portrait) = 0;
  virtual void SetHeaviness(int weight) = 0;
  virtual void RestoreStandard() = 0;
  virtual void SymbolAt(double x, double y) = 0;
  virtual void SymbolNo(int symbol) = 0;
  virtual void SymbolColor(int colour) = 0;
  virtual void SymbolSetDot(int value) = 0;
  virtual void FontSelect(int value) = 0;
  virtual void GraphFrame(int frame) = 0;
  // On play the plot box becomes the viewport, so whatever is drawn after this call is placed
  // inside the axes.
  virtual void AxesDone() = 0;
  virtual void TextPlace(const char* text, FontCode font, int just, double x, double y) = 0;
  virtual void Header(const char* text) = 0;
  virtual void Subheader(const char* text) = 0;
  virtual void Footer(const char* text) = 0;
  // On play this clears the source's suppression bits, so headers and footers recorded later are
  // drawn again.
  virtual void HeadersDone() = 0;
  virtual void HLabel(const char* text) = 0;
  //! Either label may be null.
  virtual void VLabels(const char* vlabel, const char* ovlabel, SCALEPOSITION position) = 0;
  virtual void HAxisStrings(SCALEPOSITION pos, SCALETYPE type, TICKSTYLE ticks, int centered,
                            int cells, LabelTexts strings) = 0;
  virtual void MatrixLabels(LabelTexts vstrings, int vcells, SCALEPOSITION vpos,
                            LabelTexts hstrings, int hcells, SCALEPOSITION hpos) = 0;
  // Takes no entry range of its own; GraphRange must already hold the graph's range when this is
  // called.
  virtual void TSAxis(const runtime::ECalendar& calendar, int ticks) = 0;
  //! texts may hold nulls (no entry); height and width may be null.
  virtual void LegendDraw(const char* const* texts, const int* symbols, GENERALMODE mode,
                          KEYPOSITION position, int count, int last_count, KEYREP rep,
                          KEYREP last_rep, const double* height, const double* width, int box) = 0;
  virtual void VAxisInit(SCALEPOSITION position, TICKSTYLE style, int standardize,
                         const char* min_value, const char* max_value) = 0;
  // The mapping is a reference here, so a user axis cannot go without one, while AxisDraw takes a
  // pointer.
  virtual void AxisDrawUser(const double* values, int count, SCALEPOSITION where, SCALETYPE type,
                            TICKSTYLE what, std::int16_t zero_line, const AxisMapping& mapping,
                            const char* format) = 0;
  virtual void AxisDraw(const runtime::CategoryBins& scale, SCALEPOSITION where, SCALETYPE type,
                        TICKSTYLE what, std::int16_t zero_line, const AxisMapping* mapping,
                        const char* format) = 0;
  virtual void ScatterBegin(SCATTERSTYLE style, GENERALMODE mode, int pts, int pairs) = 0;
  virtual void ScatterZero(double zero) = 0;
  virtual void ScatterMapping(int pair_id) = 0;
  virtual void ScatterMappingsDone() = 0;
  virtual void ScatterMap(double x, double y) = 0;
  virtual void ScatterData() = 0;
  virtual void ScatterEnd() = 0;
  // The series-major form: values arrive under one series at a time, each y with its entry number.
  virtual void FamilyBegin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                           BARTYPE modifier, double zero_at) = 0;
  virtual void FamilyMapping(int series_id) = 0;
  virtual void FamilyEntry(int entry, double y) = 0;
  virtual void FamilySeriesData() = 0;
  virtual void FamilyEnd() = 0;
  virtual void HighlightsBegin() = 0;
  virtual void Shading(int start, int end) = 0;
  virtual void ShadingDone() = 0;
  virtual void Grid(int entry) = 0;
  virtual void GridDone() = 0;
  virtual void Highlights() = 0;
  // The entry-major form: values arrive entry by entry. Family2Mappings ties an index to a series
  // id, and Family2Mapping then names the series by that index, not by its id.
  virtual void Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                            BARTYPE modifier, double zero_at) = 0;
  virtual void Family2Mappings(int index, int series_id) = 0;
  virtual void Family2Mapping(int series_index, double y) = 0;
  virtual void Family2EntryBegin() = 0;
  virtual void Family2ValueBegin() = 0;
  virtual void Family2EntryEnd() = 0;
  virtual void Family2End() = 0;

  // In inches, while GraphSource keeps its page size in points: 10 inches here correspond to 720
  // there.
  double PageWidth() const { return page_width_; }
  double PageHeight() const { return page_height_; }
  std::array<PaneLevel, 4>& PaneLevels() { return panes_; }
  int& CurrentLevel() { return current_level_; }

 protected:
  std::array<PaneLevel, 4> panes_{};
  // -1 means that no level is current; only 0 to 3 may index panes_, so test the level before
  // using it.
  int current_level_ = -1;
  double page_width_ = 0, page_height_ = 0;  // inches
};

}  // namespace quob::graphics
