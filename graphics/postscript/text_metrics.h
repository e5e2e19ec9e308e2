// How a player that writes no pixels measures texts: an interface, and a form with fixed
// metrics (every character the same width) for batch runs and tests.
#pragma once
#include <memory>
#include <string>

namespace quob::graphics {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual void SetFontFace(const char* face) { face_ = face != nullptr ? face : ""; }
  virtual void SetFontHeight(int points) { points_ = points; }
  virtual void SetFontWeight(int bold, int italic) { bold_ = bold, italic_ = italic; }
  //! 0 horizontal, 12 reading upwards, 13 reading downwards.
  virtual void SetFontEscapement(int code) { escapement_ = code; }
  //! Width and height of the text in fractions of the page.
  virtual void Measure(const char* text, double* width, double* height) = 0;

 protected:
  std::string face_;
  int points_ = 0, bold_ = 0, italic_ = 0, escapement_ = 0;
};

//! Every character is char_width · points wide and every line line_height · points high; a
//! text turned a quarter (escapement 12 or 13) swaps the two.
class FixedTextMetrics : public TextMetrics {
 public:
  FixedTextMetrics(double char_width, double line_height)
      : char_width_(char_width), line_height_(line_height) {}
  void Measure(const char* text, double* width, double* height) override;

 private:
  double char_width_, line_height_;
};

//! The metrics a PostScript player lays out with when it is given none: those of the
//! installed maker (the fonts the pictures are drawn with), else fixed ones.
using TextMetricsMaker = std::unique_ptr<TextMetrics> (*)();
void InstallTextMetricsMaker(TextMetricsMaker maker);
std::unique_ptr<TextMetrics> MakeTextMetrics();

}  // namespace quob::graphics
