// Axes with labels at given values, and horizontal axes of label strings set in rows that
// do not overlap.
#include <algorithm>
#include <cmath>

#include "graphics/layout/layout_player.h"

namespace quob::graphics {
namespace {

// Places labels and ticks that the caller supplies: at given values on either axis, as strings
// spread along a horizontal axis, and around the cells of a matrix. The horizontal methods measure
// their labels and set the plot's top and bottom from them, while DrawVAxisUser only reads those
// bounds and so relies on them being set before. The small helpers decode the position code, and
// the constants here say whether ticks point out of the plot, into it or run across it.
enum : int { kOutside = 1, kInside = 2, kExtended = 3 };

// Keeps the low 12 bits, so flags above them, such as the 0x1000 that DrawMatrixLabels tests,
// don't disturb the comparison.
int Low(int position) { return position & 0xFFF; }
// 1 is left, 2 right and 3 both; 257 and 258 are left and right for an axis over part of the
// height. The horizontal helpers know only 1 to 3.
bool OnLeft(int p) { return Low(p) == 1 || Low(p) == 3 || Low(p) == 257; }
bool OnRight(int p) { return Low(p) == 2 || Low(p) == 3 || Low(p) == 258; }
bool OnBottom(int p) { return Low(p) == 1 || Low(p) == 3; }
bool OnTop(int p) { return Low(p) == 2 || Low(p) == 3; }

}  // namespace

void LayoutPlayer::DrawVAxisUser(const UserAxisItem& item) {
  const int p = item.where, ticks = item.what;
  double b = plot_bottom_, d = plot_top_ - plot_bottom_;
  // Base and range are fractions of the plot's height: 0.5 and 0.5 put the axis on the upper half.
  if (Low(p) == 257 || Low(p) == 258) b = plot_bottom_ + d * item.base, d *= item.range;
  SetLineStyle(0, 0, 0);
  if (Low(p) == 4) return;
  // Moves the labels clear of ticks that point outwards.
  const double tout = ticks == kOutside ? char_width_ : 0, c = char_width_;
  for (std::size_t i = 0; i < item.values.size(); ++i) {
    const double y = b + d * item.values[i];
    // With fewer strings than values the label is empty, but the tick is still drawn.
    const char* label = i < item.strings.size() ? item.strings[i].c_str() : "";
    if (OnLeft(p)) DrawText(label, 2, 1, 2, plot_left_ - tout - c, y);
    if (OnRight(p)) DrawText(label, 2, 1, 2, plot_right_ + tout + c, y);
    if (ticks == kExtended) {
      SetLineStyle(-1, 0, 0);
      MoveTo(plot_left_, y), LineTo(plot_right_, y), LineDone();
      // Back to style 0, so that the lines after this one don't take over the style of the line
      // across.
      SetLineStyle(0, 0, 0);
    } else if (ticks == kOutside || ticks == kInside) {
      const double dir = ticks == kOutside ? 1 : -1;
      if (OnLeft(p)) MoveTo(plot_left_, y), LineTo(plot_left_ - dir * c, y), LineDone();
      if (OnRight(p)) MoveTo(plot_right_, y), LineTo(plot_right_ + dir * c, y), LineDone();
    }
  }
}

void LayoutPlayer::DrawHAxisUser(const UserAxisItem& item) {
  double w0 = 0, h0 = 0;
  MeasureText("0", &w0, &h0);
  const int type = item.type, p = item.where, ticks = item.what;
  const double ind = type == 2 ? (plot_right_ - plot_left_) * 0.05 : 0, hh = half_text_height_;
  // Room for one line of labels and the ticks, taken from the top or bottom only where labels
  // stand. It is set before position 4 returns, so the plot's bounds are valid in that case too.
  const double m = (type == 2 ? 1.0 : 1.5) * h0 + (ticks == kOutside ? hh : hh / 2);
  plot_top_ = OnTop(p) ? 1 - m : 1;
  plot_bottom_ = OnBottom(p) ? m : 0;
  SetLineStyle(0, 0, 0);
  if (Low(p) == 4) return;
  for (std::size_t i = 0; i < item.values.size(); ++i) {
    const double x = plot_left_ + ind + (plot_right_ - plot_left_ - 2 * ind) * item.values[i];
    const char* label = i < item.strings.size() ? item.strings[i].c_str() : "";
    if (OnBottom(p)) DrawText(label, 1, 3, 2, x, 0);
    if (OnTop(p)) DrawText(label, 1, 2, 2, x, 1);
    if (ticks == kExtended) {
      SetLineStyle(-1, 0, 0);
      MoveTo(x, plot_top_), LineTo(x, plot_bottom_), LineDone();
      SetLineStyle(0, 0, 0);
    } else if (ticks == kOutside || ticks == kInside) {
      const double dir = ticks == kOutside ? 1 : -1;
      if (OnBottom(p)) MoveTo(x, plot_bottom_), LineTo(x, plot_bottom_ - dir * hh), LineDone();
      if (OnTop(p)) MoveTo(x, plot_top_), LineTo(x, plot_top_ + dir * hh), LineDone();
    }
  }
}

void LayoutPlayer::DrawHAxisStrings(const AxisStringsItem& item) {
  const int n = static_cast<int>(item.strings.size());
  // Leaves the plot's bounds as they were.
  if (n == 0) return;
  // Label i stands at d + i · c / a from the left. Four strings take a = 3 and stand at 0, 1/3,
  // 2/3 and 1 of the width; centred they take a = 4 and d = c / 8, so 1/8, 3/8, 5/8 and 7/8.
  double c = plot_right_ - plot_left_, a = n, d = 0;
  if (item.type == 2) {
    const double ind = 0.05 * c;
    c -= 2 * ind;
    a = item.centered ? n : n - 1;
    d = ind + (item.centered ? c / (2.0 * n) : 0);
  } else if (item.type == 3) {
    // Here the cells set the spacing, not the number of strings, and each label is centred in its
    // cell.
    a = item.cells, d = c / (2.0 * std::max(item.cells, 1));
  } else {
    a = item.centered ? n : n - 1;
    d = item.centered ? c / (2.0 * n) : 0;
  }
  // A single string that isn't centred has no gaps, and this avoids dividing by zero.
  if (a <= 0) a = 1;
  std::vector<double> x(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
  double f = 0;
  int depth = 0;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    x[u] = plot_left_ + d + i * c / a;
    const Block blk = MeasureTextBlock(item.strings[u]);
    f = std::max(f, blk.total);
    right[u] = x[u] + blk.widest / 2;
    // An empty label can't overlap the ones before it.
    if (blk.widest == 0) continue;
    // Compares the label with up to four before it. If it runs into the one j places back, those
    // two need different rows, so depth must be at least j; that gives at most five rows.
    for (int j = 1; j <= 4 && i - j >= 0; ++j)
      if (x[u] - blk.widest / 2 < right[u - static_cast<std::size_t>(j)]) depth = std::max(depth, j);
  }
  const double hh = half_text_height_ * (item.ticks == kOutside ? 1 : 0.5);
  plot_top_ = 1;
  plot_bottom_ = (depth + 1) * f + hh;
  for (int i = 0; i < n; ++i) {
    // Labels take the rows in turn: with a depth of 1 the even ones go in the upper row and the
    // odd ones below.
    const int row = i % (depth + 1);
    // the top of the label at the point: its row lies below the plot's bottom
    DrawTextBlock(item.strings[static_cast<std::size_t>(i)], 1, 2, 2, x[static_cast<std::size_t>(i)],
                  plot_bottom_ - hh - row * f);
  }
  SetLineStyle(0, 0, 0);
  const int p = item.pos, ticks = item.ticks;
  if (Low(p) == 4) return;
  for (int i = 0; i < n; ++i) {
    const double xi = x[static_cast<std::size_t>(i)];
    // Unless the type is 2, the first and last points get no line across the plot and no inward
    // tick; outward ticks are drawn there too.
    const bool end = item.type != 2 && (i == 0 || i == n - 1);
    if (ticks == kExtended) {
      if (end) continue;
      SetLineStyle(-1, 0, 0);
      MoveTo(xi, plot_top_), LineTo(xi, plot_bottom_), LineDone();
      SetLineStyle(0, 0, 0);
    } else if (ticks == kOutside || (ticks == kInside && !end)) {
      const double dir = ticks == kOutside ? 1 : -1, t = half_text_height_;
      if (OnBottom(p)) MoveTo(xi, plot_bottom_), LineTo(xi, plot_bottom_ - dir * t), LineDone();
      if (OnTop(p)) MoveTo(xi, plot_top_), LineTo(xi, plot_top_ + dir * t), LineDone();
    }
  }
}

void LayoutPlayer::DrawMatrixLabels(const MatrixLabelsItem& item) {
  const bool turned = (item.vpos & 0x1000) != 0;
  // Sets the member and the selected font together, as the measuring and drawing that follow
  // depend on the font.
  auto select = [&](int index) {
    font_index = index;
    SelectFont(index);
  };
  double mv = 0, mh = 0;
  select(turned ? 12 : 0);
  // Measured in the font used to draw them, since the widest label decides how much the plot gives
  // up at the sides.
  for (const std::string& s : item.vstrings) mv = std::max(mv, MeasureTextBlock(s).widest);
  plot_left_ = OnLeft(item.vpos) ? mv : 0;
  plot_right_ = OnRight(item.vpos) ? 1 - mv : 1;
  select(0);
  for (const std::string& s : item.hstrings) mh = std::max(mh, MeasureTextBlock(s).total);
  plot_bottom_ = OnBottom(item.hpos) ? mh : 0;
  plot_top_ = OnTop(item.hpos) ? 1 - mh : 1;
  // At least one cell, because both are divisors below.
  const int vcells = std::max(item.vcells, 1), hcells = std::max(item.hcells, 1);
  for (std::size_t j = 0; j < item.vstrings.size(); ++j) {
    // Row 0 is at the top: with two rows the labels stand 1/4 and 3/4 of the way down.
    const double y = plot_top_ - (2.0 * j + 1) * (plot_top_ - plot_bottom_) / (2.0 * vcells);
    if (OnLeft(item.vpos)) {
      select(turned ? 12 : 0);
      // Turned labels are placed from the outer edge at 0 or 1, the others from the edge of the
      // plot.
      if (turned) DrawTextBlock(item.vstrings[j], 1, 2, 2, 0, y);
      else DrawTextBlock(item.vstrings[j], 2, 1, 2, plot_left_, y);
    }
    if (OnRight(item.vpos)) {
      select(turned ? 13 : 0);
      if (turned) DrawTextBlock(item.vstrings[j], 1, 2, 2, 1, y);
      else DrawTextBlock(item.vstrings[j], 3, 1, 2, plot_right_, y);
    }
  }
  // The loop may have left a turned font selected, and the column labels were measured in font 0.
  select(0);
  for (std::size_t j = 0; j < item.hstrings.size(); ++j) {
    const double x = plot_left_ + (2.0 * j + 1) * (plot_right_ - plot_left_) / (2.0 * hcells);
    if (OnBottom(item.hpos)) DrawTextBlock(item.hstrings[j], 1, 2, 2, x, plot_bottom_);
    if (OnTop(item.hpos)) DrawTextBlock(item.hstrings[j], 1, 3, 2, x, plot_top_);
  }
  // Comes last, when all four bounds of the plot have their final values.
  ComposeWorkArea();
  MarkChanged();
  ApplyTransform();
}

}  // namespace quob::graphics
