// A layout player that writes its primitive calls as lines and measures texts with fixed
// metrics: every character is char_width · points wide, every line line_height · points high.
#pragma once
#include <string>

#include "graphics/layout/layout_player.h"
#include "graphics/trace_player.h"

namespace quob::graphics::testing {

// Stands in for a drawing device: the overrides for drawing and style calls append newline-ended
// lines to text in call order, and a test then searches that string. MeasureText writes nothing;
// its answers steer which label rows and forms the layout picks. Because SetFontSize leaves a line
// too, the tests set the metrics and the size first, clear text, and then draw.
class LayoutTrace : public LayoutPlayer {
 public:
  double char_width = 0.001, line_height = 0.002;
  std::string text;

  void MoveTo(double x, double y) override { Add("MoveTo", x, y); }
  void LineTo(double x, double y) override { Add("LineTo", x, y); }
  void SymbolAt(double x, double y) override { Add("SymbolAt", x, y); }
  void LineDone() override { text += "LineDone\n"; }
  void Box(double x1, double y1, double x2, double y2, int outline) override {
    text += "Box " + TraceNumber(x1) + " " + TraceNumber(y1) + " " + TraceNumber(x2) + " " +
            TraceNumber(y2) + " " + std::to_string(outline) + "\n";
  }
  void Polygon(const PlotPoint* v) override {
    text += "Polygon";
    for (int i = 0; i < 4; ++i) text += " " + TraceNumber(v[i].x) + " " + TraceNumber(v[i].y);
    text += "\n";
  }
  // The unnamed fourth argument is left out of the line, so a trace can't show a change in it.
  void DrawText(const char* t, int h, int v, int, double x, double y) override {
    text += "DrawText " + TraceText(t) + " " + std::to_string(h) + " " + std::to_string(v) + " " +
            TraceNumber(x) + " " + TraceNumber(y) + "\n";
  }
  void SetSymbolSize(double size) override { text += "SetSymbolSize " + TraceNumber(size) + "\n"; }
  void SetLineStyle(int s, int m, int k) override { Ints("SetLineStyle", s, m, k); }
  // The trailing 0 only fills the third slot of Ints; SetShading has two arguments.
  void SetShading(int s, int m) override { Ints("SetShading", s, m, 0); }
  void SetShadeLevel(int s, int m, int k, int n) override {
    text += "SetShadeLevel " + std::to_string(s) + " " + std::to_string(m) + " " +
            std::to_string(k) + " " + std::to_string(n) + "\n";
  }
  void DefineSymbol(int s, int m, int f) override { Ints("DefineSymbol", s, m, f); }
  void SetFontSize(int size) override {
    // The base must store the size, since MeasureText multiplies by FontSize().
    LayoutPlayer::SetFontSize(size);
    text += "SetFontSize " + std::to_string(size) + "\n";
  }
  // Width counts bytes, not letters: "J\xC3\xA4nner" has 6 letters but measures as 7. Height is
  // that of one line whatever the text holds.
  void MeasureText(const char* t, double* w, double* h) override {
    *w = static_cast<double>(std::string(t).size()) * char_width * FontSize();
    *h = line_height * FontSize();
  }

 private:
  void Add(const char* name, double x, double y) {
    text += std::string(name) + " " + TraceNumber(x) + " " + TraceNumber(y) + "\n";
  }
  void Ints(const char* name, int a, int b, int c) {
    text += std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
            std::to_string(c) + "\n";
  }
};

}  // namespace quob::graphics::testing
