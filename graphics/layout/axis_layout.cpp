// Axes, titles, frames, hair lines and placed texts: each takes its margin from the plot box,
// measured with the device's text sizes.
#include <algorithm>
#include <cmath>

#include "graphics/font_code.h"
#include "graphics/graph_source.h"
#include "graphics/layout/layout_player.h"

namespace quob::graphics {
namespace {

// Tick styles: the axis drawers compare them with the item's what, VAxisMargin with its style.
// Another value draws no ticks.
enum : int { kOutside = 1, kInside = 2, kExtended = 3 };

// Bits 12 and up do not take part in the position, so 0x1003 counts as 3.
int Low(int position) { return position & 0xFFF; }
bool OnLeft(int p) { return Low(p) == 1 || Low(p) == 3 || Low(p) == 257; }
bool OnRight(int p) { return Low(p) == 2 || Low(p) == 3 || Low(p) == 258; }

}  // namespace

// With font_index 0 the lines stack downward, so heights add up and the widest line counts. With
// another font they stand side by side, so widest is the sum of the line widths. In both cases
// line keeps the last line's value, which DrawTextBlock uses as its step.
LayoutPlayer::Block LayoutPlayer::MeasureTextBlock(const std::string& text) {
  Block b;
  if (text.empty()) return b;
  for (const std::string& raw : KeyTextLines(text)) {
    const std::string line = raw.substr(0, 255);
    double w = 0, h = 0;
    MeasureText(line.c_str(), &w, &h);
    if (font_index == 0) {
      b.line = h, b.total += h, b.widest = std::max(b.widest, w);
    } else {
      b.line = w;
      const double before = b.widest;
      b.widest += w;
      b.total = std::max(before, h);
    }
  }
  return b;
}

// Moves the start to the block's first line, then lets each line hang from it. With font_index 0,
// two lines of height 0.04 centred (vpos 1) on y 0.5 start at 0.54 and 0.50. The 255-character cut
// matches the one in MeasureTextBlock, so the drawn lines are the measured ones.
void LayoutPlayer::DrawTextBlock(const std::string& text, int hjust, int vpos, int value, double x, double y) {
  if (text.empty()) return;
  const Block b = MeasureTextBlock(text);
  if (font_index == 0) {
    if (vpos == 1) y += b.total / 2;
    else if (vpos == 3) y += b.total;
  } else {
    if (vpos == 1) x += b.widest / 2;
    else if (vpos == 3) x += b.widest;
  }
  for (const std::string& raw : KeyTextLines(text)) {
    DrawText(raw.substr(0, 255).c_str(), hjust, 2, value, x, y);
    if (font_index == 0) y -= b.line;
    else if (font_index == 12) x += b.line;
    else x -= b.line;
  }
}

// Reserves room for the widest value label plus one character, or two with outside ticks: labels
// 0.06 wide, characters 0.01 and outside ticks at position 3 give a plot from 0.08 to 0.92.
// Position 257 leaves the right edge alone and 258 the left. DrawVAxis and DrawHAxis rely on the
// character width and half text height stored here.
void LayoutPlayer::VAxisMargin(const VAxisInitItem& item) {
  double w = 0, h = 0, g = 0;
  MeasureText(item.min_value.c_str(), &w, &h);
  g = w;
  MeasureText(item.max_value.c_str(), &w, &h);
  g = std::max(g, w);
  if (item.standardize) {
    MeasureText("-10000.0", &w, &h);
    g = std::max(g, w);
  }
  MeasureText("000", &w, &h);
  half_text_height_ = h * 0.5, char_width_ = w / 3;
  const double t = char_width_ * (item.style == kOutside ? 2 : 1);
  const int p = item.position;
  if (Low(p) != 258) {
    plot_left_ = OnLeft(p) ? g + t : 0;
    if (Low(p) == 257) return;
  }
  plot_right_ = OnRight(p) ? 1 - g - t : 1;
}

void LayoutPlayer::DrawVAxis(const AxisItem& item) {
  double dmin = 0, dmax = 0, hmin = 0, h = 0;
  MeasureText(item.min_string.c_str(), &dmin, &hmin);
  MeasureText(item.max_string.c_str(), &dmax, &h);
  const int p = item.where, ticks = item.what, count = std::max(item.categories, 1);
  double b = plot_bottom_, d = plot_top_ - plot_bottom_;
  // Positions 257 and 258 squeeze the scale into a band of the plot: base is where it starts and
  // range its height, both as fractions of the plot height.
  if (Low(p) == 257 || Low(p) == 258) b = plot_bottom_ + d * item.base, d *= item.range;
  // Labels every k-th position, so that neighbours do not overlap. For height 0.04, 40 categories
  // and d 0.8, 1.25 * 0.04 * 40 / 0.8 is 2.5, so k is 3. Ticks are still drawn at every position.
  const int k = d / count > 1.25 * hmin ? 1 : static_cast<int>(std::floor(1.25 * hmin * count / d)) + 1;
  SetLineStyle(0, 0, 0);
  const double tout = ticks == kOutside ? char_width_ : 0, c = char_width_;
  if (Low(p) != 4) {
    for (int i = 0; i <= count; ++i) {
      const double y = b + i * d / count;
      const std::string& label = static_cast<std::size_t>(i) < item.strings.size() ? item.strings[static_cast<std::size_t>(i)] : "";
      if (i % k == 0 && !label.empty()) {
        if (OnLeft(p)) DrawText(label.c_str(), 2, 1, 2, plot_left_ - tout - c, y);
        // Justification 2 ends the text at x, so the wider of the two measured labels is added to
        // keep the column clear of the ticks.
        if (OnRight(p)) DrawText(label.c_str(), 2, 1, 2, plot_right_ + tout + c + std::max(dmin, dmax), y);
      }
      const bool end = i == 0 || i == count;
      if (ticks == kExtended) {
        if (end) continue;
        SetLineStyle(-1, 0, 0);
        MoveTo(plot_left_, y);
        LineTo(plot_right_, y);
        LineDone();
        SetLineStyle(0, 0, 0);
      } else if (ticks == kOutside || (ticks == kInside && !end)) {
        const double dir = ticks == kOutside ? 1 : -1;
        if (OnLeft(p)) MoveTo(plot_left_, y), LineTo(plot_left_ - dir * c, y), LineDone();
        if (OnRight(p)) MoveTo(plot_right_, y), LineTo(plot_right_ + dir * c, y), LineDone();
      }
    }
  }
  if (item.axis) {
    // Measured over the whole plot height, not the band, and drawn even at position 4, which has
    // no labels or ticks.
    const double ya = plot_bottom_ + (plot_top_ - plot_bottom_) * item.axis_at;
    MoveTo(plot_left_, ya);
    LineTo(plot_right_, ya);
    LineDone();
  }
}

// Sets the plot's top and bottom, which DrawVAxis reads, and needs the left, right and half text
// height already set. Label height 0.04, half height 0.02, outside ticks and a type other than 2
// give a margin of 0.06 + 0.02 = 0.08.
void LayoutPlayer::DrawHAxis(const AxisItem& item) {
  double wmin = 0, wmax = 0, hmin = 0, h = 0;
  MeasureText(item.min_string.c_str(), &wmin, &hmin);
  MeasureText(item.max_string.c_str(), &wmax, &h);
  const int type = item.type, p = item.where, ticks = item.what, count = std::max(item.categories, 1);
  const double ind = type == 2 ? (plot_right_ - plot_left_) * 0.05 : 0, hh = half_text_height_;
  const double m = (type == 2 ? 1.0 : 1.5) * hmin + (ticks == kOutside ? hh : hh / 2);
  plot_top_ = Low(p) == 2 || Low(p) == 3 ? 1 - m : 1;
  plot_bottom_ = Low(p) == 1 || Low(p) == 3 ? m : 0;
  const double e = plot_right_ - plot_left_ - 2 * ind, wl = std::max(wmin, wmax);
  // Here skipped positions lose their ticks as well as their labels. With e 0.9, 12 categories and
  // labels 0.06 wide, 0.12 / 0.075 is 1.6, so k is 2.
  const int k = e / count > 2 * wl ? 1 : static_cast<int>(std::floor(2 * wl / (e / count))) + 1;
  SetLineStyle(0, 0, 0);
  if (Low(p) != 4) {
    for (int i = 0; i <= count; i += k) {
      const double x = plot_left_ + ind + i * e / count;
      const std::string& label = static_cast<std::size_t>(i) < item.strings.size() ? item.strings[static_cast<std::size_t>(i)] : "";
      if (!label.empty()) {
        if (Low(p) == 1 || Low(p) == 3) DrawText(label.c_str(), 1, 3, 2, x, 0);
        if (Low(p) == 2 || Low(p) == 3) DrawText(label.c_str(), 1, 2, 2, x, 1);
      }
      // Type 2 insets the scale by 5% at both sides, so its first and last positions lie off the
      // plot's edges and keep their lines.
      const bool end = type != 2 && (i == 0 || i == count);
      if (ticks == kExtended) {
        if (end) continue;
        SetLineStyle(-1, 0, 0);
        MoveTo(x, plot_top_);
        LineTo(x, plot_bottom_);
        LineDone();
        SetLineStyle(0, 0, 0);
      } else if (ticks == kOutside || (ticks == kInside && !end)) {
        const double dir = ticks == kOutside ? 1 : -1;
        if (Low(p) == 1 || Low(p) == 3) MoveTo(x, plot_bottom_), LineTo(x, plot_bottom_ - dir * hh), LineDone();
        if (Low(p) == 2 || Low(p) == 3) MoveTo(x, plot_top_), LineTo(x, plot_top_ + dir * hh), LineDone();
      }
    }
  }
  if (item.axis) {
    const double xa = plot_left_ + (plot_right_ - plot_left_) * item.axis_at;
    MoveTo(xa, plot_top_);
    LineTo(xa, plot_bottom_);
    LineDone();
  }
}

void LayoutPlayer::DrawHeader(const LabelItem& item) {
  SetPlotBox(1, 0, 0, 1);
  DrawTextBlock(item.label, 1, 2, 2, 0.5, 1);
  // The extra quarter is the gap below the text: a header 0.08 high leaves the top at 0.9.
  plot_top_ = 1 - 1.25 * MeasureTextBlock(item.label).total;
}

void LayoutPlayer::DrawFooter(const LabelItem& item) {
  SetPlotBox(1, 0, 0, 1);
  // The block hangs from its top, so its height must be known first to rest its last line on the
  // bottom edge.
  const double total = MeasureTextBlock(item.label).total;
  DrawTextBlock(item.label, 3, 2, 2, 0, total);
  plot_bottom_ = 1.25 * total;
}

void LayoutPlayer::DrawHLabel(const LabelItem& item) {
  SetPlotBox(1, 0, 0, 1);
  DrawTextBlock(item.label, 1, 3, 2, 0.5, 0);
  plot_bottom_ = 1.25 * MeasureTextBlock(item.label).total;
}

void LayoutPlayer::DrawVLabels(const VLabelsItem& item) {
  const std::string& right = item.ovlabel.empty() ? item.vlabel : item.ovlabel;
  const int p = item.position;
  plot_left_ = 0, plot_right_ = 1, plot_top_ = 1, plot_bottom_ = 0;
  if (OnLeft(p)) {
    DrawTextBlock(item.vlabel, 1, 2, 2, 0, 0.5);
    plot_left_ = 1.25 * MeasureTextBlock(item.vlabel).widest;
  }
  if (OnRight(p)) {
    // The block functions choose the stacking direction by font_index, so it changes together with
    // the selected font. With 13 the lines step leftward. It is still 13 on return.
    font_index = 13;
    SelectFont(13);
    DrawTextBlock(right, 1, 2, 2, 1, 0.5);
    plot_right_ = 1 - 1.25 * MeasureTextBlock(right).widest;
  }
}

// The background is painted before the frame, and also for type 2, which has no frame. Type 4
// draws the bottom line alone, type 3 the bottom and left, and other types the full box.
void LayoutPlayer::DrawGraphFrame(int type) {
  const auto level = static_cast<int>(GraphSettings()[kBackgroundShade]);
  if (level != 0) {
    SetShading(level, source_ != nullptr ? source_->colour_mode : 1);
    Box(0, 0, 1, 1, 0);
  }
  if (type == 2) return;
  SetLineStyle(0, 0, 0);
  MoveTo(1, 0);
  LineTo(0, 0);
  if (type != 4) {
    LineTo(0, 1);
    if (type != 3) LineTo(1, 1), LineTo(1, 0);
  }
  LineDone();
}

void LayoutPlayer::DrawHairLine(PlotPoint from, PlotPoint to) {
  const auto level = static_cast<int>(GraphSettings()[kGridShade]);
  if (level < 1) SetLineStyle(0, 0, 0);
  else SetLineStyle(level, source_ != nullptr ? source_->colour_mode : 1, 0);
  MoveTo(from.x, from.y);
  LineTo(to.x, to.y);
  LineDone();
}

// The decimal digits of just are, from the units up, horizontal and vertical justification, box,
// horizontal fit and vertical fit. Code 1121 is centred, hung from its top, boxed, and fitted
// horizontally.
void LayoutPlayer::PlaceText(const TextPlaceItem& item) {
  const int code = item.just;
  int hjust = code % 10;
  const int vpos = code / 10 % 10, box = code / 100 % 10, fit_h = code / 1000 % 10, fit_v = code / 10000 % 10;
  const Block b = MeasureTextBlock(item.text);
  double x = item.at.x, y = item.at.y, top = y;
  if (vpos <= 1) y += (b.total - b.line) / 2, top = item.at.y + b.total / 2;
  else if (vpos == 3) top = y + b.total;
  double lx = x - b.widest;
  if (hjust == 1) lx = x - b.widest / 2;
  else if (hjust == 3) lx = x;
  else if (hjust != 2) hjust = 3, x = lx;
  const double m = b.line / 2;
  // Pads the box by half a line and snaps a side to the viewport edge when less than that remains:
  // with m 0.02, a left edge at 0.01 gives 0 and one at 0.3 gives 0.28.
  const double x0 = lx < m ? 0 : lx - m, x1 = lx + b.widest >= 1 - m ? 1 : lx + b.widest + m;
  const double y1 = top >= 1 - m ? 1 : top + m, y0 = top - b.total < m ? 0 : top - b.total - m;
  if (box & 1) FrameBox(x0, y0, x1, y1, 1);
  DrawTextBlock(item.text, hjust, vpos == 0 ? 1 : vpos, box & 2, x, y);
  if (fit_h) {
    plot_top_ = 1, plot_bottom_ = 0;
    // Text in the right half takes its room from the right, otherwise from the left: width 0.2 at
    // x 0.8 leaves a plot from 0 to 0.78375.
    if (item.at.x >= 0.5) plot_left_ = 0, plot_right_ = 1 - b.widest - 0.01625;
    else plot_right_ = 1, plot_left_ = b.widest + 0.01625;
  }
  if (fit_v) {
    // The full width is restored here, so with both fit digits set only the vertical cut remains.
    plot_left_ = 0, plot_right_ = 1;
    if (item.at.y >= 0.5) plot_bottom_ = 0, plot_top_ = 1 - b.total - 0.01625;
    else plot_top_ = 1, plot_bottom_ = b.total + 0.01625;
  }
  if (fit_h || fit_v) {
    PopViewport();
    ComposeWorkArea();
    MarkChanged();
    PushViewport();
  }
}

}  // namespace quob::graphics
