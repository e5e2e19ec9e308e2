// The printer object's text output, cells, rules and fonts.
#include <algorithm>
#include <cmath>

#include "framework/printing/appl_printer.h"

namespace quob::framework::printing {

namespace {
// Places text, cells and rules at the current x and y and moves x past them, so successive calls
// fill a line from left to right. Output, PrintCell, PrintRule and DrawLine run PendingSteps
// before they read the position. Ink depends on Drawing(), yet Output and the rules advance x even
// when nothing is drawn. Text is measured in the font the device holds at that moment, so a font
// change has to come before the measuring.
constexpr double kRuleWidth = 4;
constexpr double kSmallPoints = 8;

// The faces the font alias file makes "Arial": the check of the face the device took
// accepts them.
bool IsArial(const std::string& face) { return face == "Arial" || face == "Liberation Sans"; }
}  // namespace

std::string ApplPrinter::DeviceFace(const std::string& face) { return face == "Helvetica" ? "Arial" : face; }

// The nesting count rises even with a null device, so each call needs its RestorePrintFont.
ApplPrinter::FontChoice ApplPrinter::SelectPrintFont() {
  const FontChoice previous{face_, points_};
  if (font_nesting_++ == 0 && device_ != nullptr) {
    outer_font_ = previous;
    const std::string asked = DeviceFace(face_);
    device_->SelectFont(asked, points_);
    // The device may substitute a face. If Arial became one that IsArial does not accept,
    // Helvetica is asked for by its own name, past DeviceFace.
    if (asked == "Arial" && !IsArial(device_->FontFace())) {
      face_ = "Helvetica";
      device_->SelectFont(face_, points_);
    }
  }
  return previous;
}

void ApplPrinter::RestorePrintFont(const FontChoice&) {
  if (font_nesting_ > 0) --font_nesting_;
}

// A null face changes only the size. Outside a SelectPrintFont the choice is just stored for the
// next outermost select.
void ApplPrinter::SetPrintFont(const char* face, double points) {
  if (face != nullptr) face_ = face;
  points_ = points;
  if (font_nesting_ > 0 && device_ != nullptr) device_->SelectFont(DeviceFace(face_), points_);
}

double ApplPrinter::LineHeight() const { return device_ != nullptr ? device_->LineHeight() : 0; }

double ApplPrinter::TextWidth(std::string_view text) const {
  return device_ != nullptr ? device_->TextWidth(text) : 0;
}

double ApplPrinter::RepeatWidth(int count, char c) const {
  if (count <= 0) return 0;
  return TextWidth(std::string(static_cast<std::size_t>(count), c));
}

double ApplPrinter::CellCentre(char c) const { return c == 0 ? x : x + TextWidth(std::string_view(&c, 1)) / 2; }

double ApplPrinter::DotWidth() const { return TextWidth("."); }

void ApplPrinter::TextAt(double at_x, double at_y, std::string_view text) {
  if (Drawing()) device_->DrawText(at_x, at_y, text);
}

bool ApplPrinter::Output(std::string_view text) {
  PendingSteps();
  const double start = x;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t tab = text.find('\t', from);
    const std::string_view piece = text.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
    if (!piece.empty()) {
      TextAt(x, y, piece);
      x += TextWidth(piece);
    }
    if (tab == std::string_view::npos) break;
    // The stops stand at 150 and 300 from the output's start, and every 150 after.
    const double offset = x - start;
    // An offset already on a stop goes on to the next: 100 gives 150, 150 gives floor(1 + 1) * 150
    // = 300.
    const double stop = offset < kTabStop1 ? kTabStop1 : std::floor(offset / (kTabStop2 - kTabStop1) + 1) * (kTabStop2 - kTabStop1);
    x = start + stop;
    from = tab + 1;
  }
  return true;
}

bool ApplPrinter::PrintCell(std::string_view text, const PrintCellFormat& cell) {
  PendingSteps();
  if (!page_selected || cancelled_) return true;
  const double gap = TextWidth(std::string_view(&cell.width_char, 1));
  const double t = TextWidth(text);
  const double w = cell.width > 0 ? RepeatWidth(cell.width, cell.width_char) : t;
  // Negative when the text is wider than its cell; right-justified text then starts left of x.
  const double slack = w - t;
  double at = x;
  switch (cell.justification) {
    case kJustifyRight: at = x + slack; break;
    case kJustifyCentre: at = x + slack / 2; break;
    case kJustifyRightEdge: at = right_edge - t; break;
    case kJustifyDecimal: {
      const std::size_t point = text.find('.');
      // The point ends `decimals` zeros before the cell's end. With 10-unit characters, width 8
      // and 2 decimals, "12.5" starts at x + 40 - 20 + 10 = x + 30, so its point ends at x + 60 of
      // 80.
      at = point == std::string_view::npos
               ? x + slack
               : x + slack - RepeatWidth(cell.decimals, '0') + TextWidth(text.substr(point + 1));
      break;
    }
    default: break;
  }
  TextAt(at, y, text);
  if (cell.justification == kJustifyDotLeader && DotWidth() > 0) {
    // One dot's width stays free after the text: slack 60 with 10-unit dots gives 5 dots. An
    // overfull cell gets none.
    const int dots = std::max(static_cast<int>(slack / DotWidth()) - 1, 0);
    if (dots > 0) {
      const std::string leader(static_cast<std::size_t>(dots), '.');
      TextAt(x + w - TextWidth(leader), y, leader);
    }
  }
  x += w + gap;
  ++column_counter;
  return true;
}

bool ApplPrinter::PrintField(std::string_view text, int width, char width_char, int justification, int decimals) {
  return PrintCell(text, PrintCellFormat{width, width_char, justification, decimals});
}

bool ApplPrinter::PrintRule(char separator, int flags) {
  PendingSteps();
  const double width = TextWidth(std::string_view(&separator, 1));
  if (separator == '|' && Drawing()) {
    // Bit 1 starts the rule half a line higher, bit 2 carries it about half a line lower. At line
    // height 75, flags 3 spans y - 37.5 to y + 113.
    const double from = (flags & 1) ? y - line_height_ / 2 : y;
    const double to = (flags & 2) ? y + 1.5 * line_height_ + 0.5 : y + line_height_;
    device_->DrawLine(x + width / 2, from, x + width / 2, to, kRuleWidth);
  }
  x += width;
  return true;
}

bool ApplPrinter::DrawLine(double x0, double x1) {
  PendingSteps();
  if (Drawing()) device_->DrawLine(x0, y + line_height_ / 2, x1, y + line_height_ / 2, kRuleWidth);
  x = x1;
  return true;
}

void ApplPrinter::PrintSmall(std::string_view text) {
  if (!Drawing()) return;
  device_->SelectFont(DeviceFace(face_), kSmallPoints);
  device_->DrawText(x, y, text);
  x += device_->TextWidth(text);
  // In the footer, or outside a SelectPrintFont, the small size stays selected on the device.
  if (font_nesting_ > 0 && section != 2) device_->SelectFont(DeviceFace(face_), points_);
}

}  // namespace quob::framework::printing
