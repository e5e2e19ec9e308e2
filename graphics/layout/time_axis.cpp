// The time axis: the entry axis, rows of day, month and year labels that never overlap,
// long ticks at labels and short ticks between them; shaded ranges and grid lines.
#include "graphics/layout/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/font_code.h"
#include "graphics/graph_source.h"
#include "graphics/layout/layout_player.h"
#include "graphics/month_labels.h"
#include "runtime/calendar/day_number.h"
#include "runtime/category_bins.h"

namespace quob::graphics {
namespace {

using runtime::ECalendar;

// A month's label in a form (0 long, 1 short, 2 one letter), as GRPARM last set it.
const char* MonthLabel(int form, int month) {
  // Neither index is checked: form must be 0 to 2 and month 0 to 11. The pointer leads into the
  // shared list, so it holds only until that label is changed.
  return MonthLabels(static_cast<MonthForm>(form))[static_cast<std::size_t>(month)].c_str();
}

bool IsNumbered(const ECalendar& c) { return c.IsUndatedKind(); }

//! The date of entry i counted from 0.
runtime::EDate DateOf(const ECalendar& c, std::int64_t i) {
  // Panel entries start the dates over after each record, while RecordLength() intraday entries in
  // a row share one date.
  if (c.panel_kind == runtime::kPanel) i %= c.RecordLength();
  else if (c.panel_kind == runtime::kIntraday) i /= c.RecordLength();
  // A mapped date comes from the table, and an index past its end takes the last date. The month
  // goes into the period field, where the code below looks for it.
  if (c.calendar_class == runtime::kMapped && c.mapping_table != nullptr) {
    const auto d = runtime::DayNumberToDate(static_cast<std::int64_t>(c.mapping_table[std::min<std::int64_t>(i, c.mapping_count - 1)]));
    return {static_cast<std::int16_t>(d.year), static_cast<std::int16_t>(d.month), static_cast<std::uint16_t>(d.day), 0};
  }
  // EntryToDate counts entries from 1.
  return c.EntryToDate(i + 1);
}

//! The entry (from 0) of the first day of a month (months past 12 carry into the year).
std::int64_t MonthStart(const ECalendar& c, int year, int month) {
  // Month 13 of 2023 becomes month 1 of 2024. The month must be at least 1.
  year += (month - 1) / 12, month = (month - 1) % 12 + 1;
  if (c.calendar_class == runtime::kMapped && c.mapping_table != nullptr) {
    const double day = static_cast<double>(runtime::DayNumber(year, month, 1));
    // Needs the table in ascending order. The result is the first entry on or after the day, so a
    // month without entries starts where the next one does, and a month past the table gives
    // mapping_count.
    return std::lower_bound(c.mapping_table, c.mapping_table + c.mapping_count, day) - c.mapping_table;
  }
  // May be negative for a month that began before the first entry; the callers raise it to 0
  // before placing a label.
  return c.EntryOfYMD(year, month, 1) - 1;
}

// Tells whether a rule marks entry i. Each case tests step before dividing by it. In mode 1 a step
// of 3 marks periods 1, 4, 7 and 10. In mode 2 first may lie on either side of i, as the remainder
// of a negative multiple is 0 too.
bool Marks(const TickSpec& rule, const runtime::EDate& date, bool month_start, bool year_start,
           std::int64_t i) {
  switch (rule.mode) {
    case 0: return year_start && rule.step > 0 && (runtime::FullYear(date.year) - rule.first) % rule.step == 0;
    case 1: return month_start && rule.step > 0 && (date.period - 1) % rule.step == 0;
    case 2: return rule.step > 0 && (i - rule.first) % rule.step == 0;
    default: return false;
  }
}

}  // namespace

// One axis shared by all players: DrawTimeAxis writes it and DrawHighlights reads it, so a graph's
// time axis has to be drawn before its highlights.
EntryAxis& CurrentEntryAxis() {
  static EntryAxis axis;
  return axis;
}

// A period of 0 means the calendar has none of that kind, and DrawTimeAxis then leaves out the
// rows and ticks that depend on it.
TickPeriods TickPeriodsOf(const ECalendar& c) {
  TickPeriods t;
  const std::int32_t f = c.frequency;
  switch (c.calendar_class) {
    case runtime::kPerYear:
      t.month = f % 12 == 0 ? f / 12 : 0;
      t.year = f;
      // For these calendars week is just a handy group of entries: 24 a year gives 2 (a month), 12
      // gives 3 (a quarter) and 4 gives 2 (a half-year).
      t.week = f % 12 == 0 && f > 12 ? f / 12 : (f % 4 == 0 && f >= 5 ? f / 4 : (f % 2 == 0 && f >= 3 ? f / 2 : 0));
      break;
    case runtime::kPerWeek: t = {4 * f, 52 * f, f}; break;
    // These are 28 / f and 365 / f rounded up. The maximum keeps a frequency of 0 from dividing by
    // zero.
    case runtime::kDaysPer: t = {27 / std::max(f, 1) + 1, 364 / std::max(f, 1) + 1, f == 1 ? 7 : 0}; break;
    case runtime::kYearsPer: t = {0, 1, 0}; break;
    case runtime::kMapped:
      // With fewer than 31 dates the periods stay 0, so the axis gets neither month nor year
      // labels.
      if (c.mapping_table != nullptr && c.mapping_count >= 31) {
        // The mean gap in days between dates; the last date must be later than the first. Daily
        // dates have d = 1 and o = 28, so groups of 7, while weekdays come to about o = 20 and
        // groups of 5.
        const double d = (c.mapping_table[c.mapping_count - 1] - c.mapping_table[0]) / static_cast<double>(c.mapping_count - 1);
        const auto o = static_cast<std::int32_t>(std::trunc(28 / d + 0.5));
        t = {o, 12 * o, o < 19 ? 0 : (o < 26 ? 5 : 7)};
      }
      return t;
    default: return t;
  }
  // The periods so far count days; an intraday day holds RecordLength() entries. Mapped calendars
  // have returned before this.
  if (c.panel_kind == runtime::kIntraday) {
    const auto k = static_cast<std::int32_t>(c.RecordLength());
    t.month *= k, t.year *= k, t.week *= k;
  }
  return t;
}

// A label covers v whole years and part of another, so the step must be at least v + 1. Above 5 it
// goes to the next ten beyond v: 9 gives 10, 12 gives 20.
std::int64_t YearLabelStep(std::int64_t v) {
  if (v == 3) return 5;
  if (v + 1 > 5) return 10 * (v / 10 + 1);
  return v + 1;
}

// Fills the shared axis, places the label rows and then draws the ticks. Day labels come first,
// then months, then either numbers or years. Each row adds its height to b, and b becomes the
// plot's bottom only once the rows are settled, so the ticks have to come last.
void LayoutPlayer::DrawTimeAxis(const TimeAxisItem& item) {
  ECalendar cal = item.calendar;
  if (cal.calendar_class == runtime::kMapped && !item.mapping.empty()) {
    // The copy of the calendar borrows the item's table, so item.mapping must stay unchanged until
    // the drawing ends.
    cal.mapping_table = item.mapping.data();
    cal.mapping_count = static_cast<std::int64_t>(item.mapping.size());
  }
  EntryAxis& ax = CurrentEntryAxis();
  // At least 1, since the widths below are divided by n.
  const std::int64_t n = std::max<std::int64_t>(static_cast<std::int64_t>(item.end) - item.start + 1, 1);
  plot_top_ = 1, plot_bottom_ = 0;
  ax.count = n;
  ax.start = plot_left_ + 0.05 * (plot_right_ - plot_left_);
  ax.width = 0.9 * (plot_right_ - plot_left_);
  const double w = ax.width, H = half_text_height_, bottom = 0;
  // Starts with room for a long tick, which hangs below the plot.
  double b = H;
  TickSpec label, tick;
  // e_mark stays 2 until a branch below has settled the short ticks itself; if it is still 2 after
  // the rows, the rule is picked there.
  int d_mark = 2, e_mark = 2;
  // Leaves after the axis and the plot's full height are set, so entries can still be placed
  // without labels.
  if (!item.ticks) return;

  const TickPeriods tp = TickPeriodsOf(cal);
  const bool numbered = IsNumbered(cal);
  const std::int64_t k = cal.panel_kind == runtime::kIntraday ? cal.RecordLength() : 1;
  // For intraday data this is the width of a whole day, not of one entry; E1 is the width of a
  // single entry.
  ax.entry_width = w * k / n;
  ax.month_width = tp.month ? w * tp.month / n : 0;
  ax.year_width = tp.year ? w * tp.year / n : 0;
  const double E1 = w / n;  // the width of one entry
  char text[64];
  double u = 0, v = 0, uw = 0;
  // A sample text stands for the widest label, with underscores as the gap to its neighbour. Its
  // height u is also the height of the bottom row.
  if (numbered) std::snprintf(text, sizeof text, "__%ld", static_cast<long>(item.end));
  else std::snprintf(text, sizeof text, "_1980");
  MeasureText(text, &ax.year_label_width, &u);
  MeasureText("_", &uw, &v);
  const double L = plot_left_, R = plot_right_;
  // True if a label of width l centred on x stays between the plot's left and right.
  auto fits = [&](double x, double l) { return L <= x - l / 2 && x + l / 2 <= R; };

  int form = -1;
  if (ax.month_width != 0) {
    // Tries long, short and one-letter names in turn and keeps the first whose widest name, plus a
    // gap of a quarter of it or one underscore, fits a month. All twelve are measured because the
    // names can be replaced. A form of -1 means no month row.
    for (int f = 0; f < 3 && form < 0; ++f) {
      double A = 0, mw = 0, mh = 0;
      for (int m = 0; m < 12; ++m) MeasureText(MonthLabel(f, m), &mw, &mh), A = std::max(A, mw);
      ax.month_label_width = A + std::max(A / 4, uw);
      if (ax.month_width >= ax.month_label_width) form = f;
    }
  }
  const bool day_based = cal.calendar_class == runtime::kPerWeek || cal.calendar_class == runtime::kDaysPer ||
                         (cal.calendar_class == runtime::kMapped && cal.mapping_table != nullptr);
  bool day_row = false;
  // Days are shown only under full month names.
  if (form == 0 && day_based) {
    double E = 0, eh = 0;
    MeasureText("_11", &E, &eh);
    std::int64_t step = 0;
    if (E <= ax.entry_width) step = 1;
    else if (E <= tp.week * ax.entry_width) step = tp.week;
    if (step > 0) {
      day_row = true;
      std::int64_t first = 0;
      if (step > 1 && (cal.calendar_class == runtime::kPerWeek ||
                       (cal.calendar_class == runtime::kDaysPer && cal.frequency == 1))) {
        for (std::int64_t i = 0; i < n; ++i) {
          const runtime::EDate dt = DateOf(cal, i);
          // A remainder of 1 is a Monday, so weekly labels fall on Mondays. If the range holds
          // none, they start at entry 0.
          if (runtime::DayNumber(dt.year, dt.period, dt.day) % 7 == 1) {
            first = i;
            break;
          }
        }
      }
      // From days to entries: k entries share one day in intraday data.
      step *= k;
      for (std::int64_t i = first; i < n; i += step) {
        std::snprintf(text, sizeof text, "%d", DateOf(cal, i).day);
        DrawText(text, 1, 3, 2, ax.EntryCentre(i), bottom + v);
      }
      b += v;
      label = {first, step, 2};
      tick.first = first;
    }
  }
  if (form >= 0) {
    // Under a day row the months take the bottom line, as no year row follows; otherwise they sit
    // one row up, above the years.
    const double y = day_row ? bottom : bottom + u;
    b += v;
    const runtime::EDate s = DateOf(cal, 0);
    const int year = runtime::FullYear(s.year);
    int month = s.period;
    auto label_fits = [&](int m) {
      const std::int64_t a = MonthStart(cal, year, m), c = MonthStart(cal, year, m + 1);
      return fits(ax.EntryMidpoint(std::max<std::int64_t>(a, 0), c), ax.month_label_width);
    };
    // The first month may be cut off by the start of the range, which moves its label towards the
    // left edge. If it would stick out, the row begins one or two months later.
    if (!label_fits(month)) month = label_fits(month + 1) ? month + 1 : month + 2;
    // The month runs on past 12 with year fixed; MonthStart carries it over and the label wraps
    // round. The row ends at the first month that starts after the range or whose label passes the
    // edge.
    for (;; ++month) {
      const std::int64_t a = MonthStart(cal, year, month), c = MonthStart(cal, year, month + 1);
      if (a >= n) break;
      const double x = ax.EntryMidpoint(std::max<std::int64_t>(a, 0), c);
      if (!fits(x, ax.month_label_width)) break;
      DrawText(MonthLabel(form, (month - 1) % 12), 1, 3, 2, x, y);
    }
  }
  if (numbered) {
    b += u;
    const std::int64_t s = cal.start_number;
    runtime::CategoryBins bins;
    // How many labels fit side by side, at least one; the small floor avoids dividing by a zero
    // width.
    const int most = std::max(1, static_cast<int>(std::trunc(w / std::max(ax.year_label_width, 1e-9))));
    bins.ChooseNice(static_cast<double>(s), static_cast<double>(s + n - 1), 1, most, true);
    const auto t = static_cast<std::int64_t>(std::max(1.0, std::round(bins.BinWidth())));
    const auto f0 = static_cast<std::int64_t>(std::llround(bins.LowEdge()));
    // Runs over both outer edges of the bins, which can lie outside the numbers shown, so those
    // values are skipped.
    for (std::int64_t j = 0; j <= bins.count; ++j) {
      const std::int64_t value = f0 + j * t;
      if (value < s || value > s + n - 1) continue;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
      DrawText(text, 1, 3, 2, ax.EntryCentre(value - s), bottom);
    }
    // From numbers to entries: with s = 1 the value 10 is entry 9. The first may be negative.
    label = {f0 - s, t, 2};
    tick.first = f0 - s;
    const std::int64_t m = bins.units_per_bin;
    std::int64_t h2 = 0;
    // Short ticks need a spacing of more than a third of H. The bins' own unit is tried first,
    // then a quarter, a fifth and a half of the label step: for t = 10 that means 2 entries, then
    // 5.
    if (m > 2 && H < 3 * m * E1) h2 = m;
    else if (t % 4 == 0 && H < 3 * (t / 4) * E1) h2 = t / 4;
    else if (t % 5 == 0 && H < 3 * (t / 5) * E1) h2 = t / 5;
    else if (t % 2 == 0 && H < 3 * (t / 2) * E1) h2 = t / 2;
    if (h2 == 0) tick.mode = -1, e_mark = 0;
    else if (H < 3 * E1) tick.step = 1, e_mark = 0;
    else tick.step = h2, e_mark = 0;
  } else if (tp.year == 0 || day_row) {
    d_mark = 255;
  } else {
    b += u;
    // How many whole years one label covers, as YearLabelStep expects.
    const auto vv = static_cast<std::int64_t>(std::trunc(ax.year_label_width / ax.year_width));
    std::int64_t step = YearLabelStep(vv);
    // The step counted entries, each several years long; from here on it counts years.
    if (cal.calendar_class == runtime::kYearsPer) step *= cal.frequency;
    const int start_year = runtime::FullYear(DateOf(cal, 0).year);
    std::int64_t first = start_year;
    auto year_fits = [&](std::int64_t yr) {
      const std::int64_t a = MonthStart(cal, static_cast<int>(yr), 1), c = MonthStart(cal, static_cast<int>(yr) + 1, 1);
      return fits(ax.EntryMidpoint(std::max<std::int64_t>(a, 0), c), ax.year_label_width);
    };
    // Small steps start at the first year, or one or two steps later if its label sticks out.
    // Steps of 5 or more start at a multiple: 1991 with a step of 5 gives 1995.
    if (step < 5) {
      if (!year_fits(first)) first = year_fits(first + step) ? first + step : first + 2 * step;
    } else {
      first = (start_year + step - 1) / step * step;
    }
    for (std::int64_t yr = first;; yr += step) {
      const std::int64_t a = MonthStart(cal, static_cast<int>(yr), 1), c = MonthStart(cal, static_cast<int>(yr) + 1, 1);
      if (a >= n) break;
      const double x = ax.EntryMidpoint(std::max<std::int64_t>(a, 0), c);
      if (!fits(x, ax.year_label_width)) break;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(yr));
      DrawText(text, 1, 3, 2, x, bottom);
    }
    d_mark = 0;
    // The row's start moved only by whole steps, so counting from start_year marks the same years.
    label = {step < 5 ? start_year : (start_year + step - 1) / step * step, step, 0};
    const double Y = ax.year_width;
    // Short ticks at single years if there is room, otherwise at a quarter, a fifth or a half of
    // the step: for 20 years that is 5, 4 or 10.
    if (tp.year == 1 || step > 1) {
      std::int64_t interval = 0;
      if (H < 3 * Y) interval = 1;
      else
        for (const std::int64_t div : {std::int64_t{4}, std::int64_t{5}, std::int64_t{2}})
          if (step % div == 0 && H < 3 * (step / div) * Y) {
            interval = step / div;
            break;
          }
      if (interval > 0) tick = {(start_year + interval - 1) / interval * interval, interval, 0};
      else tick.mode = -1;
    } else if (cal.calendar_class == runtime::kPerWeek || cal.calendar_class == runtime::kDaysPer) {
      const double M = ax.month_width;
      // Every month if there is room, otherwise every third month, which has three times the
      // space.
      if (H < 3 * M) tick = {0, 1, 1};
      else if (H < 9 * M) tick = {0, 3, 1};
      else tick.mode = -1;
    } else {
      if (H < 3 * Y) tick = {0, 1, 1};
      else if (tp.week > 0 && H < 3 * tp.week * E1) tick = {0, tp.week, 1};
      else tick.mode = -1;
    }
    e_mark = 0;
  }
  // Set only now that b holds all the rows; the ticks below start from it.
  plot_bottom_ = bottom + b;
  if (e_mark == 2) {
    if (H < 3 * E1) tick.step = 1;
    else if (tp.week > 0 && H < 3 * tp.week * E1) tick.step = tp.week;
    else tick.mode = -1;
  }
  label.mode = label.step != 0 ? (d_mark == 255 ? -1 : (d_mark == 2 ? 2 : d_mark)) : -1;

  // The ticks: long at the labels, short at the tick rule.
  SetLineStyle(0, 0, 0);
  // Panel axes have their labels but get no ticks.
  if (cal.panel_kind == runtime::kPanel) return;
  const double y0 = plot_bottom_;
  runtime::EDate previous{};
  for (std::int64_t i = 0; i < n; ++i) {
    const runtime::EDate dt = DateOf(cal, i);
    bool month_start = i == 0 || dt.day <= previous.day;
    if (!day_based && cal.calendar_class == runtime::kPerYear) month_start = i == 0 || dt.period != previous.period;
    // The first entry counts as a month start, but as a year start only if it is in period 1.
    const bool year_start = month_start && (day_based ? dt.period == 1 : (i == 0 ? dt.period == 1 : dt.year != previous.year));
    previous = dt;
    double length = 0;
    // Numbered axes use rules that count entries, so the month and year flags don't matter here. A
    // long tick wins over a short one at the same entry.
    if (numbered) {
      if (Marks(label, dt, false, false, i)) length = H;
      else if (Marks(tick, dt, false, false, i)) length = H / 2;
    } else if (Marks(label, dt, month_start, year_start, i)) {
      length = H;
    } else if (Marks(tick, dt, month_start, year_start, i)) {
      length = H / 2;
    }
    if (length == 0) continue;
    const double x = ax.EntryCentre(i);
    MoveTo(x, y0);
    LineTo(x, y0 - length);
    LineDone();
  }
}

// Uses the axis and the plot's top and bottom as the time axis left them. Shading goes down before
// the grid lines.
void LayoutPlayer::DrawHighlights(const HighlightsItem& item) {
  const EntryAxis& ax = CurrentEntryAxis();
  const int mode = source_ != nullptr ? source_->colour_mode : 1;
  const auto shade = static_cast<int>(GraphSettings()[kRangeShade]);
  for (const auto& [a, b] : item.shading) {
    if (shade < 1) SetShading(0, 0);
    else SetShading(shade, mode);
    // The bounds are edges of entries, not centres: with 10 entries over a width of 0.9, the range
    // 2 to 4 covers 0.18 to 0.36 past the start. Grid lines go through the centre of an entry.
    Box(ax.start + a * ax.width / ax.count, plot_top_, ax.start + b * ax.width / ax.count, plot_bottom_, 0);
  }
  const auto grid = static_cast<int>(GraphSettings()[kGridShade]);
  for (const std::int32_t g : item.grid) {
    if (grid < 1) SetLineStyle(0, 0, 0);
    else SetLineStyle(grid, mode, 0);
    MoveTo(ax.EntryCentre(g), plot_top_);
    LineTo(ax.EntryCentre(g), plot_bottom_);
    LineDone();
  }
}

}  // namespace quob::graphics
