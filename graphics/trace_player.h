// A player that writes each call and its arguments as one line (for tests): two plays of
// the same graph give the same lines.
#pragma once
#include <string>

#include "graphics/graph_player.h"

namespace quob::graphics {

// Each inline override below appends its own name through Line, so the trace is in call order and
// lives in text_ until Clear. A second play into the same object is added after the first. To
// compare two plays, use two objects, or copy Text() and call Clear between them.
class TracePlayer : public GraphPlayer {
 public:
  //! The lines written so far, each ending in a line feed.
  const std::string& Text() const { return text_; }
  // Text() hands out a reference to text_ itself, so a caller that still needs the earlier lines
  // must copy them before this call; the reference will read empty afterwards.
  void Clear() { text_.clear(); }

  // A call without arguments is traced by its bare name: StartItem followed by EndItem adds
  // "StartItem\nEndItem\n".
  void StartItem() override { Line("StartItem"); }
  void EndItem() override { Line("EndItem"); }
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void DotAt(double x, double y) override;
  void Box(double x1, double y1, double x2, double y2, int outline) override;
  void Polygon(const PlotPoint* v) override;
  void DrawText(const char* text, int hjust, int vjust, int background, double x, double y) override;
  void SetViewMode(int flag) override;
  void ComposeViewport(const Transform& a) override;
  void PushViewport() override;
  void PopViewport() override;
  void SetHeaviness(int v) override;
  void SymbolAt(double x, double y) override;
  void SetSymbolDot(int n) override;
  void SetShading(int style, int mode) override;
  void LineDone() override { Line("LineDone"); }
  void AxesDone() override;
  void SelectFont(int v) override;
  void SetFontSize(int v) override;
  void SetFontStyle(int bold, int italic) override;
  void SetFontFace(const char* face) override;

  void DrawHairLine(PlotPoint a, PlotPoint b) override;
  void VAxisMargin(const VAxisInitItem& item) override;
  void DrawVAxis(const AxisItem& item) override;
  void DrawHAxis(const AxisItem& item) override;
  void DrawVAxisUser(const UserAxisItem& item) override;
  void DrawHAxisUser(const UserAxisItem& item) override;
  void DrawHAxisStrings(const AxisStringsItem& item) override;
  void DrawMatrixLabels(const MatrixLabelsItem& item) override;
  void DrawTimeAxis(const TimeAxisItem& item) override;
  void DrawHighlights(const HighlightsItem& item) override;
  void DrawHeader(const LabelItem& item) override;
  void DrawFooter(const LabelItem& item) override;
  void DrawHLabel(const LabelItem& item) override;
  void DrawVLabels(const VLabelsItem& item) override;
  void DrawScatter(const ScatterItem& item) override;
  void DrawSeriesFamily(const SeriesFamilyItem& item) override;
  void DrawEntryFamily(const EntryFamilyItem& item) override;
  void DrawGraphFrame(int frame) override;
  void DrawKeyBox(const KeyItem& item) override;
  void PlaceText(const TextPlaceItem& item) override;

 private:
  // Adds the one line feed that ends a line, so callers pass the text without it. A line feed
  // inside the argument would make one call look like two in the trace.
  void Line(const std::string& line) { text_ += line + "\n"; }
  std::string text_;
};

//! Formatting of trace arguments: numbers with 9 digits, texts in double quotes.
std::string TraceNumber(double v);
std::string TraceText(const std::string& s);

}  // namespace quob::graphics
