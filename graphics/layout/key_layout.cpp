// The key box: its columns, font size and corner chosen from the device's text sizes, and
// the rest of the graph squeezed beside a key outside the plot.
#include <algorithm>
#include <cmath>

#include "graphics/layout/layout_player.h"

namespace quob::graphics {
namespace {

// Chooses how many columns a key gets, shrinks its font if it is still too large, draws the box
// and its entries, and squeezes the later graph when the key stands beside the plot. Every layout
// is tried with text measured at 60 points and scaled to the wanted size; the winner is measured
// again at its final size. KeyMetrics has to run before KeyBoxSize, which reads the sizes left in
// key_ and measures text at the font size set there.
constexpr double kMostFreeSide = 0.5;  // of the page, for the side of a key given no room

enum : int { kUpLeft = 2, kUpRight, kLoLeft, kLoRight, kAbove, kBelow, kLeft, kRight };
enum : int { kRepPaint = 1, kRepLine = 2, kRepSymbol = 3, kRepNone = 4 };

// r ranks the layouts against each other; big_r is the fuller side and decides how far the font
// must shrink.
struct Candidate {
  double r = 0, big_r = 0;
};

}  // namespace

// Returns at least one line, even for an empty text, and a separator at the end yields a final
// empty line. Callers can therefore count on each entry taking up height.
std::vector<std::string> KeyTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\\\\", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

void LayoutPlayer::KeyMetrics(int size, int rep, const char* sample) {
  SetFontSize(size);
  double w = 0, h = 0;
  MeasureText(sample, &w, &h);
  key_.line_height = h;
  // Without any samples both the sample and its gap vanish, while mm_width remains as the margin
  // between columns.
  key_.sample_width = rep == kRepNone ? 0 : w;
  MeasureText("MM", &w, &h);
  key_.mm_width = w;
  key_.sample_gap = rep == kRepNone ? 0 : w;
}

void LayoutPlayer::KeyBoxSize(int columns_index, const std::vector<std::vector<std::string>>& lines,
                              double* width, double* height) {
  const double L = key_.line_height;
  const std::size_t count = lines.size();
  // Rounds up: 10 entries at index 2 give 9 / 3 + 1 = 4, so columns of 4, 4 and 2. Zero entries
  // are handled apart because count - 1 would wrap around.
  const std::size_t per = count == 0 ? 1 : (count - 1) / static_cast<std::size_t>(columns_index + 1) + 1;
  double box_h = 0, box_w = key_.mm_width;
  for (std::size_t first = 0; first < count; first += per) {
    // An entry of one line makes a column 0.75 + 1 + 0.25 = 2 line heights tall.
    double col_h = 0.75 * L, col_w = 0;
    for (std::size_t e = first; e < std::min(count, first + per); ++e) {
      for (const std::string& line : lines[e]) {
        double w = 0, h = 0;
        MeasureText(line.c_str(), &w, &h);
        col_w = std::max(col_w, w);
        col_h += L;
      }
      col_h += 0.25 * L;
    }
    box_h = std::max(box_h, col_h);
    box_w += key_.sample_width + key_.sample_gap + col_w + key_.mm_width;
  }
  *width = box_w, *height = box_h;
}

void LayoutPlayer::DrawKeyBox(const KeyItem& item) {
  const int count = static_cast<int>(item.keys.size());
  if (count <= 0) return;  // nothing to show: no box, and no layout to choose
  const int position = item.position, mode = ModeOf(item.mode);
  double avail_h = item.height, avail_w = item.width;
  // With no room recorded the position supplies it; a side left at 0 is free and is not compared
  // with a limit of its own.
  if (avail_h == 0 && avail_w == 0) {
    if (position == kAbove || position == kBelow) avail_h = 0, avail_w = 1;
    else if (position == kLeft || position == kRight) avail_h = 1, avail_w = 0;
    else avail_h = avail_w = 1.0 / 3;
  }
  int rep = kRepNone;
  for (const KeyEntry& k : item.keys) {
    // One line sample decides the sample width for the whole key; failing that, the last entry
    // with a sample does.
    if (rep == kRepLine) break;
    if (k.rep != kRepNone) rep = k.rep;
  }
  const char* sample = rep == kRepLine ? "MMMMM" : (rep == kRepSymbol ? "MMM" : "MM");
  std::vector<std::vector<std::string>> lines;
  lines.reserve(item.keys.size());
  // The limit applies to the raw text, so separators count towards the 255 characters.
  for (const KeyEntry& k : item.keys) lines.push_back(KeyTextLines(k.text.substr(0, 255)));

  const int key_size = font_size_ > 0 ? font_size_ : item.font.Size();
  KeyMetrics(60, rep, sample);
  const double S = key_size / 60.0;
  int chosen = 0;
  Candidate best;
  for (int i = 0; i < std::min(count, 9); ++i) {
    double w = 0, h = 0;
    KeyBoxSize(i, lines, &w, &h);
    const double hr = avail_h != 0 ? S * h / avail_h : 0, wr = avail_w != 0 ? S * w / avail_w : 0;
    Candidate c;
    // A side given no room (the height of a key above or below the graph, the width of one
    // beside it) may still take at most half the page: beyond that it counts as overfull,
    // so a key of hundreds of entries shrinks onto the page instead of running off it.
    const double free_r = avail_h == 0 ? S * h / kMostFreeSide : avail_w == 0 ? S * w / kMostFreeSide : 0;
    // The free side counts only once it overflows: a scaled height of 0.4 gives 0.8 and is
    // ignored, 0.6 gives 1.2 and makes the layout overfull.
    if (avail_h == 0) c.r = c.big_r = std::max(wr, free_r > 1 ? free_r : 0.0);
    else if (avail_w == 0) c.r = c.big_r = std::max(hr, free_r > 1 ? free_r : 0.0);
    else if (hr >= 1 || wr >= 1) c.r = c.big_r = std::max(hr, wr);
    else c.r = std::min(hr, wr), c.big_r = std::max(hr, wr);
    // A layout that fits beats one that does not; among fitting ones the largest r wins, among
    // overfull ones the smallest. Ratios 0.4, 0.7, 1.2 select 0.7, and 1.8, 1.3, 1.5 select 1.3.
    // Ties keep the earlier layout with fewer columns.
    const bool better = i == 0 || (c.r <= 1 && (best.r > 1 || c.r > best.r)) ||
                        (c.r > 1 && best.r > 1 && c.r < best.r);
    if (better) chosen = i, best = c;
  }
  // The font only ever shrinks, and never below 1 point: 14 points overfull by 1.5 become
  // trunc(9.33) = 9.
  const int size = std::max(1, static_cast<int>(std::trunc(key_size / std::max(best.big_r, 1.0))));
  // Replaces the 60-point sizes in key_, on which the box and all positions below depend.
  KeyMetrics(size, rep, sample);
  double W = 0, H = 0;
  KeyBoxSize(chosen, lines, &W, &H);
  const double L = key_.line_height;

  // Left and lower positions keep the initial 0.
  double x = 0, y = 0;
  if (position == kUpRight || position == kLoRight || position == kRight) x = 1 - W;
  else if (position == kAbove || position == kBelow) x = 0.5 - W / 2;
  if (position == kUpLeft || position == kUpRight || position == kAbove) y = 1 - H;
  else if (position == kLeft || position == kRight) y = 0.5 - H / 2;
  FrameBox(x, y, x + W, y + H, item.box);

  // Must match the column split in KeyBoxSize, or the entries would not fit the box measured for
  // them.
  const int per = (count - 1) / (chosen + 1) + 1;
  double J = x, K = 0, column_w = 0, line_y = 0;
  for (int e = 0; e < count; ++e) {
    if (e % per == 0) {
      // J still holds the text start of the finished column, so adding its widest text gives that
      // column's right end.
      if (e > 0) J += column_w;
      K = J + key_.mm_width;
      J = K + key_.sample_width + key_.sample_gap;
      line_y = y + H - L;
      column_w = 0;
    }
    const KeyEntry& k = item.keys[static_cast<std::size_t>(e)];
    // The sample is drawn before the text loop lowers line_y, which puts it beside the entry's
    // first line. An entry without one leaves the space blank and its text stays aligned.
    switch (k.rep) {
      case kRepLine:
        SetLineStyle(k.symbol, mode, 0);
        MoveTo(K, line_y);
        LineTo(K + key_.sample_width, line_y);
        LineDone();
        break;
      case kRepPaint:
        SetShading(k.symbol, mode);
        Box(K, line_y + L / 2, K + key_.sample_width, line_y - L / 2, 1);
        break;
      case kRepSymbol:
        DefineSymbol(k.symbol, mode, 0);
        SetSymbolSize(key_.sample_width / 3);
        SymbolAt(K + key_.sample_width / 2, line_y);
        break;
      default: break;
    }
    for (const std::string& line : lines[static_cast<std::size_t>(e)]) {
      double w = 0, h = 0;
      MeasureText(line.c_str(), &w, &h);
      column_w = std::max(column_w, w);
      DrawText(line.c_str(), 3, 1, 2, J, line_y);
      line_y -= L;
    }
    line_y -= 0.25 * L;
  }

  // The graph gives up the key's size plus a gap of 0.01625: a key of height 0.1 below leaves a
  // scale of 0.88375 shifted up by 0.11625, which ends exactly at 1. Corner keys lie over the plot
  // and leave the mapping alone.
  if (position == kAbove || position == kBelow) {
    ComposeViewport({1, 0, 0, 0, 0.98375 - H, position == kBelow ? H + 0.01625 : 0});
  } else if (position == kLeft || position == kRight) {
    ComposeViewport({0.98375 - W, 0, position == kLeft ? W + 0.01625 : 0, 0, 1, 0});
  } else {
    return;
  }
  MarkChanged();
  ApplyTransform();
}

}  // namespace quob::graphics
