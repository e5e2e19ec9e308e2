// Table layout: a heading of periods, one row per calendar year, row totals or averages,
// the average row and the summary lines.
#include "instructions/transform/x11/x11_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::transform::x11 {
namespace {

// An entry is found by iteration and number together. Its level is the lowest print level that
// shows the table, and its flag decides scaling, the end-of-row column and the summary lines.
struct TableEntry {
  int iteration, number, level;
  char flag;  // L level, F factor, G factor without average row, P bare, W weights
  const char* title;
};

// The same number may differ between iterations: table 5 has an average row in B and C but not in
// D, where its flag is G.
constexpr TableEntry kTables[] = {
    {1, 1, 2, 'L', "B1. (Prior Adjusted) Original Series"},
    {1, 2, 4, 'L', "B2. Preliminary trend cycle, B iteration"},
    {1, 3, 5, 'F', "B3. Unmodified SI ratios, B iteration"},
    {1, 4, 5, 'P', "B4. Replacement values for extremes of SI component"},
    {1, 5, 5, 'F', "B5. Preliminary seasonal factors, B iteration"},
    {1, 6, 5, 'L', "B6. Preliminary seasonally adjusted series, B iteration"},
    {1, 7, 5, 'L', "B7. Preliminary trend cycle, B iteration"},
    {1, 8, 5, 'F', "B8. Unmodified SI ratios, B iteration"},
    {1, 9, 5, 'P', "B9. Replacement values for extremes of SI component"},
    {1, 10, 4, 'F', "B10. Seasonal factors, B iteration"},
    {1, 11, 5, 'L', "B11. Seasonally adjusted data, B iteration"},
    {1, 13, 4, 'F', "B13. Irregular component, B iteration"},
    {1, 14, 4, 'P', "B14. Extreme Irregular Values Excluded From Trading Day Regression"},
    {1, 16, 4, 'G', "B16. Trading Day Adjustment Factors Derived From Regression Coefficients"},
    {1, 17, 4, 'W', "B17. Preliminary weights for irregular component"},
    {1, 19, 5, 'L', "B19. Adjusted Original Series"},
    {1, 20, 4, 'G', "B20. Preliminary extreme value adjustment factors"},
    {2, 1, 4, 'L', "C1. Modified original data, C iteration"},
    {2, 2, 5, 'L', "C2. Preliminary trend cycle, C iteration"},
    {2, 4, 5, 'F', "C4. Modified SI ratios, C iteration"},
    {2, 5, 5, 'F', "C5. Preliminary seasonal factors, C iteration"},
    {2, 6, 5, 'L', "C6. Preliminary seasonally adjusted series, C iteration"},
    {2, 7, 4, 'L', "C7. Preliminary trend cycle, C iteration"},
    {2, 10, 4, 'F', "C10. Seasonal factors, C iteration"},
    {2, 11, 5, 'L', "C11. Seasonally adjusted data, C iteration"},
    {2, 13, 4, 'F', "C13. Irregular component, C iteration"},
    {2, 14, 3, 'P', "C14. Extreme Irregular Values Excluded From Trading Day Regression"},
    {2, 16, 2, 'G', "C16. Adjustment Factors Derived From Regression Coefficients"},
    {2, 17, 2, 'W', "C17. Final weights for irregular component"},
    {2, 19, 5, 'L', "C19. Adjusted Original Series"},
    {2, 20, 4, 'G', "C20. Final extreme value adjustment factors"},
    {3, 1, 4, 'L', "D1. Modified original data, D iteration"},
    {3, 2, 5, 'L', "D2. Preliminary trend cycle, D iteration"},
    {3, 4, 5, 'F', "D4. Modified SI ratios, D iteration"},
    {3, 5, 5, 'G', "D5. Preliminary seasonal factors, D iteration"},
    {3, 6, 5, 'L', "D6. Preliminary seasonally adjusted series, D iteration"},
    {3, 7, 4, 'L', "D7. Preliminary trend cycle, D iteration"},
    {3, 8, 2, 'F', "D8. Final unmodified SI ratios"},
    {3, 9, 2, 'P', "D9. Final replacement values for SI ratios"},
    {3, 10, 2, 'G', "D10. Final seasonal factors"},
    {3, 11, 2, 'L', "D11. Final seasonally adjusted data"},
    {3, 12, 3, 'L', "D12. Final trend cycle"},
    {3, 13, 3, 'F', "D13. Final irregular component"},
    {3, 16, 4, 'F', "D16. Combined adjustment factors"},
};

// Returns null for a pair that is not in the catalogue, which TableShown reports as not shown.
const TableEntry* Find(int iteration, int number) {
  for (const TableEntry& t : kTables)
    if (t.iteration == iteration && t.number == number) return &t;
  return nullptr;
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The padding makes a quarterly heading 12 characters wide, matching an 11-character cell and its
// blank; a monthly heading takes 9 for a cell of 8.
constexpr const char* kQuarters[] = {"  Q1  ", "  Q2  ", "  Q3  ", "  Q4  "};

}  // namespace

// Print level 1, the default in Run, shows no table; level 3 shows the entries marked 2 or 3.
bool TableShown(const Run& run, int iteration, int number) {
  const TableEntry* t = Find(iteration, number);
  return t != nullptr && run.print_level > 1 && run.print_level >= t->level;
}

// The rows are printed and the sums collected in the same loop, so the average row and the summary
// cover exactly the valid values printed. Sums stay unscaled, and scale is applied only on output.
void PrintTable(const Run& run, int iteration, int number, const std::vector<double>& values, std::int64_t p0,
                std::int64_t p1) {
  // This test also guarantees that Find below returns an entry.
  if (!TableShown(run, iteration, number) || p1 < p0) return;
  const TableEntry& t = *Find(iteration, number);
  const bool monthly = run.s == 12;
  const bool level = t.flag == 'L', bare = t.flag == 'P', weights = t.flag == 'W';
  // Weights are printed as percentages in each mode, factors in each mode but the additive one. A
  // log-additive factor of 0.05 is first exponentiated to 1.05127 and then shown as 105.127.
  const bool scaled = weights || (!level && run.mode != kAdditive);
  const double scale = scaled ? 100.0 : 1.0;
  const bool exponentiate = run.mode == kLogAdditive && !weights;
  const char* picture = scaled ? (monthly ? "%8.3lf" : "%11.4lf") : run.cell_picture;
  // Level tables take the cell picture's width; the columns, the blanks and the total move
  // with it.
  const int base = monthly ? 8 : 11;
  // Scaled tables use fixed pictures of the base width and need no widening. A monthly level table
  // with cell_width 10 gets 2 extra per column, moving its total from 115 to 115 + 24 = 139.
  const int extra = scaled ? 0 : std::max(run.cell_width - base, 0);
  const std::string blank(static_cast<std::size_t>(base + extra), ' ');
  const std::string pad(static_cast<std::size_t>(extra), ' ');
  char tab_format[16];
  // The doubled percent signs survive as single ones, giving for example %115t%Y. Tabbing to a
  // fixed column keeps the row total aligned when the last year is incomplete.
  runtime::FormatString(tab_format, sizeof tab_format, "%%%dt%%Y", (monthly ? 115 : 53) + run.s * extra);
  const double na = runtime::MissingValue();
  const auto shown = [&](std::int64_t k) {
    const double v = values[static_cast<std::size_t>(k)];
    // Missing values return before the exponential, so that they can still be recognised as
    // missing.
    if (!runtime::IsValidValue(v)) return v;
    return exponentiate ? std::exp(v) : v;
  };

  runtime::FormatOutput("%s\n", t.title);
  runtime::FormatOutput(" Year");
  for (int i = 0; i < run.s; ++i) runtime::FormatOutput("%s    %s  ", pad.c_str(), monthly ? kMonths[i] : kQuarters[i]);
  if (!bare) runtime::FormatOutput("%s", pad.c_str());
  runtime::FormatOutput(level ? "    Total\n" : bare ? "\n" : "     Avge\n");

  // Room for 12 periods, so s must not exceed 12.
  double period_sum[12] = {}, period_count[12] = {};
  double total = 0.0, squares = 0.0, count = 0.0, minimum = HUGE_VAL, maximum = -HUGE_VAL;
  // Steps back to the first period of the year: a span starting in April begins 3 entries early.
  // Those entries are printed as blanks and never used as an index into values.
  std::int64_t k = p0 - run.Period(p0);
  while (k <= p1) {
    runtime::FormatOutput(" %4d  ", static_cast<int>(run.Year(std::max(k, p0))));
    double row_sum = 0.0, row_count = 0.0;
    for (int i = 0; i < run.s && k <= p1; ++i, ++k) {
      if (k < p0) {
        runtime::FormatOutput("%s ", blank.c_str());
        continue;
      }
      const double v = shown(k);
      if (!runtime::IsValidValue(v)) {
        runtime::FormatOutput("%Y ", run.cell_picture, na);
        // Skipping the rest keeps missing values out of the sums, the counts and the extremes.
        continue;
      }
      runtime::FormatOutput("%Y ", picture, v * scale);
      row_sum += v, row_count += 1.0;
      period_sum[i] += v, period_count[i] += 1.0;
      total += v, squares += v * v, count += 1.0;
      minimum = std::min(minimum, v), maximum = std::max(maximum, v);
    }
    if (!bare) {
      // A level row shows the sum of its valid values, even for an incomplete year; other rows
      // show the mean, or missing if no value is valid.
      const double end_value = level ? row_sum : (row_count > 0 ? row_sum / row_count : na);
      runtime::FormatOutput(tab_format, picture, runtime::IsValidValue(end_value) ? end_value * scale : na);
    }
    runtime::FormatOutput("\n");
  }
  // Flags G, P and W get no average row.
  if (level || t.flag == 'F') {
    runtime::FormatOutput("\n Avge  ");
    for (int i = 0; i < run.s; ++i)
      runtime::FormatOutput("%Y ", picture, period_count[i] > 0 ? period_sum[i] / period_count[i] * scale : na);
    runtime::FormatOutput("\n");
  }
  if (!bare && !weights) {
    const double mean = count > 0 ? total / count : na;
    // The divisor is count, not count - 1.
    double variance = count > 0 ? squares / count - mean * mean : na;
    if (!level && count > 0) {
      const double c = scaled ? 1.0 : 0.0;
      // Moves the centre from the mean to the neutral value, 1 for scaled tables and 0 otherwise.
      // Factors 1.1 and 1.3 have variance 0.01 about their mean 1.2; adding 0.2 squared gives
      // 0.05, the mean square distance from 1.
      variance += (mean - c) * (mean - c);
    }
    const auto out = [&](double v) { return runtime::IsValidValue(v) ? v * scale : v; };
    runtime::FormatOutput("\n     Table Total %Y", run.total_picture, out(total));
    runtime::FormatOutput("%35tMean%50t%Y", picture, out(mean));
    // Rounding can leave the variance of nearly constant values slightly below 0, which would make
    // the square root NaN.
    runtime::FormatOutput("%65tStd. Deviation%80t%Y\n", picture, out(std::sqrt(std::max(variance, 0.0))));
    // Without valid values the extremes still hold their infinite starting values, so missing is
    // printed instead.
    runtime::FormatOutput("%35tMinimum%50t%Y", picture, count > 0 ? minimum * scale : na);
    runtime::FormatOutput("%65tMaximum%80t%Y\n", picture, count > 0 ? maximum * scale : na);
  }
  runtime::FormatOutput("\f");
}

}  // namespace quob::transform::x11
