// "Change Layout" of a report window: the widths and decimals the block's numbers are
// written with, and the format that the "Report Formatting" dialog's answer applies.
#pragma once
#include <cstdint>
#include <string>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! Rows r1..r2 and columns c1..c2 (c2 -999: the report's last column).
struct ReportBlock {
  std::int64_t r1 = 0, r2 = 0, c1 = 0, c2 = 0;
};

//! The width of a picture: the number right after '%', -1 when none.
int PictureWidth(const char* picture);
//! The decimals of a picture: the digits after '.', -1 for '*', -2 when no '.' follows
//! the flags and the width.
int PicturePrecision(const char* picture);

//! The largest width and the largest precision over the block's real cells (-1 each
//! when there is none): what the dialog is filled with.
struct BlockNumberFormat {
  int width = -1;
  int precision = -1;
};
BlockNumberFormat ScanBlockFormats(const language::SPREADREPORT& report, ReportBlock block);

//! The picture of the dialog's answer ("%.3lf", "%10.3lf"); empty when no decimals were
//! given (-1), which asks for automatic formatting.
std::string LayoutPicture(int width, int decimals);

//! Applies the answer to the block (width and decimals -1 when left empty), then fits
//! every column of the block to its longest cell.
void ApplyLayout(language::SPREADREPORT& report, ReportBlock block, int width, int decimals);

}  // namespace quob::reports
