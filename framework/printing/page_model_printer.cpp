// The headless page model.
#include "framework/printing/page_model_printer.h"

#include <algorithm>

namespace quob::framework::printing {

// Stands in for a printer by keeping state flags and appending what is drawn to public vectors. A
// begun document fixes the orientation that Geometry uses, restarts the page count and clears the
// outcome flags, while the recorded texts and lines stay. Drawing is recorded only between
// StartPage and EndPage, and the selected font sets the metrics and is stored with each text.
bool PageModelPrinter::BeginDocument(const std::string& name, int orientation) {
  if (refuse_begin == 1) return false;
  if (refuse_begin > 1) --refuse_begin;
  orientation_ = orientation == kPortrait || orientation == kLandscape ? orientation : user_orientation;
  documents.push_back(name);
  orientations.push_back(orientation_);
  pages = 0;
  document_open = true;
  aborted = ended = false;
  return true;
}

bool PageModelPrinter::EndDocument() {
  document_open = false;
  if (refuse_end == 1) return false;
  ended = true;
  return true;
}

void PageModelPrinter::AbortDocument() {
  document_open = page_open = false;
  aborted = true;
}

bool PageModelPrinter::StartPage() {
  // Counts down to the refusal: 3 lets two pages start, refuses the third and then stands at 0, so
  // later pages start again. A refused page is not counted.
  if (refuse_page > 0 && --refuse_page == 0) return false;
  ++pages;
  page_open = true;
  return true;
}

bool PageModelPrinter::EndPage() {
  page_open = false;
  return true;
}

PageGeometry PageModelPrinter::Geometry() const {
  PageGeometry page;
  page.dots_per_inch_x = page.dots_per_inch_y = kDotsPerInch;
  const bool landscape = orientation_ == kLandscape;
  page.paper_width = (landscape ? 11.0 : 8.5) * kDotsPerInch;
  page.paper_height = (landscape ? 8.5 : 11.0) * kDotsPerInch;
  page.offset_x = page.offset_y = kEdge;
  // The edge comes off both sides: portrait is 5100 - 300 = 4800 wide and 6600 - 300 = 6300 high.
  page.printable_width = page.paper_width - 2 * kEdge;
  page.printable_height = page.paper_height - 2 * kEdge;
  return page;
}

void PageModelPrinter::SelectFont(const std::string& face, double points) {
  // The substitution shows in FontFace(), which SelectPrintFont checks.
  face_ = std::find(missing_faces.begin(), missing_faces.end(), face) != missing_faces.end() ? "Courier New" : face;
  points_ = points;
}

std::string PageModelPrinter::FontFace() const { return face_; }

double PageModelPrinter::LineHeight() const { return points_ * kDotsPerInch / 72.0; }

double PageModelPrinter::TextWidth(std::string_view text) const {
  // Counts bytes: at 9 points the height is 75, so 4 bytes are 150 wide.
  return static_cast<double>(text.size()) * LineHeight() / 2;
}

void PageModelPrinter::DrawText(double x, double y, std::string_view text) {
  if (!page_open) return;
  texts.push_back({pages, x, y, std::string(text), face_, points_});
}

void PageModelPrinter::DrawLine(double x0, double y0, double x1, double y1, double width) {
  if (!page_open) return;
  lines.push_back({pages, x0, y0, x1, y1, width});
}

std::vector<PageModelPrinter::Text> PageModelPrinter::PageTexts(int page) const {
  std::vector<Text> found;
  for (const Text& text : texts) {
    if (text.page == page) found.push_back(text);
  }
  return found;
}

}  // namespace quob::framework::printing
