// The output device of graphics: primitives in local coordinates, style choices, text
// measurement, and the layout operations that draw the high-level records.
#pragma once
#include <cstdint>

#include "graphics/graph_geometry.h"
#include "graphics/graph_items.h"

namespace quob::graphics {

class GraphSource;

class GraphPlayer : public virtual MAPINFO {
 public:
  ~GraphPlayer() override = default;

  virtual void SetSource(GraphSource* source) { source_ = source; }
  virtual bool BeginDocument() { return true; }
  virtual bool EndDocument() { return true; }
  virtual bool BeginPage() { return true; }
  virtual bool EndPage() { return true; }
  virtual void StartItem() {}
  virtual void EndItem() {}
  virtual void MoveTo(double, double) {}
  virtual void LineTo(double, double) {}
  virtual void DotAt(double, double) {}
  //! Fill with the current fill; outline when the flag is set.
  virtual void Box(double, double, double, double, int) {}
  virtual void Polygon(const PlotPoint*) {}
  //! hjust 1 centre, 2 right, 3 left; vjust 1 centre, 2 top, 3 bottom; background 2 transparent.
  virtual void DrawText(const char*, int, int, int, double, double) {}
  virtual void SetHeaviness(int) {}
  virtual void SymbolAt(double, double) {}
  virtual void SetSymbolSize(double size) { symbol_size_ = size; }
  //! Small filled black dots whose size falls with the number of points n.
  virtual void SetSymbolDot(int n);
  virtual void SetLineStyle(int, int, int) {}
  virtual void SetShading(int, int) {}
  virtual void SetShadeLevel(int, int, int, int) {}
  virtual void DefineSymbol(int, int, int) {}
  virtual void FlushPath() {}
  //! Width and height of a text in local units.
  virtual void MeasureText(const char*, double* width, double* height) { *width = *height = 0; }
  virtual void LineDone() {}
  //! The plot box becomes the viewport.
  virtual void AxesDone();
  virtual double ScaleWidth(double width) { return width; }
  //! 0 horizontal, 12 reading upwards, 13 reading downwards.
  virtual void SelectFont(int) {}
  virtual void SetFontSize(int) {}
  virtual void SetFontStyle(int, int) {}
  virtual void SetFontFace(const char*) {}
  virtual void FrameBox(double x0, double y0, double x1, double y1, int flag);
  virtual void ApplyTransform() { line_unit_ = LineUnit(); }

  // Layout operations of the high-level records (laid out at play time).
  virtual void DrawHairLine(PlotPoint, PlotPoint) {}
  virtual void VAxisMargin(const VAxisInitItem&) {}
  virtual void DrawVAxis(const AxisItem&) {}
  virtual void DrawHAxis(const AxisItem&) {}
  virtual void DrawVAxisUser(const UserAxisItem&) {}
  virtual void DrawHAxisUser(const UserAxisItem&) {}
  virtual void DrawHAxisStrings(const AxisStringsItem&) {}
  virtual void DrawMatrixLabels(const MatrixLabelsItem&) {}
  virtual void DrawTimeAxis(const TimeAxisItem&) {}
  virtual void DrawHighlights(const HighlightsItem&) {}
  virtual void DrawHeader(const LabelItem&) {}
  virtual void DrawFooter(const LabelItem&) {}
  virtual void DrawHLabel(const LabelItem&) {}
  virtual void DrawVLabels(const VLabelsItem&) {}
  virtual void DrawScatter(const ScatterItem&) {}
  virtual void DrawSeriesFamily(const SeriesFamilyItem&) {}
  virtual void DrawEntryFamily(const EntryFamilyItem&) {}
  virtual void DrawGraphFrame(int) {}
  virtual void DrawKeyBox(const KeyItem&) {}
  virtual void PlaceText(const TextPlaceItem&) {}

  //! The page transform that keeps the source's page proportions on the device; a and b
  //! are the device's pixels per inch across and down.
  void FitToDevice(double a, double b);
  //! The unit square becomes the plot box of the current viewport.
  void ComposeWorkArea() {
    ComposeViewport({plot_right_ - plot_left_, 0, plot_left_, 0, plot_top_ - plot_bottom_, plot_bottom_});
  }

  GraphSource* Source() const { return source_; }
  void SetPlotBox(double top, double left, double bottom, double right) {
    plot_top_ = top, plot_left_ = left, plot_bottom_ = bottom, plot_right_ = right;
  }
  int font_index = 0;         //!< the current font slot of the layout
  std::int32_t font_word = 0;  //!< the style word of the last binary font record

 protected:
  GraphSource* source_ = nullptr;
  double line_unit_ = 0;
  double plot_top_ = 1, plot_left_ = 0, plot_bottom_ = 0, plot_right_ = 1;
  double symbol_size_ = 0;
};

}  // namespace quob::graphics
