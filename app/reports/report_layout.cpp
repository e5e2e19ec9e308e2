// Reading widths and precisions out of number pictures, and applying a new layout.
#include "app/reports/report_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "language/spreadreport.h"
#include "runtime/text/formatter.h"

namespace quob::reports {
namespace {


// isdigit is undefined for a negative char, so the character is made unsigned first.
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int PictureWidth(const char* picture) {
  const char* p = picture != nullptr ? std::strchr(picture, '%') : nullptr;
  // The digit must follow the percent sign directly: %10.3lf gives 10, while %-10.3lf and %.3lf
  // give -1.
  if (p == nullptr || !Digit(p[1])) return -1;
  int width = 0;
  // Stops once the number reaches 10000, which keeps a long run of digits from overflowing: 123456
  // is read as 12345.
  for (++p; Digit(*p) && width < 10000; ++p) width = width * 10 + (*p - '0');
  return width;
}

int PicturePrecision(const char* picture) {
  const char* p = picture != nullptr ? std::strchr(picture, '%') : nullptr;
  if (p == nullptr) return -2;
  ++p;
  // At most one flag, then a zero and the width are stepped over in this order: %+08.2lf leaves p
  // at the point and gives 2. A point without digits gives 0.
  if (*p == '+' || *p == '-' || *p == '^') ++p;
  if (*p == '0') ++p;
  if (*p == '*') ++p;
  else
    while (Digit(*p)) ++p;
  if (*p != '.') return -2;
  ++p;
  if (*p == '*') return -1;
  int precision = 0;
  for (; Digit(*p) && precision < 10000; ++p) precision = precision * 10 + (*p - '0');
  return precision;
}

BlockNumberFormat ScanBlockFormats(const language::SPREADREPORT& report, ReportBlock block) {
  BlockNumberFormat found;
  const std::int64_t c2 = block.c2 == language::kReportLast ? report.ColumnCount() - 1 : block.c2;
  // Rows end at the report's last one, so an empty report skips the loop and both results stay -1.
  const std::int64_t r2 = std::min(block.r2, report.RowCount() - 1);
  language::CellRecord cell;
  char picture[language::kReportPictureSize];
  for (std::int64_t r = std::max<std::int64_t>(block.r1, 0); r <= r2; ++r)
    for (std::int64_t c = std::max<std::int64_t>(block.c1, 0); c <= c2; ++c) {
      if (!report.GetCell(r, c, cell) || cell.Type() != language::kCellReal) continue;
      report.CellFormatText(r, c, picture);
      found.width = std::max(found.width, PictureWidth(picture));
      // The maximum starts from -1, so the -2 of a picture without a point does not get out.
      found.precision = std::max(found.precision, PicturePrecision(picture));
    }
  return found;
}

std::string LayoutPicture(int width, int decimals) {
  if (decimals < 0) return "";
  char picture[language::kReportPictureSize];
  if (width < 0) runtime::FormatString(picture, sizeof picture, "%%.%dlf", decimals);
  else runtime::FormatString(picture, sizeof picture, "%%%d.%dlf", width, decimals);
  return picture;
}

void ApplyLayout(language::SPREADREPORT& report, ReportBlock block, int width, int decimals) {
  const std::string picture = LayoutPicture(width, decimals);
  // Formats are set before the columns are fitted, because the length of a number's text depends
  // on its picture. Without decimals the width still counts: it goes to the automatic formatting.
  if (picture.empty()) report.AutoFormatRange(block.r1, block.r2, block.c1, block.c2, width);
  else report.SetFormat(block.r1, block.r2, block.c1, block.c2, picture.c_str());
  const std::int64_t c2 = block.c2 == language::kReportLast ? report.ColumnCount() - 1 : block.c2;
  for (std::int64_t c = std::max<std::int64_t>(block.c1, 0); c <= c2; ++c) report.FitColumnWidth(c);
}

}  // namespace quob::reports
