// The printer object's job sequence, documents, pages, lines, header and footer.
#include "framework/printing/appl_printer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/printing/page_model_printer.h"
#include "runtime/errors/error_report.h"

namespace quob::framework::printing {

namespace {
constexpr int kPrintFailed = 5080;
constexpr double kFooterPoints = 8;
constexpr std::size_t kDocumentNameLength = 255;
}  // namespace

// Runs the dialog, the pages and the clean-up in turn. EndJob follows RunJob whatever its result,
// but not a refused BeginJob, which leaves box_open_ false. The warning needs failed_, so a job
// that was merely refused or cancelled returns false silently.
bool ApplPrinter::PrintCurrentJob() {
  if (job_ == nullptr) return false;
  failed_ = cancelled_ = false;
  PageSetup(false);
  if (!BeginJob()) return false;
  const bool printed = RunJob();
  EndJob();
  if (!printed && failed_) runtime::ReportWarning(kPrintFailed);
  return printed;
}

bool ApplPrinter::PageSetup(bool show) {
  page_setup_done = true;
  if (!show) return true;
  return ui_ != nullptr && ui_->RunPageSetup(SharedPrintSettings());
}

bool ApplPrinter::BeginJob() {
  if (job_ == nullptr || ui_ == nullptr || device_ == nullptr) return false;
  PrintChoice choice;
  if (!ui_->RunPrintDialog(job_->selection_available, job_->page_numbers_allowed, choice)) return false;
  SharedPrintSettings().copies = choice.copies;
  job_->print_selection = job_->selection_available && choice.selection;
  job_->page_list.clear();
  if (job_->page_numbers_allowed && choice.from_page > 0) {
    // Pages 3 to 5 become 3, the range mark, 5 and the end mark; without an upper page the end
    // mark takes its place. With from_page 0 the list stays empty.
    job_->page_list = {choice.from_page, kPageRangeMark, choice.to_page > 0 ? choice.to_page : kPageListEnd,
                       kPageListEnd};
  }
  // Cleared before the box appears, so that an earlier job's cancel does not stop this one.
  SharedPrintSettings().cancelled = false;
  box_open_ = ui_->ShowCancelBox("", device_->DeviceName(), device_->PortName());
  if (!box_open_) ui_->CloseCancelBox();
  return box_open_;
}

bool ApplPrinter::RunJob() {
  if (job_ == nullptr) return false;
  const bool printed = job_->PrintPages();
  return printed && !failed_ && !cancelled_;
}

bool ApplPrinter::EndJob() {
  if (ui_ != nullptr && box_open_) ui_->CloseCancelBox();
  box_open_ = false;
  return true;
}

bool ApplPrinter::OpenDocument(const std::string& name, int orientation) {
  SharedPrintSettings().cancelled = false;
  cancelled_ = failed_ = false;
  if (device_ == nullptr) return false;
  SetPrintFont("Courier New", 9);
  const std::string spooled = name.substr(0, std::min(name.size(), kDocumentNameLength));
  if (ui_ != nullptr && box_open_) ui_->SetCancelBoxDocument(spooled);
  page_counter = 0;
  // No page is started yet: these flags make the first PendingSteps call NewPage and then begin a
  // line.
  page_ended = line_ended = true;
  if (!device_->BeginDocument(spooled, orientation)) {
    failed_ = true;
    return false;
  }
  document_open_ = true;
  geometry_ = device_->Geometry();
  ComputeMargins();
  return true;
}

bool ApplPrinter::CloseDocument() {
  if (!document_open_) return false;
  document_open_ = false;
  if (page_open_) ClosePage();
  if (cancelled_) {
    device_->AbortDocument();
    return false;
  }
  if (!device_->EndDocument()) failed_ = true;
  return !failed_;
}

// Settings are in thousandths of an inch, results in dots from the printable edge. At 600 dots per
// inch a left margin of 500 is 300 dots; if 100 of them are unprintable, 200 remain.
void ApplPrinter::MarginsOf(const PageGeometry& g, double& left, double& top, double& right, double& bottom) const {
  // Margins are measured from the paper's edge; one inside the unprintable edge is clamped
  // to the edge.
  const PrintSettings& settings = SharedPrintSettings();
  left = std::max(0.0, g.dots_per_inch_x * settings.margin_left / 1000 - g.offset_x);
  top = std::max(0.0, g.dots_per_inch_y * settings.margin_top / 1000 - g.offset_y);
  right = std::max(0.0, g.dots_per_inch_x * settings.margin_right / 1000 - (g.paper_width - g.printable_width - g.offset_x));
  bottom = std::max(0.0, g.dots_per_inch_y * settings.margin_bottom / 1000 -
                             (g.paper_height - g.printable_height - g.offset_y));
}

void ApplPrinter::ComputeMargins() { MarginsOf(geometry_, left_margin_, top_margin_, right_margin_, bottom_margin_); }

double ApplPrinter::PageWidthFor(int orientation) const {
  if (device_ == nullptr) return 0;
  PageGeometry g = device_->Geometry();
  // The geometry is a copy, turned when the paper's shape does not match the orientation asked
  // for. Offsets and resolutions turn with it, but the margin settings keep their sides.
  if ((orientation == kLandscape) != (g.paper_width > g.paper_height)) {
    std::swap(g.paper_width, g.paper_height);
    std::swap(g.printable_width, g.printable_height);
    std::swap(g.offset_x, g.offset_y);
    std::swap(g.dots_per_inch_x, g.dots_per_inch_y);
  }
  double left = 0, top = 0, right = 0, bottom = 0;
  MarginsOf(g, left, top, right, bottom);
  return g.printable_width - left - right;
}

void ApplPrinter::CheckCancel() {
  if (cancelled_ || !box_open_ || ui_ == nullptr) return;
  if (ui_->PollCancel(static_cast<long>(page_counter)) || SharedPrintSettings().cancelled.load()) {
    SharedPrintSettings().cancelled = true;
    cancelled_ = true;
    box_open_ = false;
    if (document_open_) {
      // With this cleared, ClosePage does not call EndPage on the aborted document.
      page_open_ = false;
      device_->AbortDocument();
    }
  }
}

void ApplPrinter::NewPage() {
  if (job_ != nullptr) {
    ++job_->page_number;
    page_selected = !job_->page_numbers_allowed || job_->PageSelected(job_->page_number);
  } else {
    page_selected = true;
  }
  ++page_counter;
  if (job_ != nullptr) job_->page_number = static_cast<int>(page_counter);
  // Checked before StartPage so that a cancel noticed here starts no further device page.
  CheckCancel();
  StartPage();
  line_number = 0;
  column_counter = 0;
  header_printed = false;
  page_ended = false;
  line_ended = true;
}

bool ApplPrinter::StartPage() {
  if (!document_open_) return false;
  geometry_ = device_->Geometry();
  ComputeMargins();
  y = 0;
  // The print font is selected just to measure its line height. An unselected page is measured
  // too, so its lines are still counted and broken into pages, but it gets no device page and
  // page_open_ stays false.
  const FontChoice previous = SelectPrintFont();
  right_edge = PrintableWidth() + left_margin_;
  line_height_ = device_->LineHeight();
  lines_per_page = line_height_ > 0 ? static_cast<std::int64_t>(PrintableHeight() / line_height_) : 0;
  RestorePrintFont(previous);
  if (!page_selected || cancelled_) return true;
  if (!device_->StartPage()) {
    failed_ = true;
    return false;
  }
  page_open_ = true;
  return true;
}

bool ApplPrinter::ClosePage() {
  if (!page_open_) return true;
  page_open_ = false;
  if (cancelled_) return true;
  if (!device_->EndPage()) {
    failed_ = true;
    return false;
  }
  return true;
}

void ApplPrinter::NeedLine() {
  // Only body text breaks pages; header and footer lines, in section 1 or 2, would otherwise start
  // a page while one is being finished or begun. With 60 lines and 2 reserved, the break comes at
  // line number 58.
  if (line_number + reserved_lines >= lines_per_page && section == 0) {
    PrintFooter();
    FinishPage();
    page_ended = true;
    NewPage();
  }
  if (!header_printed) PrintHeader();
  header_printed = true;
}

bool ApplPrinter::StartLine() {
  CheckCancel();
  SelectPrintFont();
  x = left_margin_;
  y = top_margin_ + static_cast<double>(line_number) * line_height_;
  return true;
}

bool ApplPrinter::EndLine() {
  RestorePrintFont(outer_font_);
  return true;
}

void ApplPrinter::NewLine() {
  EndLine();
  line_ended = true;
}

void ApplPrinter::PendingSteps() {
  if (page_ended) NewPage();
  if (line_ended) {
    NeedLine();
    StartLine();
    ++line_number;
    column_counter = 0;
    line_ended = false;
  }
}

void ApplPrinter::PrintHeader() {
  // Set before the parts run, so that a part that reaches NeedLine does not print the header
  // again.
  header_printed = true;
  saved_x_ = x;
  line_number = 0;
  x = y = 0;
  section = 1;
  if (job_ != nullptr && job_->header) {
    // Parts are asked for by number from 0 until one returns false.
    for (int part = 0; job_->header(*this, *job_, part); ++part) {
    }
  }
  if (!line_ended) NewLine();
  section = 0;
  // Two header lines and one line after them put the first body line at number 3.
  line_number += lines_after_header;
  x = saved_x_;
}

void ApplPrinter::PrintFooter() {
  if (job_ == nullptr || !job_->footer) return;
  const int section_before = section;
  section = 2;
  device_->SelectFont(DeviceFace(face_), kFooterPoints);
  // The line height is read after the footer's font is selected, so the footer ends at the bottom
  // of the printable area whatever the margins.
  y = geometry_.printable_height - device_->LineHeight();
  x = 0;
  std::string text;
  for (int part = 0; job_->footer(*job_, part, text); ++part) {
    PrintSmall(text);
    text.clear();
  }
  if (font_nesting_ > 0) device_->SelectFont(DeviceFace(face_), points_);
  section = section_before;
}

ApplPrinter& BasePrinter() {
  // Built in this order on the first call and destroyed in reverse, so the printer does not
  // outlive what it points to.
  static PageModelPrinter model;
  static ScriptedPrintUi ui;
  static ApplPrinter printer(&model, &ui);
  return printer;
}

ApplPrinter& GraphPrinter() {
  // A separate device and dialog keep this printer's page state apart from BasePrinter's.
  static PageModelPrinter model;
  static ScriptedPrintUi ui;
  static ApplPrinter printer(&model, &ui);
  return printer;
}

}  // namespace quob::framework::printing
