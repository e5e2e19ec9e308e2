// Layout of the correlation tables.
#include "instructions/transform/statistics/correlation_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "language/working_calendar.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::transform {
namespace {

// In row organisation the report is this many columns wide, and BuildCorrelationReport starts a
// new pair of rows after this many lags.
constexpr std::int64_t kLagsPerRow = 10;
constexpr int kMostDecimals = 15;

// One part of a pattern: count of '#', and whether a '*' makes it unbounded.
struct PatternPart {
  int places = 0;
  bool unbounded = false;
  // Set once the part is reached, even if it holds no places, which separates "##." (zero decimals
  // asked for) from "##" (decimals left open).
  bool present = false;
};

// Stops at a period or at the end of the text and leaves p there, so the caller can tell whether a
// decimal part follows. Any other character fails the whole pattern.
bool ReadPart(const char*& p, PatternPart& part) {
  part.present = true;
  for (; *p != '\0' && *p != '.'; ++p) {
    if (*p == '#') {
      // Places must come before the star: "#*" passes, "*#" does not.
      if (part.unbounded) return false;
      ++part.places;
    } else if (*p == '*') {
      part.unbounded = true;
    } else {
      return false;
    }
  }
  return true;
}

// Values below 1 in magnitude (correlations) are shown in fixed form with enough decimals for
// three significant digits of the largest of them, never in an exponent form of one digit.
void ShortValuePicture(const std::vector<CorrelationBlock>& blocks, std::int64_t count, char* picture, std::size_t size) {
  double largest = 0.0;
  bool negative = false;
  for (const CorrelationBlock& b : blocks)
    for (std::int64_t k = 0; k < count; ++k) {
      const double v = b.values[k];
      if (!runtime::IsValidValue(v)) continue;
      largest = std::max(largest, std::fabs(v));
      negative = negative || v < 0.0;
    }
  // Leaves the picture as the caller filled it when all values are zero or unusable, or when the
  // largest magnitude reaches 1, as a series' own correlation at lag 0 does.
  if (!(largest > 0.0 && largest < 1.0)) return;
  const int top = static_cast<int>(std::floor(std::log10(largest)));
  const int sign = negative ? 1 : 0;
  // With a largest magnitude of 0.45 and a negative value present, top is -1, decimals are max(5,
  // 3) = 5 and the picture is "%8.5lf". With 0.00002 and no negative value, top is -5, decimals
  // are max(6, 7) = 7 and the picture is "%9.7lf": the width grows past 8 to keep the digits.
  const int decimals = std::min(std::max(8 - sign - 2, 2 - top), kMostDecimals);
  runtime::FormatString(picture, size, "%%%d.%dlf", sign + 2 + decimals, decimals);
}

}  // namespace

// "###.##" gives "%6.2lf" (3 + 2 places and one for the period), "*.###" gives "%.3lf" and "####"
// gives "%4.0lf". On failure the picture buffer is left unwritten, so the caller has to fill it
// another way.
bool PictureFromPattern(const char* pattern, char* picture, std::size_t size) {
  if (pattern == nullptr) return false;
  const char* p = pattern;
  PatternPart whole, decimals;
  if (!ReadPart(p, whole)) return false;
  if (*p == '.') {
    ++p;
    if (!ReadPart(p, decimals)) return false;
    if (*p == '.') return false;
  }
  const bool decimals_open = !decimals.present || decimals.unbounded;
  // "%lf" is passed through "%s" so that it is copied as text and not taken as a conversion.
  if (decimals_open && whole.unbounded) runtime::FormatString(picture, size, "%s", "%lf");
  else if (decimals_open) runtime::FormatString(picture, size, "%%%d.0lf", whole.places);
  else if (whole.unbounded) runtime::FormatString(picture, size, "%%.%dlf", decimals.places);
  else runtime::FormatString(picture, size, "%%%d.%dlf", whole.places + decimals.places + 1, decimals.places);
  return true;
}

std::int64_t ReportColumns(const CorrelationLayout& layout, const std::vector<CorrelationBlock>& blocks) {
  if (!layout.columns) return kLagsPerRow;
  return 1 + static_cast<std::int64_t>(blocks.size());
}

std::int64_t BuildCorrelationReport(language::SPREADREPORT* r, const CorrelationLayout& layout,
                                    const std::vector<CorrelationBlock>& blocks) {
  std::vector<CorrelationBlock> shown;
  for (const CorrelationBlock& b : blocks)
    if (layout.columns || !b.columns_only) shown.push_back(b);
  // Index of the last column, not a count: 9 in row organisation. It is taken from the filtered
  // blocks, so hidden ones don't widen the titles.
  const std::int64_t span = ReportColumns(layout, shown) - 1;
  r->SetTitle(layout.title);
  r->PutTextSpan(0, 0, span, language::kFlagSpan, layout.title);
  std::int64_t row = 1;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  if (!cal.IsUndatedKind() || cal.panel_kind != runtime::kNoPanel) {
    char range[256];
    cal.RangeText(range, sizeof range, layout.start, layout.end, 2);
    r->PutTextSpan(row++, 0, span, language::kFlagSpan, range);
  }
  ++row;  // one empty row
  const std::int64_t count = layout.last_lag - layout.first_lag + 1;
  if (layout.columns) {
    r->PutText(row, 0, 0, "Lag");
    for (std::size_t b = 0; b < shown.size(); ++b) r->PutText(row, static_cast<std::int64_t>(b) + 1, 0, shown[b].header);
    ++row;
    for (std::int64_t k = 0; k < count; ++k, ++row) {
      r->PutInteger(row, 0, 0, layout.first_lag + k);
      for (std::size_t b = 0; b < shown.size(); ++b) r->PutReal(row, static_cast<std::int64_t>(b) + 1, 0, shown[b].values[k]);
    }
  } else {
    for (const CorrelationBlock& b : shown) {
      if (b.long_title != nullptr) r->PutTextSpan(row, 0, span, language::kFlagSpan, b.long_title);
      ++row;
      // Each pass fills a row of lags and a row of values below it. With 23 lags, k0 runs 0, 10,
      // 20 and the block takes six rows, the last pair holding three columns.
      for (std::int64_t k0 = 0; k0 < count; k0 += kLagsPerRow, row += 2)
        for (std::int64_t k = k0; k < std::min(count, k0 + kLagsPerRow); ++k) {
          r->PutInteger(row, k - k0, 0, layout.first_lag + k);
          r->PutReal(row + 1, k - k0, 0, b.values[k]);
        }
    }
  }
  char picture[64];
  // An absent or invalid pattern falls through to an automatic picture. ChoosePicture has to run
  // first, because ShortValuePicture may return without writing anything.
  if (!PictureFromPattern(layout.picture, picture, sizeof picture)) {
    runtime::ChoosePicture(shown.empty() ? nullptr : shown[0].values, nullptr, false, static_cast<int>(std::max<std::int64_t>(count, 0)), 8,
                           picture);
    if (!layout.covariances) ShortValuePicture(shown, count, picture, sizeof picture);
  }
  r->SetFormat(0, row - 1, 0, span, picture);
  return row;
}

void ShowCorrelationReport(language::SPREADREPORT* r, bool print, const char* window) {
  // The print flag matters only without a window: with both, the report goes out once, under the
  // window title.
  if (!print && window == nullptr) return;
  r->FitColumns(0, std::max<std::int64_t>(r->UsedColumns() - 1, 0));
  r->FitColumns(0, std::max<std::int64_t>(r->UsedColumns() - 1, 0));
  OutputReport(r, window);
}

}  // namespace quob::transform
